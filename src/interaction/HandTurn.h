#pragma once
// Turning the model by hand: how a drag, a wheel turn or a key changes the
// orientation and zoom that the settings page's spin controls hold. Pure
// integer arithmetic on the controls' values; no window.
#include <cstdint>

#include "core/ViewAngles.h"

namespace kelmo {

// The zoom control's range and step.
struct ZoomSteps {
  int minimum = 1;
  int maximum = 300;
  int step = 5;
};

// The angle controls' range is -360..360. An angle outside it is brought
// back by whole turns, so it shows the same orientation: 365 -> 5, -370 -> -10;
// the ends themselves stay.
int wrapAngle(std::int64_t degrees);

enum class DragKind {
  Turn,  // left button: horizontal motion yaw, vertical motion pitch
  Roll,  // right button or Shift: horizontal motion roll
};

// The pose a drag has reached: the pose at the press plus the pointer's whole
// motion since then (dx to the right, dy downwards, in pixels), so rounding
// never adds up over many small moves. A motion across the full picture width
// is one turn of 360 degrees, vertically too. At the usual start pose the
// model follows the pointer: dragging right brings its near side to the
// right (yaw up), dragging down brings it down (pitch up), and a roll drag to
// the right turns the picture clockwise (roll down). A picture without width
// leaves the pose as it is.
ViewAngles dragPose(const ViewAngles& atPress, DragKind kind, std::int64_t dx, std::int64_t dy,
                    int pictureWidth);

// Collects wheel motion, which comes in eighths of a degree, 120 to a notch
// on a common mouse and in smaller pieces on touchpads and fine wheels, and
// hands out whole notches; up (positive) is a larger zoom.
class WheelNotches {
 public:
  int add(int angleDelta);
  void reset() { rest_ = 0; }

 private:
  int rest_ = 0;
};

// The zoom after `notches` wheel notches or key presses: one control step
// each, held inside the control's range.
int steppedZoom(int zoom, int notches, const ZoomSteps& steps);

enum class HandKey { Left, Right, Up, Down, PageUp, PageDown, ZoomIn, ZoomOut, Home };

// Degrees per key press from an increment angle of the settings page: its
// size rounded to whole degrees, or 5 where that is 0; at most one turn.
int keyStep(double increment);

struct KeySteps {
  int roll = 5;
  int pitch = 5;
  int yaw = 5;
};

// One key press on the picture. The arrows turn as a drag in their direction
// does, Page Up and Page Down roll (Page Up as a roll drag to the right),
// ZoomIn and ZoomOut step the zoom, and Home goes back to `home`.
ViewAngles keyPose(const ViewAngles& now, HandKey key, const KeySteps& steps, const ZoomSteps& zoom,
                   const ViewAngles& home);

}  // namespace kelmo
