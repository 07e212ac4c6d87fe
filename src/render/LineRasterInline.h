#pragma once
// The line rasterizer's inner loop, inline so the renderer can keep the pen
// mode a compile-time constant. Every line is the same closed form: for step
// i of the n major-axis steps (n = the longer of |dx|, |dy|, m the shorter)
// the minor-axis offset is floor((2·i·m + n) / (2·n)), i.e. i·m/n rounded
// with halves away from the start. Clipping only picks the range of i, so a
// clipped line sets exactly the pixels of the unclipped one inside the image.
#include <cstddef>
#include <cstdint>

#include "render/LineRaster.h"

namespace kelmo::raster_detail {

template <PenMode M>
inline void Plot(std::uint32_t* bits, std::ptrdiff_t at, std::uint32_t colour) {
  if constexpr (M == PenMode::Copy) {
    bits[at] = colour;
  } else {
    bits[at] |= colour;
  }
}

// `count` pixels from offset `at`: one major step each, plus a minor step
// whenever the error term r (kept in [0, 2n)) passes 2n.
template <PenMode M, typename Int>
inline void Run(std::uint32_t* bits, std::ptrdiff_t at, std::ptrdiff_t majorStep, std::ptrdiff_t minorStep,
                Int r, Int twoM, Int twoN, std::int64_t count, std::uint32_t colour) {
  for (; count > 0; --count) {
    Plot<M>(bits, at, colour);
    at += majorStep;
    r += twoM;
    if (r >= twoN) {
      r -= twoN;
      at += minorStep;
    }
  }
}

// Lines with a pixel outside the image; defined in LineRaster.cpp.
template <PenMode M>
void DrawClippedLine(const RasterTarget& t, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                     std::int64_t y1, std::uint32_t colour);

// v in [first, first + limit), in wrapping arithmetic so no value overflows.
inline bool Inside(std::int64_t v, int limit, int first = 0) {
  return static_cast<std::uint64_t>(v) - static_cast<std::uint64_t>(static_cast<std::int64_t>(first)) <
         static_cast<std::uint64_t>(limit);
}

template <PenMode M>
inline void DrawLineT(const RasterTarget& t, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                      std::int64_t y1, std::uint32_t colour) {
  if (!(Inside(x0, t.width) && Inside(x1, t.width) && Inside(y0, t.height, t.top) &&
        Inside(y1, t.height, t.top))) {
    DrawClippedLine<M>(t, x0, y0, x1, y1, colour);
    return;
  }
  // Both ends inside: no clipping, and every difference fits easily.
  const std::int64_t dx = x1 - x0;
  const std::int64_t dy = y1 - y0;
  const std::int64_t ax = dx < 0 ? -dx : dx;
  const std::int64_t ay = dy < 0 ? -dy : dy;
  const std::ptrdiff_t stepX = dx < 0 ? -1 : 1;
  const std::ptrdiff_t stepY = dy < 0 ? -t.stride : t.stride;
  const std::ptrdiff_t at =
      static_cast<std::ptrdiff_t>(y0 - t.top) * t.stride + static_cast<std::ptrdiff_t>(x0);
  if (ax >= ay) {
    Run<M, std::int64_t>(t.bits, at, stepX, stepY, ax, 2 * ay, 2 * ax, ax, colour);
  } else {
    Run<M, std::int64_t>(t.bits, at, stepY, stepX, ay, 2 * ax, 2 * ay, ay, colour);
  }
}

}  // namespace kelmo::raster_detail
