// OBJ files through our own reader: the same wireframe as the mesh library
// gives for the files it takes, faces naming missing vertices left out and
// counted, and everything else left to the library.
#include <gtest/gtest.h>

#include <string>

#include <assimp/scene.h>
#include <assimp/Importer.hpp>

#include "model/mesh/MeshReaderObj.h"
#include "model/mesh/SceneWireframe.h"

namespace kelmo::test {
namespace {

const char* kSquare = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";

struct ObjCase {
  const char* name;
  std::string text;
  std::size_t vertices, edges, triangles, badIndexFaces;
};

std::ostream& operator<<(std::ostream& os, const ObjCase& c) { return os << c.name; }

class ObjTest : public ::testing::TestWithParam<ObjCase> {};

TEST_P(ObjTest, DrawsThePolygonsAndCountsFacesNamingMissingVertices) {
  const ObjCase& c = GetParam();
  const std::optional<MeshWireResult> r = readObjWireframe(c.text);
  ASSERT_TRUE(r.has_value());
  ASSERT_EQ(r->status, MeshReadResult::Status::Ok) << r->detail;
  EXPECT_EQ(r->wire.vertices.size(), c.vertices);
  EXPECT_EQ(r->wire.edges.size(), c.edges);
  EXPECT_EQ(r->wire.triangles.size(), c.triangles);
  EXPECT_EQ(r->leftOut.badIndexFaces, c.badIndexFaces);
  EXPECT_EQ(r->wire.badIndexFaces, c.badIndexFaces);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ObjTest,
    ::testing::Values(
        ObjCase{"quad", std::string(kSquare) + "f 1 2 3 4\n", 4, 4, 2, 0},
        // Texture and normal indices, counted back from the last vertex.
        ObjCase{"corner_forms_and_negative_indices",
                std::string(kSquare) + "vt 0 0\nvn 0 0 1\nf 1/1/1 2/1/1 3//1\nf -4/1 -2 -1\n", 4, 5, 2, 0},
        ObjCase{"crlf_and_no_newline_at_the_end", "v 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nf 1 2 3", 3, 3, 1, 0},
        // Groups, materials, smoothing and comments change no edge.
        ObjCase{"skipped_statements",
                std::string("# a square\nmtllib none.mtl\no square\ng side\nusemtl red\ns 1\n\n") + kSquare +
                    "f 1 2 3 4 # the face\n",
                4, 4, 2, 0},
        ObjCase{"vertex_colours", "v 0 0 0 1 0 0\nv 1 0 0 0 1 0\nv 0 1 0 0 0 1\nf 1 2 3\n", 3, 3, 1, 0},
        // Two corners are an edge, one is nothing.
        ObjCase{"edge_and_point_faces", std::string(kSquare) + "f 1 2\nf 3\n", 2, 1, 0, 0},
        // One position twice is one vertex.
        ObjCase{"repeated_position_is_welded", std::string(kSquare) + "v 1 0 0\nf 1 5 3\nf 1 2 3\n", 3, 3, 1,
                0},
        ObjCase{"index_zero", std::string(kSquare) + "f 1 2 3\nf 0 1 2\n", 3, 3, 1, 1},
        ObjCase{"index_past_the_vertices", std::string(kSquare) + "f 1 2 3\nf 1 2 5\n", 3, 3, 1, 1},
        ObjCase{"index_before_the_first_vertex", std::string(kSquare) + "f 1 2 3\nf -5 1 2\n", 3, 3, 1, 1},
        ObjCase{"huge_indices",
                std::string(kSquare) + "f 1 2 3\nf 1 2 99999999999999999999999\nf 1 2 -99999999999999\n", 3,
                3, 1, 2},
        // No vertices at all: every face names missing ones.
        ObjCase{"faces_without_vertices", "f 1 2 3\nf -1 -2 -3\n", 0, 0, 0, 2},
        // A non-finite coordinate leaves its vertex out, with its edges.
        ObjCase{"non_finite_vertex", std::string(kSquare) + "v inf 0 0\nf 1 2 5\nf 1 2 3\n", 3, 3, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// What this reader leaves to the library: the whole file goes there then.
TEST(ObjLeftToTheLibrary, StatementsThatDrawOtherwiseOrAreNotUnderstood) {
  for (const char* text : {
           "v 0 0 0\nv 1 0 0\nl 1 2\n",                 // lines
           "v 0 0 0\np 1\n",                            // points
           "v 0 0 0 1\n",                               // homogeneous vertex
           "v 0 0\n",                                   // two coordinates
           "v 0 0 zero\n",                              // not a number
           "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 \\\n3\n",  // continued line
           "v 0 0 0\nf a/1 1 1\n",                      // corner not a number
           "curv 0 1 1 2\n",                            // a statement not read here
           "V 0 0 0\n",                                 // keywords are lower case
       }) {
    EXPECT_FALSE(readObjWireframe(text).has_value()) << text;
  }
}

// A grid of quads and triangles in rows, each row's vertices followed by its
// faces, some by indices counted back from the last vertex, some by
// positions; big enough to be read in pieces on several threads, whose
// boundaries fall between a face and the vertices it counts back to.
std::string gridObj(int cells) {
  std::string text = "vt 0 0\nvn 0 0 1\nvn 0 1 0\n";
  const int side = cells + 1;
  for (int i = 0; i <= cells; ++i) {
    for (int j = 0; j <= cells; ++j)
      text += "v " + std::to_string(i) + " " + std::to_string(j) + " " + std::to_string((i * 7 + j * 3) % 5) +
              "\n";
    if (i == 0) continue;
    for (int j = 0; j < cells; ++j) {
      const int a = (i - 1) * side + j + 1, b = a + 1, c = a + side + 1, d = a + side;
      const int last = (i + 1) * side;
      auto back = [&](int v) { return std::to_string(v - last - 1); };
      if (j % 3 == 0) {
        text += "f " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) + "\n";
        text += "f " + back(a) + "/1 " + back(c) + "/1 " + back(d) + "/1\n";
      } else if (j % 3 == 1) {
        text += "f " + back(a) + " " + back(b) + "//2 " + back(c) + " " + back(d) + "\n";
      } else {
        text += "f " + std::to_string(a) + "/1/1 " + std::to_string(b) + " " + std::to_string(c) + " " +
                std::to_string(d) + "\n";
      }
    }
  }
  return text;
}

TEST(ObjAgainstTheLibrary, BigGridGivesTheLibrarysWireframeExactly) {
  const std::string text = gridObj(320);
  ASSERT_GT(text.size(), std::size_t{2} << 20);
  const std::optional<MeshWireResult> own = readObjWireframe(text);
  ASSERT_TRUE(own.has_value());
  ASSERT_EQ(own->status, MeshReadResult::Status::Ok);

  Assimp::Importer importer;
  const aiScene* scene = importer.ReadFileFromMemory(text.data(), text.size(), 0, "obj");
  ASSERT_NE(scene, nullptr) << importer.GetErrorString();
  const Wireframe library = wireframeOfScene(*scene);
  // Every side once, and the diagonal of every third square of a row.
  ASSERT_EQ(library.edges.size(), std::size_t{2} * 320 * 321 + std::size_t{320} * 107);
  // Vertices in the same order, so the same polylines are drawn.
  EXPECT_EQ(own->wire.vertices, library.vertices);
  EXPECT_EQ(own->wire.edges, library.edges);
  EXPECT_EQ(own->wire.triangles, library.triangles);
}

TEST(ObjProgress, FalseFromTheProgressStopsTheRead) {
  const std::optional<MeshWireResult> r =
      readObjWireframe(std::string(kSquare) + "f 1 2 3 4\n", [](double) { return false; });
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->status, MeshReadResult::Status::Cancelled);
}

}  // namespace
}  // namespace kelmo::test
