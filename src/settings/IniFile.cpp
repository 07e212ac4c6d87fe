#include "settings/IniFile.h"

#include <cerrno>
#include <optional>
#include <utility>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "fileio/ReadFile.h"
#include "fileio/SafeFile.h"

// File format rules kept here in one place:
// - Lines end in LF or CR LF; the ending of every line is kept as found.
// - A line whose first non-blank character is ';' is a comment.
// - "[name]" opens a section; "key=value" lines belong to the last section
//   opened; key lines before the first section and lines without '=' are
//   ignored. Blanks around names and values are not part of them.
// - Section and key names compare without regard to letter case; the first
//   matching section, and in it the first matching key, is the one used.
// - Text is written as UTF-8. A name or value that is not valid UTF-8 is
//   read as Latin-1, so files edited with an 8-bit editor still give
//   sensible text; written again unchanged, it keeps its bytes.
// - A leading UTF-8 byte order mark is skipped and kept.

namespace kelmo {
namespace {

constexpr qsizetype kMaxValueLength = 254;
const QByteArray kUtf8Bom("\xEF\xBB\xBF");

struct Line {
  QByteArray content;  // without the line ending
  QByteArray ending;   // "\n", "\r\n" or empty for a last line without one
};

struct ParsedFile {
  QByteArray bom;
  std::vector<Line> lines;
};

ParsedFile splitLines(const QByteArray& bytes) {
  ParsedFile file;
  qsizetype pos = 0;
  if (bytes.startsWith(kUtf8Bom)) {
    file.bom = kUtf8Bom;
    pos = kUtf8Bom.size();
  }
  while (pos < bytes.size()) {
    qsizetype newline = bytes.indexOf('\n', pos);
    Line line;
    if (newline < 0) {
      line.content = bytes.mid(pos);
      pos = bytes.size();
    } else {
      qsizetype end = newline;
      if (end > pos && bytes.at(end - 1) == '\r') --end;
      line.content = bytes.mid(pos, end - pos);
      line.ending = bytes.mid(end, newline + 1 - end);
      pos = newline + 1;
    }
    file.lines.push_back(std::move(line));
  }
  return file;
}

QByteArray joinLines(const ParsedFile& file) {
  QByteArray out = file.bom;
  for (const Line& line : file.lines) out += line.content + line.ending;
  return out;
}

QString decodeText(const QByteArray& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8(bytes);
  if (utf8.hasError()) return QString::fromLatin1(bytes);
  return text;
}

// Blanks around a name are no part of it, in the file or in the caller's text.
bool sameName(const QByteArray& fileName, const QString& name) {
  return decodeText(fileName).compare(name.trimmed(), Qt::CaseInsensitive) == 0;
}

enum class LineKind { Other, Section, Key };

struct Classified {
  LineKind kind = LineKind::Other;
  QByteArray name;
};

Classified classify(const QByteArray& content) {
  const QByteArray trimmed = content.trimmed();
  if (trimmed.isEmpty() || trimmed.startsWith(';')) return {};
  if (trimmed.startsWith('[')) {
    const qsizetype close = trimmed.indexOf(']');
    const qsizetype nameEnd = close < 0 ? trimmed.size() : close;
    return {LineKind::Section, trimmed.mid(1, nameEnd - 1).trimmed()};
  }
  const qsizetype equals = content.indexOf('=');
  if (equals < 0) return {};
  return {LineKind::Key, content.left(equals).trimmed()};
}

// Where a section and a key sit in the file.
struct Location {
  std::optional<size_t> sectionHeader;
  std::optional<size_t> keyLine;
  std::optional<size_t> lastKeyLine;  // last key line of the section
};

Location locate(const ParsedFile& file, const QString& section, const QString& key) {
  Location where;
  for (size_t i = 0; i < file.lines.size(); ++i) {
    const Classified line = classify(file.lines[i].content);
    if (line.kind == LineKind::Section) {
      if (where.sectionHeader) break;  // end of the first matching section
      if (sameName(line.name, section)) where.sectionHeader = i;
    } else if (line.kind == LineKind::Key && where.sectionHeader) {
      where.lastKeyLine = i;
      if (!where.keyLine && sameName(line.name, key)) where.keyLine = i;
    }
  }
  return where;
}

bool validNames(const QString& section, const QString& key) {
  const auto hasLineBreak = [](const QString& s) { return s.contains('\n') || s.contains('\r'); };
  if (section.trimmed().isEmpty() || key.trimmed().isEmpty()) return false;
  if (hasLineBreak(section) || hasLineBreak(key)) return false;
  if (section.contains(']') || key.contains('=')) return false;
  return !key.trimmed().startsWith(';') && !key.trimmed().startsWith('[');
}

// A value is stored on one line; line breaks inside it become blanks.
QString oneLine(QString value) {
  value.replace('\r', ' ').replace('\n', ' ');
  return value;
}

QString limitLength(QString text) {
  if (text.size() <= kMaxValueLength) return text;
  text.truncate(kMaxValueLength);
  if (text.back().isHighSurrogate()) text.chop(1);  // never split a character
  return text;
}

QByteArray preferredEnding(const ParsedFile& file) {
  for (const Line& line : file.lines)
    if (!line.ending.isEmpty()) return line.ending;
  return "\n";
}

std::string fileSystemName(const QString& path) { return QFile::encodeName(path).toStdString(); }

void insertLine(ParsedFile& file, size_t at, QByteArray content, const QByteArray& ending) {
  // The line before the new one may be the last of the file without an ending.
  if (at > 0 && file.lines[at - 1].ending.isEmpty()) file.lines[at - 1].ending = ending;
  file.lines.insert(file.lines.begin() + static_cast<std::ptrdiff_t>(at), Line{std::move(content), ending});
}

void setKey(ParsedFile& file, const QString& section, const QString& key, const QString& text) {
  const Location where = locate(file, section, key);
  const QByteArray ending = preferredEnding(file);
  const QByteArray value = text.toUtf8();
  if (where.keyLine) {
    Line& line = file.lines[*where.keyLine];
    const qsizetype equals = line.content.indexOf('=');
    // A value that reads as the text written keeps its bytes: an 8-bit file
    // name then still names the same file after the settings are saved.
    const QByteArray old = line.content.mid(equals + 1).trimmed();
    line.content = line.content.left(equals + 1) + (decodeText(old) == text ? old : value);
    return;
  }
  const QByteArray keyLine = key.toUtf8() + '=' + value;
  if (where.sectionHeader) {
    insertLine(file, where.lastKeyLine.value_or(*where.sectionHeader) + 1, keyLine, ending);
    return;
  }
  // New section at the end, set apart from the text above by a blank line.
  if (!file.lines.empty() && !file.lines.back().content.trimmed().isEmpty())
    insertLine(file, file.lines.size(), QByteArray(), ending);
  insertLine(file, file.lines.size(), '[' + section.toUtf8() + ']', ending);
  insertLine(file, file.lines.size(), keyLine, ending);
}

}  // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) {}

struct IniFile::Content {
  bool present = false;  // false: no regular, readable file
  ParsedFile file;
};

std::shared_ptr<const IniFile::Content> IniFile::loadContent(const QString& path) {
  auto content = std::make_shared<IniFile::Content>();
  const FileContent bytes = readWholeFile(fileSystemName(path));
  if (!bytes.ok()) return content;
  content->present = true;
  content->file = splitLines(QByteArray::fromStdString(bytes.bytes));
  return content;
}

IniFile IniFile::snapshot() const {
  IniFile copy(path_);
  copy.held_ = loadContent(path_);
  return copy;
}

std::optional<QByteArray> IniFile::valueBytes(const QString& section, const QString& key) const {
  if (!validNames(section, key)) return std::nullopt;
  const std::shared_ptr<const Content> content = held_ ? held_ : loadContent(path_);
  if (!content->present) return std::nullopt;
  const ParsedFile& file = content->file;
  const Location where = locate(file, section, key);
  if (!where.keyLine) return std::nullopt;
  const QByteArray& line = file.lines[*where.keyLine].content;
  return line.mid(line.indexOf('=') + 1).trimmed();
}

QString IniFile::read(const QString& section, const QString& key, const QString& defaultText) const {
  const std::optional<QByteArray> bytes = valueBytes(section, key);
  return limitLength(bytes ? decodeText(*bytes) : defaultText);
}

QByteArray IniFile::readBytes(const QString& section, const QString& key,
                              const QByteArray& defaultBytes) const {
  const std::optional<QByteArray> bytes = valueBytes(section, key);
  if (!bytes) return defaultBytes;
  const QString text = decodeText(*bytes);
  const QString cut = limitLength(text);
  if (cut.size() == text.size()) return *bytes;
  // Cut as read() cuts: to 254 characters, whichever encoding the bytes have.
  return text.toUtf8() == *bytes ? cut.toUtf8() : bytes->left(cut.size());
}

bool IniFile::write(const QString& section, const QString& key, const QString& value) {
  return writeAll({Entry{section, key, value}});
}

bool IniFile::writeAll(const std::vector<Entry>& entries, QString* error) {
  FileProblem problem;
  if (writeAll(entries, problem)) return true;
  if (error != nullptr) *error = QString::fromStdString(EnglishText(problem));
  return false;
}

bool IniFile::writeAll(const std::vector<Entry>& entries, FileProblem& problem) {
  held_.reset();
  const auto fail = [&](FileProblem::Reason reason, std::string detail = {}) {
    problem = FileProblem{FileProblem::Code::CouldNotWrite, reason, fileSystemName(path_), std::move(detail)};
    return false;
  };
  for (const Entry& entry : entries) {
    if (!validNames(entry.section, entry.key)) return fail(FileProblem::Reason::InvalidName);
  }
  ParsedFile file;
  const FileContent bytes = readWholeFile(fileSystemName(path_));
  if (bytes.ok()) {
    file = splitLines(QByteArray::fromStdString(bytes.bytes));
  } else if (bytes.status != ReadStatus::CannotOpen ||
             (bytes.systemError != ENOENT && bytes.systemError != ENOTDIR)) {
    // Never replace a file whose content could not be read: it would be lost.
    // (ENOTDIR: a folder of the path is a file, so there is no file to lose.)
    return fail(FileProblem::Reason::OldFileUnreadable, bytes.reason());
  }
  for (const Entry& entry : entries) setKey(file, entry.section, entry.key, oneLine(entry.value));

  // A folder that cannot be made shows in the write's own reason.
  QDir().mkpath(QFileInfo(path_).absolutePath());
  const QByteArray text = joinLines(file);
  return writeFileSafely(fileSystemName(path_), std::string_view(text.constData(), std::size_t(text.size())),
                         LinkPolicy::Follow, problem);
}

}  // namespace kelmo
