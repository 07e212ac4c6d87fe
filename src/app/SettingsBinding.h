#pragma once
// The settings seen from the window: at start their values go to the
// Adjustments page, the menus and the window's own state, at exit they are
// recorded from there. Each of those shows and records its own part.
#include <functional>

#include <QByteArray>
#include <QString>

#include "settings/Settings.h"

namespace kelmo {

class AdjustmentsPage;
class MainMenus;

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
  SettingsBinding(AdjustmentsPage& page, MainMenus& menus, WindowValues window,
                  std::function<void(const QString&)> applyLanguage);

  // What the window shows now; the language is always recorded as English.
  SettingsValues recorded() const;
  void show(const SettingsValues& values);

 private:
  AdjustmentsPage& page_;
  MainMenus& menus_;
  WindowValues window_;
  std::function<void(const QString&)> applyLanguage_;
};

}  // namespace kelmo
