/*
 * Finds which groups of triangles form closed surfaces and which way round each is wound. Faces
 * that share an edge, matched by corner index and not by position, are joined into parts, and one
 * edge not used exactly twice in opposite directions makes its whole part open. Closed parts then
 * get a signed volume, whose sign picks the sign of the side code stored for each face; the code's
 * size less one is the index of the part's box in closedBounds. Code 0 means no known outside.
 */
#include "model/ClosedParts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <vector>

namespace kelmo {
namespace {

constexpr std::size_t kOwnBounds = 126;  // sides are signed bytes

// Parts as sets of faces: each face points towards another of its part.
class Parts {
 public:
  explicit Parts(std::size_t count) : up_(count) { std::iota(up_.begin(), up_.end(), std::uint32_t{0}); }
  // Each step points a face at its grandparent, so chains shorten as they are searched and later
  // lookups are quick.
  std::uint32_t find(std::uint32_t f) {
    while (up_[f] != f) f = up_[f] = up_[up_[f]];
    return f;
  }
  void join(std::uint32_t a, std::uint32_t b) {
    a = find(a), b = find(b);
    // The lower root wins, so up_[f] never exceeds f and no cycle can form.
    if (a != b) up_[std::max(a, b)] = std::min(a, b);
  }

 private:
  std::vector<std::uint32_t> up_;
};

// One face's use of an edge, filed under the edge's lower corner.
struct EdgeUse {
  std::uint32_t upper;
  std::uint32_t faceAndWay;  // face * 2, plus 1 where the face runs from the upper corner
};

struct PartSums {
  double volume = 0;  // six times the enclosed volume, signed by the winding
  bool open = false;
  std::array<double, 3> low{INFINITY, INFINITY, INFINITY}, high{-INFINITY, -INFINITY, -INFINITY};
};

}  // namespace

// Both results are cleared first, so an early return leaves them empty, not filled with an earlier
// call's sides.
void findClosedParts(ModelFaces& faces) {
  faces.sides.clear();
  faces.closedBounds.clear();
  const auto& triangles = faces.triangles;
  const auto& vertices = faces.vertices;
  const std::size_t count = triangles.size();
  // Below 2^31 faces, face * 2 + 1 still fits the 32 bits of faceAndWay.
  if (count == 0 || count >= (std::size_t{1} << 31) ||
      vertices.size() >= std::numeric_limits<std::uint32_t>::max())
    return;
  const auto corners = static_cast<std::uint32_t>(vertices.size());
  std::vector<std::uint8_t> open(count, 0);
  std::vector<std::uint32_t> first(static_cast<std::size_t>(corners) + 1, 0);
  for (std::size_t t = 0; t < count; ++t) {
    const auto& tri = triangles[t];
    if (tri[0] >= corners || tri[1] >= corners || tri[2] >= corners) {
      open[t] = 1;  // never drawn; the faces beside it see an open edge
      continue;
    }
    // Counts go one place up, so that after the running sum first[c] to first[c + 1] is the range
    // of uses filed under corner c.
    for (int k = 0; k < 3; ++k) ++first[std::min(tri[k], tri[(k + 1) % 3]) + 1];
  }
  std::partial_sum(first.begin(), first.end(), first.begin());
  std::vector<EdgeUse> uses(first.back());
  {
    // A copy moves along as the ranges fill, because first is needed unchanged to find them again.
    std::vector<std::uint32_t> next(first.begin(), first.end() - 1);
    for (std::size_t t = 0; t < count; ++t) {
      if (open[t] != 0) continue;
      const auto& tri = triangles[t];
      for (int k = 0; k < 3; ++k) {
        const std::uint32_t from = tri[k], to = tri[(k + 1) % 3];
        const auto way = static_cast<std::uint32_t>(from > to);
        uses[next[std::min(from, to)]++] = {std::max(from, to), static_cast<std::uint32_t>(2 * t) + way};
      }
    }
  }
  Parts parts(count);
  for (std::uint32_t corner = 0; corner < corners; ++corner) {
    EdgeUse* begin = uses.data() + first[corner];
    EdgeUse* end = uses.data() + first[corner + 1];
    std::sort(begin, end, [](const EdgeUse& l, const EdgeUse& r) { return l.upper < r.upper; });
    for (EdgeUse* run = begin; run != end;) {
      EdgeUse* runEnd = run + 1;
      while (runEnd != end && runEnd->upper == run->upper) ++runEnd;
      // Say face 3 runs from corner 2 to 5 (code 6) and face 4 from 5 to 2 (code 9): the lowest
      // bits differ, so they pair. A face that repeats a corner always ends up open, since its
      // edge from a corner to itself has way 0 in every use.
      const bool paired = runEnd - run == 2 && ((run[0].faceAndWay ^ run[1].faceAndWay) & 1) != 0;
      for (EdgeUse* u = run; u != runEnd; ++u) {
        // Faces are joined even across a bad edge, so that one open face marks everything
        // connected to it.
        parts.join(run->faceAndWay >> 1, u->faceAndWay >> 1);
        if (!paired) open[u->faceAndWay >> 1] = 1;
      }
      run = runEnd;
    }
  }
  // Volumes about the middle of the faces' bounds, where the products are smallest.
  std::array<double, 3> low{INFINITY, INFINITY, INFINITY}, high{-INFINITY, -INFINITY, -INFINITY};
  for (const auto& v : vertices)
    for (int k = 0; k < 3; ++k) low[k] = std::min(low[k], v[k]), high[k] = std::max(high[k], v[k]);
  std::array<double, 3> middle{};
  for (int k = 0; k < 3; ++k) middle[k] = (low[k] + high[k]) / 2;
  std::vector<std::uint32_t> partOf(count);
  std::vector<PartSums> sums;
  std::vector<std::uint32_t> numbered(count, std::numeric_limits<std::uint32_t>::max());
  for (std::size_t t = 0; t < count; ++t) {
    const std::uint32_t root = parts.find(static_cast<std::uint32_t>(t));
    if (numbered[root] == std::numeric_limits<std::uint32_t>::max()) {
      numbered[root] = static_cast<std::uint32_t>(sums.size());
      sums.emplace_back();
    }
    partOf[t] = numbered[root];
    PartSums& part = sums[partOf[t]];
    // This also keeps faces with corners out of range from indexing vertices below.
    if (open[t] != 0) {
      part.open = true;
      continue;
    }
    std::array<std::array<double, 3>, 3> p{};
    for (int c = 0; c < 3; ++c) {
      const auto& v = vertices[triangles[t][c]];
      for (int k = 0; k < 3; ++k) {
        p[c][k] = v[k] - middle[k];
        part.low[k] = std::min(part.low[k], v[k]);
        part.high[k] = std::max(part.high[k], v[k]);
      }
    }
    // Six times the signed volume of the tetrahedron from the middle to this face; over a closed
    // part the pieces outside it cancel.
    part.volume += p[0][0] * (p[1][1] * p[2][2] - p[1][2] * p[2][1]) -
                   p[0][1] * (p[1][0] * p[2][2] - p[1][2] * p[2][0]) +
                   p[0][2] * (p[1][0] * p[2][1] - p[1][1] * p[2][0]);
  }
  // The side each part's faces get: 0 for open parts and for closed ones
  // too flat to have an outside that rounding could not turn over.
  std::vector<std::int8_t> side(sums.size(), 0);
  for (std::size_t i = 0; i < sums.size(); ++i) {
    PartSums& part = sums[i];
    if (part.open) continue;
    double extent = 0;
    for (int k = 0; k < 3; ++k) extent = std::max(extent, part.high[k] - part.low[k]);
    // Written as a negated comparison so that zero volume with zero extent is refused too. A 10 by
    // 10 by 10 cube has 6000 against a threshold of 0.001.
    if (!std::isfinite(part.volume) || !std::isfinite(extent) ||
        !(std::fabs(part.volume) > 1e-6 * extent * extent * extent))
      continue;
    // The first 125 closed parts get boxes of their own; from the 126th on they share the last
    // one, which grows to hold them all. Codes thus stay within -126 to 126.
    const std::size_t bounds = std::min(faces.closedBounds.size(), kOwnBounds - 1);
    if (bounds == faces.closedBounds.size()) {
      faces.closedBounds.push_back({part.low, part.high});
    } else {
      ClosedPartBounds& shared = faces.closedBounds.back();
      for (int k = 0; k < 3; ++k)
        shared.low[k] = std::min(shared.low[k], part.low[k]),
        shared.high[k] = std::max(shared.high[k], part.high[k]);
    }
    const auto code = static_cast<std::int8_t>(bounds + 1);
    side[i] = part.volume > 0 ? code : static_cast<std::int8_t>(-code);
  }
  faces.sides.resize(count);
  for (std::size_t t = 0; t < count; ++t) faces.sides[t] = side[partOf[t]];
}

}  // namespace kelmo
