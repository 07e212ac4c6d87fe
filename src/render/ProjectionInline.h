#pragma once
// The per-point projection, inline so the renderer's walk keeps it in
// registers; ProjectPoint is the same code behind a plain function.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "render/Projection.h"
#include "render/ProjectionColumns.h"

namespace kelmo {

// Truncation toward zero that stays defined for every double: values beyond
// the 64-bit range saturate, NaN gives 0 (callers mark such points invalid).
inline std::int64_t TruncateSaturated(double v) {
  constexpr double kTwo62 = 4611686018427387904.0;
  if (std::fabs(v) < kTwo62) return static_cast<std::int64_t>(v);  // the common case in one test
  constexpr double kTwo63 = 9223372036854775808.0;
  if (v >= kTwo63) return std::numeric_limits<std::int64_t>::max();
  if (v <= -kTwo63) return std::numeric_limits<std::int64_t>::min();
  if (v != v) return 0;
  return static_cast<std::int64_t>(v);
}

// What the raster takes from a projection.
struct PixelPoint {
  std::int64_t px = 0, py = 0;
  bool valid = true;
};

class PointProjector {
 public:
  PointProjector(const ViewMatrixEntries& m, double X, double Y, double Z, ProjectionMode mode,
                 const PictureFrameValues& frame)
      : m_(m),
        X_(X),
        Y_(Y),
        Z_(Z),
        vanishing_(mode == ProjectionMode::VanishingPoint),
        frame_(frame),
        scaleH_(frame.S * frame.squeezeH),
        scaleV_(frame.S * frame.squeezeV),
        parallel_{m.m21, m.m22, m.m23, Y, m.m31, m.m32, m.m33, Z, frame.cx, frame.cy, scaleH_, scaleV_} {}

  bool vanishing() const { return vanishing_; }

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
    r.sx = frame_.cx + r.h * scaleH_ * r.F;
    r.sy = frame_.cy - r.v * scaleV_ * r.F;
    r.px = TruncateSaturated(r.sx);
    r.py = TruncateSaturated(r.sy);
    // Overflowing model values can leave no usable position (inf - inf);
    // such a point is skipped like the eye point instead of drawn somewhere.
    r.valid = std::isfinite(r.h * r.F) && std::isfinite(r.v * r.F) && r.sx == r.sx && r.sy == r.sy;
    return r;
  }

  // px, py and valid of project() for points[0, n), by the same operations
  // on the values they depend on.
  void pixels(const TModelPoint* points, std::size_t n, PixelPoint* out) const {
    if (vanishing_) {
      for (std::size_t i = 0; i < n; ++i) {
        const ProjectedPoint r = project(points[i]);
        out[i] = {r.px, r.py, r.valid};
      }
      return;
    }
    // Parallel: in columns, a chunk at a time.
    constexpr std::size_t kChunk = 64;
    std::int64_t px[kChunk], py[kChunk];
    std::uint8_t flags[kChunk];
    for (std::size_t first = 0; first < n; first += kChunk) {
      const std::size_t count = n - first < kChunk ? n - first : kChunk;
      parallelPixelColumns(parallel_, points + first, count, px, py, flags);
      for (std::size_t i = 0; i < count; ++i) out[first + i] = {px[i], py[i], (flags[i] & kPixelValid) != 0};
    }
  }
  // px, py and valid of project() for points[0, n) in columns, valid as the
  // flag kPixelValid beside kPixelPenUp for a pen-up marker.
  void pixelColumns(const TModelPoint* points, std::size_t n, std::int64_t* px, std::int64_t* py,
                    std::uint8_t* flags) const {
    if (!vanishing_) {
      parallelPixelColumns(parallel_, points, n, px, py, flags);
      return;
    }
    vanishingColumns<false>(points, n, px, py, flags, nullptr);
  }
  // pixelColumns() and the depth d of project() for points[0, n), by the
  // same operations on the values they depend on.
  void pixelColumnsAndDepths(const TModelPoint* points, std::size_t n, std::int64_t* px, std::int64_t* py,
                             std::uint8_t* flags, double* depth) const {
    if (vanishing_) {
      vanishingColumns<true>(points, n, px, py, flags, depth);
      return;
    }
    parallelPixelColumns(parallel_, points, n, px, py, flags);
    std::size_t i = 0;
    for (; i + 2 <= n; i += 2) {
      const Pair x{points[i].X, points[i + 1].X}, y{points[i].Y, points[i + 1].Y},
          z{points[i].Z, points[i + 1].Z};
      const Pair d = m_.m11 * x - m_.m12 * y + m_.m13 * z + X_;
      depth[i] = d[0];
      depth[i + 1] = d[1];
    }
    if (i < n) depth[i] = m_.m11 * points[i].X - m_.m12 * points[i].Y + m_.m13 * points[i].Z + X_;
  }
  // kelmo::nearnessColumns() of the view.
  float nearnessColumns(const double* xyz, std::size_t n, float scale, float* xyw) const {
    return kelmo::nearnessColumns(parallel_, DepthRow{m_.m11, m_.m12, m_.m13, X_, vanishing_}, xyz, n, scale,
                                  xyw);
  }
  PixelPoint pixel(const TModelPoint& p) const {
    PixelPoint out;
    pixels(&p, 1, &out);
    return out;
  }

