// Reading a mesh in a reader process: whatever the reader does - crash, loop,
// take memory, leave nothing or rubbish - the caller gets a status and
// nothing else, at once on a cancel, and no reader outlives its caller.
#include "model/mesh/GuardedMeshRead.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "ScratchFolderTest.h"
#include "model/mesh/MeshReaderProcess.h"
#include "model/mesh/MeshTransport.h"

namespace kelmo::test {
namespace {

namespace fs = std::filesystem;
using Status = MeshReadResult::Status;
using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

MeshReaderCommand standIn(double seconds = 20, std::uint64_t memory = 256 * kMiB) {
  return {KELMO_STAND_IN_READER, {memory, seconds}};
}

class GuardedReadTest : public test::ScratchFolderTest {
 protected:
  GuardedReadTest() : ScratchFolderTest("kelmo-guarded-") {}
};

bool childrenLeft() {
  int status = 0;
  return ::waitpid(-1, &status, WNOHANG) != -1 || errno != ECHILD;
}

struct MisbehaviourCase {
  const char* name;
  const char* content;
  double seconds;
  Status status;
};
std::ostream& operator<<(std::ostream& os, const MisbehaviourCase& c) { return os << c.name; }

class MisbehavingReaderTest : public GuardedReadTest,
                              public ::testing::WithParamInterface<MisbehaviourCase> {};

TEST_P(MisbehavingReaderTest, BecomesAStatusAndLeavesNoPointsAndNoProcess) {
  const MisbehaviourCase& c = GetParam();
  TObjectDataList list;
  AddModelPoint(list, 1, 2, 3);  // what the caller had stays as it was
  const auto start = Clock::now();
  const MeshReadResult r = readMeshGuarded(write("m.obj", c.content), list, {}, standIn(c.seconds));
  EXPECT_EQ(r.status, c.status) << r.detail;
  EXPECT_EQ(list.Count(), 1u);
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), c.seconds + 2);
  EXPECT_FALSE(childrenLeft());
}

INSTANTIATE_TEST_SUITE_P(Table, MisbehavingReaderTest,
                         ::testing::Values(MisbehaviourCase{"Crash", "crash", 20, Status::ReaderCrashed},
                                           MisbehaviourCase{"Loop", "loop", 0.5, Status::ReaderTimedOut},
                                           // Stopped at 256 MiB of the 4 GiB it asks for.
                                           MisbehaviourCase{"Allocate", "allocate", 20, Status::OutOfMemory},
                                           MisbehaviourCase{"NoResult", "silent", 20, Status::ReaderCrashed},
                                           MisbehaviourCase{"Garbage", "garbage", 20, Status::ReaderCrashed}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GuardedReadTest, CrashNamesTheSignal) {
  TObjectDataList list;
  const MeshReadResult r = readMeshGuarded(write("m.obj", "crash"), list, {}, standIn());
  ASSERT_EQ(r.status, Status::ReaderCrashed);
#if !defined(__SANITIZE_ADDRESS__)  // the sanitizer reports a fault and aborts
  EXPECT_EQ(r.detail, strsignal(SIGSEGV));
#endif
}

TEST_F(GuardedReadTest, ResultComesBackWholeWithProgress) {
  TObjectDataList list;
  AddModelPoint(list, 7, 7, 7);
  double last = 0;
  bool rising = true;
  const MeshReadResult r = readMeshGuarded(
      write("m.obj", "points 300000"), list,
      [&](double f) {
        rising = rising && f >= last;
        last = f;
        return true;
      },
      standIn());
  ASSERT_EQ(r.status, Status::Ok) << r.detail;
  ASSERT_EQ(list.Count(), 300001u);
  EXPECT_EQ(list[0].X, 7);  // appended after what was there
  for (std::size_t i : {std::size_t{0}, std::size_t{1}, std::size_t{299999}}) {
    EXPECT_EQ(list[i + 1].X, double(i));
    EXPECT_EQ(list[i + 1].Y, 2.0 * double(i));
    EXPECT_EQ(list[i + 1].Z, -double(i));
  }
  EXPECT_TRUE(rising);
  EXPECT_GT(last, 0.9);
}

TEST_F(GuardedReadTest, CancelEndsTheReaderAtOnce) {
  TObjectDataList list;
  auto cancelledAt = Clock::time_point::max();
  const std::string file = write("m.obj", "loop");
  const auto start = Clock::now();
  const MeshReadResult r = readMeshGuarded(
      file, list,
      [&](double) {
        if (Clock::now() - start < std::chrono::milliseconds(300)) return true;
        if (cancelledAt == Clock::time_point::max()) cancelledAt = Clock::now();
        return false;
      },
      standIn());
  EXPECT_EQ(r.status, Status::Cancelled);
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - cancelledAt).count(), 0.2);
  EXPECT_FALSE(childrenLeft());
}

