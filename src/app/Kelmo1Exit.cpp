// Ending the program: the unsaved-table question, the settings write, the
// information box. Cancel at the question, or Yes followed by a save that
// wrote nothing, keeps the program running with its table.
#include <QCloseEvent>

#include "app/Kelmo1.h"
#include "app/info1.h"

namespace kelmo {

bool THauptformular::QueryExit() {
  if (!AskSaveAnimation()) return false;
  WriteSettings();
  if (aboutBox_ != nullptr) host_.execDialog(*aboutBox_);
  FSuppressRedraw = true;
  return true;
}

bool THauptformular::FormCloseQuery() {
  FStopRequested = true;
  return QueryExit();
}

void THauptformular::closeEvent(QCloseEvent* event) {
  if (exitDone_) {
    event->accept();
    return;
  }
  if (!FormCloseQuery()) {
    event->ignore();
    return;
  }
  exitDone_ = true;
  FormClose();
  event->accept();
  // Closing the main window ends the program even while another window of
  // ours (the help window) is still open.
  host_.quit(0);
}

void THauptformular::MenueDateiBeendenClick() {
  if (exitDone_ || !QueryExit()) return;
  exitDone_ = true;
  FormClose();
  host_.quit(0);
}

}  // namespace kelmo
