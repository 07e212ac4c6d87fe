// The INI layer on arbitrary file contents: reading never fails, and one
// write changes only its own line (or adds a key line and perhaps a section
// line) and reads back as written.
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

std::vector<QByteArray> linesOf(const QByteArray& bytes) {
  std::vector<QByteArray> lines;
  QByteArray current;
  for (int i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      lines.push_back(current);
      current.clear();
    } else {
      current.append(c);
    }
  }
  if (!current.isEmpty()) lines.push_back(current);
  return lines;
}

// The new file keeps every old line in order; at most two lines are new.
bool keepsOtherLines(const std::vector<QByteArray>& before, const std::vector<QByteArray>& after) {
  if (after.size() < before.size() || after.size() > before.size() + 2) return false;
  std::size_t changed = 0;
  std::size_t j = 0;
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (j < before.size() && after[i] == before[j]) {
      ++j;
    } else {
      ++changed;
      // A changed key line replaces its old line.
      if (after.size() == before.size() && j < before.size()) ++j;
    }
  }
  return j == before.size() && changed <= 2;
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
  if (!keepsOtherLines(linesOf(original), linesOf(f.readAll()))) std::abort();
  return 0;
}
