#include "platform/Host.h"

#include <QRegularExpression>
#include <QStringList>

namespace kelmo {

namespace {

// Qt takes the patterns from a trailing "(...)" of the label; a label without
// one would be read as a pattern itself, so the pattern is added to it.
bool labelCarriesPatterns(const QString& label) {
  static const QRegularExpression trailingParens(QStringLiteral("\\([^()]*\\)\\s*$"));
  return trailingParens.match(label).hasMatch();
}

QString qtFilterEntry(const QString& label, const QString& pattern) {
  if (pattern.isEmpty() || labelCarriesPatterns(label)) return label;
  // The pipe form lists several patterns with ';', Qt with blanks.
  QString qtPatterns = pattern.split(u';', Qt::SkipEmptyParts).join(u' ');
  if (label.isEmpty()) return qtPatterns;
  return label + QStringLiteral(" (") + qtPatterns + u')';
}

}  // namespace

QString qtFileFilter(const QString& pipeFilter) {
  if (pipeFilter.isEmpty()) return {};
  const QStringList parts = pipeFilter.split(u'|');
  QStringList entries;
  for (qsizetype i = 0; i < parts.size(); i += 2) {
    const QString label = parts[i].trimmed();
    const QString pattern = i + 1 < parts.size() ? parts[i + 1].trimmed() : QString();
    const QString entry = qtFilterEntry(label, pattern);
    if (!entry.isEmpty()) entries << entry;
  }
  return entries.join(QStringLiteral(";;"));
}

}  // namespace kelmo
