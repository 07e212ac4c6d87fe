#pragma once
// INI file access: a read gives the
// default for a missing file, section or key and at most 254 characters of a
// value; a write changes or adds one key (adding the section if needed) and
// leaves every other line of the file byte for byte as it was. The first write
// creates the file and its folder. Writes go through a temporary file renamed
// into place, so a failed write never leaves a damaged file.
//
// Format: "[section]" lines and "key=value" lines; a line starting with ';'
// is a comment. Names compare without regard to letter case, blanks around
// names and values are dropped, and the first matching section and key win.
// Values are written as UTF-8; a name or value that is not valid UTF-8 is
// read as Latin-1, and a value written with the text it already reads as
// keeps its bytes. A value is one line: CR and LF in a written value become
// blanks.
// A new key goes after the last key of its section, a new section at the
// end of the file after a blank line; new lines use the file's line ending
// (LF for a new file).
#include <memory>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QString>

#include "fileio/FileProblem.h"

namespace kelmo {

class IniFile {
 public:
  explicit IniFile(QString path);

  const QString& path() const { return path_; }

  QString read(const QString& section, const QString& key, const QString& defaultText) const;
  // The value's bytes as they stand in the file, cut as read() cuts: for a
  // file name, whose bytes must reach the file system unchanged.
  QByteArray readBytes(const QString& section, const QString& key, const QByteArray& defaultBytes) const;
  struct Entry {
    QString section;
    QString key;
    QString value;
  };

  // false when the file could not be written; the old file is then unchanged.
  bool write(const QString& section, const QString& key, const QString& value);
  // Every entry in one replacement of the file: the bytes are those that
  // writing the entries one by one, in order, would leave, but the file is
  // read and replaced once, so a failure leaves the old file whole rather
  // than half updated. Entries with a bad name refuse the whole set. On
  // failure `problem` names the file and the reason.
  bool writeAll(const std::vector<Entry>& entries, FileProblem& problem);
  // The same with the problem's English sentence in `error` (when given).
  bool writeAll(const std::vector<Entry>& entries, QString* error = nullptr);

  // A copy that has read the file once and answers every read from that
  // content: for reading many keys in a row without parsing the file again
  // for each. Its writes go to the file and drop the held content.
  IniFile snapshot() const;

 private:
  struct Content;
  static std::shared_ptr<const Content> loadContent(const QString& path);
  std::optional<QByteArray> valueBytes(const QString& section, const QString& key) const;
  QString path_;
  std::shared_ptr<const Content> held_;
};

}  // namespace kelmo
