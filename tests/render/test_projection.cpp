/*
 * Checks how model points become depth, horizontal and vertical coordinates and then screen
 * pixels, first against an independently computed turn and hand-worked positions, then for
 * agreement between several routes to the same result. The single-point project() is the
 * reference: once the small cases pin it down, the batch routes must reproduce its pixels,
 * validity, depths and nearness over one shared set of awkward points, frames and turns. Those
 * tests reuse their output buffers, so a route runs and is compared before the next overwrites
 * them. The last tests cover the stereo yaw and the frame that turns a window size into a centre
 * and scale.
 */
#include "render/Projection.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "render/ProjectionColumns.h"
#include "render/ProjectionInline.h"

namespace kelmo {
namespace {

using Vec = std::array<double, 3>;
using Mat = std::array<Vec, 3>;

// The sums build up with +=, so the result has to start at zero. Applied to a column vector, the
// product turns by b first and by a second.
Mat Multiply(const Mat& a, const Mat& b) {
  Mat r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) r[i][j] += a[i][k] * b[k][j];
  return r;
}

double Rad(double deg) { return deg * std::numbers::pi / 180.0; }
// The three matrices turn column vectors. A positive angle carries y towards z in Rx, z towards x
// in Ry and x towards y in Rz, so Rz of 90 degrees takes (1, 0, 0) to (0, 1, 0).
Mat Rx(double t) { return {{{1, 0, 0}, {0, std::cos(t), -std::sin(t)}, {0, std::sin(t), std::cos(t)}}}; }
Mat Ry(double t) { return {{{std::cos(t), 0, std::sin(t)}, {0, 1, 0}, {-std::sin(t), 0, std::cos(t)}}}; }
Mat Rz(double t) { return {{{std::cos(t), -std::sin(t), 0}, {std::sin(t), std::cos(t), 0}, {0, 0, 1}}}; }

// (d, h, v) = Rz(-a)·Ry(-b)·Rx(-c)·(x, -y, z): the turn written as three
// rotations about fixed axes, independent of the nine-entry formulas.
Vec TurnByRotations(double yaw, double pitch, double roll, const TModelPoint& p) {
  // Roll stands rightmost and acts first, then pitch, then yaw. With two or more angles nonzero,
  // swapping the factors generally gives a different turn.
  const Mat m = Multiply(Multiply(Rz(-Rad(yaw)), Ry(-Rad(pitch))), Rx(-Rad(roll)));
  // Model y is mirrored before the turn, so at rest a positive y ends at a negative h.
  const Vec in{p.X, -p.Y, p.Z};
  Vec out{};
  for (int i = 0; i < 3; ++i) out[i] = m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2];
  return out;
}

TModelPoint Pt(double x, double y, double z) { return TModelPoint{x, y, z}; }

// The centre is (100, 50) at one pixel per model unit, so expected positions follow directly from
// h and v.
const PictureFrameValues kUnitFrame{100.0, 50.0, 1.0};

// The defaults give parallel projection on the unit frame without a shift, so a test names only
// what it varies. Angles are in degrees, and offset holds the shifts of d, h and v in that order.
ProjectedPoint Project(double yaw, double pitch, double roll, const TModelPoint& p,
                       ProjectionMode mode = ProjectionMode::Parallel, PictureFrameValues frame = kUnitFrame,
                       Vec offset = {0, 0, 0}) {
  return ProjectPoint(ViewMatrix(yaw, pitch, roll), offset[0], offset[1], offset[2], mode, frame, p);
}

