#pragma once
// One-pixel lines written straight into RGB32 pixels, clipped to the image
// before any pixel loop, so far-away endpoints cost nothing and never overflow.
#include <cstddef>
#include <cstdint>

namespace kelmo {

enum class PenMode { Copy, Merge };  // Merge: pixel |= pen

// The rows [top, top + height) of a picture; bits points at the pixel
// (0, top). A band of rows clips lines exactly like the whole picture would,
// so bands drawn apart give the picture's pixels.
struct RasterTarget {
  std::uint32_t* bits = nullptr;
  int width = 0;
  int height = 0;
  std::ptrdiff_t stride = 0;  // in pixels
  int top = 0;
};

// Draws from (x0, y0) towards (x1, y1); the end pixel itself is not set, so
// polylines touch every pixel once.
void DrawLine(const RasterTarget& target, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
              std::uint32_t colour, PenMode mode);

}  // namespace kelmo
