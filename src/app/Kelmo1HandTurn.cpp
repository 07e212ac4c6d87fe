// Pictures for turning by hand on the view page (see ViewHandTurn.h).
#include <QLabel>

#include "app/Kelmo1.h"
#include "app/ViewHandTurn.h"
#include "render/Bildflaeche.h"

namespace kelmo {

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

}  // namespace kelmo
