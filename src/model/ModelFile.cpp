#include "model/ModelFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "model/NumberGrammar.h"

namespace kelmo {
namespace {

constexpr char kCtrlZ = 26;
constexpr std::size_t kReportedTokenLength = 40;
// A typical record, "-1234.56 789.01 23.45\n", is about 20 bytes; a close
// guess keeps the list to one allocation without reserving far too much.
constexpr std::size_t kBytesPerRecordGuess = 20;

bool isSeparator(char c) { return static_cast<unsigned char>(c) <= 32; }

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

// Reads until end of file; the size from fstat is only a hint, since the file
// may grow or shrink while it is read.
bool readAll(int fd, std::size_t sizeHint, std::string& out) {
  out.resize(sizeHint + 1);
  std::size_t used = 0;
  for (;;) {
    if (used == out.size()) out.resize(out.size() * 2);
    const ssize_t n = ::read(fd, out.data() + used, out.size() - used);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    used += static_cast<std::size_t>(n);
  }
  out.resize(used);
  return true;
}

ModelLoadResult badToken(std::string_view bytes, const char* tokenStart) {
  const char* const end = bytes.data() + bytes.size();
  const char* tokenEnd = tokenStart;
  while (tokenEnd != end && !isSeparator(*tokenEnd)) ++tokenEnd;
  ModelLoadResult result;
  result.ok = false;
  result.line = 1 + static_cast<std::size_t>(std::count(bytes.data(), tokenStart, '\n'));
  const std::size_t length = static_cast<std::size_t>(tokenEnd - tokenStart);
  result.token.assign(tokenStart, std::min(length, kReportedTokenLength));
  return result;
}

}  // namespace

std::optional<std::string> readWholeFile(const std::string& path) {
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) return std::nullopt;
  struct stat info {};
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  std::string bytes;
  if (!readAll(file.get(), static_cast<std::size_t>(info.st_size), bytes)) return std::nullopt;
  return bytes;
}

ModelLoadResult LoadModelFile(std::string_view bytes, TObjectDataList& list) {
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  list.reserve(list.Count() + bytes.size() / kBytesPerRecordGuess + 1);

  // The end test looks at the next character only; separators before the end
  // therefore start one more record, which reads as zeros.
  while (p != end && *p != kCtrlZ) {
    double xyz[3];
    for (double& value : xyz) {
      while (p != end && isSeparator(*p) && *p != kCtrlZ) ++p;
      if (p == end || *p == kCtrlZ) {
        value = 0;
        continue;
      }
      const std::string_view rest(p, static_cast<std::size_t>(end - p));
      const std::size_t length = decimalPrefixLength(rest);
      if (length == 0 || (length < rest.size() && !isSeparator(rest[length]))) return badToken(bytes, p);
      const std::optional<double> number = convertDecimal(rest.substr(0, length));
      if (!number) return badToken(bytes, p);
      value = *number;
      p += length;
    }
    AddModelPoint(list, xyz[0], xyz[1], xyz[2]);
  }
  return {};
}

}  // namespace kelmo
