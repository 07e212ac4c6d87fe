// Which parts of a mesh's faces are closed and which side of them is
// outside, on small meshes whose shape is known.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/ClosedParts.h"

namespace kelmo::test {
namespace {

using Vec = std::array<double, 3>;
using Tri = std::array<std::uint32_t, 3>;

Vec Minus(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
// Right-handed: x cross y is z. For a triangle a, b, c the product of b - a and c - a therefore
// points to the side from which the corners run anticlockwise.
Vec Cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// A box of two triangles per side, each wound so that its normal points
// away from the box's middle: anticlockwise seen from outside.
ModelFaces OutwardBox(Vec low, Vec high) {
  ModelFaces faces;
  // The bits of i choose low or high per axis, bit 0 for x, bit 1 for y and bit 2 for z: corner 5
  // is high x, low y, high z.
  for (int i = 0; i < 8; ++i)
    faces.vertices.push_back({i & 1 ? high[0] : low[0], i & 2 ? high[1] : low[1], i & 4 ? high[2] : low[2]});
  // Each row goes round the edge of one side, so its two triangles share the diagonal from first
  // to third corner. The winding is not uniform here; the loop below settles it. Row order matters
  // to the cases: the last row, high x, makes triangles 10 and 11.
  const std::uint32_t quads[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                     {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
  const Vec middle{(low[0] + high[0]) / 2, (low[1] + high[1]) / 2, (low[2] + high[2]) / 2};
  for (const auto& q : quads)
    for (Tri t : {Tri{q[0], q[1], q[2]}, Tri{q[2], q[3], q[0]}}) {
      const Vec& a = faces.vertices[t[0]];
      const Vec n = Cross(Minus(faces.vertices[t[1]], a), Minus(faces.vertices[t[2]], a));
      // A negative product means the normal points inward. For the box kLow to kHigh, triangle 0,
      // 1, 3 has normal (0, 0, 35) and its first corner lies at (-2.5, -3.5, -4.5) from the
      // middle, giving -157.5, so it becomes 0, 3, 1.
      if (Dot(n, Minus(a, middle)) < 0) std::swap(t[1], t[2]);
      faces.triangles.push_back(t);
    }
  return faces;
}

// Swapping two corners reverses every normal but leaves the surface closed and its bounds
// unchanged.
ModelFaces TurnedInsideOut(ModelFaces faces) {
  for (Tri& t : faces.triangles) std::swap(t[1], t[2]);
  return faces;
}

// Appends `more` with its corners after those already there.
void Append(ModelFaces& faces, const ModelFaces& more) {
  // Taken before the insertion, while the size is still the index of the first new corner. After
  // one box it is 8, so triangle 0, 1, 3 becomes 8, 9, 11.
  const auto offset = static_cast<std::uint32_t>(faces.vertices.size());
  faces.vertices.insert(faces.vertices.end(), more.vertices.begin(), more.vertices.end());
  for (const Tri& t : more.triangles)
    faces.triangles.push_back({t[0] + offset, t[1] + offset, t[2] + offset});
}

// The box is 5 by 7 by 9 and off the origin, so mixed-up axes or signs show in the bounds.
const Vec kLow{-1, -2, -3}, kHigh{4, 5, 6};

struct PartsCase {
  const char* name;
  ModelFaces (*make)();
  // Per triangle: +1 outside anticlockwise, -1 outside clockwise, 0 no closed part.
  std::vector<int> sides;
  // The size of a side's number is the one-based place of its part in this list: -2 means
  // clockwise outside, second bounds.
  std::vector<std::pair<Vec, Vec>> bounds;  // of the closed parts, in order
};

std::vector<int> Repeat(int side, std::size_t n) { return std::vector<int>(n, side); }
std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Lets the test framework print a case by its name.
std::ostream& operator<<(std::ostream& os, const PartsCase& c) { return os << c.name; }

const PartsCase kCases[] = {
    {"closed_box", [] { return OutwardBox(kLow, kHigh); }, Repeat(1, 12), {{kLow, kHigh}}},
    {"inside_out_box",
     [] { return TurnedInsideOut(OutwardBox(kLow, kHigh)); },
     Repeat(-1, 12),
     {{kLow, kHigh}}},
    {"open_box",
     [] {
       ModelFaces f = OutwardBox(kLow, kHigh);
       f.triangles.resize(10);  // no lid
       return f;
     },
     Repeat(0, 10),
     {}},
    {"one_face_turned",
     [] {
       ModelFaces f = OutwardBox(kLow, kHigh);
       // The turned triangle now runs along its three edges in the same direction as its
       // neighbours, so no single outside fits and the whole box counts as not closed.
       std::swap(f.triangles[7][1], f.triangles[7][2]);
       return f;
     },
     Repeat(0, 12),
     {}},
    {"a_face_twice",
     [] {
       ModelFaces f = OutwardBox(kLow, kHigh);
       // Each edge of triangle 3 now has three triangles instead of two, which costs all 13 their
       // closed part.
       f.triangles.push_back(f.triangles[3]);
       return f;
     },
     Repeat(0, 13),
     {}},
    {"a_corner_the_mesh_lacks",
     [] {
       ModelFaces f = OutwardBox(kLow, kHigh);
       // The box has only corners 0 to 7, so this index must never be used to look up a vertex.
       f.triangles[4][2] = 99;
       return f;
     },
     Repeat(0, 12),
     {}},
    {"two_sided_sheet",
     [] {
       ModelFaces f;
       f.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
       f.triangles = {{0, 1, 2}, {0, 2, 1}};  // closed, but encloses nothing
       return f;
     },
     Repeat(0, 2),
     {}},
    {"closed_open_and_inside_out_parts",
     [] {
       ModelFaces f = OutwardBox(kLow, kHigh);
       ModelFaces open = OutwardBox({10, 10, 10}, {11, 11, 11});
       open.triangles.resize(11);
       Append(f, open);
       // The open box before it adds no bounds, so this third part takes the second place and its
       // sides are -2, not -3.
       Append(f, TurnedInsideOut(OutwardBox({-9, -9, -9}, {-8, -7, -6})));
       return f;
     },
     Join(Join(Repeat(1, 12), Repeat(0, 11)), Repeat(-2, 12)),
     {{kLow, kHigh}, {{-9, -9, -9}, {-8, -7, -6}}}},
};

class ClosedPartsTest : public ::testing::TestWithParam<PartsCase> {};

TEST_P(ClosedPartsTest, FindsEachPartsOutsideAndBounds) {
  const PartsCase& c = GetParam();
  ModelFaces faces = c.make();
  findClosedParts(faces);
  ASSERT_EQ(faces.sides.size(), faces.triangles.size());
  std::vector<int> sides(faces.sides.begin(), faces.sides.end());
  EXPECT_EQ(sides, c.sides);
  // Must stop the test on a mismatch, because the loop indexes both lists with the same k.
  ASSERT_EQ(faces.closedBounds.size(), c.bounds.size());
  for (std::size_t k = 0; k < c.bounds.size(); ++k) {
    EXPECT_EQ(faces.closedBounds[k].low, c.bounds[k].first);
    EXPECT_EQ(faces.closedBounds[k].high, c.bounds[k].second);
  }
}

INSTANTIATE_TEST_SUITE_P(Meshes, ClosedPartsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Beyond the bounds a side can name, the remaining closed parts share the
// last bounds, which hold them all.
TEST(ClosedParts, PartsBeyondTheLastOwnBoundsShareIt) {
  ModelFaces faces;
  constexpr int kBoxes = 130;
  // Boxes one unit wide at steps of three never touch, so each is a part of its own.
  for (int i = 0; i < kBoxes; ++i) Append(faces, OutwardBox({3.0 * i, 0, 0}, {3.0 * i + 1, 1, 1}));
  findClosedParts(faces);
  ASSERT_EQ(faces.closedBounds.size(), 126u);
  // Looks at the first of each box's 12 triangles: box 124 has side 125, and boxes 125 to 129 all
  // have 126.
  for (int i = 0; i < kBoxes; ++i)
    EXPECT_EQ(faces.sides[12 * static_cast<std::size_t>(i)], std::min(i, 125) + 1);
  EXPECT_EQ(faces.closedBounds[124].low, (Vec{3.0 * 124, 0, 0}));
  EXPECT_EQ(faces.closedBounds[125].low, (Vec{3.0 * 125, 0, 0}));
  // The shared bounds reach from box 125 to box 129, that is from x = 375 to x = 388.
  EXPECT_EQ(faces.closedBounds[125].high, (Vec{3.0 * (kBoxes - 1) + 1, 1, 1}));
}

}  // namespace
}  // namespace kelmo::test
