// The animation reader: every row it adds holds seven finite numbers, and
// what the writer makes of those rows reads back as the same rows.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "animation/AnimationFile.h"

namespace {

bool finite(const kelmo::KeyFrame& f) {
  for (double v : {f.x, f.y, f.z, f.roll, f.pitch, f.yaw, f.zoom})
    if (!std::isfinite(v)) return false;
  return true;
}

bool close(double a, double b, double tolerance) {
  return std::fabs(a - b) <= tolerance * std::fmax(1.0, std::fabs(a));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto content = kelmo::ParseAnimationFile(std::string_view(reinterpret_cast<const char*>(data), size));
  std::vector<kelmo::KeyFrame> frames;
  for (const auto& item : content.items) {
    if (item.readError) continue;
    if (!finite(item.frame)) std::abort();
    frames.push_back(item.frame);
  }
  if (int(frames.size()) != content.validCount()) std::abort();

  const auto again = kelmo::ParseAnimationFile(kelmo::FormatAnimationFile(true, frames));
  if (again.validCount() != int(frames.size()) || again.flightPathAlign != true) std::abort();
  std::size_t n = 0;
  for (const auto& item : again.items) {
    if (item.readError) std::abort();
    const auto& a = frames[n++];
    const auto& b = item.frame;
    // Positions and angles keep 3 decimals, the zoom factor 5 decimals of a hundredth.
    if (!close(a.x, b.x, 1e-3) || !close(a.y, b.y, 1e-3) || !close(a.z, b.z, 1e-3) ||
        !close(a.roll, b.roll, 1e-3) || !close(a.pitch, b.pitch, 1e-3) || !close(a.yaw, b.yaw, 1e-3) ||
        !close(a.zoom, b.zoom, 1e-3))
      std::abort();
  }
  return 0;
}
