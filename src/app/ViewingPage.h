#pragma once
// The Viewing page: one sunken panel filling the page, on which the window
// shows the picture (and which the hand turning watches).
#include <QWidget>

class QLabel;

namespace kelmo {

class ViewingPage : public QWidget {
  Q_OBJECT

 public:
  explicit ViewingPage(QWidget* parent = nullptr);

  QLabel* Panel1() const { return panel_; }  // the picture

 private:
  QLabel* panel_ = nullptr;
};

}  // namespace kelmo
