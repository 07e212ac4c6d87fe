#include "model/ModelFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>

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
  const std::size_t ctrlZ = bytes.find(kCtrlZ);
  if (ctrlZ != std::string_view::npos) bytes = bytes.substr(0, ctrlZ);
  if (bytes.empty()) return 1;
  // A token starts wherever a non-separator follows a separator. Written
  // without a loop-carried state so the compiler vectorises it.
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t tokens = b[0] > 32 ? 1 : 0;
  for (std::size_t i = 1; i < bytes.size(); ++i) tokens += (b[i - 1] <= 32) & (b[i] > 32);
  return (tokens + 2) / 3 + 1;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The common token, a plain number followed by a separator or the end, read
// with one from_chars call; anything else (out of range, odd forms, errors)
// is left to the full grammar. from_chars takes no '+' and would accept
// "inf" and "nan", hence the checks before it.
bool readPlainNumber(const char*& p, const char* end, double& value) {
  const char* digits = p + (*p == '+' || *p == '-');
  if (digits == end || !(isDigit(*digits) || *digits == '.')) return false;
  const char* from = *p == '+' ? digits : p;
  const auto [next, ec] = std::from_chars(from, end, value);
  if (ec != std::errc() || (next != end && !isSeparator(*next))) return false;
  p = next;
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
      if (readPlainNumber(p, end, value)) continue;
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
