#include "RenderTestSupport.h"

#include "render/LineRaster.h"

namespace kelmo::test {

TModelPoint Marker() { return TModelPoint{kPenUp, kPenUp, kPenUp}; }

TModelPoint At(int px, int py) {
  // sx = cx - y, sy = cy - z with the centre at (40, 26).
  return TModelPoint{0, 40.0 - px, 26.0 - py};
}

TObjectDataList ModelOf(std::initializer_list<TModelPoint> points) {
  TObjectDataList list;
  for (const TModelPoint& p : points) list.Add(p);
  return list;
}

DisplayOptions Flat() {
  DisplayOptions o;
  o.dimIndex = 0;
  o.perspIndex = 1;
  return o;
}

DisplayOptions Prism(bool reversed) {
  DisplayOptions o;
  o.dimIndex = 1;
  o.brilleIndex = 0;
  o.perspIndex = 1;
  o.reversePr = reversed;
  return o;
}

DisplayOptions Anaglyph(int brilleIndex, bool reversed) {
  DisplayOptions o;
  o.dimIndex = 1;
  o.brilleIndex = brilleIndex;
  o.perspIndex = 1;
  o.reverseRG = brilleIndex == 1 && reversed;
  o.reverseRB = brilleIndex == 2 && reversed;
  return o;
}

std::vector<ModeCase> EveryDisplayMode() {
  return {{"flat", Flat()},
          {"prism", Prism()},
          {"prism reversed", Prism(true)},
          {"red-green", Anaglyph(1)},
          {"red-green reversed", Anaglyph(1, true)},
          {"red-blue", Anaglyph(2)},
          {"red-blue reversed", Anaglyph(2, true)},
          {"no glasses chosen", Anaglyph(-1)}};
}

RenderRequest Request(const TObjectDataList& model, const DisplayOptions& options, double zoom) {
  RenderRequest r;
  r.model = &model;
  r.options = options;
  r.pose.Zoom = zoom;
  r.screenWidth = 640;
  r.screenHeight = 480;
  return r;
}

QImage Surface(QRgb fill) {
  QImage image(kSurfaceWidth, kSurfaceHeight, QImage::Format_RGB32);
  image.fill(fill);
  return image;
}

void Draw(QImage& image, const Segment& s) {
  const RasterTarget target{reinterpret_cast<std::uint32_t*>(image.bits()), image.width(), image.height(),
                            image.bytesPerLine() / 4};
  DrawLine(target, s.x0, s.y0, s.x1, s.y1, s.colour, s.merge ? PenMode::Merge : PenMode::Copy);
}

QImage Expected(QRgb background, std::initializer_list<Segment> segments) {
  QImage image = Surface(background);
  for (const Segment& s : segments) Draw(image, s);
  return image;
}

std::set<std::pair<int, int>> PixelsOf(const QImage& image, QRgb colour) {
  std::set<std::pair<int, int>> out;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == colour) out.insert({x, y});
  return out;
}

}  // namespace kelmo::test
