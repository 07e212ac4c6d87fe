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

QString Shown(const QString& path) { return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()); }

QString SystemReason() { return QString::fromLocal8Bit(std::strerror(errno)); }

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

QString ExportErrorMessage(const QString& path, const QString& reason) {
  return QStringLiteral("Cannot write \"%1\": %2.").arg(Shown(path), reason);
}

bool CheckTargetFolder(const QString& target, QString* error) {
  const QFileInfo folder(QFileInfo(target).absolutePath());
  QString reason;
  if (!folder.exists()) {
    reason = QStringLiteral("the folder \"%1\" does not exist").arg(Shown(folder.filePath()));
  } else if (!folder.isDir()) {
    reason = QStringLiteral("\"%1\" is not a folder").arg(Shown(folder.filePath()));
  } else if (::access(QFile::encodeName(folder.filePath()).constData(), W_OK | X_OK) != 0) {
    reason = QStringLiteral("the folder \"%1\" is not writable").arg(Shown(folder.filePath()));
  } else if (QFileInfo(target).isDir()) {
    reason = QStringLiteral("it is a folder");
  } else {
    return true;
  }
  if (error != nullptr) *error = ExportErrorMessage(target, reason);
  return false;
}

TemporaryFile::TemporaryFile(QString target) : target_(std::move(target)) {}

TemporaryFile::~TemporaryFile() {
  if (!temporary_.isEmpty()) QFile::remove(temporary_);
}

bool TemporaryFile::create(QString* error) {
  QByteArray name = TemplateBeside(target_, ".XXXXXX");
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    if (error != nullptr) *error = ExportErrorMessage(target_, SystemReason());
    return false;
  }
  // mkstemp makes the file private; the result gets the mode an existing
  // target has, or the one a new file gets.
  struct stat existing {};
  mode_t mode = 0;
  if (::stat(QFile::encodeName(target_).constData(), &existing) == 0 && S_ISREG(existing.st_mode)) {
    mode = existing.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  const bool modeSet = ::fchmod(fd, mode) == 0;
  ::close(fd);
  temporary_ = QFile::decodeName(name);
  if (!modeSet) {
    if (error != nullptr) *error = ExportErrorMessage(target_, SystemReason());
    return false;
  }
  return true;
}

bool TemporaryFile::commit(QString* error) {
  if (!Rename(temporary_, target_)) {
    if (error != nullptr) *error = ExportErrorMessage(target_, SystemReason());
    return false;
  }
  temporary_.clear();
  return true;
}

TemporaryFolder::TemporaryFolder(QString targetFolder) : targetFolder_(std::move(targetFolder)) {}

TemporaryFolder::~TemporaryFolder() {
  if (!temporary_.isEmpty()) QDir(temporary_).removeRecursively();
}

bool TemporaryFolder::create(QString* error) {
  QByteArray name =
      QFile::encodeName(QDir(targetFolder_).absolutePath() + QStringLiteral("/.kelmo-frames.XXXXXX"));
  if (::mkdtemp(name.data()) == nullptr) {
    if (error != nullptr) *error = ExportErrorMessage(targetFolder_, SystemReason());
    return false;
  }
  temporary_ = QFile::decodeName(name);
  return true;
}

QString TemporaryFolder::pathFor(const QString& target) const {
  return temporary_ + QLatin1Char('/') + QFileInfo(target).fileName();
}

bool TemporaryFolder::writeFrame(const QString& target, const QByteArray& bytes, QString* error) const {
  auto fail = [&](const QString& reason) {
    if (error != nullptr) *error = ExportErrorMessage(target, reason);
    return false;
  };
  const int fd =
      ::open(QFile::encodeName(pathFor(target)).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return fail(SystemReason());
  qsizetype at = 0;
  while (at < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.constData() + at, static_cast<std::size_t>(bytes.size() - at));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const QString reason = n < 0 ? SystemReason() : QStringLiteral("nothing more could be written");
      ::close(fd);
      return fail(reason);
    }
    at += n;
  }
  // Each frame reaches the disk in its own worker, so the flushes overlap.
  if (::fdatasync(fd) != 0) {
    const QString reason = SystemReason();
    ::close(fd);
    return fail(reason);
  }
  if (::close(fd) != 0) return fail(SystemReason());
  return true;
}

bool TemporaryFolder::commit(const QStringList& targets, QString* error) {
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
      const QString reason = SystemReason();
      if (!move.parked.isEmpty()) Rename(move.parked, target);
      for (auto it = done.rbegin(); it != done.rend(); ++it) {
        QFile::remove(it->target);
        if (!it->parked.isEmpty()) Rename(it->parked, it->target);
      }
      if (error != nullptr) *error = ExportErrorMessage(target, reason);
      return false;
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
