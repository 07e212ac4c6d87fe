/*
 * Draws line segments into 32-bit images in several ways and reads number triples from a file, as
 * reference points for timing. The Bresenham paths share one kernel: Segment picks the major axis
 * and Steps walks a pixel pointer along it without bounds checks, so both ends it is given must
 * lie inside the image. BresenhamSegments expects segments already cut by ClipToImage, while
 * ProjectAndDraw projects, tests and cuts each one as it goes. Overwriting or OR-ing is a template
 * argument chosen once per call, which keeps that test out of the pixel loop.
 */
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
  // Edge i (left, right, top, bottom) keeps the points with p[i] * t <= q[i]. A negative p means
  // the segment enters across that edge as t grows, so it can only raise t0; a positive one can
  // only lower t1. With w = 100, going from x = -50 to 150 gives t0 = 50 / 200 = 0.25 and t1 = 149
  // / 200 = 0.745, which is x from 0 to 99.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0, w - 1 - x0, y0, h - 1 - y0};
  for (int i = 0; i < 4; ++i) {
    // Parallel to this edge: wholly outside it, or not limited by it. A segment of zero length
    // takes this path for all four edges and survives if its point is inside.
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
inline void Plot(std::uint32_t* p, std::uint32_t c) {
  if constexpr (Or) {
    *p |= c;
  } else {
    *p = c;
  }
}

// One step from (err, p): the major step, or the diagonal one when the error
// term is positive, into (nextErr, next). Both candidates are computed ahead
// and one kept by a conditional move, so the chain from one step's error to
// the next is a test and a move. GCC turns such a choice into a branch
// whatever it is told, which mispredicts on every slope but the axes, so the
// moves are written out.
struct StepGains {
  // What each kind of step adds to the error term and, counted in pixels, to the pointer.
  int straightErr, diagonalErr;
  std::ptrdiff_t straight, diagonal;
};
inline void Step(const StepGains& g, int err, std::uint32_t* p, int& nextErr, std::uint32_t*& next) {
  nextErr = err + g.straightErr;
  next = p + g.straight;
#if defined(__x86_64__)
  const int diagonalErr = err + g.diagonalErr;
  std::uint32_t* const diagonalP = p + g.diagonal;
  // One test serves both moves, as cmov leaves the flags alone. The outputs are marked + because a
  // move not taken must leave the straight step in place, and & so that they share no register
  // with an input. cmovg is the signed err > 0 of the portable branch below.
  asm("test %[err], %[err]\n\t"
      "cmovg %[diagonalErr], %[nextErr]\n\t"
      "cmovg %[diagonalP], %[next]"
      : [nextErr] "+&r"(nextErr), [next] "+&r"(next)
      : [err] "r"(err), [diagonalErr] "r"(diagonalErr), [diagonalP] "r"(diagonalP)
      : "cc");
#else
  if (err > 0) nextErr = err + g.diagonalErr, next = p + g.diagonal;
#endif
}

// n pixels from p, two a round so that the state alternates between two
// sets of registers and no copy is needed.
template <bool Or>
inline void Steps(std::uint32_t* p, std::ptrdiff_t major, std::ptrdiff_t minor, int n, int m,
                  std::uint32_t c) {
  // Here n is the major length, m the minor one, and 0 <= m <= n. For n = 5, m = 2 the error runs
  // -1, 3, -3, 1, -5: straight, diagonal, straight, diagonal, straight, so the minor axis moves by
  // exactly 2.
  const StepGains g{2 * m, 2 * m - 2 * n, major, major + minor};
  int err = 2 * m - n, otherErr = 0;
  std::uint32_t* other = nullptr;
  for (; n >= 2; n -= 2) {
    Plot<Or>(p, c);
    Step(g, err, p, otherErr, other);
    Plot<Or>(other, c);
    Step(g, otherErr, other, err, p);
  }
  // Each round ends by writing err and p again, so the pixel left over by an odd n is at p. With n
  // = 0 nothing is drawn.
  if (n > 0) Plot<Or>(p, c);
}

template <bool Or>
inline void Segment(std::uint32_t* bits, std::ptrdiff_t stride, int x0, int y0, int x1, int y1,
                    std::uint32_t c) {
  const int dx = x1 - x0, dy = y1 - y0;
  const int ax = std::abs(dx), ay = std::abs(dy);
  // stride counts pixels, not bytes, so one step in y is a whole row of the pointer.
  const std::ptrdiff_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -stride : stride;
  std::uint32_t* p = bits + static_cast<std::ptrdiff_t>(y0) * stride + x0;
  if (ax >= ay) {
    Steps<Or>(p, sx, sy, ax, ay, c);
  } else {
    Steps<Or>(p, sy, sx, ay, ax, c);
  }
}

// The projection of the renderer, written out: the turned point's screen
// position truncated toward zero (points far off the picture saturate).
struct Projector {
  ViewMatrixEntries m;
  // Offsets added after the turn: Y to the horizontal value, Z to the vertical one, X to the
  // depth, which matters only with a vanishing point.
  double X, Y, Z;
  bool vanishing;
  PictureFrameValues frame;

  static std::int64_t Truncate(double v) {
    constexpr double kLimit = 4611686018427387904.0;  // 2^62
    // Casting a double outside the range of int64 is undefined, hence the limit first. NaN would
    // pass through clamp, so project rejects it beforehand.
    return static_cast<std::int64_t>(std::clamp(v, -kLimit, kLimit));
  }
  // False for a point at the eye's depth or one with no finite position.
  bool project(const TModelPoint& p, std::int64_t& px, std::int64_t& py) const {
    const double h = m.m21 * p.X - m.m22 * p.Y + m.m23 * p.Z + Y;
    const double v = m.m31 * p.X - m.m32 * p.Y + m.m33 * p.Z + Z;
    double f = 1;
    if (vanishing) {
      const double depth = m.m11 * p.X - m.m12 * p.Y + m.m13 * p.Z + X + kEyeDistance;
      if (depth == 0) return false;
      f = kEyeDistance / depth;
    }
    const double sx = frame.cx + h * frame.S * f, sy = frame.cy - v * frame.S * f;
    // A depth very close to zero can push the product to infinity; such a point is refused like
    // one at the eye's depth.
    if (!std::isfinite(sx) || !std::isfinite(sy)) return false;
    px = Truncate(sx);
    py = Truncate(sy);
    return true;
  }
};

template <bool Or>
void ProjectAndDrawPicture(QImage& image, const TObjectDataList& model, const Projector& projector,
                           std::uint32_t colour) {
  // bits() detaches the image from any copy sharing its pixels, so it is called once, before the
  // loop. The cast and the division by 4 require a format of 32 bits per pixel.
  auto* bits = reinterpret_cast<std::uint32_t*>(image.bits());
  const std::ptrdiff_t stride = image.bytesPerLine() / 4;
  const std::int64_t w = image.width(), h = image.height();
  const auto inside = [&](std::int64_t x, std::int64_t y) {
    // A negative coordinate becomes a huge unsigned value, so one comparison checks both ends of
    // the range.
    return static_cast<std::uint64_t>(x) < static_cast<std::uint64_t>(w) &&
           static_cast<std::uint64_t>(y) < static_cast<std::uint64_t>(h);
  };
  // True while x0, y0 hold the previous point of the same polyline. A marker or a point without a
  // projection clears it, and the next good point then only starts a line.
  bool penDown = false;
  std::int64_t x0 = 0, y0 = 0;
  const TModelPoint* const points = model.data();
  for (std::size_t i = 0, count = model.Count(); i < count; ++i) {
    std::int64_t x1 = 0, y1 = 0;
    if (points[i].isPenUp() || !projector.project(points[i], x1, y1)) {
      penDown = false;
      continue;
    }
    if (penDown) {
      // Both ends inside is drawn at once, both beyond the same edge is dropped, and the rest goes
      // through Clip, which may still find nothing, as when a segment passes outside a corner.
      if (inside(x0, y0) && inside(x1, y1)) {
        Segment<Or>(bits, stride, static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1),
                    static_cast<int>(y1), colour);
      } else if (!((x0 < 0 && x1 < 0) || (x0 >= w && x1 >= w) || (y0 < 0 && y1 < 0) ||
                   (y0 >= h && y1 >= h))) {
        double cx0 = static_cast<double>(x0), cy0 = static_cast<double>(y0);
        double cx1 = static_cast<double>(x1), cy1 = static_cast<double>(y1);
        if (Clip(cx0, cy0, cx1, cy1, static_cast<double>(w), static_cast<double>(h)))
          Segment<Or>(bits, stride, static_cast<int>(std::lround(cx0)), static_cast<int>(std::lround(cy0)),
                      static_cast<int>(std::lround(cx1)), static_cast<int>(std::lround(cy1)), colour);
      }
    }
    penDown = true;
    // The uncut position is carried on, so the next segment keeps its own slope.
    x0 = x1;
    y0 = y1;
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
    for (const ClippedSegment& s : segments) Segment<true>(bits, stride, s.x0, s.y0, s.x1, s.y1, colour);
  } else {
    for (const ClippedSegment& s : segments) Segment<false>(bits, stride, s.x0, s.y0, s.x1, s.y1, colour);
  }
}

