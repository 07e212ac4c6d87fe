/*
 * Runs visibleLines over a table of polylines against one box of 100 by 50 and compares the pieces
 * that come back, including their order and direction.
 */
#include "export/VisibleLines.h"

#include <gtest/gtest.h>

namespace kelmo {
namespace {

QPolygonF Line(std::initializer_list<QPointF> points) { return QPolygonF(QList<QPointF>(points)); }

// Plain vectors compare element by element with QPointF's own ==, which tolerates tiny rounding
// differences.
std::vector<std::vector<QPointF>> Points(const std::vector<QPolygonF>& lines) {
  std::vector<std::vector<QPointF>> out;
  out.reserve(lines.size());
  for (const QPolygonF& line : lines) out.emplace_back(line.begin(), line.end());
  return out;
}

TEST(VisibleLinesTest, KeepsWhatLiesInTheBoxAndCutsTheRestAtItsEdge) {
  const QRectF box(0, 0, 100, 50);
  const struct {
    const char* name;
    QPolygonF line;
    std::vector<std::vector<QPointF>> kept;
  } cases[] = {
      {"inside", Line({{10, 10}, {20, 10}, {20, 30}}), {{{10, 10}, {20, 10}, {20, 30}}}},
      {"outside", Line({{-10, -10}, {-20, 60}}), {}},
      {"crosses an edge", Line({{50, 25}, {150, 25}}), {{{50, 25}, {100, 25}}}},
      {"crosses the box", Line({{-1e12, 25}, {1e12, 25}}), {{{0, 25}, {100, 25}}}},
      {"leaves and comes back",
       Line({{90, 10}, {110, 10}, {110, 20}, {90, 20}}),
       {{{90, 10}, {100, 10}}, {{100, 20}, {90, 20}}}},
      {"diagonal through a corner region", Line({{-10, 10}, {10, -10}}), {{{0, 0}, {0, 0}}}},
      {"single point", Line({{10, 10}}), {}},
  };
  // A line that leaves at x = 100 and returns gives two pieces. The diagonal meets the box only in
  // (0, 0) and gives a piece of no length, whereas a single point gives none.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Points(visibleLines({c.line}, box)), c.kept);
  }
}

}  // namespace
}  // namespace kelmo
