/*
 * Turns mouse, wheel and key events on the view panel into a new pose and draws it. The handlers
 * start from the spin controls, which hold the current pose, or in a drag from the pose at the
 * press, and pass the result to show(). That writes the controls and leaves the drawing to
 * drawWaiting() in a later turn of the event loop; only a release draws directly. turningAllowed()
 * is asked again at each stage, because a drawing run can begin between two events.
 */
#include "app/ViewHandTurn.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QWheelEvent>

#include "animation/PoseSequence.h"
#include "app/Kelmo1.h"
#include "render/Bildflaeche.h"

namespace kelmo {

namespace {

// Taken from the control itself, so a new range or step there needs no change here.
ZoomSteps zoomStepsOf(const QSpinBox* zoom) {
  return ZoomSteps{zoom->minimum(), zoom->maximum(), zoom->singleStep()};
}

// Keys without Ctrl, Alt or Meta: those belong to the window's shortcuts.
std::optional<HandKey> handKeyOf(const QKeyEvent& event) {
  if ((event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0) {
    return std::nullopt;
  }
  switch (event.key()) {
    case Qt::Key_Left:
      return HandKey::Left;
    case Qt::Key_Right:
      return HandKey::Right;
    case Qt::Key_Up:
      return HandKey::Up;
    case Qt::Key_Down:
      return HandKey::Down;
    case Qt::Key_PageUp:
      return HandKey::PageUp;
    case Qt::Key_PageDown:
      return HandKey::PageDown;
    case Qt::Key_Plus:
      return HandKey::ZoomIn;
    case Qt::Key_Minus:
      return HandKey::ZoomOut;
    case Qt::Key_Home:
      return HandKey::Home;
    default:
      return std::nullopt;
  }
}

}  // namespace

ViewHandTurn::ViewHandTurn(THauptformular& window) : QObject(&window), window_(window) {
  // Gives Home a pose even before the first switch to the view page.
  home_ = spinAngles();
  QLabel* picture = window_.viewing().Panel1();
  // A label takes no keyboard focus by default; without this policy no key would reach the filter.
  picture->setFocusPolicy(Qt::ClickFocus);
  picture->installEventFilter(this);
  // Home goes back to the pose the view page was opened with.
  connect(window_.Register, &QTabWidget::currentChanged, this, [this](int index) {
    if (index == 1) home_ = spinAngles();
  });
}

ViewAngles ViewHandTurn::spinAngles() const { return window_.viewAngles(); }

void ViewHandTurn::setSpinAngles(const ViewAngles& pose) {
  window_.adjustments().Rollen()->setValue(pose.roll);
  window_.adjustments().Stampfen()->setValue(pose.pitch);
  window_.adjustments().Gieren()->setValue(pose.yaw);
  window_.adjustments().Zoom()->setValue(pose.zoomPercent);
}

// A drawing run disables the menus for its whole length; between the frames
// of an animation the hand must not change the pose the next frame reads.
bool ViewHandTurn::turningAllowed() const {
  return window_.menus().MenueAnsicht()->menuAction()->isEnabled() && window_.Register->currentIndex() == 1;
}

bool ViewHandTurn::eventFilter(QObject* watched, QEvent* event) {
  // From here on, true uses the event up and false leaves it to the label.
  if (watched != window_.viewing().Panel1()) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      return press(*static_cast<QMouseEvent*>(event));
    case QEvent::MouseMove:
      return move(*static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease:
      return release(*static_cast<QMouseEvent*>(event));
    case QEvent::Wheel:
      return wheel(*static_cast<QWheelEvent*>(event));
    case QEvent::KeyPress:
      return key(*static_cast<QKeyEvent*>(event));
    default:
      return false;
  }
}

bool ViewHandTurn::press(const QMouseEvent& event) {
  const Qt::MouseButton button = event.button();
  // A second button pressed during a drag is left alone, so the start pose and the button stay
  // those of the first press.
  if (dragging_ || (button != Qt::LeftButton && button != Qt::RightButton)) return false;
  // The press is used up without starting a drag, so the moves after it turn nothing either.
  if (!turningAllowed()) return true;
  dragging_ = true;
  dragMoved_ = false;
  dragButton_ = button;
  // Settled at the press: letting go of Shift halfway does not change a roll into a turn.
  dragKind_ = (button == Qt::RightButton || (event.modifiers() & Qt::ShiftModifier) != 0) ? DragKind::Roll
                                                                                          : DragKind::Turn;
  pressPoint_ = event.position().toPoint();
  atPress_ = spinAngles();
  return true;  // Qt has given the picture the focus before the filters see the press
}

bool ViewHandTurn::move(const QMouseEvent& event) {
  if (!dragging_) return false;
  if (!turningAllowed()) {
    dragging_ = false;  // an animation began meanwhile: the drag ends here
    return true;
  }
  // Measured from the press and not from the previous move, so rounding cannot add up over a long
  // drag.
  const QPoint motion = event.position().toPoint() - pressPoint_;
  const ViewAngles pose = dragPose(atPress_, dragKind_, motion.x(), motion.y(),
                                   window_.viewing().Panel1()->contentsRect().width());
  // Motion too small to change the pose asks for no picture, and leaves dragMoved_ false so that
  // the release draws none either.
  if (pose != spinAngles()) {
    dragMoved_ = true;
    show(pose, false);
  }
  return true;
}

bool ViewHandTurn::release(const QMouseEvent& event) {
  // During a drag the release of another button is used up without ending it; with no drag the
  // event passes on.
  if (!dragging_ || event.button() != dragButton_) return dragging_;
  dragging_ = false;
  if (!dragMoved_ || !turningAllowed()) return true;
  // The last intermediate picture is not needed: the final one replaces it.
  waiting_.drop();
  waitingFull_ = false;
  drawPicture(spinAngles(), true);
  return true;
}

bool ViewHandTurn::wheel(const QWheelEvent& event) {
  if (!turningAllowed()) return true;
  const int notches = wheel_.add(event.angleDelta().y());
  // Fine wheel motion may not yet amount to a notch; the event is used up all the same.
  if (notches == 0) return true;
  ViewAngles pose = spinAngles();
  pose.zoomPercent = steppedZoom(pose.zoomPercent, notches, zoomStepsOf(window_.adjustments().Zoom()));
  if (pose != spinAngles()) show(pose, !dragging_);
  return true;
}

bool ViewHandTurn::key(const QKeyEvent& event) {
  const std::optional<HandKey> handKey = handKeyOf(event);
  if (!handKey) return false;
  // A key during a drag is used up without effect: the next move computes from atPress_ and would
  // overwrite its change.
  if (!turningAllowed() || dragging_) return true;
  const Increments increments = window_.increments();
  const KeySteps steps{keyStep(increments.roll), keyStep(increments.pitch), keyStep(increments.yaw)};
  const ViewAngles pose =
      keyPose(spinAngles(), *handKey, steps, zoomStepsOf(window_.adjustments().Zoom()), home_);
  if (pose != spinAngles()) show(pose, true);
  return true;
}

void ViewHandTurn::show(const ViewAngles& pose, bool full) {
  setSpinAngles(pose);
  // One request for a full picture is enough to make the combined one full: a wheel step followed
  // by a drag move before the timer fires still draws in full.
  waitingFull_ = waitingFull_ || full;
  // Only an offer that returns true starts a timer, so the poses that arrive before it fires share
  // one picture.
  if (waiting_.offer(pose)) QTimer::singleShot(0, this, &ViewHandTurn::drawWaiting);
}

void ViewHandTurn::drawWaiting() {
  const std::optional<ViewAngles> pose = waiting_.take();
  // The flag is cleared along with the pose even if nothing gets drawn, or an old full request
  // would pass to a later drag picture.
  const bool full = waitingFull_;
  waitingFull_ = false;
  // A release may have dropped the pose after the timer was started; the timer then finds none.
  if (!pose || !turningAllowed()) return;
  drawPicture(*pose, full);
}

void ViewHandTurn::drawPicture(const ViewAngles& angles, bool full) {
  QLabel* panel = window_.viewing().Panel1();
  const Pose pose = stillPose(angles);
  if (full) {
    window_.SetViewMenusEnabled(false);
    window_.drawPicture(panel, pose);
    window_.SetViewMenusEnabled(true);
    return;
  }
  // In the middle of a drag the visible surface only changes its picture.
  window_.RenderView(panel, pose, true);
  // A new surface is made only when there is none or it sits on another panel, such as the
  // editor's preview.
  if (window_.FDisplaySurface == nullptr || window_.FDisplaySurface->parentWidget() != panel)
    window_.RecreateDisplaySurface(panel);
  window_.PresentPicture();
}

}  // namespace kelmo
