/*
 * Draws lines into small canvases and compares the pixels with literal sets, with another canvas,
 * or with a reference that computes the minor offset of a step by one wide division, so no error
 * can build up along the line. Random endpoints range from a few pixels to almost the whole 64-bit
 * range, which exercises clipping as well as stepping. The later tests go below DrawLine into
 * raster_detail: they feed the fixed-point run directly, and check the visible step range together
 * with row-limited drawing. The random engines have fixed seeds, so a failing line comes back on
 * the next run.
 */
#include "render/LineRaster.h"
#include "render/LineRasterInline.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace kelmo {
namespace {

using Pixel = std::pair<std::int64_t, std::int64_t>;
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
// The pen is nonzero, so a drawn pixel stands out from the default background of 0. It also shares
// no bit with the 0x10 background of the band test, where Copy leaves 0xff000001 but Merge leaves
// 0xff000011.
constexpr std::uint32_t kPen = 0xff000001u;

// Pixels with a few spare words at each row's end, so a wrong stride shows.
struct Canvas {
  int width, height;
  // Counted in 32-bit words, not bytes. It must stay declared before bits: members are initialised
  // in declaration order, and the size of bits is computed from stride.
  std::ptrdiff_t stride;
  std::vector<std::uint32_t> bits;
  Canvas(int w, int h, std::uint32_t fill = 0) : width(w), height(h), stride(w + 3), bits(stride * h, fill) {}
  // The target borrows the canvas's storage, so it must not outlive the canvas.
  RasterTarget target() { return RasterTarget{bits.data(), width, height, stride}; }
  std::uint32_t at(std::int64_t x, std::int64_t y) const { return bits[y * stride + x]; }
  // Finds drawn pixels by their difference from the background, so a pixel drawn in the background
  // colour would go unnoticed, and so would one drawn twice.
  std::set<Pixel> set(std::uint32_t background = 0) const {
    std::set<Pixel> out;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (at(x, y) != background) out.insert({x, y});
    return out;
  }
  bool paddingUntouched(std::uint32_t fill = 0) const {
    for (int y = 0; y < height; ++y)
      for (std::ptrdiff_t x = width; x < stride; ++x)
        if (bits[y * stride + x] != fill) return false;
    return true;
  }
};

__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

// The closed form, step by step over the steps that land inside the image:
// step i of n sets the minor offset floor((2·i·m + n) / (2·n)).
std::set<Pixel> Reference(int width, int height, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                          std::int64_t y1) {
  std::set<Pixel> out;
  // Widening comes before the subtraction because a difference can exceed 64 signed bits: from
  // kMin to kMax it is 2^64 - 1.
  const Int128 dx = Int128{x1} - x0, dy = Int128{y1} - y0;
  const Int128 ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
  // A tie counts as x-major. The pixels of an exact diagonal are the same either way, since then m
  // equals n.
  const bool xMajor = ax >= ay;
  const Int128 n = xMajor ? ax : ay, m = xMajor ? ay : ax;
  const int su = (xMajor ? dx : dy) < 0 ? -1 : 1, sw = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const Int128 u0 = xMajor ? x0 : y0, w0 = xMajor ? y0 : x0;
  const int uLimit = xMajor ? width : height;
  // Walks the image's columns or rows instead of the line's steps, so a line of nearly 2^64 steps
  // costs no more than the image is wide or high.
  for (Int128 u = 0; u < uLimit; ++u) {
    const Int128 i = su > 0 ? u - u0 : u0 - u;
    // The upper bound leaves out the end pixel. It also skips a zero-length line altogether, which
    // keeps the division by n below from dividing by zero.
    if (i < 0 || i >= n) continue;
    // floor(i·m/n + 1/2), via i·m which fits even when n and m are near 2^64.
    const UInt128 im = static_cast<UInt128>(i) * static_cast<UInt128>(m);
    const auto un = static_cast<UInt128>(n);
    // The remainder decides the rounding, with halves going up. For 0,0 to 4,2, n is 4 and m is 2:
    // step 1 gives 2 / 4 = 0 with remainder 2, and 2 * 2 >= 4 rounds it to 1, hence pixel (1, 1).
    const auto q = static_cast<Int128>(im / un + (2 * (im % un) >= un ? 1 : 0));
    // The sign is applied after rounding, so halves move away from the start point in both
    // directions. A line and its reverse may therefore differ: at x = 3, 0,0 to 4,2 has y = 2,
    // while 4,2 to 0,0 has y = 1.
    const Int128 w = w0 + sw * q;
    const Int128 x = xMajor ? u : w, y = xMajor ? w : u;
    if (x >= 0 && x < width && y >= 0 && y < height)
      out.insert({static_cast<std::int64_t>(x), static_cast<std::int64_t>(y)});
  }
  return out;
}

// Draws on a fresh canvas and returns what changed. The padding check is an EXPECT, so a stray
// write is reported and the caller still gets the pixels to compare.
std::set<Pixel> Drawn(int width, int height, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                      std::int64_t y1) {
  Canvas c(width, height);
  DrawLine(c.target(), x0, y0, x1, y1, kPen, PenMode::Copy);
  EXPECT_TRUE(c.paddingUntouched());
  return c.set();
}

TEST(DrawLineTest, KnownPixelsWithoutTheEndPixel) {
  const struct {
    const char* name;
    std::int64_t x0, y0, x1, y1;
    std::set<Pixel> pixels;
  } cases[] = {
      {"horizontal", 2, 3, 6, 3, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
      {"horizontal backwards", 6, 3, 2, 3, {{6, 3}, {5, 3}, {4, 3}, {3, 3}}},
      {"vertical", 4, 1, 4, 5, {{4, 1}, {4, 2}, {4, 3}, {4, 4}}},
      {"diagonal", 0, 0, 4, 4, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {"anti-diagonal", 4, 0, 0, 4, {{4, 0}, {3, 1}, {2, 2}, {1, 3}}},
      {"shallow, halves round onwards", 0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},
      {"steep", 1, 0, 2, 3, {{1, 0}, {1, 1}, {2, 2}}},
      {"single step", 5, 5, 6, 5, {{5, 5}}},
      {"zero length", 5, 5, 5, 5, {}},
      {"into the corner from outside", -3, -3, 2, 2, {{0, 0}, {1, 1}}},
      {"along the last row", 7, 9, -5, 9, {{7, 9}, {6, 9}, {5, 9}, {4, 9}, {3, 9}, {2, 9}, {1, 9}, {0, 9}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Drawn(8, 10, c.x0, c.y0, c.x1, c.y1), c.pixels);
  }
}

TEST(DrawLineTest, MatchesTheClosedFormForRandomLines) {
  std::mt19937_64 random(12345);
  // 30000: clipped lines on both sides of the fixed-point run's step limit.
  const std::int64_t spans[] = {40, 2000, 30000, 3'000'000'000, 1LL << 61, kMax - 100};
  std::uniform_int_distribution<int> insideX(0, 63), insideY(0, 47);
  for (const std::int64_t span : spans) {
    std::uniform_int_distribution<std::int64_t> coord(-span, span);
    for (int k = 0; k < 300; ++k) {
      // Free lines, lines from a pixel inside, and lines through a pixel.
      const std::int64_t px = insideX(random), py = insideY(random);
      // The widest span stops 100 short of kMax, so adding or subtracting dx from a pixel
      // coordinate of at most 63 cannot overflow.
      const std::int64_t dx = coord(random), dy = coord(random);
      const struct {
        std::int64_t x0, y0, x1, y1;
      } lines[] = {{coord(random), coord(random), coord(random), coord(random)},
                   {px, py, px + dx, py + dy},
                   {px - dx, py - dy, px + dx, py + dy}};
      for (const auto& l : lines) {
        SCOPED_TRACE(testing::Message() << l.x0 << "," << l.y0 << " -> " << l.x1 << "," << l.y1);
        ASSERT_EQ(Drawn(64, 48, l.x0, l.y0, l.x1, l.y1), Reference(64, 48, l.x0, l.y0, l.x1, l.y1));
      }
    }
  }
}

TEST(DrawLineTest, ClippedLineEqualsTheUnclippedLineInsideTheImage) {
  // The same lines drawn whole on a large canvas and through a small window
  // into it: the window must show exactly the large canvas's pixels.
  constexpr int kBig = 300, kOffX = 117, kOffY = 95, kW = 40, kH = 30;
  std::mt19937 random(7);
  std::uniform_int_distribution<int> coord(0, kBig - 1);
  for (int k = 0; k < 300; ++k) {
    // Both endpoints lie inside the large canvas, so that drawing needs no clipping and can serve
    // as the truth for the window.
    const int x0 = coord(random), y0 = coord(random), x1 = coord(random), y1 = coord(random);
    Canvas big(kBig, kBig), window(kW, kH);
    DrawLine(big.target(), x0, y0, x1, y1, kPen, PenMode::Copy);
    // Window pixel (0, 0) stands for (117, 95) of the large canvas, so the offsets are taken from
    // the endpoints here and added back when the pixels are compared.
    DrawLine(window.target(), x0 - kOffX, y0 - kOffY, x1 - kOffX, y1 - kOffY, kPen, PenMode::Copy);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        ASSERT_EQ(window.at(x, y), big.at(x + kOffX, y + kOffY))
            << x0 << "," << y0 << " -> " << x1 << "," << y1;
  }
}

TEST(DrawLineTest, BandsOfRowsTogetherDrawTheWholeLine) {
  // Each band draws only its rows; stacked, bands of any height give the
  // pixels of the line drawn into the whole canvas, in both pen modes.
  constexpr int kW = 61, kH = 47;
  std::mt19937_64 random(99);
  const std::int64_t spans[] = {30, 200, 3'000'000'000, kMax - 100};
  for (const std::int64_t span : spans) {
    std::uniform_int_distribution<std::int64_t> coord(-span, span);
    for (int k = 0; k < 200; ++k) {
      const std::int64_t x0 = coord(random), y0 = coord(random), x1 = coord(random), y1 = coord(random);
      for (const PenMode mode : {PenMode::Copy, PenMode::Merge}) {
        Canvas whole(kW, kH, 0x10);
        DrawLine(whole.target(), x0, y0, x1, y1, kPen, mode);
        // 47 rows are cut into single rows, into six bands of 7 with 5 rows left over, and into
        // 16, 16 and 15. The uneven last bands matter as much as the full ones.
        for (const int bandHeight : {1, 7, 16}) {
          Canvas bands(kW, kH, 0x10);
          for (int top = 0; top < kH; top += bandHeight) {
            RasterTarget band = bands.target();
            // bits is moved to the band's first row while the line keeps the coordinates of the
            // whole picture; top tells DrawLine which picture row that first row is. The two must
            // change together.
            band.bits += top * band.stride;
            band.top = top;
            band.height = std::min(bandHeight, kH - top);
            DrawLine(band, x0, y0, x1, y1, kPen, mode);
          }
          // Comparing the raw words covers the padding and the merged colours too, not just which
          // pixels were touched.
          ASSERT_EQ(bands.bits, whole.bits)
              << x0 << "," << y0 << " -> " << x1 << "," << y1 << " bands of " << bandHeight;
        }
      }
    }
  }
}

TEST(DrawLineTest, FarAndExtremeEndpoints) {
  constexpr int kW = 50, kH = 40;
  std::set<Pixel> row5, diagonal, column0;
  for (int x = 10; x < kW; ++x) row5.insert({x, 5});
  // The diagonal ends at row 39 because the canvas is less high than wide.
  for (int i = 0; i < kH; ++i) diagonal.insert({i, i});
  for (int y = 0; y < kH; ++y) column0.insert({0, y});
  // The empty results have different causes. From the extreme corner to the origin, the one pixel
  // that would be visible is the end pixel, which is not drawn. On the far diagonal x + y stays at
  // kMin + kMax = -1, so no point has both coordinates inside.
  const struct {
    const char* name;
    std::int64_t x0, y0, x1, y1;
    std::set<Pixel> pixels;
  } cases[] = {
      {"to the far right", 10, 5, kMax, 5, row5},
      {"a billion pixels away", 10, 5, 1'000'000'010, 5, row5},
      {"corner to corner of the number range", kMin, kMin, kMax, kMax, diagonal},
      {"backwards through the range", kMax, kMax, kMin, kMin, diagonal},
      {"down the first column", 0, kMin, 0, kMax, column0},
      {"passing outside", kMin, -1, kMax, -1, {}},
      {"both ends far on one side", kMax, kMax, kMax - 5, kMin, {}},
      {"from an extreme corner to the origin", kMin, kMin, 0, 0, {}},
      {"diagonal far outside", kMin, kMax, kMax, kMin, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Drawn(kW, kH, c.x0, c.y0, c.x1, c.y1), c.pixels);
  }
  // A steep line from a far point keeps its slope to the pixel.
  EXPECT_EQ(Drawn(kW, kH, 20, 30, 20 + 3'000'000'000'000, 30 - 9'000'000'000'000),
            Reference(kW, kH, 20, 30, 20 + 3'000'000'000'000, 30 - 9'000'000'000'000));
}

TEST(DrawLineTest, MergeOrsThePenIntoThePixelsCopyReplacesThem) {
  const std::uint32_t red = 0xffff0000u, green = 0xff00ff00u, blue = 0xff0000ffu;
  // The background already has its alpha bits set, so merging a pen over it gives exactly the
  // pen's colour, as at (4, 2).
  Canvas c(10, 4, 0xff000000u);
  DrawLine(c.target(), 0, 1, 10, 1, red, PenMode::Copy);
  DrawLine(c.target(), 4, 0, 4, 4, green, PenMode::Merge);
  DrawLine(c.target(), 6, 0, 6, 4, blue, PenMode::Merge);
  DrawLine(c.target(), 8, 0, 8, 4, blue, PenMode::Copy);
  EXPECT_EQ(c.at(0, 1), red);
  EXPECT_EQ(c.at(4, 1), 0xffffff00u) << "red and green merge to yellow";
  EXPECT_EQ(c.at(4, 2), green);
  EXPECT_EQ(c.at(6, 1), 0xffff00ffu) << "red and blue merge to magenta";
  EXPECT_EQ(c.at(8, 1), blue) << "copy replaces";
  EXPECT_EQ(c.at(1, 0), 0xff000000u);
  EXPECT_TRUE(c.paddingUntouched(0xff000000u));
}

// The minor offsets q(0..n-1) that a fixed-point run sets: with major
// steps of 2 and minor steps of 1 step i sets word 2i + q(i), and as q grows
// by 0 or 1 a step those words come in the steps' order.
std::vector<std::int64_t> FixedPointOffsets(std::int64_t n, std::int64_t m) {
  // Step n, one beyond the run, would set word 2n + m, which is still inside this buffer. A run
  // that goes one step too far thus shows as an extra offset instead of writing past the end.
  std::vector<std::uint32_t> words(static_cast<std::size_t>(2 * n + m + 1), 0);
  raster_detail::FixedPointRun<PenMode::Copy>(words.data(), 0, 2, 1, n, m, kPen);
  std::vector<std::int64_t> q;
  // The k-th nonzero word belongs to step k, so taking 2k from its index leaves q(k). For n = 4
  // and m = 2 the words 0, 3, 5 and 8 give 0, 1, 1 and 2.
  for (std::size_t at = 0; at < words.size(); ++at)
    if (words[at] != 0) q.push_back(static_cast<std::int64_t>(at) - 2 * static_cast<std::int64_t>(q.size()));
  return q;
}

void ExpectClosedFormOffsets(std::int64_t n, std::int64_t m) {
  const std::vector<std::int64_t> q = FixedPointOffsets(n, m);
  // The count is settled first, so the loop below can index q up to n - 1.
  ASSERT_EQ(q.size(), static_cast<std::size_t>(n)) << "n " << n << " m " << m;
  for (std::int64_t i = 0; i < n; ++i)
    ASSERT_EQ(q[static_cast<std::size_t>(i)], (2 * i * m + n) / (2 * n))
        << "n " << n << " m " << m << " i " << i;
}

TEST(DrawLineTest, FixedPointStepsKeepTheClosedFormUpToTheirLimit) {
  // Short lines are tried with every minor length from 0 to n, so all slopes from flat to diagonal
  // occur.
  for (std::int64_t n = 1; n <= 160; ++n)
    for (std::int64_t m = 0; m <= n; ++m) ExpectClosedFormOffsets(n, m);
  // The longest lines of the reciprocals' table and the first beyond it.
  constexpr std::int64_t kTable = raster_detail::kReciprocalSteps;
  for (const std::int64_t n : {kTable + 1, kTable, kTable - 1, kTable - 3, std::int64_t{1021},
                               std::int64_t{997}, std::int64_t{769}, std::int64_t{641}, std::int64_t{513}})
    for (std::int64_t m = 0; m <= n; ++m) ExpectClosedFormOffsets(n, m);
  // The longest lines, where the fixed-point sum's excess comes nearest the
  // margin the rounding leaves.
  constexpr std::int64_t kLimit = raster_detail::kFixedPointSteps;
  std::mt19937_64 random(77);
  for (const std::int64_t n :
       {kLimit, kLimit - 1, std::int64_t{32749}, std::int64_t{30031}, std::int64_t{4097}}) {
    std::uniform_int_distribution<std::int64_t> anyM(0, n);
    std::vector<std::int64_t> ms = {0, 1, 2, n / 3, n / 2, n / 2 + 1, n - 2, n - 1, n};
    for (int k = 0; k < 24; ++k) ms.push_back(anyM(random));
    for (const std::int64_t m : ms) ExpectClosedFormOffsets(n, m);
  }
  // A line longer than that, wholly inside, takes the error-term steps.
  EXPECT_EQ(Drawn(kLimit + 9001, 4, 0, 0, kLimit + 9000, 3),
            Reference(kLimit + 9001, 4, 0, 0, kLimit + 9000, 3));
  // The reverse direction is a case of its own, because halves round away from the start.
  EXPECT_EQ(Drawn(kLimit + 9001, 4, kLimit + 9000, 3, 0, 0),
            Reference(kLimit + 9001, 4, kLimit + 9000, 3, 0, 0));
}

// A band's share of a line: exactly the line's pixels in the picture's rows
// the band has, for every slope and direction, ends inside the picture and
// beyond it, rows cut anywhere.
TEST(DrawLineTest, RowsOfALineAreItsPixelsInThoseRows) {
  constexpr int kWidth = 41, kHeight = 37;
  std::mt19937 random(5);
  // Row bounds may equal kHeight because the end row is exclusive. Two equal draws give an empty
  // range, which must draw nothing.
  std::uniform_int_distribution<int> x(0, kWidth - 1), y(0, kHeight - 1), row(0, kHeight);
  std::uniform_int_distribution<int> beyondX(-90, kWidth + 90), beyondY(-90, kHeight + 90);
  std::vector<std::array<int, 4>> lines = {
      {0, 0, 40, 36},     {40, 36, 0, 0},   {0, 36, 40, 0},    {3, 5, 3, 30},
      {3, 30, 3, 5},      {2, 9, 39, 9},    {39, 9, 2, 9},     {7, 7, 7, 7},
      {0, 0, 36, 36},     {0, 18, 40, 19},  {0, 19, 40, 18},   {-50, -3, 90, 40},
      {20, -80, 21, 120}, {-5, 60, 60, -5}, {-40, 10, -1, 20}, {45, 0, 45, 36}};
  for (int k = 0; k < 300; ++k) lines.push_back({x(random), y(random), x(random), y(random)});
  for (int k = 0; k < 300; ++k)
    lines.push_back({beyondX(random), beyondY(random), beyondX(random), beyondY(random)});
  for (const auto& [x0, y0, x1, y1] : lines) {
    const std::set<Pixel> whole = Reference(kWidth, kHeight, x0, y0, x1, y1);
    std::int64_t first = 0, last = 0;
    const bool visible = raster_detail::VisibleStepRange(kWidth, kHeight, x0, y0, x1, y1, first, last);
    // The step range must report a line as visible exactly when some pixel of it lands in the
    // picture. first and last are used after this only for visible lines.
    ASSERT_EQ(visible, !whole.empty()) << x0 << "," << y0 << " to " << x1 << "," << y1;
    if (!visible) continue;
    const std::int64_t ax = std::abs(x1 - x0), ay = std::abs(y1 - y0);
    // The slope takes the major length first and depends on the line alone, so one value serves
    // all the row ranges below. Zero-length lines have already left the loop, so the major length
    // is at least 1.
    const std::uint64_t slope = raster_detail::FixedPointSlope(std::max(ax, ay), std::min(ax, ay));
    for (int k = 0; k < 12; ++k) {
      int rowBegin = row(random), rowEnd = row(random);
      if (rowBegin > rowEnd) std::swap(rowBegin, rowEnd);
      Canvas c(kWidth, kHeight);
      // The target is the whole canvas, and the two row arguments alone limit the drawing; first
      // and last still describe the full line.
      raster_detail::DrawLineRows<PenMode::Copy>(c.target(), x0, y0, x1, y1, first, last, slope, rowBegin,
                                                 rowEnd, kPen);
      std::set<Pixel> expected;
      for (const Pixel& p : whole)
        if (p.second >= rowBegin && p.second < rowEnd) expected.insert(p);
      ASSERT_EQ(c.set(), expected) << x0 << "," << y0 << " to " << x1 << "," << y1 << " rows " << rowBegin
                                   << "-" << rowEnd;
      ASSERT_TRUE(c.paddingUntouched());
    }
  }
}

TEST(DrawLineTest, EmptyTargetsDrawNothing) {
  DrawLine(RasterTarget{}, 0, 0, 10, 10, kPen, PenMode::Copy);
  std::uint32_t pixel = 0;
  DrawLine(RasterTarget{&pixel, 0, 1, 1}, 0, 0, 10, 0, kPen, PenMode::Copy);
  DrawLine(RasterTarget{&pixel, 1, 0, 1}, 0, 0, 0, 10, kPen, PenMode::Copy);
  EXPECT_EQ(pixel, 0u);
  // The counterpart to the calls above: with one column and one row the same pixel is drawn, so
  // its earlier zero was not due to lines that miss it.
  DrawLine(RasterTarget{&pixel, 1, 1, 1}, 0, 0, 0, 10, kPen, PenMode::Copy);
  EXPECT_EQ(pixel, kPen);
}

}  // namespace
}  // namespace kelmo
