// Mesh files through the mesh library: the edges each fixture gives, the
// fit, and the files that cannot be drawn.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <unistd.h>

#include <assimp/scene.h>
#include <assimp/Importer.hpp>

#include "MeshTestSupport.h"
#include "model/mesh/MeshReader.h"
#include "model/mesh/MeshReaderOff.h"
#include "model/mesh/MeshReaderStl.h"
#include "model/mesh/SceneWireframe.h"

namespace kelmo::test {
namespace {

std::string fixture(const char* name) { return std::string(KELMO_TEST_DATA_DIR) + "/mesh/" + name; }

// Scene coordinates (y up) as model points (z up).
Point m(double x, double y, double z) { return modelAxesOf(x, y, z); }

std::multiset<Segment> segmentsOfWire(const Wireframe& wire) {
  std::multiset<Segment> out;
  for (const Edge& e : wire.edges) {
    Point a = wire.vertices[e.first];
    Point b = wire.vertices[e.second];
    out.insert(a < b ? Segment{a, b} : Segment{b, a});
  }
  return out;
}

using Corners = std::array<Point, 3>;  // ascending

std::multiset<Corners> trianglesOfWire(const Wireframe& wire) {
  std::multiset<Corners> out;
  for (const Triangle& t : wire.triangles) {
    Corners c{wire.vertices[t[0]], wire.vertices[t[1]], wire.vertices[t[2]]};
    std::sort(c.begin(), c.end());
    out.insert(c);
  }
  return out;
}

// A polygon's corners in the file's order, as the triangles of a fan from
// the first one.
std::vector<Corners> fan(const std::vector<Point>& polygon) {
  std::vector<Corners> out;
  for (std::size_t k = 1; k + 1 < polygon.size(); ++k) {
    Corners c{polygon[0], polygon[k], polygon[k + 1]};
    std::sort(c.begin(), c.end());
    out.push_back(c);
  }
  return out;
}

std::vector<Corners> fans(const std::vector<std::vector<Point>>& polygons) {
  std::vector<Corners> out;
  for (const auto& p : polygons) {
    const std::vector<Corners> f = fan(p);
    out.insert(out.end(), f.begin(), f.end());
  }
  return out;
}

struct FileCase {
  const char* name;
  const char* file;
  std::vector<Segment> segments;  // in scene coordinates mapped to model axes
  std::vector<Corners> triangles;
};

std::ostream& operator<<(std::ostream& os, const FileCase& c) { return os << c.name; }

std::vector<Segment> cubeEdges() {
  std::vector<Segment> out;
  const double s = 2;
  // Every pair of corners that differ in exactly one coordinate.
  for (int a = 0; a < 8; ++a) {
    for (int bit = 0; bit < 3; ++bit) {
      const int b = a | (1 << bit);
      if (b == a) continue;
      out.push_back({m((a & 1) * s, ((a >> 1) & 1) * s, ((a >> 2) & 1) * s),
                     m((b & 1) * s, ((b >> 1) & 1) * s, ((b >> 2) & 1) * s)});
    }
  }
  return out;
}

class MeshFileTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(MeshFileTest, GivesEveryEdgeOfTheFilesOwnPolygonsOnce) {
  const FileCase& c = GetParam();
  const MeshWireResult r = readMeshWireframe(fixture(c.file));
  ASSERT_EQ(r.status, MeshReadResult::Status::Ok) << r.detail;
  EXPECT_EQ(segmentsOfWire(r.wire), segmentsOf(c.segments));
  EXPECT_EQ(trianglesOfWire(r.wire), std::multiset<Corners>(c.triangles.begin(), c.triangles.end()));
}

// The cube's quads as cube.obj lists them.
std::vector<Corners> cubeTriangles() {
  auto c = [](int x, int y, int z) { return m(2.0 * x, 2.0 * y, 2.0 * z); };
  return fans({{c(0, 0, 0), c(1, 0, 0), c(1, 1, 0), c(0, 1, 0)},
               {c(0, 0, 1), c(1, 0, 1), c(1, 1, 1), c(0, 1, 1)},
               {c(0, 0, 0), c(1, 0, 0), c(1, 0, 1), c(0, 0, 1)},
               {c(1, 0, 0), c(1, 1, 0), c(1, 1, 1), c(1, 0, 1)},
               {c(1, 1, 0), c(0, 1, 0), c(0, 1, 1), c(1, 1, 1)},
               {c(0, 1, 0), c(0, 0, 0), c(0, 0, 1), c(0, 1, 1)}});
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, MeshFileTest,
    ::testing::Values(
        // Quads stay four sides; the cube's 24 face sides are 12 edges.
        FileCase{"obj_cube_of_quads", "cube.obj", cubeEdges(), cubeTriangles()},
        // Every triangle has its own copies of its corners: welded, 6 edges.
        FileCase{"stl_binary_tetrahedron",
                 "tetra.stl",
                 {{m(0, 0, 0), m(4, 0, 0)},
                  {m(0, 0, 0), m(0, 4, 0)},
                  {m(0, 0, 0), m(0, 0, 4)},
                  {m(4, 0, 0), m(0, 4, 0)},
                  {m(4, 0, 0), m(0, 0, 4)},
                  {m(0, 4, 0), m(0, 0, 4)}},
                 fans({{m(0, 0, 0), m(4, 0, 0), m(0, 4, 0)},
                       {m(0, 0, 0), m(4, 0, 0), m(0, 0, 4)},
                       {m(0, 0, 0), m(0, 4, 0), m(0, 0, 4)},
                       {m(4, 0, 0), m(0, 4, 0), m(0, 0, 4)}})},
        FileCase{"stl_ascii_triangle",
                 "triangle-ascii.stl",
                 {{m(0, 0, 0), m(3, 0, 0)}, {m(3, 0, 0), m(0, 3, 0)}, {m(0, 3, 0), m(0, 0, 0)}},
                 fan({m(0, 0, 0), m(3, 0, 0), m(0, 3, 0)})},
        // The shared side from (1,0,0) to (1,1,0) is drawn once: 4 + 3 - 1.
        FileCase{
            "ply_quad_and_triangle_share_an_edge",
            "quad-and-triangle.ply",
            {{m(0, 0, 0), m(1, 0, 0)},
             {m(1, 0, 0), m(1, 1, 0)},
             {m(1, 1, 0), m(0, 1, 0)},
             {m(0, 1, 0), m(0, 0, 0)},
             {m(1, 0, 0), m(2, 0.5, 0)},
             {m(2, 0.5, 0), m(1, 1, 0)}},
            fans({{m(0, 0, 0), m(1, 0, 0), m(1, 1, 0), m(0, 1, 0)}, {m(1, 0, 0), m(2, 0.5, 0), m(1, 1, 0)}})},
        FileCase{"off_pentagon_without_diagonals",
                 "pentagon.off",
                 {{m(0, 0, 0), m(2, 0, 0)},
                  {m(2, 0, 0), m(3, 1, 0)},
                  {m(3, 1, 0), m(1, 2, 0)},
                  {m(1, 2, 0), m(-1, 1, 0)},
                  {m(-1, 1, 0), m(0, 0, 0)}},
                 fan({m(0, 0, 0), m(2, 0, 0), m(3, 1, 0), m(1, 2, 0), m(-1, 1, 0)})},
        FileCase{"collada_polylist_quad_moved_by_its_node",
                 "quad.dae",
                 {{m(0, 0, 1), m(1, 0, 1)},
                  {m(1, 0, 1), m(1, 1, 1)},
                  {m(1, 1, 1), m(0, 1, 1)},
                  {m(0, 1, 1), m(0, 0, 1)}},
                 fan({m(0, 0, 1), m(1, 0, 1), m(1, 1, 1), m(0, 1, 1)})},
        // One odd part does not cost the rest of the file.
        FileCase{"obj_face_of_two_corners_is_an_edge",
                 "two-corner-face.obj",
                 {{m(0, 0, 0), m(1, 0, 0)},
                  {m(1, 0, 0), m(0, 1, 0)},
                  {m(0, 1, 0), m(0, 0, 0)},
                  {m(0, 1, 0), m(1, 1, 0)}},
                 fan({m(0, 0, 0), m(1, 0, 0), m(0, 1, 0)})},
        FileCase{"stl_good_triangle_beside_an_empty_solid",
                 "empty-solid.stl",
                 {{m(0, 0, 0), m(1, 0, 0)}, {m(1, 0, 0), m(0, 1, 0)}, {m(0, 1, 0), m(0, 0, 0)}},
                 fan({m(0, 0, 0), m(1, 0, 0), m(0, 1, 0)})},
        // Node 0 moves its triangle by (2,0,0) and skips its point; node 1,
        // its child, scales its line by 2 and moves it by (0,0,3) on top.
        FileCase{"gltf_two_nodes_with_their_transforms",
                 "two-nodes.gltf",
                 {{m(2, 0, 0), m(3, 0, 0)},
                  {m(3, 0, 0), m(2, 1, 0)},
                  {m(2, 1, 0), m(2, 0, 0)},
                  {m(2, 0, 3), m(2, 0, 5)}},
                 // The line adds no face.
                 fan({m(2, 0, 0), m(3, 0, 0), m(2, 1, 0)})}),
    [](const auto& info) { return std::string(info.param.name); });

// 3DS files are binary chunks: a little-endian id and length (the six bytes
// of the header included), then the chunk's data and its sub-chunks.
std::string littleEndian(std::uint32_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
  return out;
}
std::string chunk(std::uint16_t id, const std::string& body) {
  return littleEndian(id, 2) + littleEndian(static_cast<std::uint32_t>(body.size() + 6), 4) + body;
}
std::string word(std::uint16_t v) { return littleEndian(v, 2); }
std::string single(float v) { return littleEndian(std::bit_cast<std::uint32_t>(v), 4); }

// One object of two triangles that share the side from corner 0 to corner
// 2; the corners differ on every axis, so a swapped axis shows.
std::string twoTriangles3ds() {
  const float corners[4][3] = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 3}};
  std::string vertices = word(4);
  for (const auto& c : corners) vertices += single(c[0]) + single(c[1]) + single(c[2]);
  std::string faces = word(2);
  for (const auto& f : {std::array<std::uint16_t, 3>{0, 1, 2}, std::array<std::uint16_t, 3>{0, 2, 3}})
    faces += word(f[0]) + word(f[1]) + word(f[2]) + word(0);  // the last word: edge flags
  const std::string mesh = chunk(0x4100, chunk(0x4110, vertices) + chunk(0x4120, faces));
  const std::string object = chunk(0x4000, std::string("pair\0", 5) + mesh);  // name with its terminator
  return chunk(0x4D4D, chunk(0x0002, littleEndian(3, 4)) + chunk(0x3D3D, object));
}

