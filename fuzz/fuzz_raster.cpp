// The line rasterizer with arbitrary 64-bit endpoints against a per-pixel
// reference of the line rule: for step i of the n = max(|dx|, |dy|) major
// steps, 0 <= i < n (the end pixel is never set), the pixel is the start
// moved i along the major axis and floor((2·i·m + n) / (2·n)) along the
// minor one, m = min(|dx|, |dy|), x major when |dx| >= |dy|. Each pixel of
// the image and of a guard band around it is judged on its own, exactly:
// pixels of the line inside the image are set (copied or merged), every
// other pixel, the whole guard band included, keeps its old value.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "render/LineRaster.h"

namespace {

__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

constexpr int kGuard = 6;

struct Input {
  const std::uint8_t* p;
  const std::uint8_t* end;
  std::uint64_t take(int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | (p < end ? *p++ : 0u);
    return v;
  }
  // Mostly near the image, where lines are seen; sometimes anywhere at all.
  std::int64_t coordinate(int size) {
    switch (take(1) % 4) {
      case 0:
        return static_cast<std::int64_t>(take(8));
      case 1:
        return static_cast<std::int64_t>(take(1)) - 128 + size / 2;
      case 2: {
        const std::uint64_t magnitude = take(8) >> (take(1) % 64);
        return static_cast<std::int64_t>(take(1) & 1 ? ~magnitude : magnitude);  // ~ stays in range
      }
      default:
        return static_cast<std::int64_t>(take(1) % unsigned(size + 4)) - 2;
    }
  }
};

// Whether the line from (x0, y0) to (x1, y1) sets pixel (x, y), by the rule.
bool onLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, std::int64_t x,
            std::int64_t y) {
  const Int128 dx = Int128{x1} - x0, dy = Int128{y1} - y0;
  const Int128 ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
  const bool xMajor = ax >= ay;
  const Int128 n = xMajor ? ax : ay, m = xMajor ? ay : ax;
  if (n == 0) return false;
  const Int128 majorDelta = xMajor ? Int128{x} - x0 : Int128{y} - y0;
  const Int128 minorDelta = xMajor ? Int128{y} - y0 : Int128{x} - x0;
  const Int128 majorSign = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const Int128 minorSign = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const Int128 i = majorDelta * majorSign;
  if (i < 0 || i >= n) return false;
  // floor((2im + n) / 2n) = floor(im / n) + (2·(im mod n) >= n), exact in 128 bits.
  const UInt128 im = static_cast<UInt128>(i) * static_cast<UInt128>(m);
  const UInt128 un = static_cast<UInt128>(n);
  const UInt128 offset = im / un + (2 * (im % un) >= un ? 1 : 0);
  return minorDelta * minorSign == static_cast<Int128>(offset);
}

[[noreturn]] void report(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, int width,
                         int height, kelmo::PenMode mode, const std::vector<std::uint32_t>& got,
                         const std::vector<std::uint32_t>& want, int fullWidth) {
  std::fprintf(stderr, "line (%lld, %lld) to (%lld, %lld) on %d x %d, %s\n", static_cast<long long>(x0),
               static_cast<long long>(y0), static_cast<long long>(x1), static_cast<long long>(y1), width,
               height, mode == kelmo::PenMode::Copy ? "copy" : "merge");
  for (std::size_t i = 0; i < got.size(); ++i) {
    if (got[i] == want[i]) continue;
    std::fprintf(stderr, "pixel (%d, %d) of the image: %08x, want %08x\n",
                 int(i % std::size_t(fullWidth)) - kGuard, int(i / std::size_t(fullWidth)) - kGuard, got[i],
                 want[i]);
  }
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in{data, data + size};
  const int width = 1 + int(in.take(1) % 40);
  const int height = 1 + int(in.take(1) % 40);
  const int fullWidth = width + 2 * kGuard;
  const int fullHeight = height + 2 * kGuard;
  std::vector<std::uint32_t> pixels(std::size_t(fullWidth) * std::size_t(fullHeight));
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = std::uint32_t(i * 2654435761u) & 0x00f0f0f0u;
  std::vector<std::uint32_t> expected = pixels;

  kelmo::RasterTarget target;
  target.bits = pixels.data() + kGuard * fullWidth + kGuard;
  target.width = width;
  target.height = height;
  target.stride = fullWidth;

  const int lines = 1 + int(in.take(1) % 4);
  for (int line = 0; line < lines; ++line) {
    const std::int64_t x0 = in.coordinate(width), y0 = in.coordinate(height);
    const std::int64_t x1 = in.coordinate(width), y1 = in.coordinate(height);
    const auto colour = static_cast<std::uint32_t>(in.take(4));
    const kelmo::PenMode mode = in.take(1) & 1 ? kelmo::PenMode::Merge : kelmo::PenMode::Copy;
    kelmo::DrawLine(target, x0, y0, x1, y1, colour, mode);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if (!onLine(x0, y0, x1, y1, x, y)) continue;
        std::uint32_t& pixel = expected[std::size_t(y + kGuard) * fullWidth + std::size_t(x + kGuard)];
        pixel = mode == kelmo::PenMode::Copy ? colour : pixel | colour;
      }
    }
    if (pixels != expected) report(x0, y0, x1, y1, width, height, mode, pixels, expected, fullWidth);
  }
  return 0;
}
