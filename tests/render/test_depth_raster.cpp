// Lines stepped with their depth set exactly the pixels of the plain line
// rasterizer, in a whole picture and in bands of it, near and far.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <set>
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

}  // namespace
}  // namespace kelmo
