// Page switching, which starts and stops the drawing, and the window's
// side of the drawing (ViewRunner runs it).
#include <QLabel>
#include <QMenu>
#include <QTabWidget>

#include "app/AdjustmentsPage.h"
#include "app/AnimationEditorPage.h"
#include "app/Kelmo1.h"
#include "app/ViewRunner.h"

namespace kelmo {

QWidget* THauptformular::pictureTarget() const {
  return Register->currentIndex() == 1 ? static_cast<QWidget*>(viewingPage_->Panel1())
                                       : static_cast<QWidget*>(editorPage_->PreviewPanel());
}

ViewAngles THauptformular::viewAngles() const { return adjustmentsPage_->viewAngles(); }

Increments THauptformular::increments() const { return adjustmentsPage_->increments(); }

void THauptformular::selectPageQuietly(int index) {
  const bool outer = programPageChange_;
  programPageChange_ = true;
  Register->setCurrentIndex(index);
  programPageChange_ = outer;
}

void THauptformular::RegisterClick() {
  FStopRequested = true;
  switch (Register->currentIndex()) {
    case 0:
      menus_->MenueDateiSpeichern()->setEnabled(false);
      ArrangeControls();
      break;
    case 1:
      menus_->MenueDateiSpeichern()->setEnabled(true);
      DrawView();
      break;
    case 2:
      if (!FAnimationLoaded) LoadAnimationFile();
      menus_->MenueDateiSpeichern()->setEnabled(false);
      break;
    default:
      break;
  }
}

void THauptformular::MenueAnsichtZeichnenClick() { DrawView(); }

void THauptformular::SetViewMenusEnabled(bool enabled) { views_->setMenusEnabled(enabled); }

void THauptformular::WaitFrameDelay(double delayMs) { views_->waitFrameDelay(delayMs); }

void THauptformular::DrawView() { views_->draw(); }

void THauptformular::buildViewRunner() {
  views_ = std::make_unique<ViewRunner>(
      host_,
      ViewRunner::Window{.adjustments = *adjustmentsPage_,
                         .editor = *editorPage_,
                         .menus = *menus_,
                         .table = table_,
                         .stopRequested = FStopRequested,
                         .frameDelay = FFrameDelay,
                         .pictureTarget = [this] { return pictureTarget(); },
                         .recreateSurface = [this](QWidget* target) { RecreateDisplaySurface(target); },
                         .render = [this](QWidget* target, const Pose& pose) { RenderView(target, pose); },
                         .present = [this] { PresentPicture(); },
                         .openModel = [this](const QString& path) { openModelFile(path); }});
}

}  // namespace kelmo