void ProjectAndDraw(QImage& image, const TObjectDataList& model, const ViewMatrixEntries& matrix, double X,
                    double Y, double Z, ProjectionMode projection, const PictureFrameValues& frame,
                    std::uint32_t colour, bool orMode) {
  const Projector projector{matrix, X, Y, Z, projection == ProjectionMode::VanishingPoint, frame};
  if (orMode) {
    ProjectAndDrawPicture<true>(image, model, projector, colour);
  } else {
    ProjectAndDrawPicture<false>(image, model, projector, colour);
  }
}

void PainterPolylines(QImage& image, const Polylines& polylines, QRgb colour) {
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  // QColor::fromRgb ignores the alpha bits of a QRgb, so the pen is opaque.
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
      // read may deliver less than asked, hence the loop. End of file or an error stops it, and
      // the resize below drops the zero bytes that were never filled.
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
    // from_chars skips no white space and takes no leading plus sign, so blanks are removed first
    // and a token it cannot read ends the parse, keeping the points already added.
    const auto r = std::from_chars(p, end, v[n]);
    if (r.ec != std::errc()) break;
    p = r.ptr;
    // Line ends count as plain blanks: any three numbers in a row make a point, and an incomplete
    // triple at the end is dropped.
    if (++n == 3) {
      AddModelPoint(list, v[0], v[1], v[2]);
      n = 0;
    }
  }
}

}  // namespace kelmo::bench