// 3DS holds triangles only, so a quad comes as two with their diagonal.
TEST(MeshFile, ThreeDsTrianglesGiveTheirSidesAndTheSharedOneOnce) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("kelmo-two-triangles-" + std::to_string(::getpid()) + ".3ds");
  std::ofstream(path, std::ios::binary) << twoTriangles3ds();
  const MeshWireResult r = readMeshWireframe(path.string());
  std::filesystem::remove(path);
  ASSERT_EQ(r.status, MeshReadResult::Status::Ok) << r.detail;
  // The file's z is up; the library turns it into the scene's y.
  auto corner = [](double x, double y, double z) { return m(x, z, -y); };
  const Point c0 = corner(0, 0, 0), c1 = corner(2, 0, 0), c2 = corner(2, 1, 0), c3 = corner(0, 1, 3);
  EXPECT_EQ(segmentsOfWire(r.wire), segmentsOf({{c0, c1}, {c1, c2}, {c2, c0}, {c2, c3}, {c3, c0}}));
}

// A binary STL of many triangles (read on threads) whose corners repeat
// near and far, with -0, infinity, NaN and triangles that shrink to a line
// or a point: the same wireframe, in the same order, as the builder makes of
// the corners one at a time.
TEST(MeshFile, BigBinaryStlGivesTheBuildersWireframe) {
  const std::uint32_t count = 60000;
  std::mt19937 random(7);
  const float values[] = {0.0f, -0.0f, 1.0f, 2.5f, -3.0f, 1e30f, INFINITY, NAN};
  std::string bytes(80, ' ');
  bytes += littleEndian(count, 4);
  WireframeBuilder builder;
  for (std::uint32_t t = 0; t < count; ++t) {
    bytes += std::string(12, '\0');  // the normal
    std::array<std::uint32_t, 3> corner{};
    for (std::size_t k = 0; k < 3; ++k) {
      std::array<float, 3> c{};
      for (float& v : c) {
        // Mostly a few values, so corners repeat; now and then any number.
        v = random() % 8 == 0 ? values[random() % std::size(values)] : float(random() % 40) * 0.25f;
        bytes += single(v);
      }
      corner[k] = builder.vertex(modelAxesOf(c[0], c[1], c[2]));
    }
    bytes += std::string(2, '\0');  // attribute bytes
    builder.edge(corner[0], corner[1]);
    builder.edge(corner[1], corner[2]);
    builder.edge(corner[2], corner[0]);
    builder.triangle(corner[0], corner[1], corner[2]);
  }
  builder.batchDone();
  const Wireframe want = std::move(builder).finish();
  const std::optional<MeshWireResult> r = readBinaryStlWireframe(bytes);
  ASSERT_TRUE(r.has_value());
  ASSERT_EQ(r->status, MeshReadResult::Status::Ok);
  ASSERT_GT(want.triangles.size(), count / 2);
  EXPECT_EQ(r->wire.vertices, want.vertices);
  EXPECT_EQ(r->wire.edges, want.edges);
  EXPECT_EQ(r->wire.triangles, want.triangles);
}

