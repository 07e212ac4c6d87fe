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

// The records a file can give at most: three tokens each, the last one
// completed, and the all-zero record after trailing separators. Counting
// the tokens costs one quick pass; a guess from the file size would leave
// the list half empty for long numbers and grow it by doubling for short ones.
std::size_t recordsAtMost(std::string_view bytes) {
  std::size_t tokens = 0;
  bool inToken = false;
  for (const char c : bytes) {
    if (c == kCtrlZ) break;
    const bool separator = isSeparator(c);
    if (!separator && !inToken) ++tokens;
    inToken = !separator;
  }
  return (tokens + 2) / 3 + 1;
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
  list.reserve(list.Count() + recordsAtMost(bytes));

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
      const std::optional<double> number = length == 0 || (length < rest.size() && !isSeparator(rest[length]))
                                               ? std::nullopt
                                               : convertDecimal(rest.substr(0, length));
      if (!number) {
        // The room reserved for the rest of the file is not needed.
        list.shrink_to_fit();
        return badToken(bytes, p);
      }
      value = *number;
      p += length;
    }
    AddModelPoint(list, xyz[0], xyz[1], xyz[2]);
  }
  return {};
}

}  // namespace kelmo
