/*
 * Reads a whole regular file into memory up to a byte limit and reports failures as a status with
 * a system error number. readWholeFile opens and checks the file through openRegularFile, then
 * readAll collects the bytes with readSome. FileContent::reason puts the outcome into words.
 */
#include "fileio/ReadFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

namespace kelmo {

namespace {
constexpr std::size_t kMegabyte = std::size_t{1} << 20;
}  // namespace

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  // Without this test a self-move would close the descriptor it is meant to keep.
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) ::close(fd_);
}

OpenedFile openRegularFile(const std::string& path) {
  OpenedFile opened;
  // O_NONBLOCK keeps open from waiting on a FIFO that has no writer, and O_NOCTTY keeps a terminal
  // from becoming the controlling one. The file type is only known afterwards.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    opened.systemError = errno;
    return opened;
  }
  // Owns fd from here, so the early returns below close it.
  FileDescriptor file(fd);
  // Asks the open descriptor and not the path, so the file checked is the one later read, even if
  // the name is replaced meanwhile.
  if (::fstat(fd, &opened.info) != 0) {
    opened.systemError = errno;
    return opened;
  }
  if (!S_ISREG(opened.info.st_mode)) {
    opened.status = ReadStatus::NotRegular;
    return opened;
  }
  // Regular files never block; reads behave as without the flag from here.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  opened.fd = std::move(file);
  opened.status = ReadStatus::Ok;
  return opened;
}

// Repeats only when a signal interrupted the call. It may return fewer bytes than asked, 0 at the
// end of the file, and -1 with errno set on failure.
long readSome(int fd, char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(fd, buffer, size);
    if (n >= 0 || errno != EINTR) return static_cast<long>(n);
  }
}

std::string FileContent::reason() const {
  switch (status) {
    case ReadStatus::Ok:
      return {};
    case ReadStatus::CannotOpen:
    case ReadStatus::ReadFailed: {
      return systemError != 0 ? std::strerror(systemError) : "unknown error";
    }
    case ReadStatus::NotRegular:
      return "it is not a regular file";
    case ReadStatus::TooLarge:
      // Only whole megabytes are shown as MB: 5242880 reads "5 MB", while 1500000 is given in
      // bytes.
      if (limit >= kMegabyte && limit % kMegabyte == 0)
        return "it is larger than " + std::to_string(limit / kMegabyte) + " MB";
      return "it is larger than " + std::to_string(limit) + " bytes";
    case ReadStatus::OutOfMemory:
      return "there is not enough memory to read it";
  }
  return {};
}

namespace {

// Reads until end of file into out; the size from fstat is only a hint, since
// the file may grow or shrink while it is read. Never holds more than
// limit + 1 bytes.
ReadStatus readAll(int fd, std::size_t sizeHint, std::size_t limit, std::string& out, int& systemError) {
  const std::size_t cap = limit + 1;  // one byte more shows a file that grew past the limit
  // The extra byte leaves room for the read that finds the end. A file of 100 bytes gets 101, so
  // the second read returns 0 without the buffer having to grow.
  out.resize(std::min(sizeHint + 1, cap));
  std::size_t used = 0;
  for (;;) {
    if (used == out.size()) {
      // A full buffer at the cap already holds limit + 1 bytes, which proves the file is too
      // large.
      if (out.size() >= cap) return ReadStatus::TooLarge;
      // The size is at least 1, so doubling always makes room.
      out.resize(std::min(out.size() * 2, cap));
    }
    const long n = readSome(fd, out.data() + used, out.size() - used);
    if (n == 0) break;
    if (n < 0) {
      systemError = errno;
      return ReadStatus::ReadFailed;
    }
    used += static_cast<std::size_t>(n);
  }
  if (used > limit) return ReadStatus::TooLarge;
  // Cuts off the unused rest of the buffer.
  out.resize(used);
  return ReadStatus::Ok;
}

}  // namespace

FileContent readWholeFile(const std::string& path, std::size_t limit) {
  FileContent content;
  content.limit = limit;
  OpenedFile file = openRegularFile(path);
  content.status = file.status;
  content.systemError = file.systemError;
  if (file.status != ReadStatus::Ok) return content;
  const auto size = static_cast<std::size_t>(file.info.st_size);
  // Refuses by the reported size before allocating; readAll still guards against later growth.
  if (size > limit) {
    content.status = ReadStatus::TooLarge;
    return content;
  }
  try {
    content.status = readAll(file.fd.get(), size, limit, content.bytes, content.systemError);
  } catch (const std::bad_alloc&) {
    content.status = ReadStatus::OutOfMemory;
  }
  // Drops partial data on failure. Swapping with an empty string gives the memory back, which
  // clear() need not do.
  if (!content.ok()) std::string().swap(content.bytes);
  return content;
}

}  // namespace kelmo
