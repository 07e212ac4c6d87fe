// The stereo format menu: a format of its own in place of the glasses
// type's pair, the eye angle and the formats' reversal. Like the glasses'
// reverse items, a choice here changes nothing until the next picture.
#include <QAction>

#include "app/EyeAngleDialog.h"
#include "app/Kelmo1.h"
#include "app/MainMenus.h"
#include "settings/DialogCaptions.h"

namespace kelmo {
void THauptformular::MenuFormatClick(QAction* item) {
  item->setChecked(true);
  redrawViewingPage();
}

void THauptformular::MenuReverseEyesClick() {
  menus_->MenuReverseEyes()->setChecked(!menus_->MenuReverseEyes()->isChecked());
  redrawViewingPage();
}

// OK keeps the angle entered; Cancel the one before.
void THauptformular::MenuEyeAngleClick() {
  EyeAngleDialog dialog(FEyeAngle, dialogCaptionsFor(language_), this);
  if (host_.execDialog(dialog) != QDialog::Accepted) return;
  FEyeAngle = dialog.enteredAngle();
  redrawViewingPage();
}

}  // namespace kelmo
