#pragma once
// What the renderer's walk draws from a point list, as a set of segments, so
// tests state a mesh's drawing as the edges a viewer sees.
#include <array>
#include <cmath>
#include <cstddef>
#include <set>
#include <utility>
#include <vector>

#include "core/ModelPoint.h"

namespace kelmo::test {

using Point = std::array<double, 3>;
using Segment = std::pair<Point, Point>;  // first < second

inline Point rounded(const TModelPoint& p, double unit) {
  auto r = [&](double v) { return std::round(v / unit) * unit + 0.0; };
  return {r(p.X), r(p.Y), r(p.Z)};
}

struct Drawing {
  std::multiset<Segment> segments;  // one entry per line drawn, in either direction
  bool lineFromPenStart = false;    // the first step was a line from wherever the pen stood
};

// The walk: k counts entries used, markers included; after a marker the next
// entry is a move; it ends once k reaches count - 1. Points are rounded to
// unit so fitted coordinates compare exactly.
inline Drawing drawingOf(const TObjectDataList& list, double unit = 1e-6) {
  Drawing d;
  const std::size_t count = list.Count();
  if (count < 2) return d;
  std::size_t k = 0;
  Point pen{};
  bool first = true;
  for (;;) {
    std::size_t entry = k++;
    bool move = false;
    if (list[entry].isPenUp()) {
      entry = k++;
      move = true;
    }
    const Point p = rounded(list[entry], unit);
    if (!move) {
      if (first) d.lineFromPenStart = true;
      d.segments.insert(pen < p ? Segment{pen, p} : Segment{p, pen});
    }
    first = false;
    pen = p;
    if (k >= count - 1) return d;
  }
}

inline std::multiset<Segment> segmentsOf(const std::vector<Segment>& list) {
  std::multiset<Segment> out;
  for (auto [a, b] : list) out.insert(a < b ? Segment{a, b} : Segment{b, a});
  return out;
}

}  // namespace kelmo::test
