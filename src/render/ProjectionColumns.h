#pragma once
// The parallel projection of many points at once, in the widest vectors the
// processor has: the pixels in two columns and a byte of flags per point.
// The results are those of PointProjector::project(): the same operations in
// the same order, with no fused multiply-add.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/ModelPoint.h"

namespace kelmo {

// A parallel projection's coefficients: the view's h and v rows with their
// shifts, the picture's centre and scale.
struct ParallelPixels {
  double m21 = 0, m22 = 0, m23 = 0, shiftH = 0;
  double m31 = 0, m32 = 0, m33 = 0, shiftV = 0;
  double cx = 0, cy = 0, scaleH = 0, scaleV = 0;
};

// Flags of a point: it has a position; it is a pen-up marker.
inline constexpr std::uint8_t kPixelValid = 1;
inline constexpr std::uint8_t kPixelPenUp = 2;

// Vector widths a processor may offer; Plain is there on every x86-64 (and
// is scalar code elsewhere).
enum class ColumnWidth { Plain, Avx2 };

// The widths this processor runs, the widest last.
std::vector<ColumnWidth> supportedColumnWidths();

// px, py (truncated toward zero, saturated far outside) and flags of
// points[0, n), with the widest supported width or the one given.
void parallelPixelColumns(const ParallelPixels& c, const TModelPoint* points, std::size_t n, std::int64_t* px,
                          std::int64_t* py, std::uint8_t* flags);
void parallelPixelColumns(ColumnWidth width, const ParallelPixels& c, const TModelPoint* points,
                          std::size_t n, std::int64_t* px, std::int64_t* py, std::uint8_t* flags);

// A view's depth row, d = m11 x - m12 y + m13 z + shift, and whether the
// view has a vanishing point (at kEyeDistance, dividing by the depth).
struct DepthRow {
  double m11 = 0, m12 = 0, m13 = 0, shift = 0;
  bool vanishing = false;
};

// What a mesh's corners need of n points given as x, y, z one after
// another: the position times `scale` and the nearness (-d, or for a
// vanishing point the perspective factor), as floats x, y, w one after
// another, w NaN where the point has no nearness. The values of
// PointProjector::project() (the same operations in its order). Returns the
// largest |w| of the points whose nearness is finite, 0 without one.
float nearnessColumns(const ParallelPixels& c, const DepthRow& depth, const double* xyz, std::size_t n,
                      float scale, float* xyw);
float nearnessColumns(ColumnWidth width, const ParallelPixels& c, const DepthRow& depth, const double* xyz,
                      std::size_t n, float scale, float* xyw);

}  // namespace kelmo
