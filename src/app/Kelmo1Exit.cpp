// Ending the program: the unsaved-table question, the settings write, the
// information box. Cancel at the question, or Yes followed by a save that
// wrote nothing, keeps the program running with its table.
#include <QCloseEvent>

#include "app/Kelmo1.h"
#include "app/ModelOpenController.h"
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

// Runs once: a close that follows the sequence (the quit closes the window)
// goes through unasked. Closing the main window ends the program even while
// another window of ours (the help window) is still open.
bool THauptformular::endProgram(bool closeRequest) {
  if (exitDone_) return true;
  if (!(closeRequest ? FormCloseQuery() : QueryExit())) return false;
  exitDone_ = true;
  opener_->cancel();  // a mesh reader still at work is killed now, not at the end of the program
  FormClose();
  host_.quit(0);
  return true;
}

void THauptformular::closeEvent(QCloseEvent* event) {
  if (endProgram(true)) {
    event->accept();
  } else {
    event->ignore();
  }
}

void THauptformular::MenueDateiBeendenClick() { endProgram(false); }

}  // namespace kelmo
