#pragma once
// The eye angle dialog: degrees of yaw between the two eyes' pictures, 0 to
// 10 in tenths. The main window fills it and reads it back.
#include <QDialog>

class QDoubleSpinBox;

namespace kelmo {

struct DialogCaptions;

class EyeAngleDialog : public QDialog {
  Q_OBJECT
 public:
  EyeAngleDialog(double eyeAngle, const DialogCaptions& captions, QWidget* parent = nullptr);

  QDoubleSpinBox* SpinEyeAngle = nullptr;

  double enteredAngle() const;  // in tenths, within the range
};

}  // namespace kelmo