 private:
  using Pair = double __attribute__((vector_size(16)));

  // A vanishing-point view has no column kernel: project() point by point.
  template <bool kDepths>
  void vanishingColumns(const TModelPoint* points, std::size_t n, std::int64_t* px, std::int64_t* py,
                        std::uint8_t* flags, double* depth) const {
    for (std::size_t i = 0; i < n; ++i) {
      const ProjectedPoint r = project(points[i]);
      px[i] = r.px;
      py[i] = r.py;
      flags[i] =
          static_cast<std::uint8_t>((r.valid ? kPixelValid : 0) | (points[i].isPenUp() ? kPixelPenUp : 0));
      if constexpr (kDepths) depth[i] = r.d;
    }
  }

  ViewMatrixEntries m_;
  double X_, Y_, Z_;
  bool vanishing_;
  PictureFrameValues frame_;
  double scaleH_, scaleV_;
  ParallelPixels parallel_;
};

// The pixels of a run of entries, projected ahead of the walk that reads
// them. Every line the walk draws ends in a branch the processor cannot
// foresee (the line's length); with the next point's arithmetic done
// beforehand, the restart after that branch has only the next line to set up.
class ProjectedRun {
 public:
  static constexpr std::size_t kEntries = 64;
  // Entries [0, count) of points can be asked for.
  ProjectedRun(const PointProjector& projector, const TModelPoint* points, std::size_t count)
      : projector_(projector), points_(points), count_(count) {}

  // entry is never before the one asked for last.
  const PixelPoint& at(std::size_t entry) {
    if (entry - first_ >= filled_) fill(entry);
    return run_[entry - first_];
  }

 private:
  void fill(std::size_t entry) {
    first_ = entry;
    filled_ = count_ - entry < kEntries ? count_ - entry : kEntries;
    projector_.pixels(points_ + entry, filled_, run_);
  }

  const PointProjector& projector_;
  const TModelPoint* points_;
  std::size_t count_;
  std::size_t first_ = 0, filled_ = 0;
  PixelPoint run_[kEntries];
};

// The same for the one-thread walks, in columns with the pen-up markers
// found alongside, so a walk reads no model point itself; with kDepths also
// the depth d of project(), for the hidden-line walk.
template <bool kDepths = false>
class ProjectedColumns {
 public:
  static constexpr std::size_t kEntries = 64;
  // Entries [0, count) of points can be asked for.
  ProjectedColumns(const PointProjector& projector, const TModelPoint* points, std::size_t count)
      : projector_(projector), points_(points), count_(count) {}

  // Where the entry's values are; entry is never before the one asked for last.
  std::size_t slot(std::size_t entry) {
    if (entry - first_ >= filled_) fill(entry);
    return entry - first_;
  }
  std::int64_t px(std::size_t slot) const { return px_[slot]; }
  std::int64_t py(std::size_t slot) const { return py_[slot]; }
  bool penUp(std::size_t slot) const { return (flags_[slot] & kPixelPenUp) != 0; }
  bool valid(std::size_t slot) const { return (flags_[slot] & kPixelValid) != 0; }
  double depth(std::size_t slot) const requires kDepths { return depths_[slot]; }

 private:
  struct NoDepths {};

  void fill(std::size_t entry) {
    first_ = entry;
    filled_ = count_ - entry < kEntries ? count_ - entry : kEntries;
    if constexpr (kDepths)
      projector_.pixelColumnsAndDepths(points_ + entry, filled_, px_, py_, flags_, depths_.data());
    else
      projector_.pixelColumns(points_ + entry, filled_, px_, py_, flags_);
  }

  const PointProjector& projector_;
  const TModelPoint* points_;
  std::size_t count_;
  std::size_t first_ = 0, filled_ = 0;
  std::int64_t px_[kEntries];
  std::int64_t py_[kEntries];
  std::uint8_t flags_[kEntries];
  [[no_unique_address]] std::conditional_t<kDepths, std::array<double, kEntries>, NoDepths> depths_;
};

}  // namespace kelmo
