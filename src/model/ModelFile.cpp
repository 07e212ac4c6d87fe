#include "model/ModelFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "model/ModelReader.h"

namespace kelmo {
namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

// A regular file opened for reading; -1 otherwise (missing, unreadable, a
// folder, a device that would never end).
int openRegularFile(const std::string& path, struct stat& info) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// read() with EINTR retried; -1 on an error.
ssize_t readSome(int fd, char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(fd, buffer, size);
    if (n >= 0 || errno != EINTR) return n;
  }
}

// Reads until end of file; the size from fstat is only a hint, since the file
// may grow or shrink while it is read.
bool readAll(int fd, std::size_t sizeHint, std::string& out) {
  out.resize(sizeHint + 1);
  std::size_t used = 0;
  for (;;) {
    if (used == out.size()) out.resize(out.size() * 2);
    const ssize_t n = readSome(fd, out.data() + used, out.size() - used);
    if (n == 0) break;
    if (n < 0) return false;
    used += static_cast<std::size_t>(n);
  }
  out.resize(used);
  return true;
}

// Hands the file's blocks, from its start, to consume until it returns false
// or the file ends; false only on a read error.
template <class Consume>
bool forEachBlock(int fd, std::string& buffer, Consume consume) {
  if (::lseek(fd, 0, SEEK_SET) != 0) return false;
  for (;;) {
    const ssize_t n = readSome(fd, buffer.data(), buffer.size());
    if (n < 0) return false;
    if (n == 0) return true;
    if (!consume(std::string_view(buffer.data(), static_cast<std::size_t>(n)))) return true;
  }
}

}  // namespace

std::optional<std::string> readWholeFile(const std::string& path) {
  struct stat info {};
  const FileDescriptor file(openRegularFile(path, info));
  if (file.get() < 0) return std::nullopt;
  std::string bytes;
  if (!readAll(file.get(), static_cast<std::size_t>(info.st_size), bytes)) return std::nullopt;
  return bytes;
}

ModelLoadResult LoadModelFile(std::string_view bytes, TObjectDataList& list) {
  TokenCounter counter;
  counter.feed(bytes);
  list.reserve(list.Count() + counter.recordsAtMost());
  ModelReader reader(list);
  reader.feed(bytes);
  return reader.finish();
}

std::optional<ModelLoadResult> LoadModelFromFile(const std::string& path, TObjectDataList& list) {
  struct stat info {};
  const FileDescriptor file(openRegularFile(path, info));
  if (file.get() < 0) return std::nullopt;
  // Two passes over blocks instead of the whole text in memory: the first
  // counts what the list must hold, the second reads the records.
  std::string buffer(kModelReadBlock, '\0');
  TokenCounter counter;
  if (!forEachBlock(file.get(), buffer, [&](std::string_view block) {
        counter.feed(block);
        return true;
      }))
    return std::nullopt;
  list.reserve(list.Count() + counter.recordsAtMost());
  ModelReader reader(list);
  if (!forEachBlock(file.get(), buffer, [&](std::string_view block) { return reader.feed(block); }))
    return std::nullopt;
  return reader.finish();
}

}  // namespace kelmo
