#include "fileio/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>
#include <vector>

namespace kelmo {

namespace {

// As the kernel allows for a path it resolves.
constexpr int kMostLinksFollowed = 40;

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The link's text, relative links taken from the link's own folder; empty on
// an error (errno set).
std::string linkTarget(const std::string& link) {
  std::vector<char> text(PATH_MAX + 1);
  const ssize_t n = ::readlink(link.c_str(), text.data(), text.size());
  if (n < 0) return {};
  if (static_cast<std::size_t>(n) >= text.size()) {
    errno = ENAMETOOLONG;
    return {};
  }
  std::string target(text.data(), static_cast<std::size_t>(n));
  if (target.empty()) {
    errno = ENOENT;
    return {};
  }
  if (target.front() != '/' && link.find('/') != std::string::npos) target = folderOf(link) + '/' + target;
  return target;
}

// The permission bits a new file gets from open(..., 0666).
mode_t newFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

SafeFileWriter::SafeFileWriter(std::string path, LinkPolicy policy)
    : path_(std::move(path)), policy_(policy) {}

SafeFileWriter::~SafeFileWriter() { discard(); }

void SafeFileWriter::discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

bool SafeFileWriter::fail(FileProblem::Reason reason, std::string detail) {
  discard();
  failed_ = true;
  reason_ = reason;
  detail_ = std::move(detail);
  return false;
}

bool SafeFileWriter::failWithErrno() {
  return fail(FileProblem::Reason::System, std::strerror(errno != 0 ? errno : EIO));
}

FileProblem SafeFileWriter::problem() const {
  if (!failed_) return {};
  return FileProblem{FileProblem::Code::CouldNotWrite, reason_, path_, detail_};
}

bool SafeFileWriter::open() {
  discard();
  failed_ = false;
  reason_ = FileProblem::Reason::Unknown;
  detail_.clear();
  if (path_.empty()) return fail(FileProblem::Reason::System, std::strerror(ENOENT));

  // Find the name to replace and what stands there now.
  target_ = path_;
  struct stat info {};
  bool exists = false;
  for (int links = 0;; ++links) {
    if (::lstat(target_.c_str(), &info) != 0) {
      if (errno != ENOENT) return failWithErrno();
      break;  // a new file (or the missing target of a dangling link)
    }
    if (!S_ISLNK(info.st_mode)) {
      exists = true;
      break;
    }
    if (policy_ == LinkPolicy::Replace) break;  // the link goes, whatever it points at
    if (links == kMostLinksFollowed) {
      errno = ELOOP;
      return failWithErrno();
    }
    target_ = linkTarget(target_);
    if (target_.empty()) return failWithErrno();
  }
  if (exists && S_ISDIR(info.st_mode)) return fail(FileProblem::Reason::FolderInTheWay);
  // Renaming over a FIFO or device would swap it for a plain file, and
  // writing into it may block or reach hardware: neither is ours to do.
  if (exists && !S_ISREG(info.st_mode)) return fail(FileProblem::Reason::NotRegularFile);

  std::string pattern = folderOf(target_) + '/' + nameOf(target_) + ".XXXXXX";
  fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd_ < 0) return failWithErrno();
  temporary_ = pattern;
  // An existing file keeps its permissions; a new one gets the usual ones.
  const mode_t mode = exists ? (info.st_mode & 07777) : newFileMode();
  if (::fchmod(fd_, mode) != 0) return failWithErrno();
  return true;
}

bool SafeFileWriter::write(std::string_view bytes) {
  if (fd_ < 0) return failed_ ? fail(reason_, detail_) : fail(FileProblem::Reason::NotOpen);
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return failWithErrno();
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool SafeFileWriter::commit() {
  if (fd_ < 0) return failed_ ? fail(reason_, detail_) : fail(FileProblem::Reason::NotOpen);
  // On disk before the name moves: a crash then leaves the old file or the
  // whole new one, never an empty one.
  if (::fsync(fd_) != 0) return failWithErrno();
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) return failWithErrno();
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) return failWithErrno();
  temporary_.clear();
  return true;
}

bool writeFileSafely(const std::string& path, std::string_view bytes, LinkPolicy policy,
                     FileProblem& problem) {
  SafeFileWriter file(path, policy);
  if (file.open() && file.write(bytes) && file.commit()) return true;
  problem = file.problem();
  return false;
}

bool writeFileSafely(const std::string& path, std::string_view bytes, LinkPolicy policy, std::string* error) {
  FileProblem problem;
  if (writeFileSafely(path, bytes, policy, problem)) return true;
  if (error != nullptr) *error = EnglishText(problem);
  return false;
}

}  // namespace kelmo
