// Running out of memory while a model is read, in every kind of read: the
// command line says so in one line and exits 1, instead of aborting.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

struct ProgramRun {
  int exitCode = -1;
  std::string err;
};

// The program under an address-space limit, as `ulimit -v` sets it.
ProgramRun kelmoWithin(long kib, const fs::path& dir, const std::string& model) {
  const fs::path err = dir / "err.txt";
  const std::string command = "cd '" + dir.string() + "' && ulimit -v " + std::to_string(kib) + " && '" +
                              KELMO_BINARY + "' '" + model + "' --output o.png 2>'" + err.string() + "'";
  const int status = std::system(command.c_str());
  ProgramRun run;
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  std::stringstream text;
  text << std::ifstream(err).rdbuf();
  run.err = text.str();
  return run;
}

struct Case {
  const char* name;
  const char* file;
  long repeats;  // of the body
  const char* body;
};

class OutOfMemoryTest : public ::testing::TestWithParam<Case> {};

TEST_P(OutOfMemoryTest, IsOneLineAndExitOne) {
  if (kSanitized) GTEST_SKIP() << "the address sanitizer needs terabytes of address space";
  const Case& c = GetParam();
  const fs::path dir = fs::temp_directory_path() / ("kelmo-oom-" + std::string(c.name));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    std::ofstream out(dir / c.file, std::ios::binary);
    const std::string body(c.body);
    for (long i = 0; i < c.repeats; ++i) out << body;
  }
  const ProgramRun run = kelmoWithin(400L * 1024, dir, c.file);
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_EQ(run.err, "kelmo: Not enough memory to load \"" + std::string(c.file) + "\".\n");
  EXPECT_FALSE(fs::exists(dir / "o.png"));
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Readers, OutOfMemoryTest,
    ::testing::Values(
        // 128 MB of records that need more than 500 MB as points.
        Case{"OwnFormat", "big.dat", (128L << 20) / 6, "1 1 1\n"},
        // A header that promises 1.35 billion vertices.
        Case{"Mesh", "huge.ply", 1,
             "ply\nformat ascii 1.0\nelement vertex 1350000000\nproperty float x\nproperty float y\n"
             "property float z\nelement face 1\nproperty list uchar int vertex_indices\nend_header\n"
             "0 0 0\n3 0 0 0\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
