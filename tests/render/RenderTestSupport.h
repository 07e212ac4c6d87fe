#pragma once
// Small scenes for the renderer and PostScript tests. The surface is 80 × 52
// on a 640 × 480 display, so the picture height is the surface height (52,
// or 26 per stacked picture); the zooms below make one model unit one pixel.
#include <cstdint>
#include <initializer_list>
#include <set>
#include <utility>
#include <vector>

#include <QImage>

#include "core/ModelPoint.h"
#include "render/Renderer.h"

namespace kelmo::test {

inline constexpr int kSurfaceWidth = 80;
inline constexpr int kSurfaceHeight = 52;
inline constexpr double kFlatZoom = 500;      // S = 500 · 52 / 26000 = 1
inline constexpr double kStackedZoom = 1000;  // S = 1000 · 26 / 26000 = 1

inline constexpr QRgb kWhite = 0xffffffffu, kBlack = 0xff000000u, kRed = 0xffff0000u;
inline constexpr QRgb kGreen = 0xff00ff00u, kBlue = 0xff0000ffu, kYellow = 0xffffff00u;
inline constexpr QRgb kMagenta = 0xffff00ffu;

TModelPoint Marker();
// The model point that the flat rest pose (yaw, pitch, roll 0, parallel, zoom
// kFlatZoom) puts on pixel (px, py); it lies in the picture plane (x = 0).
TModelPoint At(int px, int py);
TObjectDataList ModelOf(std::initializer_list<TModelPoint> points);

DisplayOptions Flat();
DisplayOptions Prism(bool reversed = false);
DisplayOptions Anaglyph(int brilleIndex, bool reversed = false);

// Every display choice (flat, prism, both anaglyphs, each also reversed, and
// no glasses chosen), with the parallel projection.
struct ModeCase {
  const char* name;
  DisplayOptions options;
};
std::vector<ModeCase> EveryDisplayMode();
// Every stereo format chosen on its own, each also reversed, at eye angle 3.
std::vector<ModeCase> EveryStereoFormat();

RenderRequest Request(const TObjectDataList& model, const DisplayOptions& options, double zoom = kFlatZoom);
QImage Surface(QRgb fill = 0xff123456u);

// The expected picture is built from these lines, drawn by ReferenceLine.
struct Segment {
  int x0, y0, x1, y1;
  QRgb colour;
  bool merge = false;
};
QImage Expected(QRgb background, std::initializer_list<Segment> segments);
void Draw(QImage& image, const Segment& s);

std::set<std::pair<int, int>> PixelsOf(const QImage& image, QRgb colour);

// A textbook Bresenham written from the drawing rules, not the renderer's
// rasterizer: from (x0, y0) towards (x1, y1), the end pixel left out; the
// minor axis steps once the accumulated error reaches half a pixel; every
// pixel of the unclipped line is stepped and those inside the image are set
// (merge: ORed with the pen).
void ReferenceLine(QImage& image, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                   QRgb pen, bool merge);

// The whole picture from the drawing rules alone: the display modes' table,
// the picture frame, the walk over the list with its pen-up markers and the
// pen carried from picture to picture, lines by ReferenceLine. Only the
// point projection (ViewMatrix, ProjectPoint) is the program's.
QImage ReferencePicture(const RenderRequest& request, int width, int height);

}  // namespace kelmo::test
