#pragma once
// The program's entry steps, shared by main() and the tests.
#include <memory>

#include <QString>

class QApplication;

namespace kelmo {

class Host;
class THauptformular;
class TAboutBox;
class TBtnRightDlg;

struct KelmoWindows {
  std::unique_ptr<THauptformular> main;
  std::unique_ptr<TAboutBox> aboutBox;
  std::unique_ptr<TBtnRightDlg> frameDelayDialog;
};

// The application-wide values the entry sets before any window exists.
QString applicationTitle();
QString applicationHelpFile();
void setApplicationHelpFile(const QString& file);

// Title and help file, then the main window (running FormCreate), the
// information box and the frame-delay dialog, in that order; nothing shown.
// startModel, when not empty, is shown instead of the settings' model file.
KelmoWindows createKelmoWindows(Host& host, const QString& startModel = {});

// The whole program: windows, show, event loop.
// startedIn is the folder the program was started in (empty: the working
// folder); save and open dialogs start there when no opened model says better.
int runKelmo(QApplication& app, const QString& startModel = {}, const QString& startedIn = {});

}  // namespace kelmo
