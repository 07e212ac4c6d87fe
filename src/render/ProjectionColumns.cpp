/*
 * Projects batches of model points, either to pixel columns with flags for a parallel view or to
 * x, y, w floats for mesh corners in a parallel or vanishing-point view. A scalar loop defines
 * each result; the vector kernels repeat its arithmetic in the same order and hand it their
 * leftover points. The pixel kernels also hand it a group in which a position is too large for
 * 32-bit truncation. The public functions choose a kernel through a function pointer, from the
 * width given or from the widest one the processor supports, which is looked up once. No other
 * state is kept between calls.
 */
#include "render/ProjectionColumns.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

#include "render/Projection.h"
#include "render/ProjectionInline.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kelmo {
namespace {

// One point the plain way, as PointProjector::pixels() does it.
void OnePoint(const ParallelPixels& c, const TModelPoint& p, std::int64_t& px, std::int64_t& py,
              std::uint8_t& flags) {
  const double h = c.m21 * p.X - c.m22 * p.Y + c.m23 * p.Z + c.shiftH;
  const double v = c.m31 * p.X - c.m32 * p.Y + c.m33 * p.Z + c.shiftV;
  const double sx = c.cx + h * c.scaleH;
  const double sy = c.cy - v * c.scaleV;
  // The saturating conversion comes before the validity test, so px and py are defined even for a
  // point flagged as having no position; NaN is stored as 0.
  px = TruncateSaturated(sx);
  py = TruncateSaturated(sy);
  // x - x is 0 for a finite x and NaN for any other.
  const bool valid = (h - h) + (v - v) == 0.0 && !std::isunordered(sx, sy);
  // The two bits are independent: a marker with finite coordinates gets 3, that is kPixelValid and
  // kPixelPenUp together, so a reader must test the marker bit first.
  flags = static_cast<std::uint8_t>((valid ? kPixelValid : 0) | (p.isPenUp() ? kPixelPenUp : 0));
}

void PlainColumns(const ParallelPixels& c, const TModelPoint* points, std::size_t n, std::int64_t* px,
                  std::int64_t* py, std::uint8_t* flags) {
  for (std::size_t i = 0; i < n; ++i) OnePoint(c, points[i], px[i], py[i], flags[i]);
}

float PlainNearness(const ParallelPixels& c, const DepthRow& depth, const double* xyz, std::size_t n,
                    float scale, float* xyw) {
  // NaN stands for "no nearness" because 0 and negative numbers are ordinary values of -d in a
  // parallel view.
  constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
  float largest = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double x = xyz[3 * i], y = xyz[3 * i + 1], z = xyz[3 * i + 2];
    const double d = depth.m11 * x - depth.m12 * y + depth.m13 * z + depth.shift;
    const double h = c.m21 * x - c.m22 * y + c.m23 * z + c.shiftH;
    const double v = c.m31 * x - c.m32 * y + c.m33 * z + c.shiftV;
    // These defaults are what a point at the eye's depth keeps: the picture's centre as position
    // and no nearness. Leaving that point out below also avoids the division by zero.
    double F = 1.0, sx = c.cx, sy = c.cy, w = kNone;
    const bool atEye = depth.vanishing && d + kEyeDistance == 0.0;  // the eye's own depth has no picture
    if (!atEye) {
      if (depth.vanishing) F = kEyeDistance / (d + kEyeDistance);
      sx = c.cx + h * c.scaleH * F;
      sy = c.cy - v * c.scaleV * F;
      // A position is written even when this fails; just w tells the reader to drop the point.
      // With a vanishing point, d equal to kEyeDistance gives F = 0.5 and w = 0.5, while d = -2 *
      // kEyeDistance gives F = -1, behind the eye, and w stays NaN.
      if (std::isfinite(h * F) && std::isfinite(v * F) && sx == sx && sy == sy)
        w = !depth.vanishing ? -d : F > 0 ? F : kNone;
    }
    xyw[3 * i] = static_cast<float>(sx) * scale;
    xyw[3 * i + 1] = static_cast<float>(sy) * scale;
    xyw[3 * i + 2] = static_cast<float>(w);
    // In a parallel view w is -d and may be negative, hence the absolute value. It may also be
    // infinite when d overflows; such a w is stored but kept out of the maximum.
    if (std::isfinite(w)) largest = std::max(largest, std::fabs(static_cast<float>(w)));
  }
  return largest;
}

