#include "export/OutputPlace.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kelmo {
namespace {

// Fails with the system's reason for the last call, errno.
bool FailWithSystemReason(const QString& path, ExportProblem* problem) {
  if (problem != nullptr)
    *problem =
        cannotWriteProblem(path, ExportProblem::Reason::System, QString::fromLocal8Bit(std::strerror(errno)));
  return false;
}

// A name beside the target that starts with a dot, so a file manager hides
// it while it is being written.
QByteArray TemplateBeside(const QString& target, const char* tail) {
  const QFileInfo info(target);
  return QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                           QString::fromLatin1(tail));
}

bool Rename(const QString& from, const QString& to) {
  return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

}  // namespace

bool checkTargetFolder(const QString& target, ExportProblem* problem) {
  const QFileInfo folder(QFileInfo(target).absolutePath());
  using Reason = ExportProblem::Reason;
  Reason reason = Reason::None;
  if (!folder.exists()) {
    reason = Reason::FolderMissing;
  } else if (!folder.isDir()) {
    reason = Reason::NotAFolder;
  } else if (::access(QFile::encodeName(folder.filePath()).constData(), W_OK | X_OK) != 0) {
    reason = Reason::FolderNotWritable;
  } else {
    return checkTargetName(target, problem);
  }
  if (problem != nullptr) {
    *problem = cannotWriteProblem(target, reason);
    problem->folder = ShownPath(folder.filePath());
  }
  return false;
}

bool checkTargetName(const QString& target, ExportProblem* problem) {
  // The name itself, not what a link there points at.
  struct stat info {};
  if (::lstat(QFile::encodeName(target).constData(), &info) != 0 || S_ISREG(info.st_mode) ||
      S_ISLNK(info.st_mode))
    return true;
  // Writing into a FIFO or device may block or reach hardware, and renaming
  // over it would swap it for a plain file: neither is an export's to do.
  if (problem != nullptr)
    *problem = cannotWriteProblem(target, S_ISDIR(info.st_mode) ? ExportProblem::Reason::IsFolder
                                                                : ExportProblem::Reason::NotRegularFile);
  return false;
}

TemporaryFile::TemporaryFile(QString target) : target_(std::move(target)) {}

TemporaryFile::~TemporaryFile() {
  if (!temporary_.isEmpty()) QFile::remove(temporary_);
}

bool TemporaryFile::create(ExportProblem* problem) {
  QByteArray name = TemplateBeside(target_, ".XXXXXX");
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return FailWithSystemReason(target_, problem);
  // mkstemp makes the file private; the result gets the mode an existing
  // target has, or the one a new file gets.
  struct stat existing {};
  mode_t mode = 0;
  if (::lstat(QFile::encodeName(target_).constData(), &existing) == 0 && S_ISREG(existing.st_mode)) {
    mode = existing.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  const bool modeSet = ::fchmod(fd, mode) == 0;
  const int modeError = errno;
  ::close(fd);
  temporary_ = QFile::decodeName(name);
  if (!modeSet) {
    errno = modeError;
    return FailWithSystemReason(target_, problem);
  }
  return true;
}

bool TemporaryFile::commit(ExportProblem* problem) {
  if (!Rename(temporary_, target_)) return FailWithSystemReason(target_, problem);
  temporary_.clear();
  return true;
}

TemporaryFolder::TemporaryFolder(QString targetFolder) : targetFolder_(std::move(targetFolder)) {}

TemporaryFolder::~TemporaryFolder() {
  if (!temporary_.isEmpty()) QDir(temporary_).removeRecursively();
}

bool TemporaryFolder::create(ExportProblem* problem) {
  QByteArray name =
      QFile::encodeName(QDir(targetFolder_).absolutePath() + QStringLiteral("/.kelmo-frames.XXXXXX"));
  if (::mkdtemp(name.data()) == nullptr) return FailWithSystemReason(targetFolder_, problem);
  temporary_ = QFile::decodeName(name);
  return true;
}

QString TemporaryFolder::pathFor(const QString& target) const {
  return temporary_ + QLatin1Char('/') + QFileInfo(target).fileName();
}

bool TemporaryFolder::writeFrame(const QString& target, const QByteArray& bytes,
                                 ExportProblem* problem) const {
  // Closes the file and fails with the reason errno held before the close.
  auto closeAndFail = [&](int fd) {
    const int reason = errno;
    ::close(fd);
    errno = reason;
    return FailWithSystemReason(target, problem);
  };
  const int fd =
      ::open(QFile::encodeName(pathFor(target)).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return FailWithSystemReason(target, problem);
  qsizetype at = 0;
  while (at < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.constData() + at, static_cast<std::size_t>(bytes.size() - at));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return closeAndFail(fd);
    if (n == 0) {
      ::close(fd);
      if (problem != nullptr)
        *problem = cannotWriteProblem(target, ExportProblem::Reason::NothingMoreWritten);
      return false;
    }
    at += n;
  }
  // Each frame reaches the disk in its own worker, so the flushes overlap.
  if (::fdatasync(fd) != 0) return closeAndFail(fd);
  if (::close(fd) != 0) return FailWithSystemReason(target, problem);
  return true;
}

bool TemporaryFolder::commit(const QStringList& targets, ExportProblem* problem) {
  // Files already at a target are first parked in the temporary folder, so a
  // failed move can put every one of them back.
  struct Move {
    QString target, parked;
  };
  std::vector<Move> done;
  for (qsizetype i = 0; i < targets.size(); ++i) {
    const QString& target = targets[i];
    Move move{target, {}};
    // A folder in the way is never moved: the rename below fails on it.
    const QFileInfo existing(target);
    if ((existing.exists() && !existing.isDir()) || existing.isSymLink()) {
      move.parked = temporary_ + QStringLiteral("/.parked-%1").arg(i);
      if (!Rename(target, move.parked)) move.parked.clear();
    }
    if (!Rename(pathFor(target), target)) {
      const int reason = errno;
      if (!move.parked.isEmpty()) Rename(move.parked, target);
      for (auto it = done.rbegin(); it != done.rend(); ++it) {
        QFile::remove(it->target);
        if (!it->parked.isEmpty()) Rename(it->parked, it->target);
      }
      errno = reason;
      return FailWithSystemReason(target, problem);
    }
    done.push_back(move);
  }
  // The new names themselves reach the disk with the folder.
  const int targetFd = ::open(QFile::encodeName(QDir(targetFolder_).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (targetFd >= 0) {
    ::fsync(targetFd);
    ::close(targetFd);
  }
  return true;
}

}  // namespace kelmo
