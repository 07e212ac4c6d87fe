// Lines stepped with their depth set exactly the pixels of the plain line
// rasterizer, in a whole picture and in bands of it, near and far.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "render/DepthRaster.h"
#include "render/LineRaster.h"

namespace kelmo {
namespace {

using Pixels = std::set<std::pair<int, int>>;
constexpr int kWidth = 61, kHeight = 47;

Pixels Plain(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, int top, int rows) {
  std::vector<std::uint32_t> bits(static_cast<std::size_t>(kWidth * rows), 0);
  RasterTarget target{bits.data(), kWidth, rows, kWidth, top};
  DrawLine(target, x0, y0, x1, y1, 1, PenMode::Copy);
  Pixels set;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (bits[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)] != 0)
        set.insert({x, y + top});
  return set;
}

Pixels Stepped(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, int top, int rows,
               std::vector<double>* fractions = nullptr) {
  Pixels set;
  depth_detail::StepLine(x0, y0, x1, y1, kWidth, top, top + rows, [&](int x, int y, double t) {
    EXPECT_TRUE(set.insert({x, y}).second) << "pixel stepped twice";
    if (fractions != nullptr) fractions->push_back(t);
  });
  return set;
}

TEST(DepthRaster, StepsThePlainLinesPixelsInEveryBand) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  struct Line {
    std::int64_t x0, y0, x1, y1;
  };
  std::vector<Line> lines = {
      {3, 4, 50, 20},
      {50, 20, 3, 4},
      {10, 40, 12, 2},
      {0, 0, 60, 46},
      {5, 5, 5, 5},
      {-30, 10, 90, 30},
      {20, -100, 30, 200},
      {-5, -5, -1, 100},
      {kMin, 10, kMax, 20},
      {30, kMin, 31, kMax},
      {kMin, kMin, kMax, kMax},
      {-(std::int64_t{1} << 40), 3, (std::int64_t{1} << 40), 40},
  };
  std::mt19937 random(7);
  std::uniform_int_distribution<int> near(-40, 100);
  for (int i = 0; i < 300; ++i) lines.push_back({near(random), near(random), near(random), near(random)});
  for (const Line& l : lines) {
    SCOPED_TRACE(testing::Message() << l.x0 << "," << l.y0 << " -> " << l.x1 << "," << l.y1);
    EXPECT_EQ(Stepped(l.x0, l.y0, l.x1, l.y1, 0, kHeight), Plain(l.x0, l.y0, l.x1, l.y1, 0, kHeight));
    for (const int rows : {1, 8}) {
      Pixels bands;
      for (int top = 0; top < kHeight; top += rows) {
        const int height = std::min(rows, kHeight - top);
        const Pixels band = Stepped(l.x0, l.y0, l.x1, l.y1, top, height);
        EXPECT_EQ(band, Plain(l.x0, l.y0, l.x1, l.y1, top, height)) << "band at " << top;
        bands.insert(band.begin(), band.end());
      }
      EXPECT_EQ(bands, Plain(l.x0, l.y0, l.x1, l.y1, 0, kHeight));
    }
  }
}

// The share of the way grows by one step over the line's length per pixel,
// from 0 at the first pixel, so a depth taken along it is the line's own.
TEST(DepthRaster, FractionsRunEvenlyAlongTheLine) {
  std::vector<double> t;
  Stepped(2, 3, 42, 13, 0, kHeight, &t);
  ASSERT_EQ(t.size(), 40u);
  for (std::size_t i = 0; i < t.size(); ++i) EXPECT_DOUBLE_EQ(t[i], static_cast<double>(i) / 40.0);
  t.clear();
  Stepped(-20, 3, 40, 3, 0, kHeight, &t);  // cut at the left edge: from step 20 of 60
  ASSERT_EQ(t.size(), 40u);
  EXPECT_DOUBLE_EQ(t.front(), 20.0 / 60.0);
}

// A pixel a face puts: where, and its nearness bit for bit.
using FacePixels = std::multiset<std::tuple<int, int, std::uint32_t>>;

template <class Judge>
FacePixels PixelsOfSmallFaces(const std::vector<depth_detail::SmallFace>& faces, double slack,
                              Judge&& judge) {
  FacePixels pixels;
  judge(faces, slack, [&](int x, int y, float w) { pixels.insert({x, y, std::bit_cast<std::uint32_t>(w)}); });
  return pixels;
}

