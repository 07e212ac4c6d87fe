#pragma once
// The poses the view driver draws, frame by frame, as plain functions: the
// window's driver calls the per-frame ones with the controls read anew for
// each frame; an exporter that takes the controls once calls the *Poses()
// forms, which give the same poses as the driver on unchanged controls.
//
//   const ViewAngles angles{roll, pitch, yaw, zoomPercent};
//   for (const Pose& pose : incrementPoses(angles, {dRoll, dPitch, dYaw}, frames)) ...
//   for (const Pose& pose : tablePoses(table, alignWithFlightPath)) ...
#include <vector>

#include "animation/FlightPath.h"
#include "core/Pose.h"
#include "core/ViewAngles.h"

namespace kelmo {

// Degrees added per frame by the increment animation.
struct Increments {
  double roll = 0;
  double pitch = 0;
  double yaw = 0;
};

// The still picture: yaw + 180, pitch, negated roll, zoom / 100, at the origin.
Pose stillPose(const ViewAngles& angles);

// Frames of an increment animation: `frames` (none when below 1), or a
// single frame when every increment is zero.
int incrementFrameCount(const Increments& increments, int frames);

// Frame `frame` (0 first) of an increment animation from `angles`.
Pose incrementPose(const ViewAngles& angles, const Increments& increments, int frame);

std::vector<Pose> incrementPoses(const ViewAngles& angles, const Increments& increments, int frames);

// A table animation draws one frame per data row, in row order; frame 0 is row 1.
int tableFrameCount(const CellSource& table);
Pose tablePose(const CellSource& table, int frame, bool alignWithFlightPath);

std::vector<Pose> tablePoses(const CellSource& table, bool alignWithFlightPath);

}  // namespace kelmo
