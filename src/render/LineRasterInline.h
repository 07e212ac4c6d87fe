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

// The same n pixels from the closed form itself: the minor offset of step i
// is the top half of the 32.32 fixed-point sum 1/2 + i * slope, with slope
// m/n rounded up. For n up to kFixedPointSteps the sum's excess over
// i*m/n + 1/2 stays below 1/(2n), the least distance from that value up to
// the next integer, so the offsets are exact. No step depends on the one
// before and none branches, so short lines of any slope run at full speed.
inline constexpr std::int64_t kFixedPointSteps = std::int64_t{1} << 15;

inline std::uint64_t FixedPointSlope(std::int64_t n, std::int64_t m) {  // 0 < n <= kFixedPointSteps
  const auto un = static_cast<std::uint64_t>(n);
  return ((static_cast<std::uint64_t>(m) << 32) + un - 1) / un;
}

// `count` steps from the pixel at p, whose sum (its integer part taken off,
// as the offsets are relative to p) is `sum`.
template <PenMode M>
inline void FixedPointSteps(std::uint32_t* p, std::ptrdiff_t majorStep, std::ptrdiff_t minorStep,
                            std::uint64_t sum, std::uint64_t slope, std::int64_t count,
                            std::uint32_t colour) {
  if (count <= 0) return;
  // The last pixel on its own and the others in pairs, half the steps; with
  // an even count the last is set twice, which copy and OR alike leave as once.
  const std::uint64_t lastSum = sum + static_cast<std::uint64_t>(count - 1) * slope;
  Plot<M>(p, (count - 1) * majorStep + static_cast<std::ptrdiff_t>(lastSum >> 32) * minorStep, colour);
  for (std::int64_t pairs = count / 2; pairs > 0; --pairs) {
    Plot<M>(p, static_cast<std::ptrdiff_t>(sum >> 32) * minorStep, colour);
    sum += slope;
    Plot<M>(p + majorStep, static_cast<std::ptrdiff_t>(sum >> 32) * minorStep, colour);
    sum += slope;
    p += 2 * majorStep;
  }
}

// For the short lines most models are made of, a slope without a division,
// which would stand between the line's start and its first pixel: m times
// ceil(2^32/n). It exceeds m/n by less than m/2^32 a step, so after i < n
// steps the sum's excess stays below n*m/2^32 <= n^2/2^32, under 1/(2n)
// while 2*n^3 < 2^32: the offsets are the closed form's again.
inline constexpr std::int64_t kReciprocalSteps = 1024;

struct StepReciprocals {
  std::uint64_t ofN[kReciprocalSteps + 1] = {};
  constexpr StepReciprocals() {
    for (std::int64_t n = 1; n <= kReciprocalSteps; ++n) {
      const auto un = static_cast<std::uint64_t>(n);
      ofN[n] = ((std::uint64_t{1} << 32) + un - 1) / un;
    }
  }
};
inline constexpr StepReciprocals kStepReciprocals{};

// The slope a line of n steps is drawn with, exact for every n up to
// kFixedPointSteps.
inline std::uint64_t StepSlope(std::int64_t n, std::int64_t m) {  // 0 < n <= kFixedPointSteps
  if (n <= kReciprocalSteps) return static_cast<std::uint64_t>(m) * kStepReciprocals.ofN[n];
  return FixedPointSlope(n, m);
}

