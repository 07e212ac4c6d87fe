// Placing the settings and editor pages' controls in proportion to the
// window, the minimum window size on those pages, and the redraw of the
// picture after a size change.
#include <QLabel>
#include <QResizeEvent>
#include <QTabWidget>

#include "app/AdjustmentsPage.h"
#include "app/AnimationEditorPage.h"
#include "app/Kelmo1.h"
#include "app/ProgramLifecycle.h"

namespace kelmo {

namespace {

constexpr int kMinimumWidth = 640;
constexpr int kMinimumHeight = 520;

}  // namespace

void THauptformular::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (life_ && life_->started()) FormResize();
}

void THauptformular::FormResize() {
  auto redraw = [this](QWidget* target) { drawPicture(target, stillPose(viewAngles())); };
  const int page = Register->currentIndex();
  if (page == 1 && !FSuppressRedraw) {
    redraw(viewingPage_->Panel1());
  } else if (page == 2 && !FSuppressRedraw) {
    ArrangeControls();
    redraw(editorPage_->PreviewPanel());
  } else if (page == 0) {
    ArrangeControls();
  }
}

void THauptformular::ArrangeControls() {
  if (width() < kMinimumWidth) resize(kMinimumWidth, height());
  if (height() < kMinimumHeight) resize(width(), kMinimumHeight);

  const int W = Register->width();
  const int H = Register->height();

  adjustmentsPage_->arrange(W);
  editorPage_->arrange(W, H);
}

}  // namespace kelmo