// A caller that ends without a word (a window killed, a crash of its own)
// takes its reader with it.
TEST_F(GuardedReadTest, ReaderEndsWithItsCaller) {
  const std::string pidFile = (dir_ / "reader.pid").string();
  const std::string file = write("m.obj", "pid " + pidFile);
  const pid_t caller = ::fork();
  ASSERT_GE(caller, 0);
  if (caller == 0) {
    std::thread([&] {
      TObjectDataList list;
      readMeshGuarded(file, list, {}, standIn());
    }).detach();
    for (int i = 0; i < 500 && !fs::exists(pidFile); ++i) ::usleep(10000);
    ::usleep(50000);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(caller, &status, 0), caller);
  pid_t reader = 0;
  std::ifstream(pidFile) >> reader;
  ASSERT_GT(reader, 0);
  // Ended: no longer there, or a zombie waiting for whoever reaps orphans.
  const auto ended = [reader] {
    std::ifstream stat("/proc/" + std::to_string(reader) + "/stat");
    std::string pid, name, state;
    return !(stat >> pid >> name >> state) || state == "Z";
  };
  bool gone = false;
  for (int i = 0; i < 100 && !gone; ++i) {
    gone = ended();
    if (!gone) ::usleep(10000);
  }
  EXPECT_TRUE(gone);
}

TEST_F(GuardedReadTest, MissingReaderIsSaid) {
  TObjectDataList list;
  const MeshReadResult r =
      readMeshGuarded(write("m.obj", "points 3"), list, {}, {(dir_ / "nowhere").string(), {kMiB, 5}});
  EXPECT_EQ(r.status, Status::ReaderMissing);
  EXPECT_NE(r.detail.find("nowhere"), std::string::npos);
}

// A header that promises 1.35 billion vertices, which the library makes room for.
constexpr const char* kHugePly =
    "ply\nformat ascii 1.0\nelement vertex 1350000000\nproperty float x\nproperty float y\n"
    "property float z\nelement face 1\nproperty list uchar int vertex_indices\nend_header\n0 0 0\n3 0 0 0\n";

// The real reader on files that crash, hang or exhaust the mesh library.
class RealReaderTest : public GuardedReadTest {
 protected:
  static MeshReaderCommand reader(double seconds, std::uint64_t memory = 512 * kMiB) {
    MeshReaderCommand c = defaultMeshReaderCommand();
    c.limits = {memory, seconds};
    return c;
  }
};

TEST_F(RealReaderTest, EndlessPlyHeaderMeetsTheDeadline) {
  TObjectDataList list;
  const MeshReadResult r = readMeshGuarded(write("m.ply", "ply\nformat ascii 1.0\n"), list, {}, reader(1));
  EXPECT_EQ(r.status, Status::ReaderTimedOut);
}

TEST_F(RealReaderTest, HugeVertexCountMeetsTheCeiling) {
  TObjectDataList list;
  const MeshReadResult r = readMeshGuarded(write("m.ply", kHugePly), list, {}, reader(20));
#if defined(__SANITIZE_ADDRESS__)  // the sanitizer's new reports and aborts where the library's throws
  EXPECT_TRUE(r.status == Status::OutOfMemory || r.status == Status::ReaderCrashed) << int(r.status);
#else
  EXPECT_EQ(r.status, Status::OutOfMemory) << r.detail;
#endif
  EXPECT_TRUE(list.empty());
}

// Files the library opens on its own obey our rules: a FIFO named as the
// material library is left out instead of blocking the reading. (The line
// statement leaves the file to the library; our own OBJ reader never opens
// material files.)
TEST_F(RealReaderTest, FifoMaterialLibraryIsPassedOver) {
  ASSERT_EQ(::mkfifo((dir_ / "fifo.mtl").c_str(), 0600), 0);
  TObjectDataList list;
  const MeshReadResult r = readMeshGuarded(
      write("m.obj", "mtllib fifo.mtl\nv 0 0 0\nv 4 0 0\nv 0 4 0\nf 1 2 3\nl 1 2\n"), list, {}, reader(10));
  EXPECT_EQ(r.status, Status::Ok) << r.detail;
  EXPECT_FALSE(list.empty());
}

