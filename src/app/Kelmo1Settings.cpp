// The settings file seen from the window: its values into the controls at
// start, back out of them at exit, and the frame delay that the dialog
// stores at once.
#include <type_traits>
#include <variant>

#include <QAction>
#include <QLineEdit>
#include <QSpinBox>

#include "app/Frmdelay.h"
#include "app/Kelmo1.h"
#include "app/MainMenus.h"
#include "app/RadioGroup.h"
#include "settings/FileProblemText.h"
#include "settings/Settings.h"

namespace kelmo {

namespace {

// Which control or state member shows each setting: one list that both
// directions walk, in the settings table's order.
template <typename Value>
struct StateField {
  Value SettingsValues::*value;
  Value THauptformular::*state;
};
template <typename Value, typename Control>
struct ControlField {
  Value SettingsValues::*value;
  Control* THauptformular::*control;
};
// A check mark of the menus.
struct MenuField {
  bool SettingsValues::*value;
  QAction* (MainMenus::*item)() const;
};
struct LanguageField {};      // read into ApplyLanguage; never recorded
struct StereoFormatField {};  // the checked item of the stereo format menu

int controlValue(const QSpinBox& spin) { return spin.value(); }
void setControlValue(QSpinBox& spin, int value) { spin.setValue(value); }  // its range limits it
QString controlValue(const QLineEdit& edit) { return edit.text(); }
void setControlValue(QLineEdit& edit, const QString& text) { edit.setText(text); }
int controlValue(const TRadioGroup& group) { return group.itemIndex(); }
void setControlValue(TRadioGroup& group, int index) { group.setItemIndex(index); }

using T = THauptformular;
using V = SettingsValues;
using Field = std::variant<StateField<QString>, StateField<QByteArray>, StateField<int>, StateField<double>,
                           ControlField<int, QSpinBox>, ControlField<QString, QLineEdit>,
                           ControlField<int, TRadioGroup>, MenuField, LanguageField, StereoFormatField>;
const Field kFields[] = {
    StateField<QString>{&V::dataFileName, &T::FDataFileName},
    StateField<QByteArray>{&V::dataFilePath, &T::FDataFilePath},
    StateField<QString>{&V::dataHelpFile, &T::FDataHelpFile},
    StateField<QString>{&V::mainTitle, &T::FMainTitle},
    ControlField<int, QSpinBox>{&V::angleRoll, &T::Rollen},
    ControlField<int, QSpinBox>{&V::anglePitch, &T::Stampfen},
    ControlField<int, QSpinBox>{&V::angleYaw, &T::Gieren},
    ControlField<QString, QLineEdit>{&V::incrRoll, &T::RollInkr},
    ControlField<QString, QLineEdit>{&V::incrPitch, &T::StampfInkr},
    ControlField<QString, QLineEdit>{&V::incrYaw, &T::GierInkr},
    ControlField<int, QSpinBox>{&V::zoom, &T::Zoom},
    ControlField<int, QSpinBox>{&V::frames, &T::BildAnzahl},
    ControlField<int, TRadioGroup>{&V::dimIndex, &T::RadioGrpDim},
    ControlField<int, TRadioGroup>{&V::perspIndex, &T::RadioGrpPersp},
    ControlField<int, TRadioGroup>{&V::brilleIndex, &T::RadioGrpBrille},
    LanguageField{},
    MenuField{&V::reverseRG, &MainMenus::MenuReverseRG},
    MenuField{&V::reverseRB, &MainMenus::MenuReverseRB},
    MenuField{&V::reversePr, &MainMenus::MenuReversePr},
    MenuField{&V::saveOnExit, &MainMenus::MenuSaveonExit},
    StateField<int>{&V::frameDelay, &T::FFrameDelay},
    MenuField{&V::hiddenLines, &MainMenus::MenuHiddenLines},
    MenuField{&V::depthCue, &MainMenus::MenuDepthCue},
    StereoFormatField{},
    MenuField{&V::reverseEyes, &MainMenus::MenuReverseEyes},
    StateField<double>{&V::eyeAngle, &T::FEyeAngle},
};

}  // namespace

IniFile THauptformular::settingsFile() const { return IniFile(host_.settingsFilePath()); }

SettingsValues THauptformular::settingsFromControls() const {
  SettingsValues v;
  for (const Field& field : kFields) {
    std::visit(
        [&](const auto& f) {
          if constexpr (std::is_same_v<std::decay_t<decltype(f)>, LanguageField>) {
            v.language = QStringLiteral("English");
          } else if constexpr (std::is_same_v<std::decay_t<decltype(f)>, StereoFormatField>) {
            v.stereoFormat = menus_->stereoFormat();
          } else if constexpr (requires { f.item; }) {
            v.*f.value = (menus_->*f.item)()->isChecked();
          } else if constexpr (requires { f.state; }) {
            v.*f.value = this->*f.state;
          } else {
            v.*f.value = controlValue(*(this->*f.control));
          }
        },
        field);
  }
  return v;
}

// The controls' own ranges limit what they receive.
void THauptformular::ReadSettings() {
  const SettingsValues v = readSettings(settingsFile(), settingsFromControls());
  for (const Field& field : kFields) {
    std::visit(
        [&](const auto& f) {
          if constexpr (std::is_same_v<std::decay_t<decltype(f)>, LanguageField>) {
            ApplyLanguage(v.language);
          } else if constexpr (std::is_same_v<std::decay_t<decltype(f)>, StereoFormatField>) {
            menus_->setStereoFormat(v.stereoFormat);
          } else if constexpr (requires { f.item; }) {
            (menus_->*f.item)()->setChecked(v.*f.value);
          } else if constexpr (requires { f.state; }) {
            this->*f.state = v.*f.value;
          } else {
            setControlValue(*(this->*f.control), v.*f.value);
          }
        },
        field);
  }
}

// A failure is told once; the exit sequence goes on after it.
void THauptformular::WriteSettings() {
  IniFile file = settingsFile();
  FileProblem problem;
  if (!writeSettings(file, settingsFromControls(), problem)) {
    host_.messageBox(SettingsNotSavedText(problem, language_), QString::fromLatin1(kMessageCaption),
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
