/*
 * Carries the settings between the ini file and the window through one SettingsValues: show()
 * spreads it over the window's variables, the page, the menus and the language callback, and
 * recorded() collects it again. read() and write() add the file access, while askFrameDelay()
 * bypasses both and stores the delay alone. window_ holds references, so assigning to its members
 * changes the window's own variables.
 */
#include "app/SettingsBinding.h"

#include <utility>

#include <QSpinBox>

#include "app/AdjustmentsPage.h"
#include "app/Frmdelay.h"
#include "app/MainMenus.h"
#include "app/MessageCaption.h"
#include "platform/Host.h"
#include "settings/FileProblemText.h"

namespace kelmo {

SettingsBinding::SettingsBinding(Host& host, AdjustmentsPage& page, MainMenus& menus, WindowValues window,
                                 std::function<void(const QString&)> applyLanguage)
    : host_(host), page_(page), menus_(menus), window_(window), applyLanguage_(std::move(applyLanguage)) {}

IniFile SettingsBinding::file() const { return IniFile(host_.settingsFilePath()); }

void SettingsBinding::read() { show(readSettings(file(), recorded())); }

void SettingsBinding::write(Language language) {
  IniFile ini = file();
  FileProblem problem;
  if (!writeSettings(ini, recorded(), problem)) {
    host_.messageBox(settingsNotSavedText(problem, language), QString::fromLatin1(kMessageCaption),
                     MessageButtons::Ok, MessageIcon::Exclamation);
  }
}

void SettingsBinding::askFrameDelay() {
  if (frameDelayDialog_ == nullptr) return;
  TBtnRightDlg& dialog = *frameDelayDialog_;
  IniFile ini = file();
  const int stored = readStoredFrameDelay(ini);
  QSpinBox* spin = dialog.SpinFrameDelay;
  spin->setValue(stored);
  // After Cancel the spin box may still hold an edited number, so the stored one is put back
  // before the delay is taken from the dialog.
  if (host_.execDialog(dialog) != QDialog::Accepted) spin->setValue(stored);
  window_.frameDelay = dialog.enteredDelay();
  writeStoredFrameDelay(ini, window_.frameDelay);
}

SettingsValues SettingsBinding::recorded() const {
  SettingsValues v;
  v.dataFileName = window_.dataFileName;
  v.dataFilePath = window_.dataFilePath;
  v.dataHelpFile = window_.dataHelpFile;
  v.mainTitle = window_.mainTitle;
  // The page and the menus fill their own fields of v in place. A value added to this method needs
  // its counterpart in show().
  page_.recordSettings(v);
  v.language = QStringLiteral("English");
  menus_.recordSettings(v);
  v.frameDelay = window_.frameDelay;
  v.eyeAngle = window_.eyeAngle;
  return v;
}

void SettingsBinding::show(const SettingsValues& v) {
  window_.dataFileName = v.dataFileName;
  window_.dataFilePath = v.dataFilePath;
  window_.dataHelpFile = v.dataHelpFile;
  window_.mainTitle = v.mainTitle;
  page_.showSettings(v);
  applyLanguage_(v.language);
  menus_.showSettings(v);
  window_.frameDelay = v.frameDelay;
  window_.eyeAngle = v.eyeAngle;
}

}  // namespace kelmo