#if defined(__x86_64__)

// Positions below this size truncate in 32 bits; any other lane (far away,
// infinite, NaN) takes the plain way.
constexpr double kNear = 2147483648.0;

// The model streams from memory: its values this far ahead are asked for
// early (256 points).
constexpr std::ptrdiff_t kPrefetchDoubles = std::ptrdiff_t{3} * 256;

// The four flags bytes of a group of up to four points from the lanes' bit
// masks (bit k: lane k), lowest lane first.
struct FlagBytes {
  // Indexed by valid | penUp << 4. For example valid = 0b0011 and penUp = 0b0010 give index 35 and
  // the value 0x00000301: lane 0 is valid, lane 1 is valid and a marker, lanes 2 and 3 are empty.
  std::array<std::uint32_t, 256> ofMasks{};
  constexpr FlagBytes() {
    for (unsigned valid = 0; valid < 16; ++valid)
      for (unsigned penUp = 0; penUp < 16; ++penUp) {
        std::uint32_t bytes = 0;
        // Lane k goes to byte k counted from the low end, which x86 stores first, so a plain copy
        // of the word puts the flags in point order.
        for (unsigned k = 0; k < 4; ++k)
          bytes |= (((valid >> k) & 1U) * kPixelValid | ((penUp >> k) & 1U) * kPixelPenUp) << (8 * k);
        ofMasks[valid | penUp << 4] = bytes;
      }
  }
};
constexpr FlagBytes kFlagBytes{};

// Copies just `lanes` bytes, 2 or 4, so the two-point kernel does not write past its pair. Both
// masks must be below 16 to stay inside the table.
void StoreFlags(std::uint8_t* flags, unsigned valid, unsigned penUp, std::size_t lanes) {
  const std::uint32_t bytes = kFlagBytes.ofMasks[valid | penUp << 4];
  std::memcpy(flags, &bytes, lanes);
}

