// The window's side of page switching (PageSwitcher) and of the drawing
// (ViewRunner).
#include "app/AdjustmentsPage.h"
#include "app/Kelmo1.h"
#include "app/PageSwitcher.h"
#include "app/ViewRunner.h"

namespace kelmo {

ViewAngles THauptformular::viewAngles() const { return adjustmentsPage_->viewAngles(); }

Increments THauptformular::increments() const { return adjustmentsPage_->increments(); }

void THauptformular::RegisterClick() { pages_->picked(); }

void THauptformular::MenueAnsichtZeichnenClick() { DrawView(); }

// Passes straight to the view runner. drawHandPicture switches the menus off before a full drawing
// and on again after it, so the two calls belong in a pair.
void THauptformular::SetViewMenusEnabled(bool enabled) { views_->setMenusEnabled(enabled); }

void THauptformular::WaitFrameDelay(double delayMs) { views_->waitFrameDelay(delayMs); }

void THauptformular::DrawView() { views_->draw(); }

// The adjustments page, the editor page and the menus are dereferenced while the window struct is
// filled, so they must exist before this runs. pages_ is looked up inside its lambda and is needed
// only once a picture target is asked for. openModel leads back to openModelFile, which asks
// views_ first whether the file has to wait for the drawing.
void THauptformular::buildViewRunner() {
  views_ = std::make_unique<ViewRunner>(
      host_,
      ViewRunner::Window{.adjustments = *adjustmentsPage_,
                         .editor = *editorPage_,
                         .menus = *menus_,
                         .table = table_,
                         .stopRequested = FStopRequested,
                         .frameDelay = FFrameDelay,
                         .pictureTarget = [this] { return pages_->pictureTarget(); },
                         .recreateSurface = [this](QWidget* target) { RecreateDisplaySurface(target); },
                         .render = [this](QWidget* target, const Pose& pose) { RenderView(target, pose); },
                         .present = [this] { PresentPicture(); },
                         .openModel = [this](const QString& path) { openModelFile(path); }});
}

}  // namespace kelmo
