/*
 * Runs one drawing from start to end and holds back what must wait for it. draw() marks the run
 * and calls drawFrames(), which gives driveView() callbacks for reading the page and for drawing.
 * Between frames stopAfterFrame lets events through, so a handler can raise stopRequested or leave
 * a path by openAfterDrawing(). draw() opens that path when the outermost run is over.
 */
#include "app/ViewRunner.h"

#include <utility>

#include <QCoreApplication>
#include <QMenu>
#include <QRadioButton>
#include <QSpinBox>

#include "animation/FlightPath.h"
#include "animation/PoseSequence.h"
#include "animation/ViewDriver.h"
#include "app/AdjustmentsPage.h"
#include "app/AnimationEditorPage.h"
#include "app/MainMenus.h"
#include "platform/Host.h"

namespace kelmo {

ViewRunner::ViewRunner(Host& host, Window window) : host_(host), window_(std::move(window)) {}

bool ViewRunner::openAfterDrawing(const QString& path) {
  if (!drawing_) return false;
  // The animation ends at its next frame; draw() opens the file then.
  window_.stopRequested = true;
  // A further request replaces the path, so the last one asked for is opened.
  pendingOpen_ = path;
  return true;
}

std::optional<std::vector<Pose>> ViewRunner::chosenAnimation(bool tableLoaded) const {
  const AdjustmentsPage& page = window_.adjustments;
  if (page.AnimateByInkr()->isChecked())
    return incrementPoses(page.viewAngles(), page.increments(), page.BildAnzahl()->value());
  if (page.AnimateByFile()->isChecked() && tableLoaded)
    return tablePoses(window_.table, window_.editor.flightPathAligned());
  return std::nullopt;
}

void ViewRunner::setMenusEnabled(bool enabled) const {
  window_.menus.MenueDatei()->menuAction()->setEnabled(enabled);
  window_.menus.MenueAnsicht()->menuAction()->setEnabled(enabled);
  window_.menus.MenueOptionen()->menuAction()->setEnabled(enabled);
  window_.menus.MenueHelp()->menuAction()->setEnabled(enabled);
}

void ViewRunner::waitFrameDelay(double delayMs) const {
  // A delay of 50 gives a limit of 0.05 s: the loop sleeps until about 48 ms have passed and polls
  // the rest. With 0 it returns as soon as the clock has moved on.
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

void ViewRunner::draw() {
  // A draw() nested in the event processing puts back true, so the pending file waits until the
  // outer loop has left the stack too.
  const bool outer = drawing_;
  drawing_ = true;
  drawFrames();
  drawing_ = outer;
  // The path is taken out before the call; a drawing started from openModel then finds nothing
  // pending and cannot open it twice.
  if (!drawing_ && !pendingOpen_.isEmpty()) window_.openModel(std::exchange(pendingOpen_, QString()));
}

void ViewRunner::drawFrames() {
  setMenusEnabled(false);
  window_.recreateSurface(window_.pictureTarget());
  // A page switch raises the flag even when it leads to this very drawing, so it has to be lowered
  // before the first frame or the animation would be told to stop there.
  window_.stopRequested = false;

  const AdjustmentsPage& page = window_.adjustments;
  AnimationChoice choice = AnimationChoice::NoneChecked;
  if (page.AnimateNone()->isChecked()) {
    choice = AnimationChoice::Still;
  } else if (page.AnimateByInkr()->isChecked()) {
    choice = AnimationChoice::Increments;
  } else if (page.AnimateByFile()->isChecked()) {
    choice = AnimationChoice::Table;
  }
  // The callbacks read the controls when they are called, so driveView() gets the values of that
  // moment and not a copy made here.
  ViewDriverWindow driver;
  driver.angles = [&page] { return page.viewAngles(); };
  driver.increments = [&page] { return page.increments(); };
  driver.incrementFrames = [&page] { return page.BildAnzahl()->value(); };
  driver.table = [this]() -> const CellSource& { return window_.table; };
  driver.alignWithFlightPath = [this] { return window_.editor.flightPathAligned(); };
  driver.draw = [this](const Pose& pose, bool freshSurface) {
    QWidget* target = window_.pictureTarget();
    if (freshSurface) window_.recreateSurface(target);
    window_.render(target, pose);
    window_.present();
  };
  // Handlers run nested in the event processing between frames; a page
  // switch or close request sets the stop flag there.
  driver.stopAfterFrame = [this] {
    waitFrameDelay(window_.frameDelay);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return window_.stopRequested;
  };
  driveView(choice, driver);
  setMenusEnabled(true);
}

}  // namespace kelmo
