#pragma once
// One pose of the model as a flat picture or a stereo pair, drawn into an
// off-screen RGB32 image.
#include <cstdint>
#include <vector>

#include <QImage>
#include <QPolygonF>
#include <QRectF>
#include <QRgb>

#include "core/DisplayModes.h"
#include "core/DisplayOptions.h"
#include "core/ModelFaces.h"
#include "core/ModelPoint.h"
#include "core/Pose.h"

namespace kelmo {

class PostScriptWriter;

// The row of the display mode table (core/DisplayModes.h) that the options
// pick, with its reversal applied: a reversed mode swaps the places and pens
// of pictures 1 and 2, never their yaws.
struct DisplayMode {
  int pictures = 1;  // N
  int stacked = 1;   // q
  QRgb background = qRgb(255, 255, 255);
  QRgb pen1 = qRgb(0, 0, 0);  // pen of picture 1
  QRgb pen2 = qRgb(0, 0, 0);
  bool mergeSecond = false;
  DisplayModeId id = DisplayModeId::Flat;
  EyeLayout layout = EyeLayout::Single;
  bool reversed = false;
  double eyeAngle = kDefaultEyeAngle;
};

DisplayMode displayModeFor(const DisplayOptions& options);

struct RenderRequest {
  const TObjectDataList* model = nullptr;
  const ModelFaces* faces = nullptr;  // a mesh's, for hidden lines and depth cue
  Pose pose;
  DisplayOptions options;
  int screenWidth = 0;
  int screenHeight = 0;
  // A picture in the middle of a drag: hidden lines may judge by faces at
  // half the picture's resolution, which is quicker and near enough while
  // the model turns. Every other picture is exact.
  bool roughFaces = false;
};

// Fills `image` (Format_RGB32, the surface's size) with the background and
// draws every picture of the mode. With a writer, every step also goes to the
// PostScript file; returns false when the writer failed and drawing stopped.
bool renderPicture(QImage& image, const RenderRequest& request, PostScriptWriter* postScript);

// The same pictures as lines: every polyline at the exact screen positions
// the raster picture rounds to pixels. Layers come in drawing order; a
// merging layer adds its colour to what lies below (the raster OR). A layer
// with a clip rectangle shows only inside it (one half of a pair).
struct VectorLayer {
  QRgb pen = qRgb(0, 0, 0);
  bool merge = false;
  std::vector<QPolygonF> polylines;
  QRectF clip = QRectF();  // empty: the whole picture
};

struct VectorPicture {
  int width = 0;
  int height = 0;
  QRgb background = qRgb(255, 255, 255);
  std::vector<VectorLayer> layers;
};

// An interleaved mode has no such lines (drawsAsVectors); it traces as its
// two pictures overlaid.
VectorPicture TraceVectorPicture(const RenderRequest& request, int width, int height);

}  // namespace kelmo
