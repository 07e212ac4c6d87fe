// The stereo format menu: a format of its own in place of the glasses
// type's pair, the eye angle and the formats' reversal. Like the glasses'
// reverse items, a choice here changes nothing until the next picture.
#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include "app/EyeAngleDialog.h"
#include "app/Kelmo1.h"
#include "core/DisplayModes.h"
#include "settings/DialogCaptions.h"

namespace kelmo {
void THauptformular::buildStereoFormatMenu() {
  MenuStereoFormat = MenueOptionen->addMenu(QStringLiteral("Stereo&format"));
  MenuStereoFormat->setObjectName(QStringLiteral("MenuStereoFormat"));
  auto* group = new QActionGroup(MenuStereoFormat);
  group->setExclusive(true);
  const auto item = [&](const QString& name) {
    QAction* action = MenuStereoFormat->addAction(QString());
    action->setObjectName(name);
    action->setCheckable(true);
    group->addAction(action);
    connect(action, &QAction::triggered, this, [this, action] { MenuFormatClick(action); });
    return action;
  };
  MenuFormatAsGlasses = item(QStringLiteral("MenuFormatAsGlasses"));
  MenuFormatAsGlasses->setChecked(true);
  for (const DisplayModeRow& row : kDisplayModes) {
    if (!isStereoFormat(row)) continue;
    QAction* action = item(QStringLiteral("MenuFormat-") + QLatin1String(row.name));
    action->setData(static_cast<int>(row.id));
    MenuFormats.push_back(action);
  }
  MenuStereoFormat->addSeparator();
  MenuEyeAngle = MenuStereoFormat->addAction(QString());
  MenuEyeAngle->setObjectName(QStringLiteral("MenuEyeAngle"));
  connect(MenuEyeAngle, &QAction::triggered, this, [this] { MenuEyeAngleClick(); });
  MenuReverseEyes = MenuStereoFormat->addAction(QString());
  MenuReverseEyes->setObjectName(QStringLiteral("MenuReverseEyes"));
  MenuReverseEyes->setCheckable(true);
  connect(MenuReverseEyes, &QAction::triggered, this, [this] {
    MenuReverseEyes->setChecked(!MenuReverseEyes->isChecked());  // the handler sets the mark
    MenuReverseEyesClick();
  });
  applyStereoFormatLanguage(captionsFor(language_));
}

void THauptformular::applyStereoFormatLanguage(const Captions& captions) {
  MenuStereoFormat->setTitle(captions.menuStereoFormat);
  MenuFormatAsGlasses->setText(captions.formatAsGlasses);
  for (QAction* action : MenuFormats) {
    const auto id = static_cast<DisplayModeId>(action->data().toInt());
    action->setText(formatItemCaption(displayModeRow(id), language_));
  }
  MenuEyeAngle->setText(captions.eyeAngleItem);
  MenuReverseEyes->setText(captions.reverseEyesItem);
}

void THauptformular::MenuFormatClick(QAction* item) {
  item->setChecked(true);
  redrawViewingPage();
}

void THauptformular::MenuReverseEyesClick() {
  MenuReverseEyes->setChecked(!MenuReverseEyes->isChecked());
  redrawViewingPage();
}

// OK keeps the angle entered; Cancel the one before.
void THauptformular::MenuEyeAngleClick() {
  TEyeAngleDialog dialog(FEyeAngle, dialogCaptionsFor(language_), this);
  if (host_.execDialog(dialog) != QDialog::Accepted) return;
  FEyeAngle = dialog.enteredAngle();
  redrawViewingPage();
}

std::optional<DisplayModeId> THauptformular::stereoFormat() const {
  for (QAction* action : MenuFormats)
    if (action->isChecked()) return static_cast<DisplayModeId>(action->data().toInt());
  return std::nullopt;
}

void THauptformular::setStereoFormat(std::optional<DisplayModeId> format) {
  MenuFormatAsGlasses->setChecked(true);
  for (QAction* action : MenuFormats)
    if (format && static_cast<DisplayModeId>(action->data().toInt()) == *format) action->setChecked(true);
}

}  // namespace kelmo
