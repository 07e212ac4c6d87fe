// Pictures, the window's side (PictureController draws them): the page a
// picture goes to and the redraws a display choice or a hand turn asks for.
#include <QLabel>
#include <QTabWidget>

#include "app/Kelmo1.h"
#include "app/PictureController.h"
#include "app/TabPages.h"
#include "render/Bildflaeche.h"

namespace kelmo {

void THauptformular::RenderView(QWidget* target, const Pose& pose) {
  const int page = target == viewingPage_->Panel1() ? 1 : 2;
  if (Register->currentIndex() != page) pages_->selectQuietly(page);
  pictures_->render(target, pose, handPicture_, target == viewingPage_->Panel1());
  if (renderObserver) renderObserver(target, pose);
}

void THauptformular::RecreateDisplaySurface(QWidget* panel) { pictures_->recreateDisplaySurface(panel); }

void THauptformular::PresentPicture() { pictures_->present(); }

void THauptformular::drawPicture(QWidget* target, const Pose& pose) {
  RecreateDisplaySurface(target);
  RenderView(target, pose);
  PresentPicture();
}

ViewAngles THauptformular::viewAngles() const { return adjustmentsPage_->viewAngles(); }

Increments THauptformular::increments() const { return adjustmentsPage_->increments(); }

// A display choice shows at once when the Viewing page is up: the still
// picture is drawn again with it, as a resize draws it; elsewhere the next
// picture takes it.
void THauptformular::redrawViewingPage() {
  if (Register->currentIndex() != 1 || FSuppressRedraw) return;
  drawPicture(viewingPage_->Panel1(), stillPose(viewAngles()));
}

void THauptformular::drawHandPicture(const ViewAngles& angles, bool full) {
  const Pose pose = stillPose(angles);
  if (full) {
    SetViewMenusEnabled(false);
    drawPicture(viewingPage_->Panel1(), pose);
    SetViewMenusEnabled(true);
    return;
  }
  // In the middle of a drag: no PostScript file and no busy cursor, and the
  // visible surface only changes its picture.
  handPicture_ = true;
  RenderView(viewingPage_->Panel1(), pose);
  handPicture_ = false;
  if (FDisplaySurface == nullptr || FDisplaySurface->parentWidget() != viewingPage_->Panel1())
    RecreateDisplaySurface(viewingPage_->Panel1());
  PresentPicture();
}

void THauptformular::MenuEyeAngleClick() {
  if (pictures_->askEyeAngle()) redrawViewingPage();
}

}  // namespace kelmo