TEST(MeshFit, CubeIsCentredAndItsBoundingSphereHasRadius13000) {
  TObjectDataList list;
  const MeshReadResult r = readMeshFile(fixture("cube.obj"), list);
  ASSERT_EQ(r.status, MeshReadResult::Status::Ok) << r.detail;
  EXPECT_EQ(r.fit.centre, (Vertex{1, 1, 1}));
  EXPECT_DOUBLE_EQ(r.fit.radius, std::sqrt(3.0));
  const double h = 13000 / std::sqrt(3.0);  // half the fitted side
  std::vector<Segment> expected;
  for (const auto& [a, b] : cubeEdges()) {
    auto fitted = [&](const Point& p) { return Point{(p[0] - 1) * h, (p[1] - 1) * h, (p[2] - 1) * h}; };
    expected.push_back({fitted(a), fitted(b)});
  }
  // Rounded to a thousandth of a model unit on both sides.
  std::multiset<Segment> want;
  for (auto [a, b] : expected) {
    TModelPoint pa, pb;
    pa.SetCoordinates(a[0], a[1], a[2]);
    pb.SetCoordinates(b[0], b[1], b[2]);
    const Point ra = rounded(pa, 1e-3), rb = rounded(pb, 1e-3);
    want.insert(ra < rb ? Segment{ra, rb} : Segment{rb, ra});
  }
  const Drawing d = drawingOf(list, 1e-3);
  EXPECT_EQ(d.segments, want);
  EXPECT_FALSE(d.lineFromPenStart);
  double farthest = 0;
  for (std::size_t i = 0; i < list.Count(); ++i) {
    if (!list[i].isPenUp()) farthest = std::max(farthest, std::hypot(list[i].X, list[i].Y, list[i].Z));
  }
  EXPECT_NEAR(farthest, 13000, 1e-6);

  // The faces' corners are the drawn points themselves, bit for bit, so a
  // face and its own edges project alike.
  ASSERT_EQ(r.faces.triangles.size(), 12u);
  std::set<std::array<double, 3>> drawn;
  for (std::size_t i = 0; i < list.Count(); ++i) {
    if (!list[i].isPenUp()) drawn.insert({list[i].X, list[i].Y, list[i].Z});
  }
  std::set<std::array<double, 3>> corners;
  for (const auto& t : r.faces.triangles) {
    for (std::uint32_t v : t) {
      ASSERT_LT(v, r.faces.vertices.size());
      corners.insert(r.faces.vertices[v]);
    }
  }
  EXPECT_EQ(corners, drawn);
}

