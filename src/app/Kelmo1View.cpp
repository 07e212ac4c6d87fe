// The view driver's window side (animation/ViewDriver.h draws the frames):
// what it reads and how it draws, and the page switching that starts and
// stops it.
#include <utility>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include "animation/ViewDriver.h"
#include "app/AdjustmentsPage.h"
#include "app/AnimationEditorPage.h"
#include "app/Kelmo1.h"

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

void THauptformular::SetViewMenusEnabled(bool enabled) {
  menus_->MenueDatei()->menuAction()->setEnabled(enabled);
  menus_->MenueAnsicht()->menuAction()->setEnabled(enabled);
  menus_->MenueOptionen()->menuAction()->setEnabled(enabled);
  menus_->MenueHelp()->menuAction()->setEnabled(enabled);
}

void THauptformular::WaitFrameDelay(double delayMs) {
  const double limit = delayMs * 0.001;
  const double start = host_.monotonicSeconds();
  for (;;) {
    const double elapsed = host_.monotonicSeconds() - start;
    if (elapsed > limit) return;
    // Sleep in small steps rather than spin; the last couple of milliseconds
    // are polled so the wait does not overshoot by a whole sleep.
    if (limit - elapsed > 0.002) host_.sleepMilliseconds(1);
  }
}

void THauptformular::DrawView() {
  const bool outer = drawing_;
  drawing_ = true;
  DrawViewFrames();
  drawing_ = outer;
  if (!drawing_ && !pendingOpen_.isEmpty()) openModelFile(std::exchange(pendingOpen_, QString()));
}

void THauptformular::DrawViewFrames() {
  SetViewMenusEnabled(false);
  RecreateDisplaySurface(pictureTarget());
  FStopRequested = false;

  AnimationChoice choice = AnimationChoice::NoneChecked;
  if (adjustmentsPage_->AnimateNone()->isChecked()) {
    choice = AnimationChoice::Still;
  } else if (adjustmentsPage_->AnimateByInkr()->isChecked()) {
    choice = AnimationChoice::Increments;
  } else if (adjustmentsPage_->AnimateByFile()->isChecked()) {
    choice = AnimationChoice::Table;
  }
  ViewDriverWindow window;
  window.angles = [this] { return viewAngles(); };
  window.increments = [this] { return increments(); };
  window.incrementFrames = [this] { return adjustmentsPage_->BildAnzahl()->value(); };
  window.table = [this]() -> const CellSource& { return table_; };
  window.alignWithFlightPath = [this] { return editorPage_->flightPathAligned(); };
  window.draw = [this](const Pose& pose, bool freshSurface) {
    QWidget* target = pictureTarget();
    if (freshSurface) RecreateDisplaySurface(target);
    RenderView(target, pose);
    PresentPicture();
  };
  // Handlers run nested in the message processing between frames; a page
  // switch or close request sets the stop flag there.
  window.stopAfterFrame = [this] {
    WaitFrameDelay(FFrameDelay);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return FStopRequested;
  };
  driveView(choice, window);
  SetViewMenusEnabled(true);
}

}  // namespace kelmo
