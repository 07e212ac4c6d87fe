#pragma once
// Turning, shifting and projecting model points: pure arithmetic.
#include <cstdint>

#include "core/ModelPoint.h"

namespace kelmo {

enum class ProjectionMode { Parallel, VanishingPoint };

inline constexpr double kEyeDistance = 75000.0;

struct ViewMatrixEntries {
  double m11, m12, m13;
  double m21, m22, m23;
  double m31, m32, m33;
};

ViewMatrixEntries ViewMatrix(double yawDeg, double pitchDeg, double rollDeg);

// Yaw of picture `index` (1 or 2) of a pair whose eyes are eyeAngle degrees
// apart; a single picture (pictures == 1) keeps yaw.
double StereoYaw(double yaw, int pictures, int index, double eyeAngle = 3.0);

struct PictureFrameValues {
  double cx = 0;
  double cy = 0;
  double S = 0;
  // A squeezed picture's scale across and down is S times these.
  double squeezeH = 1;
  double squeezeV = 1;
};

PictureFrameValues PictureFrame(int surfaceWidth, int surfaceHeight, int screenWidth, int screenHeight,
                                int stacked, int index, bool prismsReversed, double zoom);

struct ProjectedPoint {
  double d = 0, h = 0, v = 0;   // view coordinates
  double F = 1;                 // perspective factor
  double sx = 0, sy = 0;        // screen position
  std::int64_t px = 0, py = 0;  // truncated toward zero, saturated far outside
  bool valid = true;            // false: exactly at the eye's depth, no projection
};

ProjectedPoint ProjectPoint(const ViewMatrixEntries& m, double X, double Y, double Z, ProjectionMode mode,
                            const PictureFrameValues& frame, const TModelPoint& p);

}  // namespace kelmo
