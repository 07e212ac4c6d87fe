#include "app/Application.h"

#include <QApplication>

#include "app/Frmdelay.h"
#include "app/Kelmo1.h"
#include "app/info1.h"
#include "platform/QtHost.h"

namespace kelmo {

namespace {

QString& currentHelpFile() {
  static QString file;
  return file;
}

}  // namespace

// Shown as the main window's icon text, the name desktops give a running
// program under its icon. Qt's display name would do that too, but it is
// also appended to every window title.
QString applicationTitle() { return QStringLiteral("KELMO - kELMO 2.0"); }

QString applicationHelpFile() { return currentHelpFile(); }

void setApplicationHelpFile(const QString& file) { currentHelpFile() = file; }

KelmoWindows createKelmoWindows(Host& host, const QString& startModel) {
  setApplicationHelpFile(QStringLiteral("KELMO.HLP"));
  KelmoWindows windows;
  windows.main = std::make_unique<THauptformular>(host, nullptr, startModel);
  windows.main->setWindowIconText(applicationTitle());
  windows.aboutBox = std::make_unique<TAboutBox>();
  windows.frameDelayDialog = std::make_unique<TBtnRightDlg>();
  windows.main->setDialogs(windows.aboutBox.get(), windows.frameDelayDialog.get());
  return windows;
}

int runKelmo(QApplication& app, const QString& startModel, const QString& startedIn) {
  QCoreApplication::setApplicationName(QStringLiteral("kelmo"));
  // Lets the desktop match the window to its menu entry and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("kelmo"));
  QtHost host;
  host.setStartFolder(startedIn);
  KelmoWindows windows = createKelmoWindows(host, startModel);
  host.setOwnerWindow(windows.main.get());
  windows.main->show();
  return app.exec();
}

}  // namespace kelmo
