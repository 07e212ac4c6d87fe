#include "interaction/HandTurn.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

constexpr std::int64_t kTurn = 360;
constexpr int kNotch = 120;

// Degrees for `pixels` of motion when `width` pixels are one turn, to the
// nearest whole degree (halves away from zero, the same both ways).
std::int64_t degreesFor(std::int64_t pixels, int width) {
  const std::int64_t scaled = pixels * kTurn;
  const std::int64_t whole = scaled / width;
  const std::int64_t rest = scaled % width;
  if (2 * (rest < 0 ? -rest : rest) >= width) return whole + (scaled < 0 ? -1 : 1);
  return whole;
}

}  // namespace

int wrapAngle(std::int64_t degrees) {
  if (degrees > kTurn) degrees = (degrees - 1) % kTurn + 1;
  if (degrees < -kTurn) degrees = (degrees + 1) % kTurn - 1;
  return static_cast<int>(degrees);
}

ViewAngles dragPose(const ViewAngles& atPress, DragKind kind, std::int64_t dx, std::int64_t dy,
                    int pictureWidth) {
  if (pictureWidth <= 0) return atPress;
  // Motion beyond a few turns' worth of pixels cannot come from one drag;
  // the bound keeps the arithmetic far from overflow.
  const std::int64_t limit = std::int64_t{1} << 30;
  dx = std::clamp(dx, -limit, limit);
  dy = std::clamp(dy, -limit, limit);
  ViewAngles pose = atPress;
  if (kind == DragKind::Turn) {
    pose.yaw = wrapAngle(atPress.yaw + degreesFor(dx, pictureWidth));
    pose.pitch = wrapAngle(atPress.pitch + degreesFor(dy, pictureWidth));
  } else {
    pose.roll = wrapAngle(atPress.roll - degreesFor(dx, pictureWidth));
  }
  return pose;
}

int WheelNotches::add(int angleDelta) {
  // A turn back the other way starts afresh rather than first paying off
  // what the last direction left over.
  if ((rest_ > 0 && angleDelta < 0) || (rest_ < 0 && angleDelta > 0)) rest_ = 0;
  rest_ += angleDelta;
  const int notches = rest_ / kNotch;
  rest_ -= notches * kNotch;
  return notches;
}

int steppedZoom(int zoom, int notches, const ZoomSteps& steps) {
  const std::int64_t wanted = std::int64_t{zoom} + std::int64_t{notches} * steps.step;
  return static_cast<int>(std::clamp<std::int64_t>(wanted, steps.minimum, steps.maximum));
}

int keyStep(double increment) {
  if (!std::isfinite(increment)) return 5;
  const double size = std::min(std::fabs(increment), 360.0);
  const int step = static_cast<int>(std::lround(size));
  return step == 0 ? 5 : step;
}

ViewAngles keyPose(const ViewAngles& now, HandKey key, const KeySteps& steps, const ZoomSteps& zoom,
                   const ViewAngles& home) {
  ViewAngles pose = now;
  switch (key) {
    case HandKey::Left:
      pose.yaw = wrapAngle(std::int64_t{now.yaw} - steps.yaw);
      break;
    case HandKey::Right:
      pose.yaw = wrapAngle(std::int64_t{now.yaw} + steps.yaw);
      break;
    case HandKey::Up:
      pose.pitch = wrapAngle(std::int64_t{now.pitch} - steps.pitch);
      break;
    case HandKey::Down:
      pose.pitch = wrapAngle(std::int64_t{now.pitch} + steps.pitch);
      break;
    case HandKey::PageUp:
      pose.roll = wrapAngle(std::int64_t{now.roll} - steps.roll);
      break;
    case HandKey::PageDown:
      pose.roll = wrapAngle(std::int64_t{now.roll} + steps.roll);
      break;
    case HandKey::ZoomIn:
      pose.zoomPercent = steppedZoom(now.zoomPercent, 1, zoom);
      break;
    case HandKey::ZoomOut:
      pose.zoomPercent = steppedZoom(now.zoomPercent, -1, zoom);
      break;
    case HandKey::Home:
      pose = home;
      break;
  }
  return pose;
}

}  // namespace kelmo