// Two points a round in SSE2, which every x86-64 has.
void Sse2Columns(const ParallelPixels& c, const TModelPoint* points, std::size_t n, std::int64_t* px,
                 std::int64_t* py, std::uint8_t* flags) {
  // The kernels read the points as one run of doubles, X, Y, Z after each other. Padding or
  // another member in TModelPoint would shift each later point, and this stops the build then.
  static_assert(sizeof(TModelPoint) == 3 * sizeof(double));
  const __m128d m21 = _mm_set1_pd(c.m21), m22 = _mm_set1_pd(c.m22), m23 = _mm_set1_pd(c.m23);
  const __m128d m31 = _mm_set1_pd(c.m31), m32 = _mm_set1_pd(c.m32), m33 = _mm_set1_pd(c.m33);
  const __m128d shiftH = _mm_set1_pd(c.shiftH), shiftV = _mm_set1_pd(c.shiftV);
  const __m128d cx = _mm_set1_pd(c.cx), cy = _mm_set1_pd(c.cy);
  const __m128d scaleH = _mm_set1_pd(c.scaleH), scaleV = _mm_set1_pd(c.scaleV);
  // Both bounds are exclusive, so 2147483647.9 still passes and truncates to 2147483647, the
  // largest 32-bit value. Comparisons with NaN are false, so a NaN lane fails as well.
  const __m128d near = _mm_set1_pd(kNear), minusNear = _mm_set1_pd(-kNear), penUp = _mm_set1_pd(kPenUp);
  std::size_t i = 0;
  for (; i + 2 <= n; i += 2) {
    const auto* d = reinterpret_cast<const double*>(points + i);
    // A prefetch is a hint that does not fault, so the address may run past the last point. A
    // round reads 48 bytes, less than a 64-byte cache line, so one request a round keeps up.
    __builtin_prefetch(d + kPrefetchDoubles);
    const __m128d a = _mm_loadu_pd(d), b = _mm_loadu_pd(d + 2), e = _mm_loadu_pd(d + 4);
    // The loads hold a = X0 Y0, b = Z0 X1, e = Y1 Z1. Each shuffle takes one lane from each of two
    // loads: X0 X1, then Y0 Y1, then Z0 Z1.
    const __m128d x = _mm_shuffle_pd(a, b, 2), y = _mm_shuffle_pd(a, e, 1), z = _mm_shuffle_pd(b, e, 2);
    // Floating-point sums depend on their order, so the grouping must stay that of OnePoint(), or
    // the last bits and sometimes the truncated pixel would differ between the two paths.
    const __m128d h = _mm_add_pd(
        _mm_add_pd(_mm_sub_pd(_mm_mul_pd(m21, x), _mm_mul_pd(m22, y)), _mm_mul_pd(m23, z)), shiftH);
    const __m128d v = _mm_add_pd(
        _mm_add_pd(_mm_sub_pd(_mm_mul_pd(m31, x), _mm_mul_pd(m32, y)), _mm_mul_pd(m33, z)), shiftV);
    const __m128d sx = _mm_add_pd(cx, _mm_mul_pd(h, scaleH));
    const __m128d sy = _mm_sub_pd(cy, _mm_mul_pd(v, scaleV));
    const __m128d inX = _mm_and_pd(_mm_cmplt_pd(sx, near), _mm_cmpgt_pd(sx, minusNear));
    const __m128d inY = _mm_and_pd(_mm_cmplt_pd(sy, near), _mm_cmpgt_pd(sy, minusNear));
    // A bounded sx and sy already prove h and v finite, since an infinite or NaN h makes sx
    // infinite or NaN too. That is why h and v need no test of their own here.
    const auto valid = static_cast<unsigned>(_mm_movemask_pd(_mm_and_pd(inX, inY)));
    const auto marker = static_cast<unsigned>(_mm_movemask_pd(
        _mm_and_pd(_mm_and_pd(_mm_cmpeq_pd(x, penUp), _mm_cmpeq_pd(y, penUp)), _mm_cmpeq_pd(z, penUp))));
    // One lane out of range sends both points through the scalar code, which writes all their
    // columns and flags. A finite position beyond 32 bits is still valid there, so this mask must
    // not be stored as the flags before this test.
    if (valid != 3) {
      PlainColumns(c, points + i, 2, px + i, py + i, flags + i);
      continue;
    }
    const __m128i ix = _mm_cvttpd_epi32(sx), iy = _mm_cvttpd_epi32(sy);
    // SSE2 has no widening from 32 to 64 bits, so the sign is spread over a second word by the
    // shift and interleaved above the value: -5 becomes FFFFFFFB with FFFFFFFF above it, which is
    // -5 in 64 bits.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(px + i), _mm_unpacklo_epi32(ix, _mm_srai_epi32(ix, 31)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(py + i), _mm_unpacklo_epi32(iy, _mm_srai_epi32(iy, 31)));
    StoreFlags(flags + i, valid, marker, 2);
  }
  // At most one point is left here, and none for an even n; n = 0 comes straight to this call and
  // writes nothing.
  PlainColumns(c, points + i, n - i, px + i, py + i, flags + i);
}

// Four points from twelve doubles, with the stream's prefetch ahead:
// X0 Y0 | Z0 X1,  Y1 Z1 | X2 Y2,  Z2 X3 | Y3 Z3 into columns.
struct FourPoints {
  __m256d x, y, z;
};

// The function carries its own target, so the rest of the file can be built for plain x86-64. It
// is inlined into its callers, which must therefore have the avx2 target as well.
__attribute__((target("avx2"), always_inline)) inline FourPoints LoadFour(const double* d) {
  __builtin_prefetch(d + kPrefetchDoubles);
  // Four points are 96 bytes, more than one 64-byte cache line, so a second line is requested each
  // round.
  __builtin_prefetch(d + kPrefetchDoubles + 8);
  const __m256d a = _mm256_loadu_pd(d), b = _mm256_loadu_pd(d + 4), e = _mm256_loadu_pd(d + 8);
  const __m256d ab = _mm256_permute2f128_pd(a, b, 0x21);    // Z0 X1 | Y1 Z1
  const __m256d be = _mm256_permute2f128_pd(b, e, 0x21);    // X2 Y2 | Z2 X3
  const __m256d xy = _mm256_permute2f128_pd(a, be, 0x20);   // X0 Y0 | X2 Y2
  const __m256d zx = _mm256_permute2f128_pd(ab, be, 0x30);  // Z0 X1 | Z2 X3
  const __m256d yz = _mm256_permute2f128_pd(ab, e, 0x31);   // Y1 Z1 | Y3 Z3
  // AVX2 shuffles stay within 128-bit halves, which is why the halves were regrouped first. Mask
  // 0xA takes the even element of the first operand and the odd one of the second, giving X0 X1 X2
  // X3 and Z0 Z1 Z2 Z3; 0x5 does the opposite for Y.
  return {_mm256_shuffle_pd(xy, zx, 0xA), _mm256_shuffle_pd(xy, yz, 0x5), _mm256_shuffle_pd(zx, yz, 0xA)};
}

