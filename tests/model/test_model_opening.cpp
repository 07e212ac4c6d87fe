// Opening any model file: which reader a name picks, what it gives, and the
// one message each kind of bad file gets.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "MeshTestSupport.h"
#include "ScratchFolderTest.h"
#include "model/ModelFile.h"
#include "model/mesh/MeshFormats.h"
#include "model/mesh/ModelOpening.h"

namespace kelmo::test {
namespace {

namespace fs = std::filesystem;

// As the tests use them, write puts bytes in the scratch folder and returns the path, and at gives
// the path of a name without creating it.
class ModelOpeningTest : public test::ScratchFolderTest {
 protected:
  ModelOpeningTest() : ScratchFolderTest("kelmo-open-") {}
};

// kind says what is set up before the open: the bytes written, nothing, a folder or a FIFO. The
// message is compared whole, so a change of wording has to be made here too.
struct FailCase {
  const char* name;
  const char* file;
  std::string bytes;  // written unless the case is about a missing file or a folder
  enum { Write, Missing, Folder, Fifo } kind;
  OpenedModel::Failure failure;
  std::string message;
};

std::ostream& operator<<(std::ostream& os, const FailCase& c) { return os << c.name; }

// Takes its parameter through WithParamInterface, since TestWithParam would bring in a second
// ::testing::Test base beside the fixture's own.
class OpenFailureTest : public ModelOpeningTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(OpenFailureTest, GivesOneMessageNamingTheFileAndNoPoints) {
  const FailCase& c = GetParam();
  if (c.kind == FailCase::Write) write(c.file, c.bytes);
  if (c.kind == FailCase::Folder) fs::create_directory(at(c.file));
  if (c.kind == FailCase::Fifo) {
    // Nothing opens the other end, so an ordinary blocking open for reading would hang: openModel
    // has to find out what the path is without waiting. The ASSERT keeps a failed mkfifo from
    // showing up as a missing file.
    ASSERT_EQ(::mkfifo(at(c.file).c_str(), 0600), 0);
  }
  // The second argument is the name that messages show, which keeps the scratch folder's path out
  // of the expected texts.
  const OpenedModel m = openModel(at(c.file), c.file);
  EXPECT_EQ(m.status, OpenedModel::Status::Failed);
  EXPECT_EQ(m.failure, c.failure);
  EXPECT_EQ(m.message, c.message);
  // This holds for ship.dat too, where "1 2 3" comes whole before the bad token: LoadModelFile
  // keeps such records, a failed open gives none.
  EXPECT_EQ(m.points.Count(), 0u);
}

using Failure = OpenedModel::Failure;

// The token in ship.dat is written in Latin-1 and the message gives it in UTF-8, so \xe9 becomes
// \xc3\xa9. dots.obj is readable but fails all the same, because points alone leave nothing to
// draw.
INSTANTIATE_TEST_SUITE_P(
    Files, OpenFailureTest,
    ::testing::Values(FailCase{"missing_mesh", "gone.obj", "", FailCase::Missing, Failure::CannotOpen,
                               "Cannot open \"gone.obj\": No such file or directory."},
                      FailCase{"missing_model", "gone.dat", "", FailCase::Missing, Failure::CannotOpen,
                               "Cannot open \"gone.dat\": No such file or directory."},
                      FailCase{"folder", "models.stl", "", FailCase::Folder, Failure::IsFolder,
                               "Cannot open \"models.stl\": it is a folder."},
                      FailCase{"fifo_is_refused_without_blocking", "pipe.obj", "", FailCase::Fifo,
                               Failure::NotRegularFile,
                               "Cannot open \"pipe.obj\": it is not a regular file."},
                      FailCase{"bad_token_names_line_and_token", "ship.dat", "1 2 3\n4 5 \xe9t\xe9\n",
                               FailCase::Write, Failure::InvalidNumber,
                               "Invalid numeric input in \"ship.dat\", line 2: \"\xc3\xa9t\xc3\xa9\"."},
                      FailCase{"points_only", "dots.obj", "v 0 0 0\nv 1 1 1\np 1 2\n", FailCase::Write,
                               Failure::NothingToDraw, "\"dots.obj\" holds no polygons or lines to draw."}),
    [](const auto& info) { return std::string(info.param.name); });

// The library's own words follow the fixed start; they are not ours to pin.
TEST_F(ModelOpeningTest, LibraryFailureCarriesTheLibrarysReason) {
  write("noise.glb", "this is not glTF");
  const OpenedModel m = openModel(at("noise.glb"), "noise.glb");
  ASSERT_EQ(m.status, OpenedModel::Status::Failed);
  EXPECT_EQ(m.failure, OpenedModel::Failure::NotAMesh);
  EXPECT_FALSE(m.reason.empty());
  EXPECT_TRUE(m.message.starts_with("Cannot read \"noise.glb\" as a mesh: ")) << m.message;
  // The string measured is the fixed start plus the closing dot, so a longer message must carry a
  // reason between them.
  EXPECT_GT(m.message.size(), std::string("Cannot read \"noise.glb\" as a mesh: .").size()) << m.message;
  EXPECT_TRUE(m.message.ends_with(".")) << m.message;
}

TEST_F(ModelOpeningTest, OwnFormatIsReadAsItIsWithoutAFit) {
  const OpenedModel m = openModel(write("m.dat", "99999 99999 99999\n1 2 3\n40000 5 6\n"), "m.dat");
  ASSERT_EQ(m.status, OpenedModel::Status::Ok) << m.message;
  EXPECT_FALSE(m.mesh);
  // Three records as written, plus the zero record that the final line break adds.
  ASSERT_EQ(m.points.Count(), 4u);
  EXPECT_EQ(m.points[2].X, 40000);
  EXPECT_TRUE(m.faces.empty());
}

TEST_F(ModelOpeningTest, MeshByExtensionInAnyCaseIsFitted) {
  const OpenedModel m = openModel(write("TRI.OBJ", "v 0 0 0\nv 4 0 0\nv 0 4 0\nf 1 2 3\n"), "TRI.OBJ");
  ASSERT_EQ(m.status, OpenedModel::Status::Ok) << m.message;
  EXPECT_TRUE(m.mesh);
  EXPECT_EQ(drawingOf(m.points).segments.size(), 3u);
  EXPECT_EQ(m.faces.triangles.size(), 1u);
}

// A closed tetrahedron, its faces wound anticlockwise seen from outside, or
// the other way round: every reader keeps the winding, so opening it finds
// one closed part with the outside where the file puts it.
std::string TetrahedronFile(const std::string& format, bool insideOut) {
  const float corners[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  // Each row runs anticlockwise seen from outside: {0, 2, 1} is the bottom, and (0,1,0) x (1,0,0)
  // = (0,0,-1) points down, away from the solid. Every edge belongs to two faces that run along it
  // in opposite directions; a changed row must keep that, or the part is no longer closed and
  // evenly wound.
  std::vector<std::array<int, 3>> faces = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}};
  // Swapping two corners in every face turns all four round together: {0, 2, 1} becomes {0, 1, 2},
  // whose normal points up into the solid. The surface stays closed.
  if (insideOut)
    for (auto& f : faces) std::swap(f[1], f[2]);
  std::string text;
  if (format == "stl") {  // binary
    // Binary STL opens with 80 free bytes; blanks keep the file from starting with "solid", which
    // marks the text form.
    text.assign(80, ' ');
    // Appends the bytes as they lie in memory, which matches STL's little-endian fields on a
    // little-endian machine.
    const auto put = [&](const void* bytes, std::size_t n) {
      text.append(static_cast<const char*>(bytes), n);
    };
    const std::uint32_t count = 4;
    put(&count, 4);
    for (const auto& f : faces) {
      // A zero normal names no side, so the outside has to come from the order of the corners.
      const float normal[3] = {0, 0, 0};
      put(normal, sizeof normal);
      // STL shares no vertices: each corner is written out again for each triangle that touches
      // it, so the part is closed only when equal positions are taken as one vertex.
      for (const int c : f) put(corners[c], sizeof corners[c]);
      const std::uint16_t attributes = 0;
      // Needed though it is zero: a triangle takes 12 + 36 + 2 = 50 bytes, and the whole file 80 +
      // 4 + 4 * 50 = 284.
      put(&attributes, 2);
    }
    return text;
  }
  const auto number = [](float v) { return std::to_string(v); };
  if (format == "off") text = "OFF\n4 4 0\n";
  if (format == "ply")
    text =
        "ply\nformat ascii 1.0\nelement vertex 4\nproperty float x\nproperty float y\nproperty float z\n"
        "element face 4\nproperty list uchar int vertex_indices\nend_header\n";
  for (const auto& c : corners)
    text += (format == "obj" ? "v " : "") + number(c[0]) + " " + number(c[1]) + " " + number(c[2]) + "\n";
  for (const auto& f : faces) {
    // OBJ counts vertices from 1, the other two from 0 with the number of corners in front: {0, 2,
    // 1} is "f 1 3 2" in OBJ and "3 0 2 1" in OFF and PLY.
    if (format == "obj") {
      text +=
          "f " + std::to_string(f[0] + 1) + " " + std::to_string(f[1] + 1) + " " + std::to_string(f[2] + 1);
    } else {
      text += "3 " + std::to_string(f[0]) + " " + std::to_string(f[1]) + " " + std::to_string(f[2]);
    }
    text += "\n";
  }
  return text;
}

class ClosedMeshTest : public ModelOpeningTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ClosedMeshTest, OpeningFindsTheClosedPartAndItsOutside) {
  const std::string format = GetParam();
  // Both windings are needed: code that gave the same side whatever the file says would still pass
  // one of them.
  for (const bool insideOut : {false, true}) {
    SCOPED_TRACE(insideOut ? "inside out" : "outward");
    const std::string name = std::string(insideOut ? "in." : "out.") + format;
    const OpenedModel m = openModel(write(name, TetrahedronFile(format, insideOut)), name);
    ASSERT_EQ(m.status, OpenedModel::Status::Ok) << m.message;
    ASSERT_EQ(m.faces.triangles.size(), 4u);
    EXPECT_EQ(m.faces.closedBounds.size(), 1u);
    // One entry for each triangle: 1 where its corners run anticlockwise seen from outside, -1
    // where they run clockwise.
    EXPECT_EQ(m.faces.sides, std::vector<std::int8_t>(4, insideOut ? -1 : 1));
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, ClosedMeshTest, ::testing::Values("obj", "off", "stl", "ply"),
                         [](const auto& info) { return std::string(info.param); });

// A name whose extension neither we nor the mesh library read is refused
// unread, whatever it holds: never read as numbers of our format.
struct KindCase {
  const char* name;
  const char* file;
  const char* bytes;
  OpenedModel::Status status;
  OpenedModel::Failure failure;
};

std::ostream& operator<<(std::ostream& os, const KindCase& c) { return os << c.name; }

class ModelKindTest : public ModelOpeningTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(ModelKindTest, ExtensionDecidesHowTheFileIsRead) {
  const KindCase& c = GetParam();
  const OpenedModel m = openModel(write(c.file, c.bytes), c.file);
  EXPECT_EQ(m.status, c.status) << m.message;
  EXPECT_EQ(m.failure, c.failure) << m.message;
  // The exact text is compared for this failure alone; the other failing cases carry the library's
  // own reason.
  if (c.failure == OpenedModel::Failure::NotAModelFormat) {
    EXPECT_EQ(m.message,
              "\"" + std::string(c.file) +
                  "\" is not a model format Kelmo reads: it opens its own models (.dat) and mesh files "
                  "such as .obj, .stl, .ply, .gltf or .fbx.");
    // points.csv holds good records of our format, and still none of them gets through.
    EXPECT_EQ(m.points.Count(), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Names, ModelKindTest,
                         ::testing::Values(
                             // A mesh's text or our numbers under a name neither reads.
                             KindCase{"obj_text_as_txt", "tri.txt", "v 0 0 0\n", OpenedModel::Status::Failed,
                                      OpenedModel::Failure::NotAModelFormat},
                             KindCase{"numbers_as_csv", "points.csv", "99999 99999 99999\n1 2 3\n4 5 6\n",
                                      OpenedModel::Status::Failed, OpenedModel::Failure::NotAModelFormat},
                             // Our format without an extension, as before.
                             KindCase{"no_extension_is_ours", "model", "99999 99999 99999\n1 2 3\n4 5 6\n",
                                      OpenedModel::Status::Ok, OpenedModel::Failure::None},
                             // A format only the library's own list names: read by the library,
                             // not as our numbers (an empty FBX is damaged, not "Invalid numeric input").
                             KindCase{"fbx_by_the_librarys_list", "scene.FBX", "Kaydara FBX Binary  \x00",
                                      OpenedModel::Status::Failed, OpenedModel::Failure::NotAMesh},
                             KindCase{"empty_md5mesh", "empty.md5mesh", "", OpenedModel::Status::Failed,
                                      OpenedModel::Failure::NotAMesh}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModelOpeningTest, CancelledMeshGivesNoPointsAndNoMessage) {
  const std::string path = std::string(KELMO_TEST_DATA_DIR) + "/mesh/cube.obj";
  // The read has to ask its progress at least once even for this cube, or the false would go
  // unseen.
  const OpenedModel m = openModel(path, "cube.obj", [](double) { return false; });
  EXPECT_EQ(m.status, OpenedModel::Status::Cancelled);
  EXPECT_TRUE(m.message.empty());
  EXPECT_EQ(m.points.Count(), 0u);
}

// Our own format asks the stop flag, not progress: a small file is read in
// one pass, one past kChunkedFromBytes on several threads.
TEST_F(ModelOpeningTest, StoppedReadOfOurOwnFormatIsCancelledInEitherPass) {
  std::string small = "1 2 3\n4 5 6\n";
  std::string large;
  while (large.size() <= kChunkedFromBytes) large += "12345 -2345 345.5\n";
  for (const std::string* bytes : {&small, &large}) {
    const std::string path = write("m.dat", *bytes);
    // Set before the open starts, so the outcome does not hang on timing between threads.
    std::atomic<bool> stop{true};
    OpenOptions options;
    options.stop = &stop;
    const OpenedModel stopped = openModel(path, "m.dat", {}, options);
    EXPECT_EQ(stopped.status, OpenedModel::Status::Cancelled) << bytes->size() << " bytes";
    EXPECT_TRUE(stopped.message.empty());
    EXPECT_EQ(stopped.points.Count(), 0u);
    // The same file and options must open once the flag is cleared, which shows that the flag
    // alone stopped the first read.
    stop = false;
    const OpenedModel read = openModel(path, "m.dat", {}, options);
    EXPECT_EQ(read.status, OpenedModel::Status::Ok) << read.message;
    EXPECT_GT(read.points.Count(), 1u);
  }
}

struct NameCase {
  const char* path;
  bool mesh;
};

class MeshNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(MeshNameTest, ExtensionDecides) { EXPECT_EQ(isMeshFileName(GetParam().path), GetParam().mesh); }

// The end of the last path component decides, so "x.obj.bak" and "x.obj/Kelmo.dat" are no meshes.
// A bare "obj" has no dot, and ".obj" counts as a name without an extension.
INSTANTIATE_TEST_SUITE_P(
    Names, MeshNameTest,
    ::testing::Values(NameCase{"a.obj", true}, NameCase{"dir/b.STL", true}, NameCase{"c.Ply", true},
                      NameCase{"d.off", true}, NameCase{"e.gltf", true}, NameCase{"f.glb", true},
                      NameCase{"g.3ds", true}, NameCase{"h.dae", true}, NameCase{"i.fbx", true},
                      NameCase{"j.Blend", true}, NameCase{"k.mesh.xml", true}, NameCase{"Kelmo.dat", false},
                      NameCase{"obj", false}, NameCase{".obj", false}, NameCase{"x.obj/Kelmo.dat", false},
                      NameCase{"x.obj.bak", false}, NameCase{"", false}));

TEST(ModelFileFilter, OffersAllReadableFilesFirstThenEachFormat) {
  // The filter is a chain of rows, each a shown label and its patterns with "|" between them.
  // Labels list the extensions with blanks, patterns with semicolons.
  const std::string filter = modelFileFilter("Model files", "Kelmo model");
  EXPECT_TRUE(filter.starts_with("Model files (*.dat *.obj *.stl *.ply *.off *.gltf *.glb *.3ds *.dae *."))
      << filter;
  EXPECT_NE(filter.find("|Kelmo model (*.dat)|*.dat|Wavefront OBJ (*.obj)|*.obj|"), std::string::npos)
      << filter;
  EXPECT_NE(filter.find("|glTF 2.0 (*.gltf *.glb)|*.gltf;*.glb"), std::string::npos) << filter;
  EXPECT_NE(filter.find("|Collada (*.dae)|*.dae|"), std::string::npos) << filter;
  // The library's other formats, each by its reader's name, and all of them
  // in the first row too.
  EXPECT_NE(filter.find("|Autodesk FBX (*.fbx)|*.fbx"), std::string::npos) << filter;
  // The second "|" ends the first row, so all holds that row's label and its patterns.
  const std::string all = filter.substr(0, filter.find('|', filter.find('|') + 1));
  // The blank in "*.x " keeps it from matching a longer extension that starts with x, and ties the
  // match to the label, where blanks separate the entries.
  for (const char* e : {"*.fbx", "*.blend", "*.lwo", "*.ac", "*.ase", "*.dxf", "*.x ", "*.md5mesh"})
    EXPECT_NE(all.find(e), std::string::npos) << e;
  // Ours once in the shown list and once in the patterns, though a reader
  // of the library may claim .dat as well.
  std::size_t dats = 0;
  for (std::size_t at = all.find("*.dat"); at != std::string::npos; at = all.find("*.dat", at + 1)) ++dats;
  EXPECT_EQ(dats, 2u) << all;
}

// File managers offer the viewer for what the desktop entry lists, so it
// must name every type the viewer reads.
TEST(DesktopEntry, ListsTheMimeTypeOfEveryMeshFormat) {
  std::ifstream in(std::string(KELMO_SOURCE_DIR) + "/packaging/kelmo.desktop");
  std::string line, mimeLine, execLine;
  // If the file cannot be opened the loop does not run, and the empty execLine fails the check
  // below.
  while (std::getline(in, line)) {
    if (line.starts_with("MimeType=")) mimeLine = line.substr(9);
    if (line.starts_with("Exec=")) execLine = line.substr(5);
  }
  EXPECT_EQ(execLine, "kelmo %f");
  for (const auto& formats : {meshFormats(), libraryMeshFormats()}) {
    for (const MeshFormat& f : formats) {
      for (std::string_view type : f.mimeTypes) {
        // The ";" put in front of both lets the first type of the line match and keeps a type from
        // matching as the tail of another. The last type in the entry needs its closing ";" as
        // well.
        EXPECT_NE((";" + mimeLine).find(";" + std::string(type) + ";"), std::string::npos) << type;
      }
    }
  }
  // FBX and Blender files too, not only the formats with rows of their own.
  EXPECT_NE(mimeLine.find("model/x-fbx;"), std::string::npos);
  // Named outright, because the loop above checks just what the two lists hold and would pass if
  // they lacked these.
  EXPECT_NE(mimeLine.find("application/x-blender;"), std::string::npos);
}

}  // namespace
}  // namespace kelmo::test
