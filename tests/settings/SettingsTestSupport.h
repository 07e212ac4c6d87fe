#pragma once
// Byte-exact file helpers and readable test output for the settings tests.
#include <ostream>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "settings/IniFile.h"

// Found by argument-dependent lookup, so failures show text, not bytes.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QByteArray& bytes, std::ostream* os) {
  *os << '"' << bytes.toStdString() << "\" (" << bytes.size() << " bytes)";
}

namespace kelmo::test {

inline void putBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot create %s", qPrintable(path));
  file.write(bytes);
}

inline QByteArray fileBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray("<unreadable>");
  return file.readAll();
}

// A settings file of its own in a fresh folder for every test.
class IniFileFixture : public ::testing::Test {
 protected:
  QString iniPath() const { return dir_.filePath("Kelmo.ini"); }
  IniFile iniWith(const QByteArray& bytes) const {
    putBytes(iniPath(), bytes);
    return IniFile(iniPath());
  }

  QTemporaryDir dir_;
};

}  // namespace kelmo::test
