/*
 * Gives each window test its own temporary current directory, a scripted host and helpers for
 * files, windows and events. SetUp fills in the host before createWindows hands it over, and a
 * test writes its model and settings files between the two. The helpers that reach main() need
 * createWindows to have run first.
 */
#include "support/KelmoWindowTest.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QWidget>

namespace kelmo::test {

// The extern declarations in the header give these constants external linkage; a const object at
// namespace scope would otherwise be private to this file.
const QByteArray kSmallModel =
    "0 -10 -10\n0 10 -10\n0 10 10\n0 -10 10\n0 -10 -10\n99999 99999 99999\n0 0 0\n0 0 20\n";

const QByteArray kDeepModel =
    "-8000 -8000 -8000\n8000 8000 8000\n8000 -8000 8000\n-8000 8000 -8000\n-8000 -8000 -8000\n";

void KelmoWindowTest::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  previousDir_ = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir_.path()));
  host.settingsPath = path(QStringLiteral("Kelmo.ini"));
  host.display = QSize(1024, 768);
}

void KelmoWindowTest::TearDown() {
  // Members are destroyed in reverse order of declaration, so dir_ and frames would go before
  // windows. Emptying windows here comes ahead of that, while the directory and the vector used by
  // the render observer still exist.
  windows = KelmoWindows{};
  processEvents();
  QDir::setCurrent(previousDir_);
}

QString KelmoWindowTest::path(const QString& name) const { return QDir(dir_.path()).filePath(name); }

void KelmoWindowTest::writeFile(const QString& name, const QByteArray& bytes) const {
  QFile file(path(name));
  // A failed ASSERT leaves only this helper; the calling test carries on.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name.toStdString();
  ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray KelmoWindowTest::readFile(const QString& name) const {
  QFile file(path(name));
  // An existing but empty file gives the same result as a missing one; fileExists tells them
  // apart.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool KelmoWindowTest::fileExists(const QString& name) const { return QFile::exists(path(name)); }

void KelmoWindowTest::writeModel(const QByteArray& bytes) const {
  writeFile(QStringLiteral("Kelmo.dat"), bytes);
}

void KelmoWindowTest::writeSettings(const QByteArray& ini) const {
  writeFile(QStringLiteral("Kelmo.ini"), ini);
}

QByteArray KelmoWindowTest::settingsText() const { return readFile(QStringLiteral("Kelmo.ini")); }

void KelmoWindowTest::createWindows() { windows = createKelmoWindows(host); }

void KelmoWindowTest::showMain() {
  main().show();
  processEvents();
}

void KelmoWindowTest::activateMain() {
  showMain();
  main().activateWindow();
  QApplication::setActiveWindow(&main());
  processEvents();
}

void KelmoWindowTest::processEvents() {
  QApplication::sendPostedEvents();
  QApplication::processEvents();
}

void KelmoWindowTest::watchFrames() {
  // The observer captures this and appends to frames without clearing it, so pictures from earlier
  // actions stay in the count.
  main().renderObserver = [this](QWidget* target, const Pose& pose) { frames.push_back({target, pose}); };
}

}  // namespace kelmo::test
