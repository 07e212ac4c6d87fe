#pragma once
// Opening and reading files that may not be what their names promise: a
// FIFO, a device, a sparse file of many gigabytes. Plain POSIX, no Qt, so
// every layer can read through it.
#include <sys/stat.h>

#include <cstddef>
#include <string>

namespace kelmo {

// Far above any model, animation or settings file a person would write, and
// still small enough to hold in memory.
inline constexpr std::size_t kLargestReadFile = std::size_t{1} << 30;

enum class ReadStatus {
  Ok,
  CannotOpen,   // missing, unreadable, a bad path: systemError says why
  NotRegular,   // a folder, FIFO, device or socket
  TooLarge,     // larger than the limit asked for
  OutOfMemory,  // the bytes did not fit in memory
  ReadFailed,   // read() failed part way: systemError says why
};

// An open file descriptor, closed when it goes.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor();

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_ = -1;
};

struct OpenedFile {
  FileDescriptor fd;  // valid only with status Ok
  struct stat info {};
  ReadStatus status = ReadStatus::CannotOpen;
  int systemError = 0;
};

// Opens a regular file for reading. The open itself never blocks (a FIFO
// without a writer would stop the program for good), and anything but a
// regular file is refused before a byte is read.
OpenedFile openRegularFile(const std::string& path);

// read() with EINTR retried; -1 on an error.
long readSome(int fd, char* buffer, std::size_t size);

struct FileContent {
  std::string bytes;
  ReadStatus status = ReadStatus::CannotOpen;
  int systemError = 0;
  std::size_t limit = 0;  // the limit the read was given, for TooLarge

  bool ok() const { return status == ReadStatus::Ok; }
  // Why the read failed, as a short phrase without a final full stop:
  // "No such file or directory", "it is not a regular file", ...
  std::string reason() const;
};

// The whole regular file, at most `limit` bytes; a larger file (also one
// that grows past the limit while it is read) gives TooLarge without
// reading it into memory, and an allocation that fails gives OutOfMemory.
FileContent readWholeFile(const std::string& path, std::size_t limit = kLargestReadFile);

}  // namespace kelmo
