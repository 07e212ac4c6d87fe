// The one reader of whole files: only regular files, never blocking on a
// FIFO, never trusting a file's size, never aborting on a failed allocation.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include "ScratchFolder.h"
#include "fileio/ReadFile.h"

namespace kelmo::test {
namespace {

using ReadFileTest = ScratchFolder;

// A sparse file: its size on record, no blocks on disk.
void makeSparse(const std::string& file, off_t size) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  // Growing the empty file sets its size without writing a byte, so the giant sizes below need no
  // such space on disk.
  ASSERT_EQ(::ftruncate(fd, size), 0) << std::strerror(errno);
  ::close(fd);
}

// `make` gets the full path and puts something there, or nothing for a missing file. `systemError`
// is the expected errno, or 0 where the refusal does not come from a failed system call.
struct Case {
  const char* name;
  std::function<void(const std::string& file)> make;
  std::size_t limit;
  ReadStatus status;
  int systemError;
  const char* reason;
};

TEST_F(ReadFileTest, RefusesWhatIsNoRegularFileWithinTheLimit) {
  // This is 1073741824 bytes, which the message shows as 1024 MB; the limit of 1000 further down
  // is shown in bytes.
  const std::size_t gib = std::size_t{1} << 30;
  const Case cases[] = {
      {"missing", [](const std::string&) {}, gib, ReadStatus::CannotOpen, ENOENT,
       "No such file or directory"},
      {"folder", [](const std::string& f) { ASSERT_EQ(::mkdir(f.c_str(), 0755), 0); }, gib,
       ReadStatus::NotRegular, 0, "it is not a regular file"},
      // Opened without O_NONBLOCK, this would wait for a writer for ever.
      {"fifo", [](const std::string& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }, gib,
       ReadStatus::NotRegular, 0, "it is not a regular file"},
      {"device", [](const std::string& f) { ASSERT_EQ(::symlink("/dev/zero", f.c_str()), 0); }, gib,
       ReadStatus::NotRegular, 0, "it is not a regular file"},
      {"link loop", [](const std::string& f) { ASSERT_EQ(::symlink(f.c_str(), f.c_str()), 0); }, gib,
       ReadStatus::CannotOpen, ELOOP, "Too many levels of symbolic links"},
      // 64 GiB on record: refused from its size, before any allocation.
      {"sparse giant", [](const std::string& f) { makeSparse(f, off_t{64} << 30); }, gib,
       ReadStatus::TooLarge, 0, "it is larger than 1024 MB"},
      {"one byte over", [](const std::string& f) { writeBytes(f, std::string(1001, 'x')); }, 1000,
       ReadStatus::TooLarge, 0, "it is larger than 1000 bytes"},
      {"at the limit", [](const std::string& f) { writeBytes(f, std::string(1000, 'x')); }, 1000,
       ReadStatus::Ok, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case's name is part of the file name, so all cases share one folder without meeting each
    // other's files.
    const std::string file = path(std::string("case-") + c.name);
    c.make(file);
    const FileContent content = readWholeFile(file, c.limit);
    EXPECT_EQ(content.status, c.status);
    EXPECT_EQ(content.systemError, c.systemError);
    EXPECT_EQ(content.reason(), c.reason);
    // The only row that succeeds has a file of exactly its limit, 1000 bytes, so the limit doubles
    // as the expected size. A new successful row with a shorter file would need a size of its own.
    // A refusal must leave no bytes behind.
    EXPECT_EQ(content.bytes.size(), c.status == ReadStatus::Ok ? c.limit : 0u);
  }
}

TEST_F(ReadFileTest, KeepsEveryByteAndFollowsALinkToARegularFile) {
  // The NUL is added as a character because a string literal converted to std::string would stop
  // at it. The bytes after it include a control character, 0xff and a CR LF pair, which reading as
  // text could alter.
  std::string written = std::string("1 2 3") + '\0' + "4\x1a\xff\r\n";
  // The cast keeps the low 8 bits, so i = 9 gives 279 - 256 = 23. As 31 is odd, all 256 byte
  // values occur before the pattern repeats.
  for (int i = 0; i < 100000; ++i) written += static_cast<char>(i * 31);
  writeBytes(path("model.dat"), written);
  // The link's target is relative, so it is looked up in the link's own folder and not in the
  // working directory.
  ASSERT_EQ(::symlink("model.dat", path("link.dat").c_str()), 0);
  for (const char* name : {"model.dat", "link.dat"}) {
    const FileContent content = readWholeFile(path(name));
    ASSERT_TRUE(content.ok()) << name << ": " << content.reason();
    EXPECT_EQ(content.bytes, written) << name;
  }
}

TEST_F(ReadFileTest, OpenRegularFileGivesADescriptorOnlyForARegularFile) {
  writeBytes(path("plain"), "abc");
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0644), 0);
  const OpenedFile plain = openRegularFile(path("plain"));
  ASSERT_EQ(plain.status, ReadStatus::Ok);
  EXPECT_TRUE(plain.fd.valid());
  EXPECT_EQ(plain.info.st_size, 3);
  char buffer[8];
  // The buffer has room for 8 bytes, but the result is the number actually read, 3.
  EXPECT_EQ(readSome(plain.fd.get(), buffer, sizeof buffer), 3);
  // No writer ever opens this FIFO, so an open that waited for one would hang the test here.
  const OpenedFile fifo = openRegularFile(path("fifo"));
  EXPECT_EQ(fifo.status, ReadStatus::NotRegular);
  EXPECT_FALSE(fifo.fd.valid());
}

#if defined(__SANITIZE_ADDRESS__)
#define KELMO_ALLOCATION_FAILURE_ABORTS 1
#endif

TEST_F(ReadFileTest, AFailedAllocationBecomesAMessage) {
#ifdef KELMO_ALLOCATION_FAILURE_ABORTS
  GTEST_SKIP() << "the address sanitizer ends the program on a failed allocation instead of throwing";
#else
  // 4 TiB on record, with no limit asked for: no machine holds that.
  makeSparse(path("huge"), off_t{4} << 40);
  // The limit is half the largest size_t, on a 64-bit system 2^63 - 1 and far above the file's
  // 2^42 bytes, so the size check cannot answer TooLarge before the allocation is tried.
  const FileContent content = readWholeFile(path("huge"), std::size_t(-1) / 2);
  EXPECT_EQ(content.status, ReadStatus::OutOfMemory);
  EXPECT_EQ(content.reason(), "there is not enough memory to read it");
  EXPECT_TRUE(content.bytes.empty());
#endif
}

}  // namespace
}  // namespace kelmo::test