// One row of the view, a x - b y + c z + shift, in the projection's order.
__attribute__((target("avx2"), always_inline)) inline __m256d Row(__m256d a, __m256d b, __m256d c,
                                                                  __m256d shift, const FourPoints& q) {
  // Products and sums are separate instructions; fusing them would round once instead of twice and
  // break the agreement with the scalar code.
  return _mm256_add_pd(
      _mm256_add_pd(_mm256_sub_pd(_mm256_mul_pd(a, q.x), _mm256_mul_pd(b, q.y)), _mm256_mul_pd(c, q.z)),
      shift);
}

// Four points a round.
__attribute__((target("avx2"))) void Avx2Columns(const ParallelPixels& c, const TModelPoint* points,
                                                 std::size_t n, std::int64_t* px, std::int64_t* py,
                                                 std::uint8_t* flags) {
  const __m256d m21 = _mm256_set1_pd(c.m21), m22 = _mm256_set1_pd(c.m22), m23 = _mm256_set1_pd(c.m23);
  const __m256d m31 = _mm256_set1_pd(c.m31), m32 = _mm256_set1_pd(c.m32), m33 = _mm256_set1_pd(c.m33);
  const __m256d shiftH = _mm256_set1_pd(c.shiftH), shiftV = _mm256_set1_pd(c.shiftV);
  const __m256d cx = _mm256_set1_pd(c.cx), cy = _mm256_set1_pd(c.cy);
  const __m256d scaleH = _mm256_set1_pd(c.scaleH), scaleV = _mm256_set1_pd(c.scaleV);
  const __m256d near = _mm256_set1_pd(kNear), minusNear = _mm256_set1_pd(-kNear);
  const __m256d penUp = _mm256_set1_pd(kPenUp);
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const auto* d = reinterpret_cast<const double*>(points + i);
    const FourPoints q = LoadFour(d);
    const __m256d h = Row(m21, m22, m23, shiftH, q), v = Row(m31, m32, m33, shiftV, q);
    const __m256d sx = _mm256_add_pd(cx, _mm256_mul_pd(h, scaleH));
    const __m256d sy = _mm256_sub_pd(cy, _mm256_mul_pd(v, scaleV));
    const __m256d inX =
        _mm256_and_pd(_mm256_cmp_pd(sx, near, _CMP_LT_OQ), _mm256_cmp_pd(sx, minusNear, _CMP_GT_OQ));
    const __m256d inY =
        _mm256_and_pd(_mm256_cmp_pd(sy, near, _CMP_LT_OQ), _mm256_cmp_pd(sy, minusNear, _CMP_GT_OQ));
    const auto valid = static_cast<unsigned>(_mm256_movemask_pd(_mm256_and_pd(inX, inY)));
    const auto marker = static_cast<unsigned>(_mm256_movemask_pd(_mm256_and_pd(
        _mm256_and_pd(_mm256_cmp_pd(q.x, penUp, _CMP_EQ_OQ), _mm256_cmp_pd(q.y, penUp, _CMP_EQ_OQ)),
        _mm256_cmp_pd(q.z, penUp, _CMP_EQ_OQ))));
    // As in the two-point kernel, a single far or non-finite lane sends the whole group through
    // the scalar code.
    if (valid != 15) {
      PlainColumns(c, points + i, 4, px + i, py + i, flags + i);
      continue;
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(px + i), _mm256_cvtepi32_epi64(_mm256_cvttpd_epi32(sx)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(py + i), _mm256_cvtepi32_epi64(_mm256_cvttpd_epi32(sy)));
    StoreFlags(flags + i, valid, marker, 4);
  }
  // Zero to three points remain. With n = 7, one round here takes four, the SSE2 loop takes two
  // and its scalar tail takes the last.
  Sse2Columns(c, points + i, n - i, px + i, py + i, flags + i);
}

