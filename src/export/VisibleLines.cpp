/*
 * Cuts each segment of each polyline to a box and joins the remaining parts into new polylines.
 * Neighbouring parts stay in one polyline as long as the line does not leave the box, and a line
 * that returns starts another.
 */
#include "export/VisibleLines.h"

#include <optional>
#include <utility>

namespace kelmo {
namespace {

// Liang-Barsky: the part of a→b inside the box, if any.
std::optional<std::pair<QPointF, QPointF>> ClipSegment(QPointF a, QPointF b, const QRectF& box) {
  const double dx = b.x() - a.x(), dy = b.y() - a.y();
  // The kept part runs from t0 to t1 along a→b. From (-10,0) to (10,0) with a box from x = 0 to 5,
  // the left edge gives t0 = 0.5 and the right t1 = 0.75, leaving (0,0) to (5,0).
  double t0 = 0, t1 = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x() - box.left(), box.right() - a.x(), a.y() - box.top(), box.bottom() - a.y()};
  for (int i = 0; i < 4; ++i) {
    // Parallel to this edge: the segment is wholly outside it or the edge cuts nothing, and
    // division by zero is avoided.
    if (p[i] == 0) {
      if (q[i] < 0) return std::nullopt;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      if (t > t1) return std::nullopt;
      if (t > t0) t0 = t;
    } else {
      if (t < t0) return std::nullopt;
      if (t < t1) t1 = t;
    }
  }
  // Uncut ends are returned as they came, without rounding, because visibleLines compares them
  // with the original points to join segments.
  const QPointF from = t0 > 0 ? QPointF(a.x() + t0 * dx, a.y() + t0 * dy) : a;
  const QPointF to = t1 < 1 ? QPointF(a.x() + t1 * dx, a.y() + t1 * dy) : b;
  return std::make_pair(from, to);
}

}  // namespace

std::vector<QPolygonF> visibleLines(const std::vector<QPolygonF>& lines, const QRectF& box) {
  std::vector<QPolygonF> out;
  for (const QPolygonF& line : lines) {
    bool open = false;  // the last output polyline ends where this segment starts
    // Lines with fewer than two points have no segment and disappear.
    for (qsizetype i = 1; i < line.size(); ++i) {
      const auto part = ClipSegment(line[i - 1], line[i], box);
      if (!part) {
        open = false;
        continue;
      }
      if (!open || out.back().back() != part->first) {
        out.emplace_back();
        out.back().append(part->first);
      }
      out.back().append(part->second);
      // False when the end was cut off, so the next visible part begins a new polyline.
      open = part->second == line[i];
    }
  }
  return out;
}

}  // namespace kelmo
