/*
 * Provides the fixture for tests that need real files: SetUp makes the folder and keeps its name
 * in folder_, path() builds names inside it, and the static helpers write, read and inspect what
 * lies there.
 */
#pragma once
// A fresh folder per test, removed with everything in it afterwards, and the
// small file helpers the file tests share.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace kelmo::test {

class ScratchFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "kelmo-fileio-XXXXXX";
    // mkdtemp puts the final name into the string itself, so folder_ is taken from it only
    // afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    // A folder without its owner's rights could not be emptied, so they are added back first.
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(folder_, ignored);
  }

  std::string path(const std::string& name) const { return folder_ + "/" + name; }

  static void writeBytes(const std::string& file, const std::string& bytes) {
    FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr) << file;
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    ASSERT_EQ(std::fclose(f), 0);
  }

  static std::string bytesOf(const std::string& file) {
    std::string out;
    FILE* f = std::fopen(file.c_str(), "rb");
    // The marker tells an absent file from an empty one, which gives "".
    if (f == nullptr) return "<missing>";
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
    std::fclose(f);
    return out;
  }

  static bool isLink(const std::string& file) {
    struct stat info {};
    // lstat looks at the link itself, so a dangling link counts too.
    return ::lstat(file.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
  }

  std::string folder_;
};

}  // namespace kelmo::test