// Four points a round; the floats are written through a small block, as
// the three columns interleave.
__attribute__((target("avx2"))) float Avx2Nearness(const ParallelPixels& c, const DepthRow& depth,
                                                   const double* xyz, std::size_t n, float scale,
                                                   float* xyw) {
  const __m256d m11 = _mm256_set1_pd(depth.m11), m12 = _mm256_set1_pd(depth.m12),
                m13 = _mm256_set1_pd(depth.m13), shiftD = _mm256_set1_pd(depth.shift);
  const __m256d m21 = _mm256_set1_pd(c.m21), m22 = _mm256_set1_pd(c.m22), m23 = _mm256_set1_pd(c.m23);
  const __m256d m31 = _mm256_set1_pd(c.m31), m32 = _mm256_set1_pd(c.m32), m33 = _mm256_set1_pd(c.m33);
  const __m256d shiftH = _mm256_set1_pd(c.shiftH), shiftV = _mm256_set1_pd(c.shiftV);
  const __m256d cx = _mm256_set1_pd(c.cx), cy = _mm256_set1_pd(c.cy);
  const __m256d scaleH = _mm256_set1_pd(c.scaleH), scaleV = _mm256_set1_pd(c.scaleV);
  const __m256d zero = _mm256_setzero_pd(), none = _mm256_set1_pd(std::numeric_limits<double>::quiet_NaN());
  const __m256d one = _mm256_set1_pd(1.0), eye = _mm256_set1_pd(kEyeDistance);
  // The mask clears the sign bit of each float, which gives |w| without a branch.
  const __m128 times = _mm_set1_ps(scale), magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
  __m128 largest = _mm_setzero_ps();
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const double* p = xyz + 3 * i;
    const FourPoints q = LoadFour(p);
    const __m256d d = Row(m11, m12, m13, shiftD, q);
    const __m256d h = Row(m21, m22, m23, shiftH, q), v = Row(m31, m32, m33, shiftV, q);
    // Here near is the nearness of each lane, -d until a vanishing point replaces it, and has
    // nothing to do with the bound kNear.
    __m256d F = one, atEye = zero, near = _mm256_sub_pd(zero, d);
    if (depth.vanishing) {
      // The eye's own depth has no picture.
      const __m256d ahead = _mm256_add_pd(d, eye);
      atEye = _mm256_cmp_pd(ahead, zero, _CMP_EQ_OQ);
      // The division runs in all four lanes, also where ahead is 0. Whatever comes out there is
      // discarded below, where atEye puts the centre in its place and clears the lane's validity.
      F = _mm256_div_pd(eye, ahead);
      near = _mm256_blendv_pd(none, F, _mm256_cmp_pd(F, zero, _CMP_GT_OQ));
    }
    const __m256d hF = _mm256_mul_pd(h, F), vF = _mm256_mul_pd(v, F);
    const __m256d sx =
        _mm256_blendv_pd(_mm256_add_pd(cx, _mm256_mul_pd(_mm256_mul_pd(h, scaleH), F)), cx, atEye);
    const __m256d sy =
        _mm256_blendv_pd(_mm256_sub_pd(cy, _mm256_mul_pd(_mm256_mul_pd(v, scaleV), F)), cy, atEye);
    // x - x is 0 for a finite x and NaN for any other.
    const __m256d finiteHV =
        _mm256_cmp_pd(_mm256_add_pd(_mm256_sub_pd(hF, hF), _mm256_sub_pd(vF, vF)), zero, _CMP_EQ_OQ);
    const __m256d valid = _mm256_andnot_pd(atEye, _mm256_and_pd(finiteHV, _mm256_cmp_pd(sx, sy, _CMP_ORD_Q)));
    const __m256d w = _mm256_blendv_pd(none, near, valid);
    const __m128 fx = _mm_mul_ps(_mm256_cvtpd_ps(sx), times), fy = _mm_mul_ps(_mm256_cvtpd_ps(sy), times);
    const __m128 fw = _mm256_cvtpd_ps(w);
    // The largest over the lanes whose nearness is finite: the others count as 0.
    const __m256d finiteW = _mm256_cmp_pd(_mm256_sub_pd(w, w), zero, _CMP_EQ_OQ);
    // Lanes without a finite w are masked to 0 before the maximum: _mm_max_ps returns its second
    // operand when one is NaN, so an unmasked NaN would wipe out the largest value found so far.
    largest = _mm_max_ps(largest, _mm_and_ps(_mm256_cvtpd_ps(_mm256_and_pd(w, finiteW)), magnitude));
    alignas(16) float columns[12];
    _mm_store_ps(columns, fx);
    _mm_store_ps(columns + 4, fy);
    _mm_store_ps(columns + 8, fw);
    for (std::size_t k = 0; k < 4; ++k) {
      xyw[3 * (i + k)] = columns[k];
      xyw[3 * (i + k) + 1] = columns[4 + k];
      xyw[3 * (i + k) + 2] = columns[8 + k];
    }
  }
  alignas(16) float lanes[4];
  _mm_store_ps(lanes, largest);
  const float most = std::max(std::max(lanes[0], lanes[1]), std::max(lanes[2], lanes[3]));
  // The scalar loop finishes up to three points and returns their own largest, or 0 when none are
  // left, so it can be combined directly.
  return std::max(most, PlainNearness(c, depth, xyz + 3 * i, n - i, scale, xyw + 3 * i));
}

