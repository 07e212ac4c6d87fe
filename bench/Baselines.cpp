#include "Baselines.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <QPainter>

namespace kelmo::bench {
namespace {

template <bool Or>
void TextbookLine(std::uint32_t* bits, int w, int h, int stride, int x0, int y0, int x1, int y1,
                  std::uint32_t c) {
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  while (x0 != x1 || y0 != y1) {
    if (static_cast<unsigned>(x0) < static_cast<unsigned>(w) &&
        static_cast<unsigned>(y0) < static_cast<unsigned>(h)) {
      std::uint32_t& p = bits[y0 * stride + x0];
      p = Or ? (p | c) : c;
    }
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

template <bool Or>
void TextbookAll(QImage& image, const Polylines& polylines, QRgb colour) {
  auto* bits = reinterpret_cast<std::uint32_t*>(image.bits());
  const int stride = image.bytesPerLine() / 4;
  for (const auto& line : polylines)
    for (std::size_t i = 1; i < line.size(); ++i)
      TextbookLine<Or>(bits, image.width(), image.height(), stride, line[i - 1].x(), line[i - 1].y(),
                       line[i].x(), line[i].y(), colour);
}

bool IsSeparator(char c) { return static_cast<unsigned char>(c) <= 32; }

}  // namespace

void TextbookPolylines(QImage& image, const Polylines& polylines, QRgb colour, bool orMode) {
  if (orMode) {
    TextbookAll<true>(image, polylines, colour);
  } else {
    TextbookAll<false>(image, polylines, colour);
  }
}

void PainterPolylines(QImage& image, const Polylines& polylines, QRgb colour, bool orMode, bool clipToImage) {
  QPainter painter(&image);
  painter.setPen(QPen(QColor::fromRgb(colour), 1));
  if (orMode) painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
  if (clipToImage) painter.setClipRect(image.rect());
  for (const auto& line : polylines) painter.drawPolyline(line.data(), static_cast<int>(line.size()));
}

void ParseWithFromChars(const std::string& path, TObjectDataList& list) {
  std::string bytes;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    std::fseek(f, 0, SEEK_END);
    bytes.resize(static_cast<std::size_t>(std::ftell(f)));
    std::fseek(f, 0, SEEK_SET);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
  }
  list.reserve(bytes.size() / 20);
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  double v[3];
  int n = 0;
  while (true) {
    while (p < end && IsSeparator(*p)) ++p;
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

void ParseWithIfstream(const std::string& path, TObjectDataList& list) {
  std::ifstream in(path);
  double x, y, z;
  while (in >> x >> y >> z) AddModelPoint(list, x, y, z);
}

}  // namespace kelmo::bench
