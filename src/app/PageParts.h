#pragma once
// What the window and its pages share in building and placing controls: a
// control's object name, and the rounding rules that place controls in
// proportion to the window.
#include <QString>
#include <QWidget>

namespace kelmo {

// The property that names a control's help topic (see HelpCommands.h).
inline constexpr char kHelpContext[] = "helpContext";

template <class Widget>
Widget* named(Widget* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// Nearest integer, halves to the even neighbour (112.5 -> 112, 113.5 -> 114),
// kept within 16 bits like every layout value.
int layoutRound(double value);

// percent / 100 * length, rounded as layoutRound does. Worked out in whole
// numbers: as a double product a decimal half such as 0.34 * 725 = 246.5
// comes out a hair above or below it and rounds the wrong way.
int scaled(int percent, int length);

inline void setPlace(QWidget* w, int left, int width, int top, int height) {
  w->setGeometry(left, top, width, height);
}

}  // namespace kelmo