#endif

using Nearness = float (*)(const ParallelPixels&, const DepthRow&, const double*, std::size_t, float, float*);

// Nearness has no SSE2 kernel: on x86-64 Plain means scalar code here, while ColumnsOf() answers
// Plain with the SSE2 one.
Nearness NearnessOf(ColumnWidth width) {
#if defined(__x86_64__)
  if (width == ColumnWidth::Avx2) return Avx2Nearness;
#endif
  (void)width;
  return PlainNearness;
}

using Columns = void (*)(const ParallelPixels&, const TModelPoint*, std::size_t, std::int64_t*, std::int64_t*,
                         std::uint8_t*);

Columns ColumnsOf(ColumnWidth width) {
#if defined(__x86_64__)
  return width == ColumnWidth::Avx2 ? Avx2Columns : Sse2Columns;
#else
  (void)width;
  return PlainColumns;
#endif
}

}  // namespace

std::vector<ColumnWidth> supportedColumnWidths() {
  // Plain goes in first without a test, so the list is not empty and back() on it is valid for the
  // callers below.
  std::vector<ColumnWidth> widths{ColumnWidth::Plain};
#if defined(__x86_64__)
  // Needed before __builtin_cpu_supports() when this runs during static initialisation, ahead of
  // the runtime's own setup; calling it again does no harm.
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) widths.push_back(ColumnWidth::Avx2);
#endif
  return widths;
}

// The width is not checked against the processor: the caller must pass one from
// supportedColumnWidths(), as AVX2 instructions stop the program where they are missing.
void parallelPixelColumns(ColumnWidth width, const ParallelPixels& c, const TModelPoint* points,
                          std::size_t n, std::int64_t* px, std::int64_t* py, std::uint8_t* flags) {
  ColumnsOf(width)(c, points, n, px, py, flags);
}

void parallelPixelColumns(const ParallelPixels& c, const TModelPoint* points, std::size_t n, std::int64_t* px,
                          std::int64_t* py, std::uint8_t* flags) {
  // Set on the first call, which the language makes safe across threads; later calls cost one
  // indirect call.
  static const Columns widest = ColumnsOf(supportedColumnWidths().back());
  widest(c, points, n, px, py, flags);
}

float nearnessColumns(ColumnWidth width, const ParallelPixels& c, const DepthRow& depth, const double* xyz,
                      std::size_t n, float scale, float* xyw) {
  return NearnessOf(width)(c, depth, xyz, n, scale, xyw);
}

float nearnessColumns(const ParallelPixels& c, const DepthRow& depth, const double* xyz, std::size_t n,
                      float scale, float* xyw) {
  static const Nearness widest = NearnessOf(supportedColumnWidths().back());
  return widest(c, depth, xyz, n, scale, xyw);
}

}  // namespace kelmo