TEST(MeshFit, GltfIsCentredOnItsBoxNotOnItsFarthestPoint) {
  TObjectDataList list;
  const MeshReadResult r = readMeshFile(fixture("two-nodes.gltf"), list);
  ASSERT_EQ(r.status, MeshReadResult::Status::Ok) << r.detail;
  // Drawn vertices span x 2..3, y 0..1, z 0..5 (the point at (5,5,5) is not drawn).
  EXPECT_EQ(r.fit.centre, m(2.5, 0.5, 2.5));
  EXPECT_DOUBLE_EQ(r.fit.radius, std::hypot(0.5, 0.5, 2.5));
  EXPECT_EQ(r.edges, 4u);
  EXPECT_EQ(drawingOf(list).segments.size(), 4u);
}

std::string base64(const std::string& bytes) {
  static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    std::uint32_t v = 0;
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    for (std::size_t k = 0; k < 3; ++k) v = v << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    for (std::size_t k = 0; k < 4; ++k) out += k <= n ? digits[(v >> (18 - 6 * k)) & 63] : '=';
  }
  return out;
}

// A glTF holding one grid of cells x cells squares (each as two triangles)
// in the x-y plane, placed by `nodes` nodes; node i moves it by
// (i % shifts) whole cells along x, so many nodes place it where others did
// and the rest overlap their neighbours.
std::string gridPlacedByManyNodes(int cells, int nodes, int shifts) {
  std::string positions, indices;
  const int side = cells + 1;
  for (int y = 0; y <= cells; ++y) {
    for (int x = 0; x <= cells; ++x) positions += single(float(x)) + single(float(y)) + single(0);
  }
  for (int y = 0; y < cells; ++y) {
    for (int x = 0; x < cells; ++x) {
      const auto a = std::uint32_t(y * side + x), b = a + 1, c = a + std::uint32_t(side), d = c + 1;
      for (std::uint32_t i : {a, b, d, a, d, c}) indices += littleEndian(i, 4);
    }
  }
  std::string nodeList, children;
  for (int i = 0; i < nodes; ++i) {
    nodeList += ",{\"mesh\":0,\"translation\":[" + std::to_string(i % shifts) + ",0,0]}";
    children += (i ? "," : "") + std::to_string(i + 1);
  }
  const std::string buffer = positions + indices;
  return "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[0]}],"
         "\"nodes\":[{\"children\":[" +
         children + "]}" + nodeList +
         "],"
         "\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":0},\"indices\":1,\"mode\":4}]}],"
         "\"accessors\":[{\"bufferView\":0,\"componentType\":5126,\"count\":" +
         std::to_string(side * side) + ",\"type\":\"VEC3\",\"min\":[0,0,0],\"max\":[" +
         std::to_string(cells) + "," + std::to_string(cells) +
         ",0]},{\"bufferView\":1,\"componentType\":5125,\"count\":" + std::to_string(cells * cells * 6) +
         ",\"type\":\"SCALAR\"}],"
         "\"bufferViews\":[{\"buffer\":0,\"byteOffset\":0,\"byteLength\":" +
         std::to_string(positions.size()) +
         "},{\"buffer\":0,\"byteOffset\":" + std::to_string(positions.size()) +
         ",\"byteLength\":" + std::to_string(indices.size()) +
         "}],"
         "\"buffers\":[{\"byteLength\":" +
         std::to_string(buffer.size()) + ",\"uri\":\"data:application/octet-stream;base64," + base64(buffer) +
         "\"}]}";
}

