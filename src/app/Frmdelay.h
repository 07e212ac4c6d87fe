#pragma once
// The frame-delay dialog. It keeps no state between uses; the main window
// fills it from the settings file and reads it back.
#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class QSpinBox;

namespace kelmo {

class TBtnRightDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TBtnRightDlg(QWidget* parent = nullptr);

  QFrame* Bevel1 = nullptr;
  QLabel* DlgFrameDelay = nullptr;
  QLabel* Explanation = nullptr;
  QLabel* FrameDelayLabel = nullptr;
  QSpinBox* SpinFrameDelay = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

  // The value the user entered, within 0..32000; text that is not a whole
  // number gives 0.
  int enteredDelay() const;

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace kelmo
