// The INI layer on arbitrary file contents, against a reference reader of
// the format's rules: a read gives what the reference finds (names in any
// letter case), one write changes only its own line (or adds a key line,
// perhaps with a section line set apart by a blank line), and the written
// value reads back with its line breaks turned into blanks, its blanks at
// the ends dropped and its length limited.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringDecoder>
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

// Input bytes taken one at a time; zeros once the input is used up.
struct Bytes {
  const std::uint8_t* p;
  const std::uint8_t* end;
  unsigned next() { return p < end ? *p++ : 0u; }
};

// A name from a wide alphabet: letters of both cases (some beyond ASCII),
// digits, punctuation and blanks, also at its ends. Never one that the
// format cannot hold: no ']' in a section, no '=' in a key, no line break,
// not only blanks, no key starting with ';' or '['.
QString nameFrom(Bytes& in) {
  static const QString alphabet =
      QStringLiteral("abcxyzABCXYZ019 ._-\u00e4\u00c4\u00df\u00e9\u00c9\u03c3\u03a3");
  QString name;
  const int length = 1 + int(in.next() % 6);
  for (int i = 0; i < length; ++i) name.append(alphabet.at(int(in.next() % unsigned(alphabet.size()))));
  if (name.trimmed().isEmpty()) name.append(u'k');
  return name;
}

// The same name in another mix of letter case: names compare without it.
QString otherCase(const QString& name, Bytes& in) {
  QString out;
  for (QChar c : name) out.append(in.next() & 1 ? c.toUpper() : c.toLower());
  return out;
}

// A value from a wide alphabet: blanks and tabs (also at its ends), CR and
// LF, '=', ';', '[', ']', letters beyond ASCII and a character outside the
// basic plane, so trimming, the line-break rule and the length limit at a
// surrogate pair can all fail.
QString valueFrom(Bytes& in) {
  QString value;
  const int length = int(in.next() % 4 == 0 ? 240 + in.next() % 30 : in.next() % 40);
  for (int i = 0; i < length; ++i) {
    const unsigned c = in.next();
    switch (c % 12) {
      case 0:
        value.append(u' ');
        break;
      case 1:
        value.append(u'\t');
        break;
      case 2:
        value.append(c & 16 ? u'\r' : u'\n');
        break;
      case 3:
        value.append(QString::fromUtf8("\xF0\x9F\x9A\x80"));  // a rocket, two UTF-16 units
        break;
      case 4:
        value.append(QString::fromUtf8("\xC3\xBC\xE2\x82\xAC").at(int(c >> 7)));
        break;
      case 5:
        value.append(QChar(u"=;[]"[(c >> 4) % 4]));
        break;
      default:
        value.append(QChar(33 + c % 94));
        break;
    }
  }
  return value;
}

// The reading rules, written afresh over the raw bytes: a leading UTF-8
// byte order mark is skipped; lines end in LF, a CR before it belongs to the
// ending; blanks are ASCII white space; a line whose first non-blank is ';'
// is a comment; a line whose first non-blank is '[' opens a section named by
// what follows up to ']' (or the line's end); other lines with '=' are keys
// named by what stands before the first '='; only the first section of the
// name is searched, and in it the first key of the name counts. A name or
// value that is not valid UTF-8 is Latin-1; a value is cut to 254 UTF-16
// units, never inside a surrogate pair.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

QString decoded(std::string_view bytes) {
  const QByteArray raw(bytes.data(), qsizetype(bytes.size()));
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = utf8(raw);
  return utf8.hasError() ? QString::fromLatin1(raw) : text;
}

QString cut(QString value) {
  if (value.size() > 254) {
    value.truncate(254);
    if (value.back().isHighSurrogate()) value.chop(1);
  }
  return value;
}