// A picture that draws no faces has the reader leave them out; the points
// are the same either way.
TEST_F(RealReaderTest, FacesComeBackOnlyWhenAsked) {
  const std::string file = write("m.obj", "v 0 0 0\nv 4 0 0\nv 0 4 0\nv 4 4 0\nf 1 2 4 3\n");
  TObjectDataList withFaces, withoutFaces;
  const MeshReadResult full = readMeshGuarded(file, withFaces, {}, reader(10));
  MeshReaderCommand noFaces = reader(10);
  noFaces.faces = false;
  const MeshReadResult bare = readMeshGuarded(file, withoutFaces, {}, noFaces);
  ASSERT_EQ(full.status, Status::Ok) << full.detail;
  ASSERT_EQ(bare.status, Status::Ok) << bare.detail;
  EXPECT_EQ(full.faces.triangles.size(), 2u);
  EXPECT_TRUE(bare.faces.vertices.empty());
  EXPECT_TRUE(bare.faces.triangles.empty());
  ASSERT_EQ(withoutFaces.Count(), withFaces.Count());
  for (std::size_t i = 0; i < withFaces.Count(); ++i) {
    EXPECT_EQ(withoutFaces[i].X, withFaces[i].X);
    EXPECT_EQ(withoutFaces[i].Y, withFaces[i].Y);
    EXPECT_EQ(withoutFaces[i].Z, withFaces[i].Z);
  }
}

// The reader's command line, both ways, and what it refuses.
TEST(MeshReaderArgumentsTest, RoundTripAndRefusals) {
  for (const bool faces : {true, false}) {
    const MeshReaderArguments a{{123, 4.5}, 42, "a b.obj", faces};
    const std::optional<MeshReaderArguments> back = parseMeshReaderArguments(meshReaderArguments(a));
    ASSERT_TRUE(back.has_value()) << faces;
    EXPECT_EQ(back->limits.memoryBytes, 123u);
    EXPECT_EQ(back->limits.seconds, 4.5);
    EXPECT_EQ(back->parent, 42);
    EXPECT_EQ(back->file, "a b.obj");
    EXPECT_EQ(back->faces, faces);
  }
  using Args = std::vector<std::string>;
  for (const Args& bad : {Args{"--memory", "1", "--seconds", "1", "--parent", "1"},
                          Args{"--memory", "1", "--seconds", "1", "--parent", "1", "--faces", "m.obj"},
                          Args{"--memory", "1", "--seconds", "1", "--parent", "1", "--no-faces", ""},
                          Args{"--memory", "x", "--seconds", "1", "--parent", "1", "m.obj"}}) {
    EXPECT_FALSE(parseMeshReaderArguments(bad).has_value()) << bad[6];
  }
}

// The transport refuses bytes that do not add up, and leaves the list as it was.
TEST(MeshTransportTest, RoundTripsAndRefusesCutResults) {
  const int fd = ::memfd_create("t", 0);
  ASSERT_GE(fd, 0);
  MeshReadResult written;
  written.status = Status::Unreadable;
  written.detail = "why";
  written.faces.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  written.faces.triangles = {{0, 1, 2}, {1, 2, 3}};
  written.leftOut = {2, 3, 9, true};
  TObjectDataList points;
  AddModelPoint(points, 1, 2, 3);
  AddModelPoint(points, kPenUp, kPenUp, kPenUp);
  ASSERT_TRUE(writeMeshResult(fd, written, points));
  MeshReadResult read;
  TObjectDataList back;
  ASSERT_TRUE(readMeshResult(fd, read, back));
  EXPECT_EQ(read.status, Status::Unreadable);
  EXPECT_EQ(read.detail, "why");
  ASSERT_EQ(back.Count(), 2u);
  EXPECT_EQ(back[0].Z, 3);
  EXPECT_TRUE(back[1].isPenUp());
  EXPECT_EQ(read.faces.vertices, written.faces.vertices);
  EXPECT_EQ(read.faces.triangles, written.faces.triangles);
  EXPECT_EQ(read.leftOut.badIndexFaces, 2u);
  EXPECT_EQ(read.leftOut.droppedFaces, 3u);
  EXPECT_EQ(read.leftOut.headerFaces, 9u);
  EXPECT_TRUE(read.leftOut.triangleStrips);

  // A corner past the vertices is refused as a whole.
  MeshReadResult pastTheEnd = written;
  pastTheEnd.faces.triangles.push_back({0, 1, 4});
  ASSERT_TRUE(writeMeshResult(fd, pastTheEnd, points));
  TObjectDataList none;
  EXPECT_FALSE(readMeshResult(fd, read, none));
  EXPECT_TRUE(none.empty());
  ASSERT_TRUE(writeMeshResult(fd, written, points));

  struct stat info {};
  ASSERT_EQ(::fstat(fd, &info), 0);
  for (off_t cut : {off_t(0), off_t(10), info.st_size - 1}) {
    ASSERT_EQ(::ftruncate(fd, cut), 0);
    TObjectDataList untouched;
    AddModelPoint(untouched, 5, 5, 5);
    EXPECT_FALSE(readMeshResult(fd, read, untouched)) << cut;
    EXPECT_EQ(untouched.Count(), 1u);
  }
  ::close(fd);
}

}  // namespace
}  // namespace kelmo::test
