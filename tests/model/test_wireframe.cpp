// Welding, the fit and the polylines that carry a mesh's edges into the
// point list, on hand-made edge sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>

#include "MeshTestSupport.h"
#include "model/mesh/Wireframe.h"
#include "model/mesh/WireframeWeld.h"
#include "parallel/ThreadPool.h"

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

// A grid of side x side squares, each split by the same diagonal when
// diagonals is set: vertex (i, j) is i * (side + 1) + j.
std::vector<Vertex> gridVertices(int side) {
  std::vector<Vertex> v;
  for (int i = 0; i <= side; ++i)
    for (int j = 0; j <= side; ++j) v.push_back({double(i), double(j), double((i * 7 + j * 3) % 5)});
  return v;
}
std::vector<std::pair<int, int>> gridEdges(int side, bool diagonals) {
  std::vector<std::pair<int, int>> e;
  const auto at = [&](int i, int j) { return i * (side + 1) + j; };
  for (int i = 0; i <= side; ++i) {
    for (int j = 0; j <= side; ++j) {
      if (i < side) e.emplace_back(at(i, j), at(i + 1, j));
      if (j < side) e.emplace_back(at(i, j), at(i, j + 1));
      if (diagonals && i < side && j < side) e.emplace_back(at(i, j), at(i + 1, j + 1));
    }
  }
  return e;
}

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
                  2},
        // Two triangles sharing a corner that the walk passes through first
        // and leaves by the other triangle: both still make one polyline.
        GraphCase{"bowtie_is_one_polyline",
                  {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}},
                  {{0, 1}, {1, 2}, {2, 0}, {1, 3}, {3, 4}, {4, 1}},
                  6,
                  1},
        // Only two corners have an odd number of edges: the loops a walk
        // passes by are taken into its one polyline.
        GraphCase{"triangulated_grid_is_one_polyline", gridVertices(4), gridEdges(4, true), 56, 1},
        // Twelve odd vertices along the sides, paired by six polylines.
        GraphCase{"square_grid_pairs_its_odd_vertices", gridVertices(4), gridEdges(4, false), 40, 6}),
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
  // The vertices looked at in parts on threads (most parts empty here) give
  // the same fit, bit for bit.
  ThreadPool threads(3);
  const MeshFit onThreads = fitOf(c.wire, &threads);
  EXPECT_EQ(onThreads.centre, fit.centre);
  EXPECT_EQ(onThreads.radius, fit.radius);
  EXPECT_EQ(onThreads.halfScale, fit.halfScale);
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

// Welding and sorting against plain references, small enough for the
// one-thread path and big enough for the passes spread over threads.
struct WeldCase {
  const char* name;
  std::size_t count;
  std::size_t distinct;  // positions drawn from this many
  int threads;
};

std::ostream& operator<<(std::ostream& os, const WeldCase& c) { return os << c.name; }

class WeldTest : public ::testing::TestWithParam<WeldCase> {};

TEST_P(WeldTest, JoinsEqualPositionsInOrderOfFirstAppearance) {
  const WeldCase& c = GetParam();
  std::mt19937_64 random(c.count * 31 + c.distinct);
  std::vector<Vertex> pool;
  for (std::size_t i = 0; i < c.distinct; ++i) {
    // Positions that differ in one coordinate's last bit only, too.
    const double x = std::uniform_real_distribution<double>(-1, 1)(random);
    pool.push_back(i % 3 == 2 ? Vertex{std::nextafter(pool.back()[0], 2.0), pool.back()[1], pool.back()[2]}
                              : Vertex{x, double(i % 7), -double(i)});
  }
  std::vector<Vertex> positions;
  for (std::size_t i = 0; i < c.count; ++i) positions.push_back(pool[random() % pool.size()]);

  std::map<Vertex, std::uint32_t> seen;
  std::vector<Vertex> wantKept;
  std::vector<std::uint32_t> wantIndex;
  for (const Vertex& v : positions) {
    const auto [it, added] = seen.try_emplace(v, static_cast<std::uint32_t>(wantKept.size()));
    if (added) wantKept.push_back(v);
    wantIndex.push_back(it->second);
  }
  ThreadPool threads(c.threads);
  const std::vector<std::uint32_t> index = weldPositions(positions, c.threads > 1 ? &threads : nullptr);
  EXPECT_EQ(positions, wantKept);
  EXPECT_EQ(index, wantIndex);
}