TEST(ViewMatrixTest, AgreesWithTheTurnAsThreeRotations) {
  // The single-axis rows isolate one angle each. The last three combine them and leave the usual
  // ranges, with a pitch above 90 and a yaw of -720 that must act as two whole turns.
  const struct {
    double yaw, pitch, roll;
  } angles[] = {{0, 0, 0},        {30, 0, 0},       {0, 40, 0},    {0, 0, 50},
                {318.5, -20, 75}, {181.5, 95, -33}, {-720, 1, 359}};
  // The turn is linear, so each unit point exposes one column of the matrix by itself. The last
  // point mixes the columns with unequal weights and signs.
  const TModelPoint points[] = {Pt(1, 0, 0), Pt(0, 1, 0), Pt(0, 0, 1), Pt(123.5, -456.25, 789)};
  for (const auto& a : angles) {
    for (const TModelPoint& p : points) {
      const ProjectedPoint r = Project(a.yaw, a.pitch, a.roll, p);
      const Vec want = TurnByRotations(a.yaw, a.pitch, a.roll, p);
      SCOPED_TRACE(testing::Message() << "yaw " << a.yaw << " pitch " << a.pitch << " roll " << a.roll);
      // The two computations round differently, so they can agree only within a tolerance.
      EXPECT_NEAR(r.d, want[0], 1e-9);
      EXPECT_NEAR(r.h, want[1], 1e-9);
      EXPECT_NEAR(r.v, want[2], 1e-9);
    }
  }
}

