#include "Baselines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include <QPainter>

namespace kelmo::bench {
namespace {

// Clips the segment to [0, w-1] x [0, h-1]; false when nothing is left.
bool Clip(double& x0, double& y0, double& x1, double& y1, double w, double h) {
  double t0 = 0, t1 = 1;
  const double dx = x1 - x0, dy = y1 - y0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0, w - 1 - x0, y0, h - 1 - y0};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  const double ax = x0, ay = y0;
  x0 = ax + t0 * dx, y0 = ay + t0 * dy;
  x1 = ax + t1 * dx, y1 = ay + t1 * dy;
  return true;
}

template <bool Or>
void Segment(std::uint32_t* bits, std::ptrdiff_t stride, const ClippedSegment& s, std::uint32_t c) {
  const int dx = s.x1 - s.x0, dy = s.y1 - s.y0;
  const int ax = std::abs(dx), ay = std::abs(dy);
  const std::ptrdiff_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -stride : stride;
  std::uint32_t* p = bits + static_cast<std::ptrdiff_t>(s.y0) * stride + s.x0;
  const std::ptrdiff_t major = ax >= ay ? sx : sy, minor = ax >= ay ? sy : sx;
  const int n = std::max(ax, ay), m = std::min(ax, ay);
  // The minor step chosen without a branch: the slope's pattern is
  // different for every segment, so a branch would mispredict often.
  int err = 2 * m - n;
  for (int i = 0; i < n; ++i) {
    if constexpr (Or) {
      *p |= c;
    } else {
      *p = c;
    }
    const int mask = -static_cast<int>(err > 0);
    p += major + (minor & mask);
    err += 2 * m - (2 * n & mask);
  }
}

}  // namespace

std::vector<ClippedSegment> ClipToImage(const Polylines& polylines, int width, int height) {
  std::vector<ClippedSegment> out;
  for (const auto& line : polylines)
    for (std::size_t i = 1; i < line.size(); ++i) {
      double x0 = line[i - 1].x(), y0 = line[i - 1].y(), x1 = line[i].x(), y1 = line[i].y();
      if (!Clip(x0, y0, x1, y1, width, height)) continue;
      out.push_back({static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)),
                     static_cast<int>(std::lround(x1)), static_cast<int>(std::lround(y1))});
    }
  return out;
}

void BresenhamSegments(QImage& image, const std::vector<ClippedSegment>& segments, std::uint32_t colour,
                       bool orMode) {
  auto* bits = reinterpret_cast<std::uint32_t*>(image.bits());
  const std::ptrdiff_t stride = image.bytesPerLine() / 4;
  if (orMode) {
    for (const ClippedSegment& s : segments) Segment<true>(bits, stride, s, colour);
  } else {
    for (const ClippedSegment& s : segments) Segment<false>(bits, stride, s, colour);
  }
}

void PainterPolylines(QImage& image, const Polylines& polylines, QRgb colour) {
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(QColor::fromRgb(colour), 1));
  painter.setClipRect(image.rect());
  for (const auto& line : polylines) painter.drawPolyline(line.data(), static_cast<int>(line.size()));
}

void ParseWithFromChars(const std::string& path, TObjectDataList& list) {
  std::string bytes;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat info {};
  if (::fstat(fd, &info) == 0) {
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t used = 0;
    while (used < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
      if (n <= 0) break;
      used += static_cast<std::size_t>(n);
    }
    bytes.resize(used);
  }
  ::close(fd);
  list.reserve(bytes.size() / 20);
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  double v[3];
  int n = 0;
  for (;;) {
    while (p < end && static_cast<unsigned char>(*p) <= 32) ++p;
    if (p == end) break;
    const auto r = std::from_chars(p, end, v[n]);
    if (r.ec != std::errc()) break;
    p = r.ptr;
    if (++n == 3) {
      AddModelPoint(list, v[0], v[1], v[2]);
      n = 0;
    }
  }
}

}  // namespace kelmo::bench
