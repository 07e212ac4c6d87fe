#pragma once

namespace kelmo {

// The display choices as the settings page and the options menu hold them.
struct DisplayOptions {
  int dimIndex = -1;     // 0 flat, anything else two pictures
  int brilleIndex = -1;  // 0 prism, 1 red-green, 2 red-blue
  int perspIndex = -1;   // 1 parallel, anything else vanishing point
  bool reverseRG = false;
  bool reverseRB = false;
  bool reversePr = false;
  // For a model with faces (a mesh): leave out what the faces hide, and fade
  // lines with their depth. A model without faces is drawn as without them.
  bool hiddenLines = false;
  bool depthCue = false;

  bool operator==(const DisplayOptions&) const = default;
};

}  // namespace kelmo
