#pragma once
#include <cmath>
#include <optional>

#include "core/DisplayModeId.h"

namespace kelmo {

inline constexpr double kDefaultEyeAngle = 3.0;  // degrees of yaw between the two eyes
inline constexpr double kMaxEyeAngle = 10.0;

// The nearest tenth of a degree, the step the eye angle is set in.
inline double eyeAngleInTenths(double degrees) { return std::round(degrees * 10.0) / 10.0; }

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
  // A stereo format chosen on its own, in place of the glasses type's pair.
  std::optional<DisplayModeId> stereoFormat = std::nullopt;
  bool reverseEyes = false;  // reverses the stereo formats
  double eyeAngle = kDefaultEyeAngle;

  bool operator==(const DisplayOptions&) const = default;
};

}  // namespace kelmo
