/*
 * Draws the chosen still picture or animation through the window's callbacks, keeping no state of
 * its own and fixing the frame count before the first picture.
 */
#include "animation/ViewDriver.h"

namespace kelmo {

bool driveView(AnimationChoice choice, const ViewDriverWindow& window) {
  switch (choice) {
    case AnimationChoice::Still:
      window.draw(stillPose(window.angles()), false);
      return true;
    case AnimationChoice::Increments: {
      const Increments steps = window.increments();
      const int frames = incrementFrameCount(steps, window.incrementFrames());
      for (int k = 0; k < frames; ++k) {
        window.draw(incrementPose(window.angles(), steps, k), false);
        // Asked after the last frame too, so a stop there returns false although every picture was
        // drawn.
        if (window.stopAfterFrame()) return false;
      }
      return true;
    }
    case AnimationChoice::Table: {
      const int frames = tableFrameCount(window.table());
      for (int k = 0; k < frames; ++k) {
        // The table is fetched anew for each frame, so edits made between frames show in the rows
        // still to come.
        window.draw(tablePose(window.table(), k, window.alignWithFlightPath()), true);
        if (window.stopAfterFrame()) return false;
      }
      return true;
    }
    case AnimationChoice::NoneChecked:
      break;
  }
  return true;
}

}  // namespace kelmo