template <PenMode M>
inline void FixedPointRun(std::uint32_t* bits, std::ptrdiff_t at, std::ptrdiff_t majorStep,
                          std::ptrdiff_t minorStep, std::int64_t n, std::int64_t m, std::uint32_t colour) {
  if (n <= 0) return;
  FixedPointSteps<M>(bits + at, majorStep, minorStep, std::uint64_t{1} << 31, StepSlope(n, m), n, colour);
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

// A line with both ends inside t: no clipping, and every difference fits easily.
template <PenMode M>
inline void DrawInsideLine(const RasterTarget& t, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                           std::int64_t y1, std::uint32_t colour) {
  const std::int64_t dx = x1 - x0;
  const std::int64_t dy = y1 - y0;
  const std::int64_t ax = dx < 0 ? -dx : dx;
  const std::int64_t ay = dy < 0 ? -dy : dy;
  const std::ptrdiff_t stepX = dx < 0 ? -1 : 1;
  const std::ptrdiff_t stepY = dy < 0 ? -t.stride : t.stride;
  const std::ptrdiff_t at =
      static_cast<std::ptrdiff_t>(y0 - t.top) * t.stride + static_cast<std::ptrdiff_t>(x0);
  // The major axis picked by a mask, not a branch: which axis it is changes
  // from line to line at random.
  const std::ptrdiff_t xMajor = -static_cast<std::ptrdiff_t>(ax >= ay);
  const std::int64_t n = ay ^ ((ax ^ ay) & xMajor), m = ax ^ ay ^ n;
  const std::ptrdiff_t majorStep = stepY ^ ((stepX ^ stepY) & xMajor);
  const std::ptrdiff_t minorStep = stepX ^ stepY ^ majorStep;
  if (n <= kFixedPointSteps) {
    FixedPointRun<M>(t.bits, at, majorStep, minorStep, n, m, colour);
  } else {
    Run<M, std::int64_t>(t.bits, at, majorStep, minorStep, n, 2 * m, 2 * n, n, colour);
  }
}

template <PenMode M>
inline void DrawLineT(const RasterTarget& t, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                      std::int64_t y1, std::uint32_t colour) {
  if (!(Inside(x0, t.width) && Inside(x1, t.width) && Inside(y0, t.height, t.top) &&
        Inside(y1, t.height, t.top))) {
    // Every pixel of a line lies between its ends, so one with both ends
    // beside the same edge sets none; most lines outside are such.
    const std::int64_t bottom = std::int64_t{t.top} + t.height;
    if ((x0 < 0 && x1 < 0) || (x0 >= t.width && x1 >= t.width) || (y0 < t.top && y1 < t.top) ||
        (y0 >= bottom && y1 >= bottom))
      return;
    DrawClippedLine<M>(t, x0, y0, x1, y1, colour);
    return;
  }
  DrawInsideLine<M>(t, x0, y0, x1, y1, colour);
}

// The steps [first, last] of the line from (x0, y0) to (x1, y1) that set a
// pixel in [0, width) x [0, height); false when there are none. For ends
// within kNarrowSteps of the picture (and pictures smaller than that).
inline constexpr std::int64_t kNarrowSteps = std::int64_t{1} << 28;
bool VisibleStepRange(int width, int height, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                      std::int64_t y1, std::int64_t& first, std::int64_t& last);

// The pixels that steps [first, last] of the line set in rows [rowBegin,
// rowEnd) of t, where those steps lie within t's columns and n is at most
// kFixedPointSteps: a band's share of a line that crosses bands. The closed
// form's steps give the band's range of steps at once, where clipping the
// line to the band would solve for it.
// slope is FixedPointSlope(n, m) of the line, which a caller drawing the line
// in several bands finds once.
template <PenMode M>
inline void DrawLineRows(const RasterTarget& t, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                         std::int64_t y1, std::int64_t first, std::int64_t last, std::uint64_t slope,
                         std::int64_t rowBegin, std::int64_t rowEnd, std::uint32_t colour) {
  const std::int64_t dx = x1 - x0;
  const std::int64_t dy = y1 - y0;
  const std::int64_t ax = dx < 0 ? -dx : dx;
  const std::int64_t ay = dy < 0 ? -dy : dy;
  const bool xMajor = ax >= ay;
  const std::int64_t m = xMajor ? ay : ax;
  if (ax == 0 && ay == 0) return;
  // The rows as distances from y0 in the line's own direction.
  const std::int64_t near = dy < 0 ? y0 - (rowEnd - 1) : rowBegin - y0;
  const std::int64_t far = dy < 0 ? y0 - rowBegin : rowEnd - 1 - y0;
  if (far < 0) return;
  std::int64_t lo = first, hi = last;
  if (!xMajor) {
    lo = near > lo ? near : lo;
    hi = far < hi ? far : hi;
  } else if (m == 0) {
    if (near > 0) return;
  } else {
    // Step i is at distance floor((2^31 + i·slope) / 2^32).
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 31;
    if (near > 0) {
      const std::uint64_t reach = (static_cast<std::uint64_t>(near) << 32) - kHalf;
      const auto from = static_cast<std::int64_t>((reach + slope - 1) / slope);
      lo = from > lo ? from : lo;
    }
    const std::uint64_t beyond = (static_cast<std::uint64_t>(far + 1) << 32) - kHalf;
    const auto to = static_cast<std::int64_t>((beyond + slope - 1) / slope) - 1;
    hi = to < hi ? to : hi;
  }
  if (lo > hi) return;
  const std::ptrdiff_t stepX = dx < 0 ? -1 : 1;
  const std::ptrdiff_t stepY = dy < 0 ? -t.stride : t.stride;
  const std::ptrdiff_t majorStep = xMajor ? stepX : stepY;
  const std::ptrdiff_t minorStep = xMajor ? stepY : stepX;
  const std::uint64_t sum = (std::uint64_t{1} << 31) + static_cast<std::uint64_t>(lo) * slope;
  // An offset, not a pointer: the line's start may lie outside the pixels.
  const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(y0 - t.top) * t.stride +
                            static_cast<std::ptrdiff_t>(x0) + lo * majorStep +
                            static_cast<std::ptrdiff_t>(sum >> 32) * minorStep;
  FixedPointSteps<M>(t.bits + at, majorStep, minorStep, sum & 0xffffffffU, slope, hi - lo + 1, colour);
}

}  // namespace kelmo::raster_detail
