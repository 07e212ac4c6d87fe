#pragma once
// The per-point projection, inline so the renderer's walk keeps it in
// registers; ProjectPoint is the same code behind a plain function.
#include <cmath>
#include <cstdint>
#include <limits>

#include "render/Projection.h"

namespace kelmo {

// Truncation toward zero that stays defined for every double: values beyond
// the 64-bit range saturate, NaN gives 0 (callers mark such points invalid).
inline std::int64_t TruncateSaturated(double v) {
  constexpr double kTwo63 = 9223372036854775808.0;
  if (v >= kTwo63) return std::numeric_limits<std::int64_t>::max();
  if (v <= -kTwo63) return std::numeric_limits<std::int64_t>::min();
  if (v != v) return 0;
  return static_cast<std::int64_t>(v);
}

class PointProjector {
 public:
  PointProjector(const ViewMatrixEntries& m, double X, double Y, double Z, ProjectionMode mode,
                 const PictureFrameValues& frame)
      : m_(m), X_(X), Y_(Y), Z_(Z), vanishing_(mode == ProjectionMode::VanishingPoint), frame_(frame) {}

  ProjectedPoint project(const TModelPoint& p) const {
    ProjectedPoint r;
    r.d = m_.m11 * p.X - m_.m12 * p.Y + m_.m13 * p.Z + X_;
    r.h = m_.m21 * p.X - m_.m22 * p.Y + m_.m23 * p.Z + Y_;
    r.v = m_.m31 * p.X - m_.m32 * p.Y + m_.m33 * p.Z + Z_;
    if (vanishing_) {
      const double depth = r.d + kEyeDistance;
      if (depth == 0.0) {
        // The eye's own depth has no picture; the walk skips such a point.
        r.F = 0;
        r.sx = frame_.cx;
        r.sy = frame_.cy;
        r.px = TruncateSaturated(r.sx);
        r.py = TruncateSaturated(r.sy);
        r.valid = false;
        return r;
      }
      r.F = kEyeDistance / depth;
    } else {
      r.F = 1.0;
    }
    r.sx = frame_.cx + r.h * frame_.S * r.F;
    r.sy = frame_.cy - r.v * frame_.S * r.F;
    r.px = TruncateSaturated(r.sx);
    r.py = TruncateSaturated(r.sy);
    // Overflowing model values can leave no usable position (inf - inf);
    // such a point is skipped like the eye point instead of drawn somewhere.
    r.valid = std::isfinite(r.h * r.F) && std::isfinite(r.v * r.F) && r.sx == r.sx && r.sy == r.sy;
    return r;
  }

 private:
  ViewMatrixEntries m_;
  double X_, Y_, Z_;
  bool vanishing_;
  PictureFrameValues frame_;
};

}  // namespace kelmo
