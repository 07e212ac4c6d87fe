/*
 * Turns the list of recent models into text and back, and loads and stores it. Parsing does the
 * tidying, so a hand-edited file still gives a usable list; writing drops unstorable names but
 * does not apply the limit.
 */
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
  // The newline after the last name yields an empty final piece, skipped below.
  for (const QByteArray& line : text.split('\n')) {
    QString name = QString::fromUtf8(line);
    if (name.endsWith(u'\r')) name.chop(1);
    if (name.isEmpty() || models.contains(name)) continue;
    models << name;
    // Equality suffices, as each turn adds at most one name.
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
  // Removal comes first, or it would take out the new front entry too. Reopening one of eight
  // models keeps eight; a ninth pushes out the oldest.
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

bool writeRecentModels(const QString& file, const QStringList& models, FileProblem& problem) {
  const QString folder = QFileInfo(file).absolutePath();
  // mkpath also succeeds when the folder already exists.
  if (!QDir().mkpath(folder)) {
    problem =
        FileProblem{FileProblem::Code::CouldNotWrite, FileProblem::Reason::NoFolder, file.toStdString(), {}};
    return false;
  }
  // A name with a line break would split into two entries; it is left out.
  QStringList kept;
  for (const QString& m : models) {
    if (!m.contains(u'\n') && !m.contains(u'\r')) kept << m;
  }
  const QByteArray text = formatRecentModels(kept);
  return writeFileSafely(QFile::encodeName(file).toStdString(), text.toStdString(), LinkPolicy::Follow,
                         problem);
}

bool writeRecentModels(const QString& file, const QStringList& models, QString* error) {
  FileProblem problem;
  if (writeRecentModels(file, models, problem)) return true;
  if (error != nullptr) *error = QString::fromStdString(EnglishText(problem));
  return false;
}

}  // namespace kelmo
