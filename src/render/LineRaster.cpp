#include "render/LineRaster.h"

#include <algorithm>

#include "render/LineRasterInline.h"

namespace kelmo {
namespace raster_detail {
namespace {

// Exact arithmetic for any pair of 64-bit endpoints: n and m stay below 2^64,
// so their products fit in 128 bits.
__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

// Below this n the closed-form bounds (2a ± 1)·n fit in 128 bits.
constexpr Int128 kClosedFormLimit = Int128{1} << 62;
// Below this n the error term, 2·n and 2·m fit the 64-bit loop.
constexpr Int128 kNarrowLoopLimit = Int128{1} << 61;

Int128 CeilDiv(Int128 a, Int128 b) {  // b > 0
  return a >= 0 ? (a + b - 1) / b : -((-a) / b);
}

struct StepState {
  Int128 q;  // minor offset floor((2im + n) / 2n)
  Int128 r;  // error term (2im + n) mod 2n
};

// Computed through i·m = Q·n + R, which never needs 2im + n itself.
StepState StateAt(Int128 i, Int128 n, Int128 m) {
  const UInt128 im = static_cast<UInt128>(i) * static_cast<UInt128>(m);
  const auto un = static_cast<UInt128>(n);
  const UInt128 quotient = im / un, rest = im % un;
  if (rest >= un - rest) return {static_cast<Int128>(quotient + 1), static_cast<Int128>(2 * rest - un)};
  return {static_cast<Int128>(quotient), static_cast<Int128>(2 * rest + un)};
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
void MajorRange(Int128 u0, int su, int limit, Int128& lo, Int128& hi) {
  if (su > 0) {
    lo = std::max(lo, -u0);
    hi = std::min(hi, Int128{limit} - 1 - u0);
  } else {
    lo = std::max(lo, u0 - (limit - 1));
    hi = std::min(hi, u0);
  }
}

// Narrows [lo, hi] to the steps whose minor offset q(i) lies in [a, b].
void MinorRange(Int128 a, Int128 b, Int128 n, Int128 m, Int128& lo, Int128& hi) {
  if (lo > hi) return;
  // q never leaves [0, m], so bounds outside that range constrain nothing.
  if (a > m || b < 0) {
    hi = lo - 1;
    return;
  }
  if (m == 0) return;
  if (n < kClosedFormLimit) {
    // q(i) >= a  <=>  2·i·m >= (2a - 1)·n;  q(i) <= b  <=>  2·i·m < (2b + 1)·n.
    if (a > 0) lo = std::max(lo, CeilDiv((2 * a - 1) * n, 2 * m));
    if (b < m) hi = std::min(hi, CeilDiv((2 * b + 1) * n, 2 * m) - 1);
    return;
  }
  // Lines of near 2^64 steps: search the exact, non-decreasing q instead.
  if (a > 0) lo = FirstWhere(lo, hi, [&](Int128 i) { return StateAt(i, n, m).q >= a; });
  if (b < m && lo <= hi) hi = FirstWhere(lo, hi, [&](Int128 i) { return StateAt(i, n, m).q > b; }) - 1;
}

}  // namespace

template <PenMode M>
void DrawClippedLine(const RasterTarget& t, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                     std::int64_t y1, std::uint32_t colour) {
  if (t.bits == nullptr || t.width <= 0 || t.height <= 0) return;
  const Int128 dx = Int128{x1} - x0, dy = Int128{y1} - y0;
  const Int128 ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
  const bool xMajor = ax >= ay;
  const Int128 n = xMajor ? ax : ay;
  const Int128 m = xMajor ? ay : ax;
  if (n == 0) return;
  const Int128 u0 = xMajor ? x0 : y0, w0 = xMajor ? y0 : x0;
  const int su = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const int sw = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const int uLimit = xMajor ? t.width : t.height;
  const int wLimit = xMajor ? t.height : t.width;

  Int128 lo = 0, hi = n - 1;
  MajorRange(u0, su, uLimit, lo, hi);
  // The minor coordinate w0 + sw·q must lie in [0, wLimit).
  const Int128 a = sw > 0 ? -w0 : w0 - (wLimit - 1);
  const Int128 b = sw > 0 ? Int128{wLimit} - 1 - w0 : w0;
  MinorRange(a, b, n, m, lo, hi);
  if (lo > hi) return;

  const StepState first = StateAt(lo, n, m);
  const auto u = static_cast<std::int64_t>(u0 + su * lo);
  const auto w = static_cast<std::int64_t>(w0 + sw * first.q);
  const std::int64_t x = xMajor ? u : w, y = xMajor ? w : u;
  const std::ptrdiff_t stepX = xMajor ? su : sw;
  const std::ptrdiff_t stepY = (xMajor ? sw : su) * t.stride;
  const std::ptrdiff_t majorStep = xMajor ? stepX : stepY, minorStep = xMajor ? stepY : stepX;
  const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(y) * t.stride + static_cast<std::ptrdiff_t>(x);
  const auto count = static_cast<std::int64_t>(hi - lo + 1);
  if (n < kNarrowLoopLimit) {
    Run<M, std::int64_t>(t.bits, at, majorStep, minorStep, static_cast<std::int64_t>(first.r),
                         static_cast<std::int64_t>(2 * m), static_cast<std::int64_t>(2 * n), count, colour);
  } else {
    Run<M, Int128>(t.bits, at, majorStep, minorStep, first.r, 2 * m, 2 * n, count, colour);
  }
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
