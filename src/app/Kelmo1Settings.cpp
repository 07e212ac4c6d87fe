// The settings file seen from the window: its values into the controls at
// start, back out of them at exit, and the frame delay that the dialog
// stores at once.
#include <QAction>
#include <QSpinBox>

#include "app/Frmdelay.h"
#include "app/Kelmo1.h"
#include "app/MainMenus.h"
#include "app/SettingsBinding.h"
#include "settings/FileProblemText.h"
#include "settings/Settings.h"

namespace kelmo {

IniFile THauptformular::settingsFile() const { return IniFile(host_.settingsFilePath()); }

// The controls' own ranges limit what they receive.
void THauptformular::ReadSettings() { settings_->show(readSettings(settingsFile(), settings_->recorded())); }

// A failure is told once; the exit sequence goes on after it.
void THauptformular::WriteSettings() {
  IniFile file = settingsFile();
  FileProblem problem;
  if (!writeSettings(file, settings_->recorded(), problem)) {
    host_.messageBox(settingsNotSavedText(problem, language_), QString::fromLatin1(kMessageCaption),
                     MessageButtons::Ok, MessageIcon::Exclamation);
  }
}

void THauptformular::MenuSaveonExitClick() {
  menus_->MenuSaveonExit()->setChecked(!menus_->MenuSaveonExit()->isChecked());
}

// Every use starts from the stored value, and the result is stored at once,
// after Cancel as after OK.
void THauptformular::SetFrameDelay1Click() {
  if (frameDelayDialog_ == nullptr) return;
  IniFile file = settingsFile();
  const int stored = readStoredFrameDelay(file);
  QSpinBox* spin = frameDelayDialog_->SpinFrameDelay;
  spin->setValue(stored);
  if (host_.execDialog(*frameDelayDialog_) != QDialog::Accepted) spin->setValue(stored);
  FFrameDelay = frameDelayDialog_->enteredDelay();
  writeStoredFrameDelay(file, FFrameDelay);
}

}  // namespace kelmo