// What is held while the scene is turned into edges follows the drawing (the
// grids' union), not the number of nodes that place the grid.
TEST(MeshInstances, OneGridPlacedByManyNodesKeepsToTheDrawing) {
  const int cells = 10, nodes = 3000, shifts = 40;
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("kelmo-instances-" + std::to_string(::getpid()) + ".gltf");
  std::ofstream(path, std::ios::binary) << gridPlacedByManyNodes(cells, nodes, shifts);
  Assimp::Importer importer;
  const aiScene* scene = importer.ReadFile(path.string(), 0);
  std::filesystem::remove(path);
  ASSERT_NE(scene, nullptr) << importer.GetErrorString();

  const std::size_t batch = 2000;
  std::size_t peak = 0;
  const Wireframe wire = wireframeOfScene(*scene, batch, &peak);

  // The union: a grid of (cells + shifts - 1) x cells squares, each side and
  // each square's diagonal once.
  std::set<Segment> want;
  for (int y = 0; y <= cells; ++y) {
    for (int x = 0; x <= cells + shifts - 1; ++x) {
      const Point p = m(x, y, 0);
      if (x < cells + shifts - 1) want.insert({p, m(x + 1, y, 0)});
      if (y < cells) want.insert({p, m(x, y + 1, 0)});
      if (x < cells + shifts - 1 && y < cells) want.insert({p, m(x + 1, y + 1, 0)});
    }
  }
  std::multiset<Segment> got = segmentsOfWire(wire);
  EXPECT_EQ(got, std::multiset<Segment>(want.begin(), want.end()));
  const std::size_t squares = std::size_t(cells) * (cells + shifts - 1);
  EXPECT_EQ(wire.triangles.size(), 2 * squares);
  const std::size_t drawing = wire.vertices.size() + wire.edges.size() + wire.triangles.size();
  // One placement brings a grid's copies, edges and triangles.
  const std::size_t perPlacement = std::size_t(cells + 1) * (cells + 1) + 6 * std::size_t(cells * cells) * 2;
  EXPECT_LE(peak, 3 * drawing + 2 * batch + perPlacement);
  // What the placements bring together, far more.
  EXPECT_GT(std::size_t(shifts) * perPlacement, 3 * drawing + 2 * batch + perPlacement);
}

