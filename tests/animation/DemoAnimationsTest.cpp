// The animations shipped in data/ must load whole and be in the form the program writes.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "animation/AnimationFile.h"

namespace kelmo {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> ShippedAnimations() {
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(KELMO_SOURCE_DIR) / "data")) {
    if (entry.is_regular_file() && entry.path().extension() == ".ani") files.push_back(entry.path());
  }
  return files;
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(DemoAnimations, EachLoadsWithoutErrorsAndReadsBackAsWritten) {
  const std::vector<fs::path> files = ShippedAnimations();
  ASSERT_GE(files.size(), 2u);
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    const std::string bytes = ReadBytes(file);
    const AnimationFileContent content = parseAnimationFile(bytes);
    ASSERT_TRUE(content.flightPathAlign.has_value());
    EXPECT_GE(content.validCount(), 3);
    std::vector<KeyFrame> frames;
    for (const AnimationFileItem& item : content.items) {
      EXPECT_FALSE(item.readError);
      frames.push_back(item.frame);
    }
    // Saved from the editor unchanged, the file stays byte for byte the same.
    EXPECT_EQ(formatAnimationFile(*content.flightPathAlign, frames), bytes);
  }
}

}  // namespace
}  // namespace kelmo
