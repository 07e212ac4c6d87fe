#pragma once
// The information box shown at the end of every run.
#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace kelmo {

class TAboutBox : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutBox(QWidget* parent = nullptr);

  QFrame* Panel1 = nullptr;
  QLabel* ProgramTitle = nullptr;
  QPushButton* Button1 = nullptr;

  void Button1Click();
};

}  // namespace kelmo
