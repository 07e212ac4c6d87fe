#include "app/SettingsBinding.h"

#include <utility>

#include "app/AdjustmentsPage.h"
#include "app/MainMenus.h"

namespace kelmo {

SettingsBinding::SettingsBinding(AdjustmentsPage& page, MainMenus& menus, WindowValues window,
                                 std::function<void(const QString&)> applyLanguage)
    : page_(page), menus_(menus), window_(window), applyLanguage_(std::move(applyLanguage)) {}

SettingsValues SettingsBinding::recorded() const {
  SettingsValues v;
  v.dataFileName = window_.dataFileName;
  v.dataFilePath = window_.dataFilePath;
  v.dataHelpFile = window_.dataHelpFile;
  v.mainTitle = window_.mainTitle;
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
