#include "settings/RecentModels.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "fileio/ReadFile.h"
#include "fileio/SafeFile.h"

namespace kelmo {

namespace {

// Far more than eight file names need.
constexpr std::size_t kLargestRecentFile = 1 << 20;

}  // namespace

QStringList parseRecentModels(const QByteArray& text) {
  QStringList models;
  for (const QByteArray& line : text.split('\n')) {
    QString name = QString::fromUtf8(line);
    if (name.endsWith(u'\r')) name.chop(1);
    if (name.isEmpty() || models.contains(name)) continue;
    models << name;
    if (models.size() == kRecentModelsKept) break;
  }
  return models;
}

QByteArray formatRecentModels(const QStringList& models) {
  QByteArray text;
  for (const QString& m : models) text += m.toUtf8() + '\n';
  return text;
}

QStringList withRecentModel(QStringList models, const QString& path) {
  models.removeAll(path);
  models.prepend(path);
  while (models.size() > kRecentModelsKept) models.removeLast();
  return models;
}

QStringList readRecentModels(const QString& file) {
  const FileContent content = readWholeFile(QFile::encodeName(file).toStdString(), kLargestRecentFile);
  if (!content.ok()) return {};
  return parseRecentModels(QByteArray::fromStdString(content.bytes));
}

bool writeRecentModels(const QString& file, const QStringList& models, QString* error) {
  const QString folder = QFileInfo(file).absolutePath();
  if (!QDir().mkpath(folder)) {
    if (error) *error = QStringLiteral("Could not write \"%1\": cannot create its folder.").arg(file);
    return false;
  }
  // A name with a line break would split into two entries; it is left out.
  QStringList kept;
  for (const QString& m : models) {
    if (!m.contains(u'\n') && !m.contains(u'\r')) kept << m;
  }
  const QByteArray text = formatRecentModels(kept);
  std::string reason;
  const bool ok =
      writeFileSafely(QFile::encodeName(file).toStdString(), text.toStdString(), LinkPolicy::Follow, &reason);
  if (!ok && error) *error = QString::fromStdString(reason);
  return ok;
}

}  // namespace kelmo