// A regular polygon of n corners on the unit circle, as OFF text.
std::string offPolygon(int n) {
  std::string text = "OFF\n" + std::to_string(n) + " 1 0\n";
  for (int k = 0; k < n; ++k) {
    text += std::to_string(std::cos(2 * M_PI * k / n)) + " " + std::to_string(std::sin(2 * M_PI * k / n)) +
            " 0\n";
  }
  text += std::to_string(n);
  for (int k = 0; k < n; ++k) text += " " + std::to_string(k);
  return text + "\n";
}

struct OffCase {
  const char* name;
  std::string text;
  MeshReadResult::Status status;
  std::size_t edges, triangles;
  std::size_t badIndexFaces, droppedFaces;
};

std::ostream& operator<<(std::ostream& os, const OffCase& c) { return os << c.name; }

class OffTest : public ::testing::TestWithParam<OffCase> {};

TEST_P(OffTest, DrawsEveryPolygonAndCountsWhatIsLeftOut) {
  const OffCase& c = GetParam();
  const MeshWireResult r = readOffWireframe(c.text);
  ASSERT_EQ(r.status, c.status) << r.detail;
  if (c.status != MeshReadResult::Status::Ok) {
    EXPECT_FALSE(r.detail.empty());
    return;
  }
  EXPECT_EQ(r.wire.edges.size(), c.edges);
  EXPECT_EQ(r.wire.triangles.size(), c.triangles);
  EXPECT_EQ(r.leftOut.badIndexFaces, c.badIndexFaces);
  EXPECT_EQ(r.leftOut.droppedFaces, c.droppedFaces);
}

const char* kSquareVertices = "0 0 0\n1 0 0\n1 1 0\n0 1 0\n";

