#pragma once

namespace kelmo {

// The settings page's orientation (degrees) and zoom (percent), as its spin
// controls Rollen, Stampfen, Gieren and Zoom hold them.
struct ViewAngles {
  int roll = 0;
  int pitch = 0;
  int yaw = 0;
  int zoomPercent = 100;

  bool operator==(const ViewAngles&) const = default;
};

}  // namespace kelmo
