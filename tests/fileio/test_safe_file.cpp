// The one writer of whole files: a temporary file beside the target, renamed
// over it, so a failure leaves the old file; a link in the last component is
// followed for a file the user named and replaced for a fixed name.
#include <sys/stat.h>
#include <unistd.h>

#include <set>

#include "ScratchFolder.h"
#include "fileio/SafeFile.h"

namespace kelmo::test {
namespace {

using SafeFileTest = ScratchFolder;

// Nothing but the names given lies in the folder: no temporary file is left.
void expectOnly(const std::string& folder, const std::set<std::string>& names) {
  // A directory is listed in no fixed order, and the set makes the comparison independent of it.
  // Hidden files are listed too, and a link appears under its own name.
  std::set<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    found.insert(entry.path().filename().string());
  EXPECT_EQ(found, names);
}

TEST_F(SafeFileTest, ReplaceTakesTheLinksPlaceAndLeavesItsTargetAlone) {
  writeBytes(path("precious"), "the user's own file");
  ASSERT_EQ(::symlink("precious", path("kelmo.ps").c_str()), 0);
  ASSERT_EQ(::symlink("nowhere", path("dangling.ps").c_str()), 0);
  for (const char* name : {"kelmo.ps", "dangling.ps"}) {
    std::string error;
    ASSERT_TRUE(writeFileSafely(path(name), "page", LinkPolicy::Replace, &error)) << error;
    // This check is needed beside the next one: bytesOf follows links, so it would find "page"
    // even if the text had been written through a link that is still there.
    EXPECT_FALSE(isLink(path(name))) << name;
    EXPECT_EQ(bytesOf(path(name)), "page") << name;
  }
  EXPECT_EQ(bytesOf(path("precious")), "the user's own file");
  // The name "nowhere" must not turn up here, which would mean that the dangling link had been
  // followed.
  expectOnly(folder_, {"precious", "kelmo.ps", "dangling.ps"});
}

TEST_F(SafeFileTest, FollowWritesTheLinksTargetAndKeepsTheLink) {
  writeBytes(path("real.ani"), "old");
  ASSERT_EQ(::symlink("real.ani", path("chosen.ani").c_str()), 0);
  ASSERT_EQ(::symlink("created.ani", path("dangling.ani").c_str()), 0);
  std::string error;
  ASSERT_TRUE(writeFileSafely(path("chosen.ani"), "new", LinkPolicy::Follow, &error)) << error;
  // Following a dangling link creates the file it names, in the link's folder since the target is
  // relative.
  ASSERT_TRUE(writeFileSafely(path("dangling.ani"), "made", LinkPolicy::Follow, &error)) << error;
  EXPECT_TRUE(isLink(path("chosen.ani")));
  EXPECT_TRUE(isLink(path("dangling.ani")));
  EXPECT_EQ(bytesOf(path("real.ani")), "new");
  EXPECT_EQ(bytesOf(path("created.ani")), "made");
  expectOnly(folder_, {"real.ani", "chosen.ani", "dangling.ani", "created.ani"});
}

TEST_F(SafeFileTest, RefusesAFolderFifoOrLinkLoopAndLeavesItAsItWas) {
  ASSERT_EQ(::mkdir(path("folder").c_str(), 0755), 0);
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0644), 0);
  ASSERT_EQ(::symlink("loop", path("loop").c_str()), 0);
  // This link and the loop are tried with Follow only, because with Replace it is the link itself
  // that gives way, as the first test shows.
  ASSERT_EQ(::symlink("fifo", path("to-fifo").c_str()), 0);
  struct Case {
    const char* name;
    LinkPolicy policy;
    const char* reason;
  };
  const Case cases[] = {
      {"folder", LinkPolicy::Follow, "a folder of that name is in the way"},
      {"folder", LinkPolicy::Replace, "a folder of that name is in the way"},
      // Writing into a FIFO without a reader would block for good.
      {"fifo", LinkPolicy::Follow, "it is not a regular file"},
      {"fifo", LinkPolicy::Replace, "it is not a regular file"},
      {"to-fifo", LinkPolicy::Follow, "it is not a regular file"},
      {"loop", LinkPolicy::Follow, "Too many levels of symbolic links"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.policy == LinkPolicy::Follow ? " followed" : " replaced"));
    // The preset text shows up in the comparison if a refusal forgets to set a message.
    std::string error = "unchanged";
    EXPECT_FALSE(writeFileSafely(path(c.name), "bytes", c.policy, &error));
    // The message names the path the caller gave, so for "to-fifo" it speaks of the link and not
    // of the FIFO behind it.
    EXPECT_EQ(error, "Could not write \"" + path(c.name) + "\": " + c.reason + ".");
  }
  // lstat, unlike stat, would also show a link put in the FIFO's place.
  struct stat info {};
  ASSERT_EQ(::lstat(path("fifo").c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_TRUE(isLink(path("loop")));
  EXPECT_TRUE(isLink(path("to-fifo")));
  expectOnly(folder_, {"folder", "fifo", "loop", "to-fifo"});
}

TEST_F(SafeFileTest, AnOldFileKeepsItsPermissionsAndANewOneGetsTheUsualOnes) {
  writeBytes(path("old"), "old");
  ASSERT_EQ(::chmod(path("old").c_str(), 0640), 0);
  // The umask belongs to the whole process and differs between environments. Fixing it at 022
  // makes the usual mode 0666 come out as 0644; the old mask is put back after the two writes.
  const mode_t mask = ::umask(022);
  ASSERT_TRUE(writeFileSafely(path("old"), "new", LinkPolicy::Replace, nullptr));
  ASSERT_TRUE(writeFileSafely(path("fresh"), "new", LinkPolicy::Replace, nullptr));
  ::umask(mask);
  struct stat info {};
  ASSERT_EQ(::stat(path("old").c_str(), &info), 0);
  // The mask 07777 drops the file type bits from st_mode. The old file's 0640 has to be carried
  // over on purpose, since a renamed temporary file brings its own mode with it.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  ASSERT_EQ(::stat(path("fresh").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0644u);
}

TEST_F(SafeFileTest, AnUnfinishedWriterLeavesTheOldFileAndNoTemporaryFile) {
  writeBytes(path("kelmo.ps"), "old page");
  {
    // The writer goes out of scope without commit(), and its destructor has to discard the
    // half-written text.
    SafeFileWriter writer(path("kelmo.ps"), LinkPolicy::Replace);
    ASSERT_TRUE(writer.open());
    ASSERT_TRUE(writer.write("half a pa"));
  }
  EXPECT_EQ(bytesOf(path("kelmo.ps")), "old page");
  expectOnly(folder_, {"kelmo.ps"});
  SafeFileWriter writer(path("kelmo.ps"), LinkPolicy::Replace);
  ASSERT_TRUE(writer.open());
  ASSERT_TRUE(writer.write("new "));
  ASSERT_TRUE(writer.write("page"));
  // Both writes have succeeded, yet the target still holds the old page: the pieces gather
  // elsewhere and appear under the name only with commit().
  EXPECT_EQ(bytesOf(path("kelmo.ps")), "old page");
  ASSERT_TRUE(writer.commit()) << writer.reason();
  EXPECT_EQ(bytesOf(path("kelmo.ps")), "new page");
  // After the commit, too, the temporary file's own name must be gone.
  expectOnly(folder_, {"kelmo.ps"});
}

}  // namespace
}  // namespace kelmo::test
