#include "render/LineRaster.h"

#include <algorithm>
#include <cstdint>

#include "render/LineRasterInline.h"

namespace kelmo {
namespace raster_detail {
namespace {

// Exact arithmetic for any pair of 64-bit endpoints: n and m stay below 2^64,
// so their products fit in 128 bits.
__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

// Endpoints within this distance of the band give n, m and every bound
// below 2^30, so all the products below fit in 64 bits: the common clipped
// line (one that crosses a band's edge) needs no 128-bit division.
constexpr std::int64_t kNarrowCoordinate = kNarrowSteps;
// The same within 2^12 of a band of less than 2^12 pixels: below 2^14
// everything fits 32 bits, whose division is the quickest.
constexpr std::int64_t kShortCoordinate = std::int64_t{1} << 12;
// Below this n the closed-form bounds (2a ± 1)·n fit in 128 bits.
constexpr Int128 kClosedFormLimit = Int128{1} << 62;
// Below this n the error term, 2·n and 2·m fit the 64-bit loop.
constexpr Int128 kNarrowLoopLimit = Int128{1} << 61;

template <class Int>
Int CeilDiv(Int a, Int b) {  // b > 0
  return a >= 0 ? (a + b - 1) / b : -((-a) / b);
}

template <class Int>
struct StepState {
  Int q;  // minor offset floor((2im + n) / 2n)
  Int r;  // error term (2im + n) mod 2n
};

// Computed through i·m = Q·n + R, which never needs 2im + n itself.
template <class Int, class UInt>
StepState<Int> StateAt(Int i, Int n, Int m) {
  const UInt im = static_cast<UInt>(i) * static_cast<UInt>(m);
  const auto un = static_cast<UInt>(n);
  const UInt quotient = im / un, rest = im % un;
  if (rest >= un - rest) return {static_cast<Int>(quotient + 1), static_cast<Int>(2 * rest - un)};
  return {static_cast<Int>(quotient), static_cast<Int>(2 * rest + un)};
}

// First i in [lo, hi] for which the monotone predicate holds, else hi + 1.
template <class Pred>
Int128 FirstWhere(Int128 lo, Int128 hi, Pred pred) {
  Int128 count = hi - lo + 1;
  while (count > 0) {
    const Int128 half = count / 2;
    if (pred(lo + half)) {
      count = half;
    } else {
      lo += half + 1;
      count -= half + 1;
    }
  }
  return lo;
}

// Narrows [lo, hi] to the steps whose major coordinate u0 + su·i lies in
// [0, limit).
template <class Int>
void MajorRange(Int u0, int su, int limit, Int& lo, Int& hi) {
  if (su > 0) {
    lo = std::max(lo, -u0);
    hi = std::min(hi, Int{limit} - 1 - u0);
  } else {
    lo = std::max(lo, u0 - (limit - 1));
    hi = std::min(hi, u0);
  }
}

// Narrows [lo, hi] to the steps whose minor offset q(i) lies in [a, b].
template <class Int, class UInt>
void MinorRange(Int a, Int b, Int n, Int m, Int& lo, Int& hi) {
  if (lo > hi) return;
  // q never leaves [0, m], so bounds outside that range constrain nothing.
  if (a > m || b < 0) {
    hi = lo - 1;
    return;
  }
  if (m == 0) return;
  if constexpr (sizeof(Int) == sizeof(Int128)) {
    if (n >= kClosedFormLimit) {
      // Lines of near 2^64 steps: search the exact, non-decreasing q instead.
      if (a > 0) lo = FirstWhere(lo, hi, [&](Int128 i) { return StateAt<Int, UInt>(i, n, m).q >= a; });
      if (b < m && lo <= hi)
        hi = FirstWhere(lo, hi, [&](Int128 i) { return StateAt<Int, UInt>(i, n, m).q > b; }) - 1;
      return;
    }
  }
  // q(i) >= a  <=>  2·i·m >= (2a - 1)·n;  q(i) <= b  <=>  2·i·m < (2b + 1)·n.
  if (a > 0) lo = std::max(lo, CeilDiv<Int>((2 * a - 1) * n, 2 * m));
  if (b < m) hi = std::min(hi, CeilDiv<Int>((2 * b + 1) * n, 2 * m) - 1);
}

// Narrows [lo, hi] to the steps of the line from (x0, y0) whose pixels lie
// in [0, width) x [0, height).
template <class Int, class UInt>
void VisibleSteps(int width, int height, Int x0, Int y0, Int x1, Int y1, Int& lo, Int& hi) {
  const Int dx = x1 - x0, dy = y1 - y0;
  const Int ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
  const bool xMajor = ax >= ay;
  const Int n = xMajor ? ax : ay;
  const Int m = xMajor ? ay : ax;
  const Int u0 = xMajor ? x0 : y0, w0 = xMajor ? y0 : x0;
  const int su = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const int sw = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const int uLimit = xMajor ? width : height;
  const int wLimit = xMajor ? height : width;
  MajorRange<Int>(u0, su, uLimit, lo, hi);
  // The minor coordinate w0 + sw·q must lie in [0, wLimit).
  const Int a = sw > 0 ? -w0 : w0 - (wLimit - 1);
  const Int b = sw > 0 ? Int{wLimit} - 1 - w0 : w0;
  MinorRange<Int, UInt>(a, b, n, m, lo, hi);
}

// The line from (x0, y0) with the band's top row as y = 0.
template <PenMode M, class Int, class UInt>
void ClipAndRun(const RasterTarget& t, Int x0, Int y0, Int x1, Int y1, std::uint32_t colour) {
  const Int dx = x1 - x0, dy = y1 - y0;
  const Int ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
  const bool xMajor = ax >= ay;
  const Int n = xMajor ? ax : ay;
  const Int m = xMajor ? ay : ax;
  if (n == 0) return;
  const Int u0 = xMajor ? x0 : y0, w0 = xMajor ? y0 : x0;
  const int su = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const int sw = (xMajor ? dy : dx) < 0 ? -1 : 1;

  Int lo = 0, hi = n - 1;
  VisibleSteps<Int, UInt>(t.width, t.height, x0, y0, x1, y1, lo, hi);
  if (lo > hi) return;

  // Short lines take the closed form, exact at every step and free of the
  // loop's branch; it gives the first step's minor offset as well.
  const bool fixedPoint = n <= Int{kFixedPointSteps};
  const std::uint64_t slope =
      fixedPoint ? FixedPointSlope(static_cast<std::int64_t>(n), static_cast<std::int64_t>(m)) : 0;
  const std::uint64_t sum = (std::uint64_t{1} << 31) + static_cast<std::uint64_t>(lo) * slope;
  const StepState<Int> first =
      fixedPoint ? StepState<Int>{static_cast<Int>(sum >> 32), 0} : StateAt<Int, UInt>(lo, n, m);
  // The sums fit Int, and the clipped pixel coordinates fit 64 bits.
  const Int uFirst = u0 + su * lo, wFirst = w0 + sw * first.q;
  const auto u = static_cast<std::int64_t>(uFirst);
  const auto w = static_cast<std::int64_t>(wFirst);
  const std::int64_t x = xMajor ? u : w, y = xMajor ? w : u;
  const std::ptrdiff_t stepX = xMajor ? su : sw;
  const std::ptrdiff_t stepY = (xMajor ? sw : su) * t.stride;
  const std::ptrdiff_t majorStep = xMajor ? stepX : stepY, minorStep = xMajor ? stepY : stepX;
  const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(y) * t.stride + static_cast<std::ptrdiff_t>(x);
  const Int runLength = hi - lo + 1, twoM = 2 * m, twoN = 2 * n;
  const auto count = static_cast<std::int64_t>(runLength);
  if (fixedPoint) {
    FixedPointSteps<M>(t.bits + at, majorStep, minorStep, sum & 0xffffffffU, slope, count, colour);
    return;
  }
  if constexpr (sizeof(Int) == sizeof(Int128)) {
    if (n >= kNarrowLoopLimit) {
      Run<M, Int128>(t.bits, at, majorStep, minorStep, first.r, twoM, twoN, count, colour);
      return;
    }
  }
  Run<M, std::int64_t>(t.bits, at, majorStep, minorStep, static_cast<std::int64_t>(first.r),
                       static_cast<std::int64_t>(twoM), static_cast<std::int64_t>(twoN), count, colour);
}

bool Within(std::int64_t v, std::int64_t limit, std::int64_t margin) {
  return v > -margin && v < limit + margin;
}

}  // namespace

template <PenMode M>
void DrawClippedLine(const RasterTarget& t, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                     std::int64_t y1, std::uint32_t colour) {
  if (t.bits == nullptr || t.width <= 0 || t.height <= 0) return;
  const std::int64_t top = t.top;
  const auto near = [&](std::int64_t margin) {
    return t.width < margin && t.height < margin && Within(x0, t.width, margin) &&
           Within(x1, t.width, margin) && y0 > INT64_MIN / 2 && y1 > INT64_MIN / 2 &&
           Within(y0 - top, t.height, margin) && Within(y1 - top, t.height, margin);
  };
  if (near(kShortCoordinate)) {
    ClipAndRun<M, std::int32_t, std::uint32_t>(
        t, static_cast<std::int32_t>(x0), static_cast<std::int32_t>(y0 - top), static_cast<std::int32_t>(x1),
        static_cast<std::int32_t>(y1 - top), colour);
    return;
  }
  if (near(kNarrowCoordinate)) {
    ClipAndRun<M, std::int64_t, std::uint64_t>(t, x0, y0 - top, x1, y1 - top, colour);
    return;
  }
  ClipAndRun<M, Int128, UInt128>(t, Int128{x0}, Int128{y0} - top, Int128{x1}, Int128{y1} - top, colour);
}

bool VisibleStepRange(int width, int height, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                      std::int64_t y1, std::int64_t& first, std::int64_t& last) {
  const std::int64_t n = std::max(x1 > x0 ? x1 - x0 : x0 - x1, y1 > y0 ? y1 - y0 : y0 - y1);
  first = 0;
  last = n - 1;
  VisibleSteps<std::int64_t, std::uint64_t>(width, height, x0, y0, x1, y1, first, last);
  return first <= last;
}

template void DrawClippedLine<PenMode::Copy>(const RasterTarget&, std::int64_t, std::int64_t, std::int64_t,
                                             std::int64_t, std::uint32_t);
template void DrawClippedLine<PenMode::Merge>(const RasterTarget&, std::int64_t, std::int64_t, std::int64_t,
                                              std::int64_t, std::uint32_t);

}  // namespace raster_detail

void DrawLine(const RasterTarget& target, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
              std::uint32_t colour, PenMode mode) {
  if (target.bits == nullptr || target.width <= 0 || target.height <= 0) return;
  if (mode == PenMode::Copy) {
    raster_detail::DrawLineT<PenMode::Copy>(target, x0, y0, x1, y1, colour);
  } else {
    raster_detail::DrawLineT<PenMode::Merge>(target, x0, y0, x1, y1, colour);
  }
}

}  // namespace kelmo
