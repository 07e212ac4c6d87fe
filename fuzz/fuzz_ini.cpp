// The INI layer on arbitrary file contents: reading never fails, and one
// write changes only its own line (or adds a key line, perhaps with a section
// line set apart by a blank line) and reads back as written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "settings/IniFile.h"

namespace {

// Lines as the file format has them: LF or CR LF ends a line. CRs at the end
// of a line count as line-end bytes: a last line "a=b\r" without LF that a
// write completes with the file's line end keeps its bytes and is the same
// line, whether the end it gets is LF or CR LF.
std::vector<QByteArray> linesOf(const QByteArray& bytes) {
  std::vector<QByteArray> lines;
  qsizetype pos = 0;
  while (pos < bytes.size()) {
    qsizetype newline = bytes.indexOf('\n', pos);
    if (newline < 0) newline = bytes.size();
    QByteArray line = bytes.mid(pos, newline - pos);
    while (line.endsWith('\r')) line.chop(1);
    lines.push_back(line);
    pos = newline + 1;
  }
  return lines;
}

// One write either replaces the value of one key line, or adds the key line,
// perhaps after a new section line and the blank line that sets it apart;
// every other line stays as it was and in its place.
bool onlyThisKeyChanged(const std::vector<QByteArray>& before, const std::vector<QByteArray>& after,
                        const QByteArray& section, const QByteArray& keyLine) {
  if (after.size() == before.size()) {
    std::size_t changed = 0;
    for (std::size_t i = 0; i < after.size(); ++i) {
      if (after[i] == before[i]) continue;
      ++changed;
      const qsizetype equals = before[i].indexOf('=');
      if (equals < 0 || after[i] != before[i].left(equals) + keyLine.mid(keyLine.indexOf('='))) return false;
    }
    return changed <= 1;
  }
  if (after.size() < before.size() + 1 || after.size() > before.size() + 3) return false;
  // The old lines in order; what is left over (the same whichever way the
  // old lines are matched) must be exactly the new lines.
  std::vector<QByteArray> added;
  std::size_t j = 0;
  for (const QByteArray& line : after) {
    if (j < before.size() && line == before[j])
      ++j;
    else
      added.push_back(line);
  }
  if (j != before.size()) return false;
  const std::vector<std::vector<QByteArray>> allowed = {
      {keyLine}, {'[' + section + ']', keyLine}, {QByteArray(), '[' + section + ']', keyLine}};
  for (const auto& lines : allowed)
    if (added == lines) return true;
  return false;
}

// A name of letters only, from the input, so it is always a valid name.
QString nameFrom(const std::uint8_t*& p, const std::uint8_t* end, int length) {
  QString name;
  for (int i = 0; i < length && p < end; ++i, ++p) name.append(QChar('a' + (*p % 26)));
  return name.isEmpty() ? QStringLiteral("k") : name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Kelmo.ini"));
  const std::uint8_t* p = data;
  const std::uint8_t* end = data + size;
  const QString section = nameFrom(p, end, 3);
  const QString key = nameFrom(p, end, 3);
  // The value: printable ASCII without blanks at its ends.
  QString value;
  for (int i = 0; i < 300 && p < end && *p != 0xff; ++i, ++p) value.append(QChar(33 + (*p % 94)));
  const QByteArray original(reinterpret_cast<const char*>(p), int(end - p));

  {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    f.write(original);
  }
  kelmo::IniFile ini(path);
  ini.read(section, key, QStringLiteral("default"));
  if (!ini.write(section, key, value)) std::abort();
  if (ini.read(section, key, QStringLiteral("default")) != value.left(254)) std::abort();

  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) std::abort();
  const QByteArray keyLine = key.toUtf8() + '=' + value.toUtf8();
  if (!onlyThisKeyChanged(linesOf(original), linesOf(f.readAll()), section.toUtf8(), keyLine)) std::abort();
  return 0;
}
