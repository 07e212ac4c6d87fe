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

void setLeftWidth(QWidget* w, int left, int width) { w->setGeometry(left, w->y(), width, w->height()); }
void setTopHeight(QWidget* w, int top, int height) { w->setGeometry(w->x(), top, w->width(), height); }
void setPlace(QWidget* w, int left, int width, int top, int height) {
  w->setGeometry(left, top, width, height);
}

// A group box's Left and Width, then its inner edits' Left and Width as
// fractions of its new width, then its Top and Height.
void arrangeGroup(QGroupBox* box, int W, double left, double width, int top, int height,
                  std::initializer_list<QWidget*> inner, double innerLeft, double innerWidth) {
  setLeftWidth(box, layoutRound(left * W), layoutRound(width * W));
  const int G = box->width();
  for (QWidget* w : inner) setLeftWidth(w, layoutRound(innerLeft * G), layoutRound(innerWidth * G));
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

  setPlace(RadioGrpDim, layoutRound(0.02 * W), layoutRound(0.24 * W), 32, 80);
  setPlace(RadioGrpPersp, layoutRound(0.02 * W), layoutRound(0.24 * W), 116, 80);
  setPlace(RadioGrpBrille, layoutRound(0.02 * W), layoutRound(0.24 * W), 200, 105);
  arrangeGroup(GroupBoxOrientierung, W, 0.27, 0.34, 32, 140, {Rollen, Stampfen, Gieren}, 0.5, 0.45);
  arrangeGroup(GroupBoxSkalierung, W, 0.27, 0.34, 184, 65, {Zoom}, 0.5, 0.45);
  arrangeGroup(GroupBoxAnimate, W, 0.62, 0.34, 32, 273, {RollInkr, StampfInkr, GierInkr, BildAnzahl}, 0.6,
               0.35);

  setPlace(GroupBoxAnimateEdit, layoutRound(0.02 * W), layoutRound(0.94 * W), 32, H - 130);
  const int E = GroupBoxAnimateEdit->width();
  const int EH = GroupBoxAnimateEdit->height();

  setPlace(AnimateGrid, layoutRound(0.02 * E), layoutRound(0.96 * E), layoutRound(0.6 * EH),
           layoutRound(0.38 * EH));
  const int columnWidth = layoutRound(double(AnimateGrid->width()) / AnimateGrid->columnCount() - 3);
  AnimateGrid->horizontalHeader()->setDefaultSectionSize(columnWidth);
  for (int c = 0; c < AnimateGrid->columnCount(); ++c) AnimateGrid->setColumnWidth(c, columnWidth);

  setPlace(PreviewPanel, layoutRound(0.6 * E), layoutRound(0.38 * E), 24, EH - AnimateGrid->y() + 20);
  setPlace(AnimateFileName, layoutRound(0.02 * E), layoutRound(0.56 * E), 24, 24);

  const int buttonsLeft = layoutRound(0.02 * E);
  const int fileButtonsTop = AnimateFileName->y() + AnimateFileName->height() + 4;
  setPlace(btnAnimateFileNew, buttonsLeft, 33, fileButtonsTop, 33);
  setPlace(btnAnimateFileLoad, buttonsLeft + 33, 33, btnAnimateFileNew->y(), 33);
  setPlace(btnAnimateFileSave, buttonsLeft + 66, 33, btnAnimateFileLoad->y(), 33);

  const int lineWidth = layoutRound(0.22 * E);
  setPlace(btnDeleteLine, buttonsLeft, lineWidth, PreviewPanel->y() + PreviewPanel->height() - 24, 24);
  setPlace(btnInsertLine, buttonsLeft, lineWidth, btnDeleteLine->y() - 26, 24);
  setPlace(btnAddLine, buttonsLeft, lineWidth, btnInsertLine->y() - 26, 24);

  cbFlightpathAlign->move(layoutRound(0.28 * E), btnDeleteLine->y() + 2);
}

}  // namespace kelmo
