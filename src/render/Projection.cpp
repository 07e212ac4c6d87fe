/*
 * Computes a rotation matrix from three angles, a yaw for each picture of a stereo pair, and the
 * centre and scale of a picture on its surface. ProjectPoint passes the matrix and frame to a
 * PointProjector, which does the projection.
 */
#include "render/Projection.h"

#include <cmath>
#include <numbers>

#include "render/ProjectionInline.h"

namespace kelmo {

// The rows stay orthonormal, zero angles give the identity, and yaw never enters the third row.
ViewMatrixEntries ViewMatrix(double yawDeg, double pitchDeg, double rollDeg) {
  const double a = yawDeg * std::numbers::pi / 180.0;
  const double b = pitchDeg * std::numbers::pi / 180.0;
  const double c = rollDeg * std::numbers::pi / 180.0;
  const double sa = std::sin(a), ca = std::cos(a);
  const double sb = std::sin(b), cb = std::cos(b);
  const double sc = std::sin(c), cc = std::cos(c);
  ViewMatrixEntries m{};
  m.m11 = ca * cb;
  m.m12 = ca * sb * sc + sa * cc;
  m.m13 = sa * sc - ca * sb * cc;
  m.m21 = -sa * cb;
  m.m22 = ca * cc - sa * sb * sc;
  m.m23 = sa * sb * cc + ca * sc;
  m.m31 = sb;
  m.m32 = -cb * sc;
  m.m33 = cb * cc;
  return m;
}

double StereoYaw(double yaw, int pictures, int index, double eyeAngle) {
  if (pictures < 2) return yaw;
  // The pair turns half the angle each way: yaw 10 with eyeAngle 3 gives 8.5 and 11.5.
  return yaw + (index - 1.5) * eyeAngle;
}

PictureFrameValues PictureFrame(int surfaceWidth, int surfaceHeight, int screenWidth, int screenHeight,
                                int stacked, int index, bool prismsReversed, double zoom) {
  const double W = surfaceWidth;
  const double H = surfaceHeight;
  const int q = stacked >= 2 ? 2 : 1;
  double P = 0;
  if (surfaceWidth > 0) {
    // H / W < SH * q / SW, compared on exact integers so a zero screen size
    // cannot divide by zero; a missing screen width counts as infinitely tall.
    const long long lhs = static_cast<long long>(surfaceHeight) * screenWidth;
    const long long rhs = static_cast<long long>(screenHeight) * q * surfaceWidth;
    // Two stacked pictures on an 800 x 600 surface and a 1600 x 1200 screen compare 960000 <
    // 1920000, so P = 600 / 2 = 300.
    if (screenWidth <= 0 || lhs < rhs) {
      P = H / q;
    } else {
      P = W * screenHeight / screenWidth;
    }
  }
  PictureFrameValues frame;
  frame.S = zoom * P / 26000.0;
  frame.cx = W * 0.5;
  if (q == 1) {
    frame.cy = H * 0.5;
  } else if (prismsReversed) {
    frame.cy = H * (0.5 * index - 0.25);
  } else {
    // With H = 600, picture 1 is centred at 450 and picture 2 at 150; reversed prisms swap them.
    frame.cy = H * (1.25 - 0.5 * index);
  }
  return frame;
}

ProjectedPoint ProjectPoint(const ViewMatrixEntries& m, double X, double Y, double Z, ProjectionMode mode,
                            const PictureFrameValues& frame, const TModelPoint& p) {
  const PointProjector projector(m, X, Y, Z, mode, frame);
  return projector.project(p);
}

}  // namespace kelmo