INSTANTIATE_TEST_SUITE_P(Sizes, WeldTest,
                         ::testing::Values(WeldCase{"empty", 0, 1, 1}, WeldCase{"one", 1, 1, 1},
                                           WeldCase{"all_the_same", 5000, 1, 1},
                                           WeldCase{"small_many_repeats", 3000, 200, 1},
                                           WeldCase{"big_on_threads", 300000, 50000, 4},
                                           WeldCase{"big_all_distinct_on_threads", 200000, 200000, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// Float positions (a binary STL's corners) joined on their bits in one
// table shared by the threads, against a plain reference: -0 and +0 are
// one, a position that is not finite has no vertex.
struct FloatWeldCase {
  const char* name;
  std::size_t count;
  std::size_t distinct;  // positions drawn from this many
  std::size_t spread;    // how far apart repeats fall: 0 anywhere, else within this many
  int threads;
};

std::ostream& operator<<(std::ostream& os, const FloatWeldCase& c) { return os << c.name; }

class FloatWeldTest : public ::testing::TestWithParam<FloatWeldCase> {};

TEST_P(FloatWeldTest, JoinsEqualBitsInOrderOfFirstAppearance) {
  const FloatWeldCase& c = GetParam();
  std::mt19937_64 random(c.count * 17 + c.distinct);
  std::vector<FloatVertex> pool;
  for (std::size_t i = 0; i < c.distinct; ++i) {
    const float x = std::uniform_real_distribution<float>(-1, 1)(random);
    switch (i % 6) {
      case 1:  // one last bit apart from the one before
        pool.push_back({std::nextafter(pool.back()[0], 2.0f), pool.back()[1], pool.back()[2]});
        break;
      case 2:
        pool.push_back({-0.0f, x, 0.0f});
        break;
      case 3:
        pool.push_back({0.0f, x, -0.0f});
        break;
      case 4:
        pool.push_back({x, i % 12 == 4 ? NAN : INFINITY, 1.0f});
        break;
      default:
        pool.push_back({x, float(i % 7), -float(i)});
    }
  }
  std::vector<FloatVertex> positions;
  for (std::size_t i = 0; i < c.count; ++i) {
    const std::size_t near = c.spread == 0 ? random() : i + random() % c.spread;
    positions.push_back(pool[near % pool.size()]);
  }

  std::map<Vertex, std::uint32_t> seen;
  std::vector<Vertex> wantVertices;
  FilledArray<std::uint32_t> wantIds;
  for (const FloatVertex& f : positions) {
    const Vertex v{double(f[0]) + 0.0, double(f[1]) + 0.0, double(f[2]) + 0.0};
    if (!std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(v[2])) {
      wantIds.push_back(WireframeBuilder::kNoVertex);
      continue;
    }
    const auto [it, added] = seen.try_emplace(v, static_cast<std::uint32_t>(wantVertices.size()));
    if (added) wantVertices.push_back(v);
    wantIds.push_back(it->second);
  }
  ThreadPool threads(c.threads);
  const FloatWeld weld = weldFloatPositions(positions, c.threads > 1 ? &threads : nullptr);
  EXPECT_EQ(weld.vertices, wantVertices);
  EXPECT_EQ(weld.ids, wantIds);
  // The sign of a zero is not compared above.
  const auto negativeZeros = std::count_if(weld.vertices.begin(), weld.vertices.end(), [](const Vertex& v) {
    return std::any_of(v.begin(), v.end(), [](double x) { return x == 0 && std::signbit(x); });
  });
  EXPECT_EQ(negativeZeros, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, FloatWeldTest,
    ::testing::Values(FloatWeldCase{"empty", 0, 1, 0, 1}, FloatWeldCase{"one", 1, 1, 0, 1},
                      FloatWeldCase{"small_many_repeats", 3000, 200, 0, 1},
                      // Repeats close together, as a file's neighbouring triangles bring them.
                      FloatWeldCase{"big_repeats_near_on_threads", 300000, 60000, 40, 4},
                      FloatWeldCase{"big_repeats_anywhere_on_threads", 300000, 50000, 0, 4},
                      FloatWeldCase{"big_all_distinct_on_threads", 200000, 200000, 1, 3}),
    [](const auto& info) { return std::string(info.param.name); });

struct SortCase {
  const char* name;
  std::size_t count;
  std::uint64_t mask;  // the bits keys may have
  int threads;
};

std::ostream& operator<<(std::ostream& os, const SortCase& c) { return os << c.name; }

class SortKeysTest : public ::testing::TestWithParam<SortCase> {};

TEST_P(SortKeysTest, SortsAndRemovesRepeats) {
  const SortCase& c = GetParam();
  std::mt19937_64 random(c.count + c.mask);
  FilledArray<std::uint64_t> keys;
  for (std::size_t i = 0; i < c.count; ++i) keys.push_back(i % 4 == 3 ? keys[i / 2] : random() & c.mask);
  FilledArray<std::uint64_t> want = keys;
  std::sort(want.begin(), want.end());
  want.erase(std::unique(want.begin(), want.end()), want.end());
  ThreadPool threads(c.threads);
  sortUniqueKeys(keys, c.threads > 1 ? &threads : nullptr);
  EXPECT_EQ(keys, want);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SortKeysTest,
    ::testing::Values(SortCase{"small", 1000, ~std::uint64_t{0}, 1},
                      // Bits that vary only high and low: the passes between are skipped.
                      SortCase{"big_gaps_in_the_bits", 100000, 0xff000000000007ffull, 1},
                      SortCase{"big_all_bits_on_threads", 300000, ~std::uint64_t{0}, 4},
                      SortCase{"big_pairs_on_threads", 200000, 0x000fffff000fffffull, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// Keys grouped by their high bits (a mesh's edges by their lower vertex),
// against a plain sort: groups of one key, of many repeats, and empty ones.
struct GroupedCase {
  const char* name;
  std::size_t count;
  std::size_t groups;
  int shift;
  std::uint64_t restMask;  // the bits below the group keys may have
  int threads;
};

std::ostream& operator<<(std::ostream& os, const GroupedCase& c) { return os << c.name; }

class GroupedKeysTest : public ::testing::TestWithParam<GroupedCase> {};

TEST_P(GroupedKeysTest, SortsAndRemovesRepeatsAsAPlainSort) {
  const GroupedCase& c = GetParam();
  std::mt19937_64 random(c.count + c.groups);
  FilledArray<std::uint64_t> keys;
  for (std::size_t i = 0; i < c.count; ++i) {
    // Groups near the key's place, as a file's triangles bring their vertices.
    const std::uint64_t group = std::min<std::uint64_t>(
        c.groups - 1, i * c.groups / std::max<std::size_t>(c.count, 1) + random() % 3);
    keys.push_back(i % 5 == 4 ? keys[i / 2] : group << c.shift | (random() & c.restMask));
  }
  FilledArray<std::uint64_t> want = keys;
  std::sort(want.begin(), want.end());
  want.erase(std::unique(want.begin(), want.end()), want.end());
  ThreadPool threads(c.threads);
  sortUniqueGroupedKeys(keys, c.groups, c.shift, c.threads > 1 ? &threads : nullptr);
  EXPECT_EQ(keys, want);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, GroupedKeysTest,
    ::testing::Values(GroupedCase{"empty", 0, 1, 32, 0xff, 1}, GroupedCase{"small", 1000, 50, 32, 0xff, 1},
                      // Edges: the higher vertex below the lower's bits.
                      GroupedCase{"edges_on_threads", 300000, 60000, 32, 0xffff, 4},
                      // Triangles: two corners of 21 bits below the lowest.
                      GroupedCase{"triangles_on_threads", 200000, 40000, 42, (std::uint64_t{1} << 42) - 1, 3},
                      // Few groups, each with many keys and repeats.
                      GroupedCase{"few_big_groups_on_threads", 200000, 3, 32, 0x3ff, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// Triangles keep the winding the file gives them (the least corner first),
// and a face given more than once, either way round, is kept once: the
// way its corners ascend where both ways were given. With more vertices
// than a triple of indices packs into 64 bits, the same.
struct WindingCase {
  const char* name;
  std::uint32_t firstCorner;  // corners used: firstCorner + 0..8, all vertices before them distinct
};

std::ostream& operator<<(std::ostream& os, const WindingCase& c) { return os << c.name; }

class WindingTest : public ::testing::TestWithParam<WindingCase> {};

TEST_P(WindingTest, TrianglesKeepTheirWindingAndEachFaceOnce) {
  const std::uint32_t base = GetParam().firstCorner;
  WireframeBuilder builder;
  for (std::uint32_t i = 0; i < base + 9; ++i) builder.vertex({double(i), double(i % 3), -double(i)});
  const auto tri = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    builder.triangle(base + a, base + b, base + c);
  };
  tri(2, 0, 1);  // is (0, 1, 2)
  tri(1, 0, 3);  // is (0, 3, 1)
  tri(3, 1, 0);  // the same face, wound the same way
  tri(4, 6, 5);
  tri(6, 4, 5);  // the same face, wound the other way
  tri(7, 8, 7);  // no area
  const Wireframe wire = std::move(builder).finish();
  const std::vector<Triangle> want = {
      {base + 0, base + 1, base + 2}, {base + 0, base + 3, base + 1}, {base + 4, base + 5, base + 6}};
  EXPECT_EQ(wire.triangles, want);
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindingTest,
                         ::testing::Values(WindingCase{"few_vertices", 0},
                                           WindingCase{"beyond_a_packed_triple", (1U << 21) + 5}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelmo::test
