#pragma once
// Pixels with a depth: the faces of a mesh written into a buffer of the
// nearest face at every pixel, and lines stepped over the same pixels the
// line rasterizer sets, each pixel with its share of the way along the line.
//
// Depth is kept as nearness w, larger for nearer points: the negated depth
// for a parallel projection, the perspective factor for a vanishing point.
// Both are affine in screen position over any plane, so a face's nearness
// is interpolated across its pixels and a line's along its steps.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "render/LineRaster.h"
#include "render/ProjectionInline.h"

namespace kelmo::depth_detail {

// A projected point with its nearness; w is NaN where the point has none
// (the eye's depth, or behind the eye).
struct ScreenCorner {
  float x = 0, y = 0, w = 0;
};

inline double NearnessOf(const ProjectedPoint& p, bool vanishing) {
  if (!p.valid) return std::numeric_limits<double>::quiet_NaN();
  if (vanishing) return p.F > 0 ? p.F : std::numeric_limits<double>::quiet_NaN();
  return -p.d;
}

// The nearness of a point that has a picture, from its depth d.
inline double NearnessOfDepth(double d, bool vanishing) {
  if (!vanishing) return -d;
  const double F = kEyeDistance / (d + kEyeDistance);  // as the projection finds it
  return F > 0 ? F : std::numeric_limits<double>::quiet_NaN();
}

// The depth (view axis, model units) back from a nearness.
inline double DepthOf(double w, bool vanishing) { return vanishing ? kEyeDistance / w - kEyeDistance : -w; }

inline constexpr float kNothing = -std::numeric_limits<float>::infinity();

// The columns [x0, x1] and rows [y0, y1] of the pixel centres within the
// triangle's bounds, limited to columns [0, width) and rows [top, bottom);
// false when there are none or a corner has no nearness.
struct CentreBounds {
  int x0, x1, y0, y1;
};
inline bool CentresWithin(const ScreenCorner& a, const ScreenCorner& b, const ScreenCorner& c, int width,
                          int top, int bottom, CentreBounds& bounds) {
  if (!(a.w == a.w && b.w == b.w && c.w == c.w)) return false;
  // Corners with a nearness have a position (perhaps infinite, never NaN),
  // so plain min and max do. Each bound is taken to within two pixels of
  // the rows and columns first: beyond that its rounding changes nothing,
  // and near them (pictures narrower than 2^22 pixels) a half comes off
  // exactly and floor and ceiling come from truncation, four lanes at once.
  using Four = float __attribute__((vector_size(16)));
  using FourInts = std::int32_t __attribute__((vector_size(16)));
  const float minX = std::min(std::min(a.x, b.x), c.x), maxX = std::max(std::max(a.x, b.x), c.x);
  const float minY = std::min(std::min(a.y, b.y), c.y), maxY = std::max(std::max(a.y, b.y), c.y);
  const auto right = static_cast<float>(width) + 1.5F, up = static_cast<float>(top) - 1.5F,
             down = static_cast<float>(bottom) + 1.5F;
  const Four low{-1.5F, up, -1.5F, up}, high{right, down, right, down};
  Four v{minX, minY, maxX, maxY};
  v = v < low ? low : v;
  v = v > high ? high : v;
  // -floor(1/2 - v) is the ceiling of v - 1/2: the first centre at or after v.
  const Four t = Four{0.5F - v[0], 0.5F - v[1], v[2] - 0.5F, v[3] - 0.5F};
  FourInts f = __builtin_convertvector(t, FourInts);
  f -= __builtin_convertvector(f, Four) > t ? FourInts{1, 1, 1, 1} : FourInts{};
  bounds.x0 = std::max(0, -f[0]);
  bounds.y0 = std::max(top, -f[1]);
  bounds.x1 = std::min(width - 1, f[2]);
  bounds.y1 = std::min(bottom - 1, f[3]);
  return (bounds.x0 <= bounds.x1) & (bounds.y0 <= bounds.y1);
}

// One triangle's edge functions and nearness plane. Edge functions are
// positive inside: e(p) = (q1 - q0) x (p - q0), signed by the winding; each
// evaluated afresh at every centre, so neighbours agree on a shared edge as
// far as rounding lets them.
struct FaceSetup {
  double x0, y0, x1, y1, x2, y2, area;
  double ex0, ex1, ex2, ey0, ey1, ey2;

