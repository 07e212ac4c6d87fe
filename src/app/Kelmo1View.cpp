// The view driver: still pictures, increment and table animations, and the
// page switching that starts and stops them.
#include <utility>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include "app/Kelmo1.h"
#include "model/NumberGrammar.h"

namespace kelmo {

namespace {

double numberText(const QLineEdit* edit) {
  const QByteArray bytes = edit->text().toLatin1();
  return numberTextValue(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace

ViewAngles THauptformular::viewAngles() const {
  return ViewAngles{Rollen->value(), Stampfen->value(), Gieren->value(), Zoom->value()};
}

Increments THauptformular::increments() const {
  return Increments{numberText(RollInkr), numberText(StampfInkr), numberText(GierInkr)};
}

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
      MenueDateiSpeichern->setEnabled(false);
      ArrangeControls();
      break;
    case 1:
      MenueDateiSpeichern->setEnabled(true);
      DrawView();
      break;
    case 2:
      if (!FAnimationLoaded) LoadAnimationFile();
      MenueDateiSpeichern->setEnabled(false);
      break;
    default:
      break;
  }
}

void THauptformular::MenueAnsichtZeichnenClick() { DrawView(); }

void THauptformular::SetViewMenusEnabled(bool enabled) {
  MenueDatei->menuAction()->setEnabled(enabled);
  MenueAnsicht->menuAction()->setEnabled(enabled);
  MenueOptionen->menuAction()->setEnabled(enabled);
  MenueHelp->menuAction()->setEnabled(enabled);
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
  auto currentTarget = [this]() -> QWidget* {
    return Register->currentIndex() == 1 ? static_cast<QWidget*>(Panel1)
                                         : static_cast<QWidget*>(PreviewPanel);
  };
  // Handlers run nested in the message processing between frames; a page
  // switch or close request sets the stop flag there.
  auto afterFrame = [this]() {
    WaitFrameDelay(FFrameDelay);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return FStopRequested;
  };

  SetViewMenusEnabled(false);
  RecreateDisplaySurface(currentTarget());
  FStopRequested = false;

  // The orientation, the table and its flight-path choice are read anew for
  // every frame: handlers between frames may change them.
  if (AnimateNone->isChecked()) {
    RenderView(currentTarget(), stillPose(viewAngles()));
    PresentPicture();
  } else if (AnimateByInkr->isChecked()) {
    const Increments steps = increments();
    const int frames = incrementFrameCount(steps, BildAnzahl->value());
    for (int k = 0; k < frames; ++k) {
      RenderView(currentTarget(), incrementPose(viewAngles(), steps, k));
      PresentPicture();
      if (afterFrame()) {
        SetViewMenusEnabled(true);
        return;
      }
    }
  } else if (AnimateByFile->isChecked()) {
    const int frames = tableFrameCount(table_);
    for (int k = 0; k < frames; ++k) {
      const Pose pose = tablePose(table_, k, cbFlightpathAlign->isChecked());
      QWidget* target = currentTarget();
      RecreateDisplaySurface(target);
      RenderView(target, pose);
      PresentPicture();
      if (afterFrame()) {
        SetViewMenusEnabled(true);
        return;
      }
    }
  }
  SetViewMenusEnabled(true);
}

}  // namespace kelmo