INSTANTIATE_TEST_SUITE_P(
    Texts, OffTest,
    ::testing::Values(
        // Polygons of ten and more corners draw, every side and no diagonal.
        OffCase{"ten_corners", offPolygon(10), MeshReadResult::Status::Ok, 10, 8, 0, 0},
        OffCase{"forty_corners", offPolygon(40), MeshReadResult::Status::Ok, 40, 38, 0, 0},
        // Index 9 of four vertices: the face is left out, not moved onto
        // the last vertex; the good face stays.
        OffCase{"index_past_the_vertices",
                std::string("OFF\n4 2 0\n") + kSquareVertices + "3 0 1 2\n3 0 2 9\n",
                MeshReadResult::Status::Ok, 3, 1, 1, 0},
        // Counts on the header's line, comments, colours after the numbers,
        // a face of two corners (an edge).
        OffCase{"counts_on_the_header_line_comments_colours",
                std::string("COFF 4 2 0 # a square\n# corners\n0 0 0 255 0 0 255\n1 0 0 0 255 0 255\n"
                            "1 1 0 0 0 255 255\n0 1 0 1 1 1 255\n4 0 1 2 3 0.5 0.5 0.5\n2 0 2\n"),
                MeshReadResult::Status::Ok, 5, 2, 0, 0},
        // Fewer faces than the header says: the ones there are drawn.
        OffCase{"faces_cut_short", std::string("OFF\n4 3 0\n") + kSquareVertices + "4 0 1 2 3\n",
                MeshReadResult::Status::Ok, 4, 2, 0, 2},
        // A header claiming a billion vertices costs only what the file holds.
        OffCase{"vertices_cut_short", "OFF\n1350000000 1 0\n0 0 0\n", MeshReadResult::Status::Unreadable, 0,
                0, 0, 0},
        OffCase{"binary", "OFF BINARY\n", MeshReadResult::Status::Unreadable, 0, 0, 0, 0},
        OffCase{"four_dimensions", "4OFF\n1 0 0\n0 0 0 1\n", MeshReadResult::Status::Unreadable, 0, 0, 0, 0},
        OffCase{"not_off", "ply\n", MeshReadResult::Status::Unreadable, 0, 0, 0, 0},
        OffCase{"empty", "", MeshReadResult::Status::Unreadable, 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The library keeps one triangle in four of a strip; rather than draw that
// without a word, the reader says so.
TEST(MeshLeftOut, PlyTriangleStripsAreNamed) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("kelmo-strips-" + std::to_string(::getpid()) + ".ply");
  std::ofstream(path, std::ios::binary)
      << "ply\nformat ascii 1.0\nelement vertex 6\nproperty float x\nproperty float y\nproperty float z\n"
         "element tristrips 1\nproperty list int int vertex_indices\nend_header\n"
         "0 0 0\n0 1 0\n1 0 0\n1 1 0\n2 0 0\n2 1 0\n6 0 1 2 3 4 5\n";
  const MeshWireResult r = readMeshWireframe(path.string());
  std::filesystem::remove(path);
  ASSERT_EQ(r.status, MeshReadResult::Status::Ok) << r.detail;
  EXPECT_TRUE(r.leftOut.triangleStrips);
}

TEST(MeshLeftOut, PlyFaceNamingAMissingVertexIsCountedAndTheRestDrawn) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("kelmo-bad-index-" + std::to_string(::getpid()) + ".ply");
  std::ofstream(path, std::ios::binary)
      << "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\nproperty float z\n"
         "element face 2\nproperty list uchar int vertex_indices\nend_header\n"
         "0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n3 0 1 7\n";
  TObjectDataList list;
  const MeshReadResult r = readMeshFile(path.string(), list);
  std::filesystem::remove(path);
  ASSERT_EQ(r.status, MeshReadResult::Status::Ok) << r.detail;
  EXPECT_EQ(r.edges, 3u);
  EXPECT_EQ(r.leftOut.badIndexFaces, 1u);
  EXPECT_EQ(r.leftOut.droppedFaces, 0u);
}

struct BadCase {
  const char* name;
  std::string bytes;
  const char* extension;
  MeshReadResult::Status status;
};

std::ostream& operator<<(std::ostream& os, const BadCase& c) { return os << c.name; }

class BadMeshTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadMeshTest, IsReportedAndAddsNothing) {
  const BadCase& c = GetParam();
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / (std::string("kelmo-bad-mesh-") + c.name + c.extension);
  if (!c.bytes.empty() || c.status != MeshReadResult::Status::Unreadable) {
    std::ofstream(path, std::ios::binary) << c.bytes;
  }
  TObjectDataList list;
  AddModelPoint(list, 1, 2, 3);
  const MeshReadResult r = readMeshFile(path.string(), list);
  std::filesystem::remove(path);
  EXPECT_EQ(r.status, c.status);
  if (c.status == MeshReadResult::Status::Unreadable) {
    EXPECT_FALSE(r.detail.empty());
  }
  EXPECT_EQ(list.Count(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadMeshTest,
    ::testing::Values(BadCase{"missing", "", ".obj", MeshReadResult::Status::Unreadable},
                      BadCase{"stl_cut_short", std::string(80, ' ') + std::string("\x05\0\0\0", 4), ".stl",
                              MeshReadResult::Status::Unreadable},
                      BadCase{"gltf_not_json", "{\"asset\": ", ".gltf", MeshReadResult::Status::Unreadable},
                      BadCase{"ply_index_out_of_range",
                              "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
                              "property float z\nelement face 1\nproperty list uchar int vertex_indices\n"
                              "end_header\n0 0 0\n1 0 0\n0 1 0\n3 0 1 7\n",
                              ".ply", MeshReadResult::Status::NothingToDraw},
                      BadCase{"obj_points_only", "v 0 0 0\nv 1 0 0\np 1 2\n", ".obj",
                              MeshReadResult::Status::NothingToDraw}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshProgress, FalseFromTheProgressStopsTheReadAndAddsNothing) {
  TObjectDataList list;
  int asked = 0;
  const MeshReadResult r = readMeshFile(fixture("cube.obj"), list, [&](double fraction) {
    EXPECT_GE(fraction, 0.0);
    EXPECT_LE(fraction, 1.0);
    ++asked;
    return false;
  });
  EXPECT_EQ(r.status, MeshReadResult::Status::Cancelled);
  EXPECT_GE(asked, 1);
  EXPECT_EQ(list.Count(), 0u);
}

}  // namespace
}  // namespace kelmo::test
