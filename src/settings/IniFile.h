#pragma once
// Private-profile INI access with the classic semantics: a read gives the
// default for a missing file, section or key and at most 254 characters of a
// value; a write changes or adds one key (adding the section if needed) and
// leaves every other line of the file byte for byte as it was. The first write
// creates the file and its folder. Writes go through a temporary file renamed
// into place, so a failed write never leaves a damaged file.
#include <QString>

namespace kelmo {

class IniFile {
 public:
  explicit IniFile(QString path);

  const QString& path() const { return path_; }

  QString read(const QString& section, const QString& key, const QString& defaultText) const;
  // false when the file could not be written; the old file is then unchanged.
  bool write(const QString& section, const QString& key, const QString& value);

 private:
  QString path_;
};

}  // namespace kelmo
