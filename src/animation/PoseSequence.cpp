/*
 * Turns the view's angles, per-frame increments or table rows into poses. A count function gives
 * the number of frames and a per-frame function gives each pose; the list forms only loop over
 * these two, so both ways of drawing agree. Nothing is kept between calls.
 */
#include "animation/PoseSequence.h"

#include <algorithm>
#include <cstddef>

namespace kelmo {

namespace {
constexpr int kYawOffset = 180;
}

Pose stillPose(const ViewAngles& angles) {
  return Pose{0,
              0,
              0,
              double(angles.yaw + kYawOffset),
              double(angles.pitch),
              double(-angles.roll),
              angles.zoomPercent / 100.0};
}

int incrementFrameCount(const Increments& increments, int frames) {
  // Tested before the frame number, so zero increments give one frame even when frames is 0.
  if (increments.roll == 0 && increments.pitch == 0 && increments.yaw == 0) return 1;
  return std::max(frames, 0);
}

// The still pose's terms with the increments added, in this order: a
// different order would round differently and move a frame by a bit.
Pose incrementPose(const ViewAngles& angles, const Increments& increments, int frame) {
  // Each frame is worked out from the start angles, not from the frame before, so rounding errors
  // do not pile up: yaw 10 with 5 per frame gives 190 + 15 = 205 at frame 3.
  const double j = frame;
  return Pose{0,
              0,
              0,
              (angles.yaw + kYawOffset) + increments.yaw * j,
              angles.pitch + increments.pitch * j,
              -angles.roll - increments.roll * j,
              angles.zoomPercent / 100.0};
}

std::vector<Pose> incrementPoses(const ViewAngles& angles, const Increments& increments, int frames) {
  const int count = incrementFrameCount(increments, frames);
  std::vector<Pose> poses;
  poses.reserve(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) poses.push_back(incrementPose(angles, increments, k));
  return poses;
}

int tableFrameCount(const CellSource& table) { return std::max(table.dataRowCount(), 0); }

Pose tablePose(const CellSource& table, int frame, bool alignWithFlightPath) {
  return PoseFromTable(table, frame + 1, alignWithFlightPath);
}

std::vector<Pose> tablePoses(const CellSource& table, bool alignWithFlightPath) {
  const int count = tableFrameCount(table);
  std::vector<Pose> poses;
  poses.reserve(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) poses.push_back(tablePose(table, k, alignWithFlightPath));
  return poses;
}

}  // namespace kelmo
