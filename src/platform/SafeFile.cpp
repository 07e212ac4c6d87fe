#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace kelmo {

namespace {

// Qt sometimes reports "Unknown error" where errno knows better.
QString reasonOf(const QFileDevice& file, int savedErrno) {
  QString reason = file.errorString();
  if ((reason.isEmpty() || reason == QLatin1String("Unknown error")) && savedErrno != 0)
    reason = QString::fromLocal8Bit(std::strerror(savedErrno));
  return reason.isEmpty() ? QStringLiteral("unknown error") : reason;
}

bool fail(const QString& path, const QString& reason, QString* error) {
  if (error) *error = writeErrorMessage(path, reason);
  return false;
}

// Unbuffered and every byte counted: a buffered QSaveFile whose last flush
// comes up short still commits, putting a cut-off file in place of the old.
bool writeAll(QFileDevice& file, const QByteArray& bytes) {
  qint64 done = 0;
  while (done < bytes.size()) {
    const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
    if (n <= 0) return false;
    done += n;
  }
  return true;
}

bool writeDirectly(const QString& path, const QByteArray& bytes, QString* error) {
  QFile file(path);
  errno = 0;
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    return fail(path, reasonOf(file, errno), error);
  errno = 0;
  if (!writeAll(file, bytes)) return fail(path, reasonOf(file, errno), error);
  return true;
}

}  // namespace

QString writeErrorMessage(const QString& path, const QString& reason) {
  QString r = reason;
  if (r.endsWith(QLatin1Char('.'))) r.chop(1);
  return QStringLiteral("Could not write \"%1\": %2.").arg(QDir::toNativeSeparators(path), r);
}

bool writeFileSafely(const QString& path, const QByteArray& bytes, QString* error) {
  const QFileInfo info(path);
  if (info.isDir()) return fail(path, QStringLiteral("a folder of that name is in the way"), error);
  // A rename would replace a device node or pipe with a plain file.
  if (info.exists() && !info.isFile()) return writeDirectly(path, bytes, error);

  QSaveFile file(path);
  file.setDirectWriteFallback(false);
  errno = 0;
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    return fail(path, reasonOf(file, errno), error);
  errno = 0;
  if (!writeAll(file, bytes)) {
    const QString reason = reasonOf(file, errno);
    file.cancelWriting();
    return fail(path, reason, error);
  }
  errno = 0;
  if (!file.commit()) return fail(path, reasonOf(file, errno), error);
  return true;
}

}  // namespace kelmo
