#pragma once

namespace kelmo {

// Places the model for one picture: offsets in model units (X adds to depth,
// Y to horizontal, Z to vertical), angles in degrees, zoom as a factor.
struct Pose {
  double X = 0;
  double Y = 0;
  double Z = 0;
  double Yaw = 0;
  double Pitch = 0;
  double Roll = 0;
  double Zoom = 1;

  bool operator==(const Pose&) const = default;
};

}  // namespace kelmo
