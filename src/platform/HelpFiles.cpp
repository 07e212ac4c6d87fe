#include "platform/HelpFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

#include "fileio/ReadFile.h"

namespace kelmo {

namespace {

// Folders searched after the name as it stands, in order. The installed data
// comes before the source tree so an installed program never reads a stale
// checkout; the source tree serves builds that were never installed.
QStringList dataFolders() {
  QStringList folders;
#ifdef KELMO_DATA_DIR
  folders << QStringLiteral(KELMO_DATA_DIR) << QStringLiteral(KELMO_DATA_DIR "/help");
#endif
#ifdef KELMO_SOURCE_DATA_DIR
  folders << QStringLiteral(KELMO_SOURCE_DATA_DIR) << QStringLiteral(KELMO_SOURCE_DATA_DIR "/help");
#endif
  return folders;
}

// The file at `path` as spelled, else the one file in its folder whose name
// differs only in letter case (the first in sorted order if several do).
QString existingFile(const QString& path) {
  const QFileInfo info(path);
  if (info.isFile()) return info.absoluteFilePath();
  const QDir folder = info.absoluteDir();
  if (!folder.exists()) return {};
  const QStringList names = folder.entryList(QDir::Files | QDir::Hidden, QDir::Name);
  for (const QString& name : names) {
    if (name.compare(info.fileName(), Qt::CaseInsensitive) == 0) return folder.absoluteFilePath(name);
  }
  return {};
}

// `path` (canonical) lies inside `folder` or one of its subfolders.
bool isInside(const QString& path, const QString& folder) {
  const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
  if (canonicalFolder.isEmpty()) return false;
  const QString prefix = canonicalFolder.endsWith(u'/') ? canonicalFolder : canonicalFolder + u'/';
  return path.startsWith(prefix);
}

bool hasAnchor(const QString& html, const QString& anchor) {
  // <a name="100">, <h2 id="100">, quoted either way or bare.
  const QString pattern = QStringLiteral("<[a-z][^>]*\\s(?:name|id)\\s*=\\s*(?:\"%1\"|'%1'|%1(?=[\\s/>]))")
                              .arg(QRegularExpression::escape(anchor));
  const QRegularExpression re(pattern, QRegularExpression::CaseInsensitiveOption);
  return re.match(html).hasMatch();
}

}  // namespace

QString resolveHelpFile(const QString& name) {
  if (name.trimmed().isEmpty()) return {};
  if (QString found = existingFile(name); !found.isEmpty()) return found;
  if (QFileInfo(name).isAbsolute()) return {};
  for (const QString& folder : dataFolders()) {
    if (QString found = existingFile(QDir(folder).filePath(name)); !found.isEmpty()) return found;
  }
  return {};
}

HelpTopic loadHelpTopic(const QString& helpFile, int context) {
  HelpTopic topic;
  topic.anchor = QString::number(context);
  topic.path = resolveHelpFile(helpFile);
  if (topic.path.isEmpty()) {
    topic.error = QStringLiteral("The help file \"%1\" was not found.").arg(helpFile);
    return topic;
  }
  const FileContent file = readWholeFile(QFile::encodeName(topic.path).toStdString(), kLargestHelpFile);
  if (file.status == ReadStatus::TooLarge) {
    topic.error = QStringLiteral("The help file \"%1\" is too large to be a help page.").arg(helpFile);
    return topic;
  }
  if (!file.ok()) {
    topic.error = QStringLiteral("The help file \"%1\" could not be read: %2")
                      .arg(helpFile, QString::fromLocal8Bit(file.reason()));
    return topic;
  }
  topic.html = QString::fromUtf8(file.bytes.data(), qsizetype(file.bytes.size()));
  if (!hasAnchor(topic.html, topic.anchor)) {
    topic.error = QStringLiteral("The help file \"%1\" has no topic %2.").arg(helpFile, topic.anchor);
  }
  return topic;
}

QByteArray loadHelpResource(const QString& pageFolder, const QUrl& url) {
  if (!url.scheme().isEmpty() && url.scheme() != QLatin1String("file")) return {};
  const QString name = url.isLocalFile() ? url.toLocalFile() : url.path();
  if (name.isEmpty()) return {};
  const QString path = QFileInfo(name).isAbsolute() ? name : QDir(pageFolder).filePath(name);
  const QString canonical = QFileInfo(path).canonicalFilePath();
  if (canonical.isEmpty()) return {};
  QStringList allowed = dataFolders();
  allowed.prepend(pageFolder);
  bool inside = false;
  for (const QString& folder : allowed) inside = inside || isInside(canonical, folder);
  if (!inside) return {};
  const FileContent file = readWholeFile(QFile::encodeName(canonical).toStdString(), kLargestHelpFile);
  if (!file.ok()) return {};
  return QByteArray::fromStdString(file.bytes);
}

}  // namespace kelmo
