// The settings file seen from the window: its values into the controls at
// start, back out of them at exit, and the frame delay that the dialog
// stores at once.
#include <QAction>
#include <QLineEdit>
#include <QSpinBox>

#include "app/Frmdelay.h"
#include "app/Kelmo1.h"
#include "app/RadioGroup.h"
#include "settings/Settings.h"

namespace kelmo {

IniFile THauptformular::settingsFile() const { return IniFile(host_.settingsFilePath()); }

SettingsValues THauptformular::settingsFromControls() const {
  SettingsValues v;
  v.dataFileName = FDataFileName;
  v.dataFilePath = FDataFilePath;
  v.dataHelpFile = FDataHelpFile;
  v.mainTitle = FMainTitle;
  v.angleRoll = Rollen->value();
  v.anglePitch = Stampfen->value();
  v.angleYaw = Gieren->value();
  v.incrRoll = RollInkr->text();
  v.incrPitch = StampfInkr->text();
  v.incrYaw = GierInkr->text();
  v.zoom = Zoom->value();
  v.frames = BildAnzahl->value();
  v.dimIndex = RadioGrpDim->itemIndex();
  v.perspIndex = RadioGrpPersp->itemIndex();
  v.brilleIndex = RadioGrpBrille->itemIndex();
  v.language = QStringLiteral("English");  // the language is never recorded
  v.reverseRG = MenuReverseRG->isChecked();
  v.reverseRB = MenuReverseRB->isChecked();
  v.reversePr = MenuReversePr->isChecked();
  v.saveOnExit = MenuSaveonExit->isChecked();
  v.frameDelay = FFrameDelay;
  return v;
}

// The controls' own ranges limit what they receive.
void THauptformular::ReadSettings() {
  const SettingsValues v = readSettings(settingsFile(), settingsFromControls());
  FDataFileName = v.dataFileName;
  FDataFilePath = v.dataFilePath;
  FDataHelpFile = v.dataHelpFile;
  FMainTitle = v.mainTitle;
  Rollen->setValue(v.angleRoll);
  Stampfen->setValue(v.anglePitch);
  Gieren->setValue(v.angleYaw);
  RollInkr->setText(v.incrRoll);
  StampfInkr->setText(v.incrPitch);
  GierInkr->setText(v.incrYaw);
  Zoom->setValue(v.zoom);
  BildAnzahl->setValue(v.frames);
  RadioGrpDim->setItemIndex(v.dimIndex);
  RadioGrpPersp->setItemIndex(v.perspIndex);
  RadioGrpBrille->setItemIndex(v.brilleIndex);
  ApplyLanguage(v.language);
  MenuReverseRG->setChecked(v.reverseRG);
  MenuReverseRB->setChecked(v.reverseRB);
  MenuReversePr->setChecked(v.reversePr);
  MenuSaveonExit->setChecked(v.saveOnExit);
  FFrameDelay = v.frameDelay;
}

// A failure is told once; the exit sequence goes on after it.
void THauptformular::WriteSettings() {
  IniFile file = settingsFile();
  QString error;
  if (!writeSettings(file, settingsFromControls(), &error)) {
    host_.messageBox(QStringLiteral("The settings were not saved. %1").arg(error),
                     QString::fromLatin1(kMessageCaption), MessageButtons::Ok, MessageIcon::Exclamation);
  }
}

void THauptformular::MenuSaveonExitClick() { MenuSaveonExit->setChecked(!MenuSaveonExit->isChecked()); }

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
