#include "export/OutputPlace.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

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
  return true;
}

}  // namespace kelmo
