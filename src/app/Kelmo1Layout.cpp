// Placing the controls of the settings and editor pages in proportion to the
// window, the minimum window size on those pages, and the redraw of the
// picture after a size change.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include "app/Kelmo1.h"
#include "app/RadioGroup.h"

namespace kelmo {

namespace {

constexpr int kMinimumWidth = 640;
constexpr int kMinimumHeight = 520;

// Nearest integer, halves to the even neighbour (112.5 -> 112, 113.5 -> 114),
// kept within 16 bits like every layout value.
int layoutRound(double value) {
  double rounded = std::round(value);
  if (std::fabs(value - std::trunc(value)) == 0.5) rounded = 2.0 * std::round(value / 2.0);
  return int(std::clamp(rounded, double(INT16_MIN), double(INT16_MAX)));
}

// percent / 100 * length, rounded as layoutRound does. Worked out in whole
// numbers: as a double product a decimal half such as 0.34 * 725 = 246.5
// comes out a hair above or below it and rounds the wrong way.
int scaled(int percent, int length) {
  const std::int64_t product = std::int64_t(percent) * length;
  std::int64_t whole = product / 100;
  std::int64_t rest = product % 100;
  if (rest < 0) {  // floor division, so the rest lies in 0..99
    --whole;
    rest += 100;
  }
  if (rest > 50 || (rest == 50 && whole % 2 != 0)) ++whole;
  return int(std::clamp<std::int64_t>(whole, INT16_MIN, INT16_MAX));
}

void setLeftWidth(QWidget* w, int left, int width) { w->setGeometry(left, w->y(), width, w->height()); }
void setTopHeight(QWidget* w, int top, int height) { w->setGeometry(w->x(), top, w->width(), height); }
void setPlace(QWidget* w, int left, int width, int top, int height) {
  w->setGeometry(left, top, width, height);
}

// A group box's Left and Width, then its inner edits' Left and Width as
// percentages of its new width, then its Top and Height.
void arrangeGroup(QGroupBox* box, int W, int left, int width, int top, int height,
                  std::initializer_list<QWidget*> inner, int innerLeft, int innerWidth) {
  setLeftWidth(box, scaled(left, W), scaled(width, W));
  const int G = box->width();
  for (QWidget* w : inner) setLeftWidth(w, scaled(innerLeft, G), scaled(innerWidth, G));
  setTopHeight(box, top, height);
}

}  // namespace

void THauptformular::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (formCreated_) FormResize();
}

void THauptformular::FormResize() {
  auto redraw = [this](QWidget* target) {
    RecreateDisplaySurface(target);
    RenderView(target, stillPose(viewAngles()));
    PresentPicture();
  };
  const int page = Register->currentIndex();
  if (page == 1 && !FSuppressRedraw) {
    redraw(Panel1);
  } else if (page == 2 && !FSuppressRedraw) {
    ArrangeControls();
    redraw(PreviewPanel);
  } else if (page == 0) {
    ArrangeControls();
  }
}

void THauptformular::ArrangeControls() {
  if (width() < kMinimumWidth) resize(kMinimumWidth, height());
  if (height() < kMinimumHeight) resize(width(), kMinimumHeight);

  const int W = Register->width();
  const int H = Register->height();

  setPlace(RadioGrpDim, scaled(2, W), scaled(24, W), 32, 80);
  setPlace(RadioGrpPersp, scaled(2, W), scaled(24, W), 116, 80);
  setPlace(RadioGrpBrille, scaled(2, W), scaled(24, W), 200, 105);
  arrangeGroup(GroupBoxOrientierung, W, 27, 34, 32, 140, {Rollen, Stampfen, Gieren}, 50, 45);
  arrangeGroup(GroupBoxSkalierung, W, 27, 34, 184, 65, {Zoom}, 50, 45);
  arrangeGroup(GroupBoxAnimate, W, 62, 34, 32, 273, {RollInkr, StampfInkr, GierInkr, BildAnzahl}, 60, 35);

  setPlace(GroupBoxAnimateEdit, scaled(2, W), scaled(94, W), 32, H - 130);
  const int E = GroupBoxAnimateEdit->width();
  const int EH = GroupBoxAnimateEdit->height();

  setPlace(AnimateGrid, scaled(2, E), scaled(96, E), scaled(60, EH), scaled(38, EH));
  const int columnWidth = layoutRound(double(AnimateGrid->width()) / AnimateGrid->columnCount() - 3);
  AnimateGrid->horizontalHeader()->setDefaultSectionSize(columnWidth);
  for (int c = 0; c < AnimateGrid->columnCount(); ++c) AnimateGrid->setColumnWidth(c, columnWidth);

  setPlace(PreviewPanel, scaled(60, E), scaled(38, E), 24, EH - AnimateGrid->y() + 20);
  setPlace(AnimateFileName, scaled(2, E), scaled(56, E), 24, 24);

  const int buttonsLeft = scaled(2, E);
  const int fileButtonsTop = AnimateFileName->y() + AnimateFileName->height() + 4;
  setPlace(btnAnimateFileNew, buttonsLeft, 33, fileButtonsTop, 33);
  setPlace(btnAnimateFileLoad, buttonsLeft + 33, 33, btnAnimateFileNew->y(), 33);
  setPlace(btnAnimateFileSave, buttonsLeft + 66, 33, btnAnimateFileLoad->y(), 33);

  const int lineWidth = scaled(22, E);
  setPlace(btnDeleteLine, buttonsLeft, lineWidth, PreviewPanel->y() + PreviewPanel->height() - 24, 24);
  setPlace(btnInsertLine, buttonsLeft, lineWidth, btnDeleteLine->y() - 26, 24);
  setPlace(btnAddLine, buttonsLeft, lineWidth, btnInsertLine->y() - 26, 24);

  cbFlightpathAlign->move(scaled(28, E), btnDeleteLine->y() + 2);
}

}  // namespace kelmo