void SmallFacesPlain(const std::vector<depth_detail::SmallFace>& faces, double slack,
                     const std::function<void(int, int, float)>& put) {
  depth_detail::SmallFacesPixels<2>([&](std::size_t k) { return faces[k]; }, faces.size(), slack, put);
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void SmallFacesAvx2(const std::vector<depth_detail::SmallFace>& faces,
                                                    double slack,
                                                    const std::function<void(int, int, float)>& put) {
  depth_detail::SmallFacesPixels<4>([&](std::size_t k) { return faces[k]; }, faces.size(), slack, put);
}
#endif

// The judge of small faces in lanes puts exactly the pixels and nearness
// each face puts on its own, for any number of faces (spare lanes), faces
// seen edge-on, slivers, corners on centres, steep and flat nearness, and
// in two lanes and, where the processor has them, four.
TEST(DepthRaster, SmallFacesInLanesAreEachFaceAlone) {
  std::mt19937 random(4711);
  std::uniform_real_distribution<float> offset(-0.2F, 2.2F), nearness(-3.0F, 3.0F);
  // Places reach past the picture's edges, where the bounds are cut.
  std::uniform_int_distribution<int> place(-2, 16), kind(0, 9);
  const std::vector<float> steep = {1e-30F, 1e30F, -1e30F, 0.0F, -0.0F, 1e38F};
  int checked = 0, lit = 0;
  for (int round = 0; round < 800; ++round) {
    const std::size_t count = 1 + static_cast<std::size_t>(round % 11);
    std::vector<depth_detail::ScreenCorner> corners;
    corners.reserve(3 * count);
    std::vector<depth_detail::SmallFace> faces;
    for (std::size_t k = 0; k < count; ++k) {
      const auto x = static_cast<float>(place(random)), y = static_cast<float>(place(random));
      depth_detail::ScreenCorner a{x + offset(random), y + offset(random), nearness(random)};
      depth_detail::ScreenCorner b{x + offset(random), y + offset(random), nearness(random)};
      depth_detail::ScreenCorner c{x + offset(random), y + offset(random), nearness(random)};
      switch (kind(random)) {
        case 0:  // edge-on
          c = {(a.x + b.x) / 2, (a.y + b.y) / 2, c.w};
          break;
        case 1:  // two corners in one
          b = a;
          break;
        case 2:  // a corner on a centre
          a.x = std::floor(a.x) + 0.5F, a.y = std::floor(a.y) + 0.5F;
          break;
        case 3:  // steep or flat nearness
          c.w = steep[static_cast<std::size_t>(round) % steep.size()];
          break;
        case 4:  // a sliver
          c.x = a.x + 1e-6F, c.y = b.y;
          break;
        case 5:  // edge-on along a row of centres
          a.x = std::floor(a.x) + 0.5F, a.y = std::floor(a.y) + 0.5F;
          b = {a.x + 1, a.y, b.w};
          c = {a.x + 0.5F, a.y, c.w};
          break;
        default:
          break;
      }
      corners.insert(corners.end(), {a, b, c});
    }
    for (std::size_t k = 0; k < count; ++k) {
      const depth_detail::ScreenCorner &a = corners[3 * k], &b = corners[3 * k + 1], &c = corners[3 * k + 2];
      depth_detail::CentreBounds bounds{};
      if (!depth_detail::CentresWithin(a, b, c, 16, 0, 16, bounds)) continue;
      if (bounds.x1 - bounds.x0 > 1 || bounds.y1 - bounds.y0 > 1) continue;
      faces.push_back({&a, &b, &c, bounds});
    }
    const double slack = round % 3 == 0 ? 0.0 : 1e-6 * (round % 7);
    FacePixels alone;
    for (const depth_detail::SmallFace& f : faces)
      depth_detail::TrianglePixelsWithin(*f.a, *f.b, *f.c, f.bounds, slack, [&](int x, int y, float w) {
        alone.insert({x, y, std::bit_cast<std::uint32_t>(w)});
      });
    EXPECT_EQ(PixelsOfSmallFaces(faces, slack, SmallFacesPlain), alone) << "round " << round;
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx2")) {
      EXPECT_EQ(PixelsOfSmallFaces(faces, slack, SmallFacesAvx2), alone) << "round " << round << " avx2";
    }
#endif
    checked += static_cast<int>(faces.size());
    lit += static_cast<int>(alone.size());
  }
  // The cases must have reached the judge: faces that hold centres, and pixels.
  EXPECT_GT(checked, 1000);
  EXPECT_GT(lit, 1000);
}

}  // namespace
}  // namespace kelmo
