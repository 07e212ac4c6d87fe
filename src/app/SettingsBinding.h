#pragma once
// The settings seen from the window: at start their values go to the
// Adjustments page, the menus and the window's own state, at exit they are
// recorded from there. Each of those shows and records its own part. The
// frame delay is stored the moment its dialog closes.
#include <functional>

#include <QByteArray>
#include <QString>

#include "settings/LanguageTable.h"
#include "settings/Settings.h"

namespace kelmo {

class AdjustmentsPage;
class Host;
class MainMenus;
class TBtnRightDlg;

class SettingsBinding {
 public:
  // The window's own values that the settings hold; they outlive the binding.
  struct WindowValues {
    QString& dataFileName;
    QByteArray& dataFilePath;
    QString& dataHelpFile;
    QString& mainTitle;
    int& frameDelay;
    double& eyeAngle;
  };
  // applyLanguage puts the settings' language on the window.
  SettingsBinding(Host& host, AdjustmentsPage& page, MainMenus& menus, WindowValues window,
                  std::function<void(const QString&)> applyLanguage);

  // Kelmo.ini into the window; the controls' own ranges limit what they receive.
  void read();
  // What the window shows into Kelmo.ini; a failure is told once, in `language`.
  void write(Language language);
  // The frame delay dialog starts from the stored value, and its result is
  // stored at once, after Cancel as after OK. Nothing before the dialog is set.
  void setFrameDelayDialog(TBtnRightDlg* dialog) { frameDelayDialog_ = dialog; }
  void askFrameDelay();

  // What the window shows now; the language is always recorded as English.
  SettingsValues recorded() const;
  void show(const SettingsValues& values);

 private:
  IniFile file() const;

  Host& host_;
  AdjustmentsPage& page_;
  MainMenus& menus_;
  WindowValues window_;
  std::function<void(const QString&)> applyLanguage_;
  TBtnRightDlg* frameDelayDialog_ = nullptr;
};

}  // namespace kelmo
