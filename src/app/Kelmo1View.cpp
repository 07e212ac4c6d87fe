// The view driver: still pictures, increment and table animations, and the
// page switching that starts and stops them.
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

  if (AnimateNone->isChecked()) {
    QWidget* target = currentTarget();
    RenderView(target, 0, 0, 0, Gieren->value() + 180, Stampfen->value(), -Rollen->value(),
               Zoom->value() / 100.0);
    PresentPicture();
  } else if (AnimateByInkr->isChecked()) {
    const double dRoll = numberText(RollInkr);
    const double dPitch = numberText(StampfInkr);
    const double dYaw = numberText(GierInkr);
    const int frames = (dRoll == 0 && dPitch == 0 && dYaw == 0) ? 1 : BildAnzahl->value();
    for (int k = 1; k <= frames; ++k) {
      const double j = k - 1;
      QWidget* target = currentTarget();
      RenderView(target, 0, 0, 0, (Gieren->value() + 180) + dYaw * j, Stampfen->value() + dPitch * j,
                 -Rollen->value() - dRoll * j, Zoom->value() / 100.0);
      PresentPicture();
      if (afterFrame()) {
        SetViewMenusEnabled(true);
        return;
      }
    }
  } else if (AnimateByFile->isChecked()) {
    const int rows = gridRowCount() - 1;
    for (int r = 1; r <= rows; ++r) {
      const Pose pose = PoseFromTable(r);
      QWidget* target = currentTarget();
      RecreateDisplaySurface(target);
      RenderView(target, pose.X, pose.Y, pose.Z, pose.Yaw, pose.Pitch, pose.Roll, pose.Zoom);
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