TEST(ProjectPointTest, NamedOrientations) {
  // Three different values keep a coordinate in the wrong slot from passing. At pitch 90, x = 7
  // moves to v and z = 13 becomes depth -13, while y is on the pitch axis and stays at h = -11.
  const TModelPoint p = Pt(7, 11, 13);
  const struct {
    const char* name;
    double yaw, pitch, roll;
    Vec dhv;
  } cases[] = {
      {"rest: x away, y left, z up", 0, 0, 0, {7, -11, 13}},
      {"yaw 180: x towards the viewer", 180, 0, 0, {-7, 11, 13}},
      {"pitch 90: x up", 0, 90, 0, {-13, -11, 7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ProjectedPoint r = Project(c.yaw, c.pitch, c.roll, p);
    // The sine of 180 degrees and the cosine of 90 come out near 1e-16 rather than zero, so exact
    // equality would fail.
    EXPECT_NEAR(r.d, c.dhv[0], 1e-12);
    EXPECT_NEAR(r.h, c.dhv[1], 1e-12);
    EXPECT_NEAR(r.v, c.dhv[2], 1e-12);
  }
}

TEST(ProjectPointTest, OffsetsAddToDepthHorizontalAndVertical) {
  // The shift is added after y has changed sign: y = 2 gives h = -2 + 20 = 18. Adding it before
  // the mirroring would give -22.
  const ProjectedPoint r = Project(0, 0, 0, Pt(1, 2, 3), ProjectionMode::Parallel, kUnitFrame, {10, 20, 30});
  EXPECT_DOUBLE_EQ(r.d, 11);
  EXPECT_DOUBLE_EQ(r.h, 18);
  EXPECT_DOUBLE_EQ(r.v, 33);
}

TEST(ProjectPointTest, ParallelRestPoseLandsAtCentreMinusYAndZ) {
  // x has no effect; pixels are truncated toward zero.
  const PictureFrameValues frame{20.0, 10.0, 0.5};
  // At half a pixel per unit, Pt(999, -3, 4) gives sx = 20 + 3 * 0.5 = 21.5 and sy = 10 - 4 * 0.5
  // = 8. The other rows separate truncation from its neighbours: -0.5 becomes 0 where rounding
  // down gives -1, and 20.99 becomes 20 where rounding to nearest gives 21.
  const struct {
    TModelPoint p;
    double sx, sy;
    std::int64_t px, py;
  } cases[] = {
      {Pt(0, 0, 0), 20, 10, 20, 10},
      {Pt(999, -3, 4), 21.5, 8, 21, 8},
      {Pt(0, 41, 20.02), -0.5, -0.01, 0, 0},
      {Pt(0, 43, 23), -1.5, -1.5, -1, -1},
      {Pt(0, -1.98, -1.98), 20.99, 10.99, 20, 10},
  };
  for (const auto& c : cases) {
    const ProjectedPoint r = Project(0, 0, 0, c.p, ProjectionMode::Parallel, frame);
    // Parallel projection ignores depth, so the factor stays 1 even for x = 999.
    EXPECT_DOUBLE_EQ(r.F, 1.0);
    EXPECT_NEAR(r.sx, c.sx, 1e-12);
    EXPECT_NEAR(r.sy, c.sy, 1e-12);
    EXPECT_EQ(r.px, c.px);
    EXPECT_EQ(r.py, c.py);
    EXPECT_TRUE(r.valid);
  }
}

TEST(ProjectPointTest, VanishingPointFactor) {
  // The factor is 75000 / (75000 + depth): 75000 / 150000 = 0.5, 75000 / 37500 = 2, and behind the
  // eye 75000 / -75000 = -1. A negative factor mirrors the point through the centre, and the point
  // still counts as valid.
  const struct {
    double depth;
    double F;
  } cases[] = {{0, 1}, {75000, 0.5}, {-37500, 2}, {-150000, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.depth);
    const TModelPoint p = Pt(c.depth, -40, 20);  // h = 40, v = 20
    const ProjectedPoint vp = Project(0, 0, 0, p, ProjectionMode::VanishingPoint);
    EXPECT_DOUBLE_EQ(vp.F, c.F);
    EXPECT_DOUBLE_EQ(vp.sx, kUnitFrame.cx + 40 * c.F);
    EXPECT_DOUBLE_EQ(vp.sy, kUnitFrame.cy - 20 * c.F);
    EXPECT_TRUE(vp.valid);
  }
  // At depth 0 both projections give the same pixel.
  const ProjectedPoint par = Project(0, 0, 0, Pt(0, -40, 20));
  const ProjectedPoint vp = Project(0, 0, 0, Pt(0, -40, 20), ProjectionMode::VanishingPoint);
  EXPECT_EQ(par.px, vp.px);
  EXPECT_EQ(par.py, vp.py);
}

TEST(ProjectPointTest, PointsWithoutPositionAreMarkedInvalid) {
  // Exactly at the eye's depth there is no projection.
  const ProjectedPoint eye = Project(0, 0, 0, Pt(-75000, 1, 1), ProjectionMode::VanishingPoint);
  EXPECT_FALSE(eye.valid);
  EXPECT_TRUE(Project(0, 0, 0, Pt(-75000, 1, 1)).valid) << "parallel projection has no eye";
  // A thousandth of a unit in front of the eye the factor is 75000 / 0.001 = 7.5e7, large but
  // finite, so only the exact eye depth is excluded.
  EXPECT_TRUE(Project(0, 0, 0, Pt(-74999.999, 1, 1), ProjectionMode::VanishingPoint).valid);

  // A horizontal coordinate that overflows to infinity.
  const double big = 1.7e308;
  // Both inputs are finite, but a roll of 45 adds them up as 0.707 * big + 0.707 * big, about
  // 2.4e308, and the largest double is about 1.8e308.
  EXPECT_FALSE(Project(0, 0, 45, Pt(0, -big, big)).valid);
}

TEST(ProjectPointTest, FarPositionsSaturate) {
  const PictureFrameValues huge{0, 0, 1e300};
  // Here h is a finite 1e10, but 1e10 * 1e300 overflows a double. The point stays valid and its
  // pixel stops at the end of the 64-bit range, which takes a clamp before the cast, because
  // converting an out-of-range double to an integer is undefined in C++.
  const ProjectedPoint r = Project(0, 0, 0, Pt(0, -1e10, -1e10), ProjectionMode::Parallel, huge);
  EXPECT_TRUE(r.valid);
  EXPECT_EQ(r.px, std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(r.py, std::numeric_limits<std::int64_t>::max());
  const ProjectedPoint s = Project(0, 0, 0, Pt(0, 1e10, 1e10), ProjectionMode::Parallel, huge);
  EXPECT_EQ(s.px, std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(s.py, std::numeric_limits<std::int64_t>::min());
  const ProjectedPoint t =
      Project(0, 0, 0, Pt(0, -5e9, 0), ProjectionMode::Parallel, PictureFrameValues{0, 0, 1});
  // 5e9 is beyond 32 bits, so this fails if a pixel is narrowed to 32 bits on the way.
  EXPECT_EQ(t.px, 5000000000);
}

// Every kind of value a model file can hold, and positions on both sides of
// the 32-bit range.
std::vector<TModelPoint> AwkwardPoints() {
  // The fixed entries aim at separate edges: signed zeros, the marker and a point sharing two of
  // its coordinates, infinities, NaN, overflowing sums, subnormals, and values around 2^31 =
  // 2147483648 and the 64-bit limit near 9.2e18.
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<TModelPoint> points = {Pt(0, 0, 0),
                                     Pt(-0.0, -0.0, -0.0),
                                     Pt(99999, 99999, 99999),
                                     Pt(-75000, 1, 1),
                                     Pt(inf, 0, 0),
                                     Pt(0, -inf, inf),
                                     Pt(nan, 1, 2),
                                     Pt(1, 2, nan),
                                     Pt(1.7e308, -1.7e308, 1.7e308),
                                     Pt(0, -5e9, 5e9),
                                     Pt(0, 4e18, -4e18),
                                     Pt(0, 1e19, 1e19),
                                     Pt(0.5, -0.5, 0.5),
                                     Pt(1e-310, -1e-310, 0),
                                     Pt(99999, 99999, 0),
                                     Pt(0, -2147483647.5, 2147483647.5),
                                     Pt(0, 2147483648.0, -2147483648.0),
                                     Pt(0, 2147483649.0, -2147483649.0)};
  // The fixed seed repeats the same points from run to run, so a failure can be reproduced. Six
  // scales of 300 points, the 18 entries above and the 40 below make 1858 points.
  std::mt19937_64 random(2718);
  for (const double scale : {1.0, 1e3, 1e6, 1e9, 1e12, 1e200}) {
    std::uniform_real_distribution<double> coordinate(-scale, scale);
    for (int i = 0; i < 300; ++i)
      points.push_back(Pt(coordinate(random), coordinate(random), coordinate(random)));
  }
  // Runs of markers and points mixed, so groups of points hold both.
  for (int i = 0; i < 40; ++i) points.push_back(i % 3 == 0 ? Pt(99999, 99999, 99999) : Pt(i, -i, 2 * i));
  return points;
}

// The column kernels' view of the projectors below (shifts 3, -4, 5).
ParallelPixels ParallelOf(const ViewMatrixEntries& m, const PictureFrameValues& frame) {
  // Only the second and third matrix rows are needed, since parallel pixels do not depend on
  // depth; the depth shift 3 goes into DepthRow instead. The shifts -4 and 5 must stay equal to
  // those given to each PointProjector below, or the kernels and the reference project different
  // scenes.
  return {m.m21,
          m.m22,
          m.m23,
          -4,
          m.m31,
          m.m32,
          m.m33,
          5,
          frame.cx,
          frame.cy,
          frame.S * frame.squeezeH,
          frame.S * frame.squeezeV};
}

// Between them these give a scale of one, a small one of 1080 / 26000 or about 0.042, one that
// overflows, a fractional centre, and a centre at zero.
const PictureFrameValues kFrames[] = {
    kUnitFrame, {960, 540, 1080.0 / 26000}, {0, 0, 1e300}, {319.5, 0.25, 3}, {0, 0, 1}};
// Under the zero turn, finite edge values reach h and v with only a sign and a shift applied. The
// other turns mix the axes.
const Vec kTurns[] = {Vec{0, 0, 0}, Vec{210, 20, -10}, Vec{-25, -10, 0}, Vec{90, 90, 90}};

TEST(ProjectPointTest, PixelIsTheProjectionsPixel) {
  // The raster's own projection must give exactly the pixel and validity of
  // the full one.
  const std::vector<TModelPoint> points = AwkwardPoints();
  for (const ProjectionMode mode : {ProjectionMode::Parallel, ProjectionMode::VanishingPoint})
    for (const PictureFrameValues& frame : kFrames)
      for (const Vec& turn : kTurns) {
        const PointProjector projector(ViewMatrix(turn[0], turn[1], turn[2]), 3, -4, 5, mode, frame);
        for (const TModelPoint& p : points) {
          SCOPED_TRACE(testing::Message() << p.X << " " << p.Y << " " << p.Z << " turn " << turn[0]);
          const ProjectedPoint full = projector.project(p);
          const PixelPoint pixel = projector.pixel(p);
          // ASSERT stops at the first mismatch, since 40 combinations of 1858 points could flood
          // the log. The pixel is compared for invalid points too, so both routes must give those
          // the same px and py.
          ASSERT_EQ(pixel.valid, full.valid);
          ASSERT_EQ(pixel.px, full.px);
          ASSERT_EQ(pixel.py, full.py);
        }
      }
}

// The columns of every vector width this processor has, for runs starting
// and ending anywhere in a group of lanes: the full projection's pixel and
// validity, and the markers; and the projector's columns with the depths.
TEST(ProjectPointTest, ColumnsAreTheProjectionsPixels) {
  const std::vector<TModelPoint> points = AwkwardPoints();
  const std::size_t n = points.size();
  // Each route below writes these columns from index first on, and check reads them at the same
  // indexes, so a route has to be checked before the next one runs.
  std::vector<std::int64_t> px(n), py(n);
  std::vector<std::uint8_t> flags(n);
  std::vector<double> depth(n);
  const std::vector<ColumnWidth> widths = supportedColumnWidths();
  ASSERT_EQ(widths.front(), ColumnWidth::Plain);
  for (const ProjectionMode mode : {ProjectionMode::Parallel, ProjectionMode::VanishingPoint})
    for (const PictureFrameValues& frame : kFrames)
      for (const Vec& turn : kTurns) {
        const ViewMatrixEntries matrix = ViewMatrix(turn[0], turn[1], turn[2]);
        const PointProjector projector(matrix, 3, -4, 5, mode, frame);
        const ParallelPixels parallel = ParallelOf(matrix, frame);
        for (const std::size_t first : {std::size_t{0}, std::size_t{1}, std::size_t{3}}) {
          // Odd starts also drop the last point, giving lengths 1858, 1856 and 1854. Of these 1856
          // divides by four and the others leave two over, so both full and partial last groups
          // occur.
          const std::size_t count = n - first - first % 2;
          // Compares what the columns hold now with project(). A failed ASSERT returns from this
          // lambda only, so the remaining routes still run.
          const auto check = [&](const char* way) {
            for (std::size_t i = first; i < first + count; ++i) {
              const TModelPoint& p = points[i];
              SCOPED_TRACE(testing::Message() << way << " " << p.X << " " << p.Y << " " << p.Z << " turn "
                                              << turn[0] << " first " << first);
              const ProjectedPoint full = projector.project(p);
              ASSERT_EQ((flags[i] & kPixelValid) != 0, full.valid);
              ASSERT_EQ((flags[i] & kPixelPenUp) != 0, p.isPenUp());
              ASSERT_EQ(px[i], full.px);
              ASSERT_EQ(py[i], full.py);
            }
          };
          projector.pixelColumns(points.data() + first, count, px.data() + first, py.data() + first,
                                 flags.data() + first);
          check("projector");
          std::vector<PixelPoint> run(count);
          projector.pixels(points.data() + first, count, run.data());
          // Spreads the array of points into the shared columns so that check can serve this route
          // too. The marker bit is taken from the model points here, so the route is tested only
          // for pixel and validity.
          for (std::size_t i = 0; i < count; ++i) {
            px[first + i] = run[i].px;
            py[first + i] = run[i].py;
            flags[first + i] = static_cast<std::uint8_t>((run[i].valid ? kPixelValid : 0) |
                                                         (points[first + i].isPenUp() ? kPixelPenUp : 0));
          }
          check("points");
          // With the depths beside them: the same columns, and each depth bit
          // for bit, for runs of an even and an odd length.
          std::fill(flags.begin(), flags.end(), 0xff);
          projector.pixelColumnsAndDepths(points.data() + first, count, px.data() + first, py.data() + first,
                                          flags.data() + first, depth.data() + first);
          check("with depths");
          for (const std::size_t length : {count, count - 1}) {
            // Overwrites the depths of the previous pass, so an entry this run fails to write
            // cannot pass on a leftover value.
            std::fill(depth.begin(), depth.end(), -1.0);
            projector.pixelColumnsAndDepths(points.data() + first, length, px.data() + first,
                                            py.data() + first, flags.data() + first, depth.data() + first);
            for (std::size_t i = first; i < first + length; ++i) {
              const double d = projector.project(points[i]).d;
              // Bits are compared because NaN is unequal to itself and 0.0 equals -0.0 as values.
              ASSERT_EQ(std::bit_cast<std::uint64_t>(depth[i]), std::bit_cast<std::uint64_t>(d))
                  << i << " of " << length << ": " << depth[i] << " against " << d;
            }
          }
          // parallelPixelColumns is given no depth row and so has no factor to apply, which leaves
          // it only the parallel mode.
          if (mode == ProjectionMode::VanishingPoint) continue;
          for (const ColumnWidth width : widths) {
            // 0xff sets both flag bits, so a byte the kernel leaves unwritten reads as a marker
            // and fails on ordinary points, where old flags could have passed.
            std::fill(flags.begin(), flags.end(), 0xff);
            parallelPixelColumns(width, parallel, points.data() + first, count, px.data() + first,
                                 py.data() + first, flags.data() + first);
            check(width == ColumnWidth::Plain ? "plain" : "avx2");
          }
        }
      }
}

// A mesh's corners, in every vector width this processor has and for runs
// starting and ending anywhere in a group of lanes: the full projection's
// position times the scale and its nearness (-d, or the perspective factor
// where it is positive; NaN without one), bit for bit, and the largest
// finite |w|; a point at the eye's own depth among them.
TEST(ProjectPointTest, NearnessColumnsAreTheProjections) {
  std::vector<TModelPoint> points = AwkwardPoints();
  // The depth shift of 3 brings this point exactly to the eye under the zero turn. The list's own
  // Pt(-75000, 1, 1) lands at -74997 and keeps a factor.
  points.insert(points.begin() + 2, Pt(-kEyeDistance - 3, 0, 0));  // depth 0 with no turn
  const std::size_t n = points.size();
  // The kernels read a plain run of doubles, so the points can be viewed that way only without
  // padding. The pointer is taken after the insert above, which may move the storage.
  static_assert(sizeof(TModelPoint) == 3 * sizeof(double));
  const auto* xyz = reinterpret_cast<const double*>(points.data());
  std::vector<float> xyw(3 * n);
  const auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
  for (const ProjectionMode mode : {ProjectionMode::Parallel, ProjectionMode::VanishingPoint})
    for (const PictureFrameValues& frame : kFrames)
      for (const Vec& turn : kTurns) {
        const bool vanishing = mode == ProjectionMode::VanishingPoint;
        const ViewMatrixEntries matrix = ViewMatrix(turn[0], turn[1], turn[2]);
        const PointProjector projector(matrix, 3, -4, 5, mode, frame);
        const ParallelPixels parallel = ParallelOf(matrix, frame);
        const DepthRow depth{matrix.m11, matrix.m12, matrix.m13, 3, vanishing};
        for (const float scale : {1.0F, 0.5F}) {
          // What project() gives each point.
          std::vector<float> expected(3 * n);
          std::vector<double> nearness(n);
          for (std::size_t i = 0; i < n; ++i) {
            const ProjectedPoint q = projector.project(points[i]);
            const double none = std::numeric_limits<double>::quiet_NaN();
            // Both measures grow towards the viewer: depth 75000 gives -75000 or a factor of 0.5,
            // depth -37500 gives 37500 or 2. Behind the eye the factor is negative, so a point
            // there keeps its position but has no nearness.
            nearness[i] = !q.valid ? none : !vanishing ? -q.d : q.F > 0 ? q.F : none;
            // Narrowing comes before scaling, and large values show the order: 5e38 becomes
            // infinity as a float and stays so at scale 0.5, while 2.5e38 would have fitted.
            expected[3 * i] = static_cast<float>(q.sx) * scale;
            expected[3 * i + 1] = static_cast<float>(q.sy) * scale;
            expected[3 * i + 2] = static_cast<float>(nearness[i]);
          }
          for (const std::size_t first : {std::size_t{0}, std::size_t{1}, std::size_t{3}})
            for (const std::size_t count : {n - first, n - first - 1, std::size_t{5}}) {
              // Starting at 0 makes a run without any nearness yield 0. Finiteness is judged on
              // the double, so a depth of 1e200 counts even though it narrows to infinity.
              float largest = 0;
              for (std::size_t i = first; i < first + count; ++i)
                if (std::isfinite(nearness[i])) largest = std::max(largest, std::fabs(expected[3 * i + 2]));
              const auto check = [&](const char* way, float found) {
                EXPECT_EQ(bits(found), bits(largest)) << way << " first " << first << " count " << count;
                // k counts single floats, so k / 3 is the point and k % 3 tells whether x, y or
                // the nearness differs. Returning after one report keeps a failing run from
                // logging thousands of values.
                for (std::size_t k = 3 * first; k < 3 * (first + count); ++k) {
                  // NaN where there is no nearness, whichever NaN.
                  const bool same =
                      expected[k] != expected[k] ? xyw[k] != xyw[k] : bits(xyw[k]) == bits(expected[k]);
                  if (same) continue;
                  const TModelPoint& p = points[k / 3];
                  ADD_FAILURE() << way << (vanishing ? " vanishing " : " parallel ") << p.X << " " << p.Y
                                << " " << p.Z << " turn " << turn[0] << " first " << first << " value "
                                << k % 3 << ": " << xyw[k] << " against " << expected[k];
                  return;
                }
              };
              std::fill(xyw.begin(), xyw.end(), -1.0F);
              check("projector",
                    projector.nearnessColumns(xyz + 3 * first, count, scale, xyw.data() + 3 * first));
              for (const ColumnWidth width : supportedColumnWidths()) {
                std::fill(xyw.begin(), xyw.end(), -1.0F);
                check(width == ColumnWidth::Plain ? "plain" : "avx2",
                      nearnessColumns(width, parallel, depth, xyz + 3 * first, count, scale,
                                      xyw.data() + 3 * first));
              }
            }
        }
      }
  // A group of points none of which has a position has no largest nearness.
  const std::vector<TModelPoint> lost(4, Pt(std::numeric_limits<double>::quiet_NaN(), 1, 2));
  // These rows make h = x and v = z at scale 1. With x NaN both become NaN, because zero times NaN
  // is NaN too.
  const ParallelPixels unit{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1};
  for (const ColumnWidth width : supportedColumnWidths())
    EXPECT_EQ(nearnessColumns(width, unit, DepthRow{1, 0, 0, 0, false},
                              reinterpret_cast<const double*>(lost.data()), lost.size(), 1, xyw.data()),
              0.0F);
}

TEST(StereoYawTest, PairDiffersByThreeDegrees) {
  // A single picture keeps its yaw, while a pair lies 1.5 degrees to either side of it. The result
  // is not wrapped into 0 to 360, as -1 turning into -2.5 shows.
  EXPECT_DOUBLE_EQ(StereoYaw(320, 1, 1), 320);
  EXPECT_DOUBLE_EQ(StereoYaw(320, 2, 1), 318.5);
  EXPECT_DOUBLE_EQ(StereoYaw(320, 2, 2), 321.5);
  EXPECT_DOUBLE_EQ(StereoYaw(-1, 2, 1), -2.5);
}

struct FrameCase {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores and must
  // differ between cases.
  const char* name;
  int w, h, sw, sh, q, index;
  bool reversed;
  double zoom;
  // This is the smaller of h / q and w * sh / sw: 300 by 400 against 640 by 480 gives min(400,
  // 225) = 225. With sw and sh both zero there is no ratio to keep, and h / q is used.
  double P;  // expected picture height
  // Two stacked pictures are centred a quarter of the height from the edges, at 300 and 100 for a
  // height of 400. Index 1 takes the lower place unless reversed.
  double cy;
};

class PictureFrameTest : public testing::TestWithParam<FrameCase> {};

TEST_P(PictureFrameTest, HeightScaleAndCentre) {
  const FrameCase& c = GetParam();
  const PictureFrameValues f = PictureFrame(c.w, c.h, c.sw, c.sh, c.q, c.index, c.reversed, c.zoom);
  // Zoom enlarges the scale but not the picture height: equal_ratio expects 2.5 * 480 / 26000,
  // about 0.046.
  EXPECT_DOUBLE_EQ(f.S, c.zoom * c.P / 26000.0);
  EXPECT_DOUBLE_EQ(f.cx, c.w * 0.5);
  EXPECT_DOUBLE_EQ(f.cy, c.cy);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PictureFrameTest,
    testing::Values(FrameCase{"wide_single", 600, 400, 640, 480, 1, 1, false, 1.0, 400, 200},
                    FrameCase{"wide_stacked_lower", 600, 400, 640, 480, 2, 1, false, 1.0, 200, 300},
                    FrameCase{"wide_stacked_upper", 600, 400, 640, 480, 2, 2, false, 1.0, 200, 100},
                    // Square: the pair of stacked pictures must fit the height.
                    FrameCase{"square_stacked", 100, 100, 640, 480, 2, 1, false, 1.0, 50, 75},
                    FrameCase{"reversed_first_upper", 600, 400, 640, 480, 2, 1, true, 1.0, 200, 100},
                    FrameCase{"reversed_second_lower", 600, 400, 640, 480, 2, 2, true, 1.0, 200, 300},
                    FrameCase{"tall_uses_width", 300, 400, 640, 480, 1, 1, false, 1.0, 225, 200},
                    FrameCase{"equal_ratio", 640, 480, 640, 480, 1, 1, false, 2.5, 480, 240},
                    FrameCase{"zero_height", 300, 0, 640, 480, 1, 1, false, 1.0, 0, 0},
                    FrameCase{"zero_width", 0, 300, 640, 480, 1, 1, false, 1.0, 0, 150},
                    FrameCase{"no_screen_size", 300, 200, 0, 0, 1, 1, false, 1.0, 200, 100},
                    FrameCase{"full_hd", 1920, 1080, 1920, 1080, 1, 1, false, 1.0, 1080, 540}),
    [](const testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

TEST(PictureFrameTest, ZeroHeightPutsEveryPointOnTheCentre) {
  // Height 0 makes the scale 0, which multiplies every coordinate away and leaves the centre (300
  // / 2, 0).
  const PictureFrameValues f = PictureFrame(300, 0, 640, 480, 1, 1, false, 1.0);
  const ProjectedPoint r =
      ProjectPoint(ViewMatrix(10, 20, 30), 0, 0, 0, ProjectionMode::Parallel, f, Pt(5000, -7000, 9000));
  EXPECT_EQ(r.px, 150);
  EXPECT_EQ(r.py, 0);
}

}  // namespace
}  // namespace kelmo
