// Welding, the fit and the polylines that carry a mesh's edges into the
// point list, on hand-made edge sets.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "MeshTestSupport.h"
#include "model/mesh/Wireframe.h"

namespace kelmo::test {
namespace {

struct GraphCase {
  const char* name;
  std::vector<Vertex> vertices;
  std::vector<std::pair<int, int>> edges;  // may repeat, either direction, loops
  std::size_t distinctEdges;
  std::size_t polylines;  // what the greedy walk gives
};

std::ostream& operator<<(std::ostream& os, const GraphCase& c) { return os << c.name; }

class PolylineTest : public ::testing::TestWithParam<GraphCase> {};

TEST_P(PolylineTest, WalkDrawsEveryEdgeOnceAndNothingFromThePenStart) {
  const GraphCase& c = GetParam();
  WireframeBuilder builder;
  std::vector<std::uint32_t> index;
  for (const Vertex& v : c.vertices) index.push_back(builder.vertex(v));
  for (auto [a, b] : c.edges) builder.edge(index[std::size_t(a)], index[std::size_t(b)]);
  const Wireframe wire = std::move(builder).finish();
  ASSERT_EQ(wire.edges.size(), c.distinctEdges);

  // No fit (scale 1, centre 0), so the list holds the positions themselves.
  const MeshFit none;
  TObjectDataList list;
  appendPolylines(wire, none, list);

  std::multiset<Segment> expected;
  for (const Edge& e : wire.edges) {
    const Vertex& a = wire.vertices[e.first];
    const Vertex& b = wire.vertices[e.second];
    expected.insert(a < b ? Segment{a, b} : Segment{b, a});
  }
  const Drawing d = drawingOf(list);
  EXPECT_EQ(d.segments, expected);
  EXPECT_FALSE(d.lineFromPenStart);
  std::size_t markers = 0;
  for (std::size_t i = 0; i < list.Count(); ++i) markers += list[i].isPenUp() ? 1 : 0;
  // One marker before each polyline and one closing the list.
  EXPECT_EQ(markers, c.distinctEdges == 0 ? 0 : c.polylines + 1);
  if (c.distinctEdges > 0) {
    EXPECT_TRUE(list[0].isPenUp());
    EXPECT_TRUE(list[list.Count() - 1].isPenUp());
  }
}

const std::vector<Vertex> kSquare = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

INSTANTIATE_TEST_SUITE_P(
    Graphs, PolylineTest,
    ::testing::Values(
        GraphCase{"none", kSquare, {}, 0, 0}, GraphCase{"one_edge", kSquare, {{0, 1}}, 1, 1},
        GraphCase{"closed_square_is_one_polyline", kSquare, {{0, 1}, {1, 2}, {2, 3}, {3, 0}}, 4, 1},
        GraphCase{
            "repeats_and_reversals_count_once", kSquare, {{0, 1}, {1, 0}, {0, 1}, {2, 3}, {3, 2}}, 2, 2},
        GraphCase{"loop_edge_is_no_line", kSquare, {{0, 0}, {1, 2}}, 1, 1},
        // A star of three: one odd vertex at each leaf and the centre;
        // two polylines at least.
        GraphCase{"star", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 1}, {0, 2}, {0, 3}}, 3, 2},
        // The square with one diagonal: two odd corners, so one polyline.
        GraphCase{"square_with_diagonal", kSquare, {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 2}}, 5, 1},
        // Welded: the second copy of corner 0 is the same vertex.
        GraphCase{
            "copies_weld", {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}}, {{0, 1}, {2, 3}, {1, 3}}, 3, 1},
        GraphCase{"negative_zero_welds_with_zero",
                  {{0, 0, 0}, {1, 0, 0}, {-0.0, 0, -0.0}, {0, 1, 0}},
                  {{0, 1}, {1, 3}, {3, 2}},
                  3,
                  1},
        GraphCase{
            "not_finite_vertex_drops_its_edges",
            {{0, 0, 0}, {1, 0, 0}, {std::nan(""), 0, 0}, {0, std::numeric_limits<double>::infinity(), 0}},
            {{0, 1}, {1, 2}, {2, 3}, {3, 0}},
            1,
            1},
        GraphCase{"two_apart_triangles",
                  {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 0, 0}, {6, 0, 0}, {5, 1, 0}},
                  {{0, 1}, {1, 2}, {2, 0}, {3, 4}, {4, 5}, {5, 3}},
                  6,
                  2}),
    [](const auto& info) { return std::string(info.param.name); });

Wireframe wireOf(const std::vector<Vertex>& vertices, const std::vector<std::pair<int, int>>& edges) {
  WireframeBuilder builder;
  std::vector<std::uint32_t> index;
  index.reserve(vertices.size());
  for (const Vertex& v : vertices) index.push_back(builder.vertex(v));
  for (auto [a, b] : edges) builder.edge(index[std::size_t(a)], index[std::size_t(b)]);
  return std::move(builder).finish();
}

struct FitCase {
  const char* name;
  Wireframe wire;
  Vertex centre;
  double radius;
};

std::ostream& operator<<(std::ostream& os, const FitCase& c) { return os << c.name; }

class FitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitTest, CentreOfTheBoxAndFarthestDrawnVertexAt13000) {
  const FitCase& c = GetParam();
  const MeshFit fit = fitOf(c.wire);
  EXPECT_EQ(fit.centre, c.centre);
  EXPECT_DOUBLE_EQ(fit.radius, c.radius);
  TObjectDataList list;
  appendPolylines(c.wire, fit, list);
  double farthest = 0;
  for (std::size_t i = 0; i < list.Count(); ++i) {
    if (!list[i].isPenUp()) farthest = std::max(farthest, std::hypot(list[i].X, list[i].Y, list[i].Z));
  }
  EXPECT_NEAR(farthest, c.radius > 0 ? 13000 : 0, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Wires, FitTest,
    ::testing::Values(
        FitCase{"unit_square_off_centre",
                wireOf({{10, 20, 30}, {11, 20, 30}, {11, 21, 30}}, {{0, 1}, {1, 2}}),
                {10.5, 20.5, 30},
                std::sqrt(0.5)},
        // The box's centre, not the mean of the vertices: three vertices at
        // one end do not pull it.
        FitCase{"box_centre_not_mean",
                wireOf({{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {10, 0, 0}}, {{0, 1}, {0, 2}, {0, 3}}),
                {5, 0.5, 0.5},
                std::hypot(5, 0.5, 0.5)},
        // A vertex on no edge is not drawn and does not count.
        FitCase{
            "unused_vertex_ignored", wireOf({{0, 0, 0}, {2, 0, 0}, {100, 100, 100}}, {{0, 1}}), {1, 0, 0}, 1},
        FitCase{"huge_coordinates_stay_finite",
                wireOf({{-1e308, 0, 0}, {1e308, 1e308, 0}}, {{0, 1}}),
                {0, 5e307, 0},
                std::hypot(1e308, 5e307)},
        FitCase{"tiny_mesh_grows", wireOf({{0, 0, 0}, {1e-9, 0, 0}}, {{0, 1}}), {5e-10, 0, 0}, 5e-10},
        FitCase{"empty", Wireframe{}, {0, 0, 0}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelmo::test
