#pragma once
// The view driver: the pictures one drawing of the view shows, one after the
// other, for the animation chosen on the settings page. The window supplies
// the values, read anew wherever a handler run between two frames may have
// changed them, and draws each picture; between frames it runs those
// handlers and says whether to stop.
#include <functional>

#include "animation/FlightPath.h"
#include "animation/PoseSequence.h"
#include "core/Pose.h"
#include "core/ViewAngles.h"

namespace kelmo {

// Which of the settings page's animation choices is checked; a failed
// animation load can leave none checked, and then nothing is drawn.
enum class AnimationChoice { Still, Increments, Table, NoneChecked };

struct ViewDriverWindow {
  std::function<ViewAngles()> angles;         // read for every frame
  std::function<Increments()> increments;     // read once, at the start
  std::function<int()> incrementFrames;       // read once, at the start
  std::function<const CellSource&()> table;   // read for every frame; its length once, at the start
  std::function<bool()> alignWithFlightPath;  // read for every frame
  // One picture; every table frame asks for a fresh display surface first.
  std::function<void(const Pose& pose, bool freshSurface)> draw;
  // After every frame of an animation (not after the still picture): true
  // ends the drawing.
  std::function<bool()> stopAfterFrame;
};

// Draws the chosen pictures; false when stopAfterFrame ended an animation.
bool driveView(AnimationChoice choice, const ViewDriverWindow& window);

}  // namespace kelmo
