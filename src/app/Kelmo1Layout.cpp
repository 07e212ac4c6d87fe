// Placing the controls of the settings and editor pages in proportion to the
// window, the minimum window size on those pages, and the redraw of the
// picture after a size change.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QSpinBox>
#include <QTabWidget>

#include "app/AnimationEditorPage.h"
#include "app/Kelmo1.h"
#include "app/PageParts.h"
#include "app/RadioGroup.h"

namespace kelmo {

namespace {

constexpr int kMinimumWidth = 640;
constexpr int kMinimumHeight = 520;

void setLeftWidth(QWidget* w, int left, int width) { w->setGeometry(left, w->y(), width, w->height()); }
void setTopHeight(QWidget* w, int top, int height) { w->setGeometry(w->x(), top, w->width(), height); }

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

  editorPage_->arrange(W, H);
}

}  // namespace kelmo