std::optional<QString> referenceRead(std::string_view file, const QString& section, const QString& key) {
  if (file.substr(0, 3) == "\xEF\xBB\xBF") file.remove_prefix(3);
  bool inSection = false;
  bool sectionSeen = false;
  while (!file.empty()) {
    const std::size_t lf = file.find('\n');
    std::string_view line = file.substr(0, lf);
    file.remove_prefix(lf == std::string_view::npos ? file.size() : lf + 1);
    if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view t = trimmed(line);
    if (t.empty() || t.front() == ';') continue;
    if (t.front() == '[') {
      if (sectionSeen) return std::nullopt;  // past the first section of the name
      const std::string_view name =
          t.substr(1, t.find(']') == std::string_view::npos ? t.npos : t.find(']') - 1);
      inSection = decoded(trimmed(name)).compare(section.trimmed(), Qt::CaseInsensitive) == 0;
      sectionSeen = inSection;
      continue;
    }
    const std::size_t equals = line.find('=');
    if (!inSection || equals == std::string_view::npos) continue;
    if (decoded(trimmed(line.substr(0, equals))).compare(key.trimmed(), Qt::CaseInsensitive) == 0)
      return cut(decoded(trimmed(line.substr(equals + 1))));
  }
  return std::nullopt;
}

[[noreturn]] void stop(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

[[noreturn]] void fail(const char* what, const QString& section, const QString& key, const QString& got,
                       const QString& want) {
  std::fprintf(stderr, "%s: [%s] %s: got \"%s\", want \"%s\"\n", what, qPrintable(section), qPrintable(key),
               qPrintable(got), qPrintable(want));
  std::abort();
}

// What a written value reads back as: line breaks become blanks, blanks at
// the ends go, and at most 254 UTF-16 units remain.
QString expectedAfterWrite(QString value) {
  value.replace(u'\r', u' ').replace(u'\n', u' ');
  const QByteArray utf8 = value.toUtf8();
  return cut(decoded(trimmed(std::string_view(utf8.constData(), std::size_t(utf8.size())))));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Kelmo.ini"));
  Bytes in{data, data + size};
  const QString section = nameFrom(in);
  const QString key = nameFrom(in);
  const QString value = valueFrom(in);
  const QString sectionAgain = otherCase(section, in);
  const QString keyAgain = otherCase(key, in);
  const QByteArray original(reinterpret_cast<const char*>(in.p), qsizetype(in.end - in.p));

  {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) stop("cannot make the test file");
    f.write(original);
  }
  kelmo::IniFile ini(path);
  const QString defaultText = QStringLiteral("default");
  const std::optional<QString> before =
      referenceRead(std::string_view(original.constData(), std::size_t(original.size())), section, key);
  if (ini.read(sectionAgain, keyAgain, defaultText) != before.value_or(defaultText))
    fail("read differs from the reference", section, key, ini.read(sectionAgain, keyAgain, defaultText),
         before.value_or(defaultText));

  if (!ini.write(section, key, value)) stop("the write was refused");
  const QString readBack = ini.read(sectionAgain, keyAgain, defaultText);
  if (readBack != expectedAfterWrite(value))
    fail("written value reads back otherwise", section, key, readBack, expectedAfterWrite(value));

  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) stop("cannot read the test file");
  const QByteArray after = f.readAll();
  if (referenceRead(std::string_view(after.constData(), std::size_t(after.size())), sectionAgain, keyAgain) !=
      readBack)
    stop("the reference reads the written file otherwise");
  QString encoded = value;
  encoded.replace(u'\r', u' ').replace(u'\n', u' ');
  const QByteArray keyLine = key.toUtf8() + '=' + encoded.toUtf8();
  // A byte order mark stays where it was, before the first line.
  const QByteArray bom("\xEF\xBB\xBF");
  if (original.startsWith(bom) != after.startsWith(bom)) stop("the byte order mark changed");
  const qsizetype skip = original.startsWith(bom) ? bom.size() : 0;
  if (!onlyThisKeyChanged(linesOf(original.mid(skip)), linesOf(after.mid(skip)), section.toUtf8(), keyLine))
    stop("the write changed more than its own line");
  return 0;
}
