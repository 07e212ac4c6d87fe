// Opening any model file: which reader a name picks, what it gives, and the
// one message each kind of bad file gets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>

#include "MeshTestSupport.h"
#include "model/mesh/MeshFormats.h"
#include "model/mesh/ModelOpening.h"

namespace kelmo::test {
namespace {

namespace fs = std::filesystem;

class ModelOpeningTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("kelmo-open-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string write(const std::string& name, const std::string& bytes) const {
    const fs::path p = dir_ / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  std::string at(const std::string& name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

struct FailCase {
  const char* name;
  const char* file;
  std::string bytes;  // written unless the case is about a missing file or a folder
  enum { Write, Missing, Folder, Fifo } kind;
  OpenedModel::Failure failure;
  std::string message;
};

std::ostream& operator<<(std::ostream& os, const FailCase& c) { return os << c.name; }

class OpenFailureTest : public ModelOpeningTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(OpenFailureTest, GivesOneMessageNamingTheFileAndNoPoints) {
  const FailCase& c = GetParam();
  if (c.kind == FailCase::Write) write(c.file, c.bytes);
  if (c.kind == FailCase::Folder) fs::create_directory(at(c.file));
  if (c.kind == FailCase::Fifo) {
    ASSERT_EQ(::mkfifo(at(c.file).c_str(), 0600), 0);
  }
  const OpenedModel m = openModel(at(c.file), c.file);
  EXPECT_EQ(m.status, OpenedModel::Status::Failed);
  EXPECT_EQ(m.failure, c.failure);
  EXPECT_EQ(m.message, c.message);
  EXPECT_EQ(m.points.Count(), 0u);
}

using Failure = OpenedModel::Failure;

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
  EXPECT_GT(m.message.size(), std::string("Cannot read \"noise.glb\" as a mesh: .").size()) << m.message;
  EXPECT_TRUE(m.message.ends_with(".")) << m.message;
}

TEST_F(ModelOpeningTest, OwnFormatIsReadAsItIsWithoutAFit) {
  const OpenedModel m = openModel(write("m.dat", "99999 99999 99999\n1 2 3\n40000 5 6\n"), "m.dat");
  ASSERT_EQ(m.status, OpenedModel::Status::Ok) << m.message;
  EXPECT_FALSE(m.mesh);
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

TEST_F(ModelOpeningTest, AnotherExtensionIsOurFormat) {
  // A mesh's text under a name we do not read as a mesh is our format, and
  // its first letter is no number.
  const OpenedModel m = openModel(write("tri.txt", "v 0 0 0\n"), "tri.txt");
  EXPECT_EQ(m.status, OpenedModel::Status::Failed);
  EXPECT_EQ(m.message, "Invalid numeric input in \"tri.txt\", line 1: \"v\".");
}

TEST_F(ModelOpeningTest, CancelledMeshGivesNoPointsAndNoMessage) {
  const std::string path = std::string(KELMO_TEST_DATA_DIR) + "/mesh/cube.obj";
  const OpenedModel m = openModel(path, "cube.obj", [](double) { return false; });
  EXPECT_EQ(m.status, OpenedModel::Status::Cancelled);
  EXPECT_TRUE(m.message.empty());
  EXPECT_EQ(m.points.Count(), 0u);
}

struct NameCase {
  const char* path;
  bool mesh;
};

class MeshNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(MeshNameTest, ExtensionDecides) { EXPECT_EQ(isMeshFileName(GetParam().path), GetParam().mesh); }

INSTANTIATE_TEST_SUITE_P(Names, MeshNameTest,
                         ::testing::Values(NameCase{"a.obj", true}, NameCase{"dir/b.STL", true},
                                           NameCase{"c.Ply", true}, NameCase{"d.off", true},
                                           NameCase{"e.gltf", true}, NameCase{"f.glb", true},
                                           NameCase{"g.3ds", true}, NameCase{"h.dae", true},
                                           NameCase{"Kelmo.dat", false}, NameCase{"obj", false},
                                           NameCase{".obj", false}, NameCase{"x.obj/Kelmo.dat", false},
                                           NameCase{"x.obj.bak", false}, NameCase{"", false}));

TEST(ModelFileFilter, OffersAllReadableFilesFirstThenEachFormat) {
  const std::string filter = modelFileFilter("Model files", "Kelmo model");
  EXPECT_TRUE(
      filter.starts_with("Model files (*.dat *.obj *.stl *.ply *.off *.gltf *.glb *.3ds "
                         "*.dae)|*.dat;*.obj;*.stl;*.ply;*.off;*.gltf;"
                         "*.glb;*.3ds;*.dae|Kelmo model (*.dat)|*.dat|"))
      << filter;
  EXPECT_NE(filter.find("|glTF 2.0 (*.gltf *.glb)|*.gltf;*.glb"), std::string::npos) << filter;
  EXPECT_TRUE(filter.ends_with("|Collada (*.dae)|*.dae")) << filter;
}

// File managers offer the viewer for what the desktop entry lists, so it
// must name every type the viewer reads.
TEST(DesktopEntry, ListsTheMimeTypeOfEveryMeshFormat) {
  std::ifstream in(std::string(KELMO_SOURCE_DIR) + "/packaging/kelmo.desktop");
  std::string line, mimeLine, execLine;
  while (std::getline(in, line)) {
    if (line.starts_with("MimeType=")) mimeLine = line.substr(9);
    if (line.starts_with("Exec=")) execLine = line.substr(5);
  }
  EXPECT_EQ(execLine, "kelmo %f");
  for (const MeshFormat& f : meshFormats()) {
    for (std::string_view type : f.mimeTypes) {
      EXPECT_NE((";" + mimeLine).find(";" + std::string(type) + ";"), std::string::npos) << type;
    }
  }
}

}  // namespace
}  // namespace kelmo::test
