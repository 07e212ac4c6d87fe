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

  bool operator==(const DisplayOptions&) const = default;
};

}  // namespace kelmo
