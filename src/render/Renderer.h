#pragma once
// One pose of the model as a flat picture or a stereo pair, drawn into an
// off-screen RGB32 image.
#include <cstdint>

#include <QImage>
#include <QRgb>

#include "model/ModelPoint.h"
#include "render/Pose.h"

namespace kelmo {

class PostScriptWriter;

// The display choices as the settings page and the options menu hold them.
struct DisplayOptions {
  int dimIndex = -1;     // 0 flat, anything else two pictures
  int brilleIndex = -1;  // 0 prism, 1 red-green, 2 red-blue
  int perspIndex = -1;   // 1 parallel, anything else vanishing point
  bool reverseRG = false;
  bool reverseRB = false;
  bool reversePr = false;
};

struct DisplayMode {
  int pictures = 1;  // N
  int stacked = 1;   // q
  QRgb background = qRgb(255, 255, 255);
  QRgb pen1 = qRgb(0, 0, 0);
  QRgb pen2 = qRgb(0, 0, 0);
  bool mergeSecond = false;
};

DisplayMode DisplayModeFor(const DisplayOptions& options);

struct RenderRequest {
  const TObjectDataList* model = nullptr;
  Pose pose;
  DisplayOptions options;
  int screenWidth = 0;
  int screenHeight = 0;
};

// Fills `image` (Format_RGB32, the surface's size) with the background and
// draws every picture of the mode. With a writer, every step also goes to the
// PostScript file; returns false when the writer failed and drawing stopped.
bool RenderPicture(QImage& image, const RenderRequest& request, PostScriptWriter* postScript);

}  // namespace kelmo
