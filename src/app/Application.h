#pragma once
// The program's entry steps, shared by main() and the tests.
#include <memory>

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

// Title and help file, then the main window (running FormCreate), the
// information box and the frame-delay dialog, in that order; nothing shown.
KelmoWindows createKelmoWindows(Host& host);

// The whole program: windows, show, message loop.
int runKelmo(QApplication& app);

}  // namespace kelmo
