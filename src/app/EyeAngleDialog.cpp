/*
 * Puts one spin box above OK and Cancel; the buttons merely end the dialog, so the caller must
 * look at its result before using enteredAngle().
 */
#include "app/EyeAngleDialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

#include "core/DisplayOptions.h"
#include "settings/DialogCaptions.h"

namespace kelmo {

EyeAngleDialog::EyeAngleDialog(double eyeAngle, const DialogCaptions& captions, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("EyeAngleDialog"));
  setWindowTitle(captions.eyeAngleTitle);
  SpinEyeAngle = new QDoubleSpinBox(this);
  SpinEyeAngle->setObjectName(QStringLiteral("SpinEyeAngle"));
  // Range and decimals come before the value, which is then limited and rounded by them: 3.14 is
  // shown as 3.1. Set later, the value would first meet the spin box's default limits.
  SpinEyeAngle->setRange(0.0, kMaxEyeAngle);
  SpinEyeAngle->setDecimals(1);
  SpinEyeAngle->setSingleStep(0.1);
  SpinEyeAngle->setValue(eyeAngle);
  auto* label = new QLabel(captions.eyeAngleLabel, this);
  label->setBuddy(SpinEyeAngle);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(captions.okButton);
  buttons->button(QDialogButtonBox::Cancel)->setText(captions.cancelButton);
  auto* form = new QFormLayout(this);
  form->addRow(label, SpinEyeAngle);
  form->addRow(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Works after the dialog has closed too, since the spin box keeps its value.
double EyeAngleDialog::enteredAngle() const { return eyeAngleInTenths(SpinEyeAngle->value()); }

}  // namespace kelmo
