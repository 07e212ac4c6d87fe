#include "app/ProgramLifecycle.h"

#include <cmath>

#include <QAction>
#include <QFile>

#include "app/Kelmo1.h"
#include "app/MainMenus.h"
#include "app/ModelOpenController.h"
#include "app/TabPages.h"
#include "app/info1.h"
#include "platform/Host.h"

namespace kelmo {

ProgramLifecycle::ProgramLifecycle(Host& host, THauptformular& window, ModelOpenController& opener,
                                   TabPages& pages)
    : host_(host), window_(window), opener_(opener), pages_(pages) {}

void ProgramLifecycle::start(const QString& startModel) {
  window_.ReadSettings();
  // The settings' name is the file's bytes as the settings file holds them;
  // one from the command line is in the system's encoding.
  using Origin = ModelOpenController::Origin;
  if (!startModel.isEmpty()) {
    opener_.openAtStart(Origin::CommandLineAtStart, QFile::encodeName(startModel).toStdString(), startModel);
    finishStart();
  } else if (opener_.openAtStart(Origin::SettingsAtStart, window_.FDataFilePath.toStdString(),
                                 window_.FDataFileName)) {
    finishStart();
  }
  started_ = true;
}

void ProgramLifecycle::finishStart() {
  window_.FSuppressRedraw = true;
  window_.FAnimationSaved = true;
  window_.FAnimationLoaded = false;
  window_.resize(640, 480);
  const QSize display = host_.displaySize();
  window_.move(int(std::trunc((display.width() - window_.width()) / 2.0)),
               int(std::trunc((display.height() - window_.height()) / 2.0)));
  window_.FSuppressRedraw = false;

  pages_.selectQuietly(0);
  window_.RadioGrpDimClick();
  window_.showTitle();
  window_.ApplyLanguage(QStringLiteral("English"));
  window_.menus().MenueOptionenDeutsch()->setEnabled(false);
  window_.menus().MenueOptionenSpanish()->setEnabled(false);
}

bool ProgramLifecycle::queryExit() {
  if (!window_.AskSaveAnimation()) return false;
  window_.WriteSettings();
  if (aboutBox_ != nullptr) host_.execDialog(*aboutBox_);
  window_.FSuppressRedraw = true;
  return true;
}

// Closing the main window ends the program even while another window of
// ours (the help window) is still open.
bool ProgramLifecycle::end(bool closeRequest) {
  if (ended_) return true;
  if (closeRequest) window_.FStopRequested = true;
  if (!queryExit()) return false;
  ended_ = true;
  opener_.cancel();  // a mesh reader still at work is killed now, not at the end of the program
  window_.FormClose();
  host_.quit(0);
  return true;
}

}  // namespace kelmo
