#pragma once
// The bundled model and small requests for the export tests.
#include <QImage>
#include <QRect>

#include "core/ModelPoint.h"
#include "render/Renderer.h"

namespace kelmo::test {

const TObjectDataList& BundledModel();

// "flat", "prism", "red-green", "red-blue" or a stereo format's name.
DisplayOptions ModeNamed(const char* name);

// The settings page's default pose (yaw 140, pitch -10, roll 0, zoom 100 %)
// on a display of the picture's own size.
RenderRequest DefaultRequest(const DisplayOptions& options, int width, int height);

// The bounding box of every pixel that differs clearly from `background`.
QRect DrawnExtent(const QImage& image, QRgb background);

}  // namespace kelmo::test