  // False for a triangle seen edge-on: it covers no area.
  bool set(const ScreenCorner& a, const ScreenCorner& b, const ScreenCorner& c) {
    x0 = a.x, y0 = a.y, x1 = b.x, y1 = b.y, x2 = c.x, y2 = c.y;
    area = (x1 - x0) * (y2 - y0) - (y1 - y0) * (x2 - x0);
    if (area == 0 || !std::isfinite(area)) return false;
    const double sign = area > 0 ? 1.0 : -1.0;
    ex0 = sign * (y0 - y1), ex1 = sign * (y1 - y2), ex2 = sign * (y2 - y0);
    ey0 = sign * (x1 - x0), ey1 = sign * (x2 - x1), ey2 = sign * (x0 - x2);
    return true;
  }
  bool inside(double px, double py) const {
    return (ex0 * (px - x0) + ey0 * (py - y0) >= 0) & (ex1 * (px - x1) + ey1 * (py - y1) >= 0) &
           (ex2 * (px - x2) + ey2 * (py - y2) >= 0);
  }
};

// The nearness over a triangle, pushed back (see TrianglePixels).
struct FacePlane {
  double gx = 0, gy = 0, w00 = 0, x0 = 0, y0 = 0;

  FacePlane() = default;
  FacePlane(const FaceSetup& f, const ScreenCorner& a, const ScreenCorner& b, const ScreenCorner& c,
            double slack)
      : x0(f.x0), y0(f.y0) {
    const double w0 = a.w, w1 = b.w, w2 = c.w;
    const double perArea = 1.0 / f.area;
    gx = ((w1 - w0) * (f.y2 - f.y0) - (w2 - w0) * (f.y1 - f.y0)) * perArea;
    gy = ((w2 - w0) * (f.x1 - f.x0) - (w1 - w0) * (f.x2 - f.x0)) * perArea;
    w00 = w0 - (std::fabs(gx) + std::fabs(gy) + slack);
  }
  float at(double px, double py) const { return static_cast<float>(w00 + gx * (px - x0) + gy * (py - y0)); }
};

// TrianglePixels over the centres within bounds found by CentresWithin.
template <class Put>
inline void TrianglePixelsWithin(const ScreenCorner& a, const ScreenCorner& b, const ScreenCorner& c,
                                 const CentreBounds& bounds, double slack, Put&& put) {
  FaceSetup f{};
  if (!f.set(a, b, c)) return;
  // The plane is set up at the first centre inside: many faces cover none
  // of the centres their bounds hold.
  bool planned = false;
  FacePlane plane;
  for (int y = bounds.y0; y <= bounds.y1; ++y) {
    const double py = y + 0.5;
    for (int x = bounds.x0; x <= bounds.x1; ++x) {
      const double px = x + 0.5;
      if (!f.inside(px, py)) continue;
      if (!planned) {
        plane = FacePlane(f, a, b, c, slack);
        planned = true;
      }
      put(x, y, plane.at(px, py));
    }
  }
}

// A face whose centres CentresWithin found, by its corners.
struct SmallFace {
  const ScreenCorner *a, *b, *c;
  CentreBounds bounds;
};

// The vectors of a judge of kLanes faces at a time.
template <std::size_t kLanes>
struct FaceLanes;
template <>
struct FaceLanes<2> {
  using Lanes = double __attribute__((vector_size(16)));
  using Mask = std::int64_t __attribute__((vector_size(16)));
  using Floats = float __attribute__((vector_size(8)));
};
template <>
struct FaceLanes<4> {
  using Lanes = double __attribute__((vector_size(32)));
  using Mask = std::int64_t __attribute__((vector_size(32)));
  using Floats = float __attribute__((vector_size(16)));
};

// TrianglePixelsWithin for faces whose bounds span at most two columns and
// two rows of centres, most of a dense mesh's, kLanes faces at a time (2 or
// 4, a vector of doubles): each lane by the same operations as FaceSetup,
// FacePlane and their tests, so every face puts the pixels and nearness it
// puts alone (in another order). face(k) gives face k of [0, count).
template <std::size_t kLanes, class Face, class Put>
[[gnu::always_inline]] inline void SmallFacesPixels(Face&& face, std::size_t count, double slack, Put&& put) {
  using Lanes = typename FaceLanes<kLanes>::Lanes;
  using Mask = typename FaceLanes<kLanes>::Mask;
  using Floats = typename FaceLanes<kLanes>::Floats;
  const Lanes one = Lanes{} + 1.0;
  const Mask magnitude = Mask{} + std::numeric_limits<std::int64_t>::max();
  for (std::size_t group = 0; group < count; group += kLanes) {
    const std::size_t lanes = std::min(kLanes, count - group);
    Floats ax, ay, aw, bx, by, bw, cx, cy, cw;
    Lanes px, py;
    Mask wide, tall;
    std::array<int, kLanes> x0{}, y0{};
    for (std::size_t j = 0; j < kLanes; ++j) {
      const SmallFace f = face(group + std::min(j, lanes - 1));  // spare lanes repeat the last face
      ax[j] = f.a->x, ay[j] = f.a->y, aw[j] = f.a->w;
      bx[j] = f.b->x, by[j] = f.b->y, bw[j] = f.b->w;
      cx[j] = f.c->x, cy[j] = f.c->y, cw[j] = f.c->w;
      x0[j] = f.bounds.x0, y0[j] = f.bounds.y0;
      px[j] = f.bounds.x0 + 0.5, py[j] = f.bounds.y0 + 0.5;
      wide[j] = f.bounds.x1 > f.bounds.x0 ? -1 : 0;
      tall[j] = f.bounds.y1 > f.bounds.y0 ? -1 : 0;
    }
    const Lanes fx0 = __builtin_convertvector(ax, Lanes), fy0 = __builtin_convertvector(ay, Lanes);
    const Lanes fx1 = __builtin_convertvector(bx, Lanes), fy1 = __builtin_convertvector(by, Lanes);
    const Lanes fx2 = __builtin_convertvector(cx, Lanes), fy2 = __builtin_convertvector(cy, Lanes);
    const Lanes area = (fx1 - fx0) * (fy2 - fy0) - (fy1 - fy0) * (fx2 - fx0);
    const Mask covers = (area != 0) & (area - area == 0);  // not seen edge-on, finite
    const Lanes sign = area > 0 ? one : -one;
    const Lanes ex0 = sign * (fy0 - fy1), ex1 = sign * (fy1 - fy2), ex2 = sign * (fy2 - fy0);
    const Lanes ey0 = sign * (fx1 - fx0), ey1 = sign * (fx2 - fx1), ey2 = sign * (fx0 - fx2);
    const Lanes w0 = __builtin_convertvector(aw, Lanes), w1 = __builtin_convertvector(bw, Lanes),
                w2 = __builtin_convertvector(cw, Lanes);
    const Lanes perArea = one / area;
    const Lanes gx = ((w1 - w0) * (fy2 - fy0) - (w2 - w0) * (fy1 - fy0)) * perArea;
    const Lanes gy = ((w2 - w0) * (fx1 - fx0) - (w1 - w0) * (fx2 - fx0)) * perArea;
    // Vector casts keep the bits: the sign bit cleared, as fabs does.
    const Lanes absX = (Lanes)((Mask)gx & magnitude), absY = (Lanes)((Mask)gy & magnitude);
    const Lanes w00 = w0 - (absX + absY + slack);
    // The centres the faces cover, as bits kLanes * centre + lane: which a
    // face covers is a coin toss, so only those covered cost a step of their own.
    std::array<float, 4 * kLanes> nearness{};
    unsigned covered = 0;
    const auto centre = [&](unsigned index, const Mask& taken) {
      const Lanes qx = (index & 1) != 0 ? px + 1 : px, qy = (index & 2) != 0 ? py + 1 : py;
      const Mask in = (ex0 * (qx - fx0) + ey0 * (qy - fy0) >= 0) &
                      (ex1 * (qx - fx1) + ey1 * (qy - fy1) >= 0) &
                      (ex2 * (qx - fx2) + ey2 * (qy - fy2) >= 0) & taken & covers;
      const Floats w = __builtin_convertvector(w00 + gx * (qx - fx0) + gy * (qy - fy0), Floats);
      for (std::size_t j = 0; j < kLanes; ++j) {
        nearness[kLanes * index + j] = w[j];
        covered |= static_cast<unsigned>(in[j] & 1) << (kLanes * index + j);
      }
    };
    const Mask all = ~Mask{}, both = wide & tall;
    centre(0, all);
    centre(1, wide);
    centre(2, tall);
    centre(3, both);
    const unsigned used = (1U << lanes) - 1;
    covered &= (used | used << kLanes | used << (2 * kLanes) | used << (3 * kLanes));
    for (; covered != 0; covered &= covered - 1) {
      const auto bit = static_cast<unsigned>(std::countr_zero(covered));
      const std::size_t lane = bit % kLanes;
      const unsigned index = bit / kLanes;
      put(x0[lane] + static_cast<int>(index & 1), y0[lane] + static_cast<int>(index >> 1), nearness[bit]);
    }
  }
}

// Calls put(x, y, w) with the triangle's nearness w at every pixel in
// columns [0, width) and rows [top, bottom) whose centre lies inside or on
// the triangle. Each face comes pushed back by its own nearness change over
// one pixel along each axis (plus `slack`): a line stepped over the pixels
// lies within half a pixel along its major axis and one pixel across of its
// true position, so the faces an edge lies on never come out in front of it,
// however steeply they are seen, while a face an edge passes behind still
// hides it from its first pixel.
template <class Put>
inline void TrianglePixels(const ScreenCorner& a, const ScreenCorner& b, const ScreenCorner& c, int width,
                           int top, int bottom, double slack, Put&& put) {
  CentreBounds bounds{};
  // Most faces of a dense mesh hold no pixel centre in their bounds.
  if (CentresWithin(a, b, c, width, top, bottom, bounds)) TrianglePixelsWithin(a, b, c, bounds, slack, put);
}

// TrianglePixels into the rows [top, bottom) of a buffer of `width` columns
// (row y at depth + (y - top) * width), keeping the nearer value.
inline void WriteTriangle(const ScreenCorner& a, const ScreenCorner& b, const ScreenCorner& c, float* depth,
                          int width, int top, int bottom, double slack) {
  TrianglePixels(a, b, c, width, top, bottom, slack, [&](int x, int y, float w) {
    float& cell = depth[static_cast<std::ptrdiff_t>(y - top) * width + x];
    if (w > cell) cell = w;
  });
}

__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

// ceil(a / b) for b > 0.
template <class Int>
inline Int CeilDivide(Int a, Int b) {
  return a >= 0 ? (a + b - 1) / b : -((-a) / b);
}

// StepLine in the integer type Int, wide enough for (2a + 1) * n and
// 2 * i * m + n with every coordinate and bound of the line.
template <class Int, class Pixel>
inline void StepLineIn(Int x0, Int y0, Int x1, Int y1, int width, int top, int bottom, Pixel& pixel) {
  const Int dx = x1 - x0, dy = y1 - y0;
  const Int ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
  const bool xMajor = ax >= ay;
  const Int n = xMajor ? ax : ay, m = xMajor ? ay : ax;
  if (n == 0) return;
  const int sMajor = (xMajor ? dx : dy) < 0 ? -1 : 1, sMinor = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const Int u0 = xMajor ? x0 : y0, v0 = xMajor ? y0 : x0;
  const Int uLo = xMajor ? 0 : top, uHi = xMajor ? width - 1 : bottom - 1;
  const Int vLo = xMajor ? top : 0, vHi = xMajor ? bottom - 1 : width - 1;
  // Steps whose major coordinate is inside.
  Int lo = 0, hi = n - 1;
  if (sMajor > 0) {
    lo = std::max(lo, uLo - u0);
    hi = std::min(hi, uHi - u0);
  } else {
    lo = std::max(lo, u0 - uHi);
    hi = std::min(hi, u0 - uLo);
  }
  // Steps whose minor offset q(i) lies in [a, b].
  const Int a = sMinor > 0 ? vLo - v0 : v0 - vHi, b = sMinor > 0 ? vHi - v0 : v0 - vLo;
  if (b < 0 || lo > hi) return;
  Int q = 0, r = 0;  // q(lo), and the error term (2 lo m + n) mod 2n
  const bool endsInside =
      x0 >= 0 && x0 < width && x1 >= 0 && x1 < width && y0 >= top && y0 < bottom && y1 >= top && y1 < bottom;
  if (endsInside) {
    // Every pixel between two inside ends is inside: nothing to cut.
    r = n;
  } else if constexpr (std::is_same_v<Int, std::int64_t>) {
    // q(i) >= a from i >= (2a - 1) n / 2m on, q(i) <= b up to i < (2b + 1) n / 2m.
    if (m == 0) {
      if (a > 0) return;
    } else {
      if (a > 0) lo = std::max(lo, CeilDivide<Int>((2 * a - 1) * n, 2 * m));
      hi = std::min(hi, CeilDivide<Int>((2 * b + 1) * n, 2 * m) - 1);
    }
    if (lo > hi) return;
    const Int start = 2 * lo * m + n;
    q = start / (2 * n);
    r = start - q * 2 * n;
  } else {
    // Far ends: q(i) from i·m = Q·n + R (i·m fits 128 bits unsigned, 2·i·m
    // may not), and the run of steps inside found by halving.

    const auto state = [&](Int i, Int& qi, Int& ri) {
      const UInt128 im = static_cast<UInt128>(i) * static_cast<UInt128>(m);
      const auto un = static_cast<UInt128>(n);
      const auto quotient = static_cast<Int>(im / un), rest = static_cast<Int>(im % un);
      if (2 * rest >= n) {
        qi = quotient + 1, ri = 2 * rest - n;
      } else {
        qi = quotient, ri = 2 * rest + n;
      }
    };
    const auto qOf = [&](Int i) {
      Int qi = 0, ri = 0;
      state(i, qi, ri);
      return qi;
    };
    const auto firstWhere = [](Int from, Int to, auto pred) {  // first i in [from, to] with pred, else to + 1
      Int count = to - from + 1;
      while (count > 0) {
        const Int half = count / 2;
        if (pred(from + half)) {
          count = half;
        } else {
          from += half + 1;
          count -= half + 1;
        }
      }
      return from;
    };
    lo = firstWhere(lo, hi, [&](Int i) { return qOf(i) >= a; });
    hi = firstWhere(lo, hi, [&](Int i) { return qOf(i) > b; }) - 1;
    if (lo > hi) return;
    state(lo, q, r);
  }
  // From here every pixel is inside; the error term walks on.
  auto u = static_cast<int>(u0 + sMajor * lo), v = static_cast<int>(v0 + sMinor * q);
  const Int twoM = 2 * m, twoN = 2 * n;
  const double steps = static_cast<double>(n);
  const auto count = static_cast<std::int64_t>(hi - lo);
  auto i = static_cast<double>(lo);
  for (std::int64_t k = 0; k <= count; ++k, i += 1) {
    if (xMajor) {
      pixel(u, v, i / steps);
    } else {
      pixel(v, u, i / steps);
    }
    u += sMajor;
    r += twoM;
    if (r >= twoN) {
      r -= twoN;
      v += sMinor;
    }
  }
}

// Calls pixel(x, y, t) for every step i of the n steps of the line from
// (x0, y0) towards (x1, y1) whose pixel lies in columns [0, width) and rows
// [top, bottom), t = i / n: the pixels DrawLine sets, in the same closed
// form (minor offset floor((2im + n) / 2n)), so a line with depth sets what
// a plain line sets wherever nothing hides it.
template <class Pixel>
inline void StepLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, int width, int top,
                     int bottom, Pixel&& pixel) {
  const std::int64_t bottomRow = bottom;
  if ((x0 < 0 && x1 < 0) || (x0 >= width && x1 >= width) || (y0 < top && y1 < top) ||
      (y0 >= bottomRow && y1 >= bottomRow))
    return;
  // Near the picture, 64 bits hold every product; far ends take 128.
  constexpr std::int64_t kNearby = std::int64_t{1} << 29;
  const auto near = [](std::int64_t c) { return c > -kNearby && c < kNearby; };
  if (near(x0) && near(y0) && near(x1) && near(y1) && width < kNearby && bottom < kNearby && top > -kNearby) {
    StepLineIn<std::int64_t>(x0, y0, x1, y1, width, top, bottom, pixel);
  } else {
    StepLineIn<Int128>(x0, y0, x1, y1, width, top, bottom, pixel);
  }
}

}  // namespace kelmo::depth_detail
