#pragma once
// What the one-thread walk and the banded drawing share: the surface set up
// for a mode and the projector of each picture.
#include <QImage>

#include "render/LineRaster.h"
#include "render/ProjectionInline.h"
#include "render/Renderer.h"

namespace kelmo::render_detail {

// Converts the image to a 32-bit format when needed and describes its pixels.
RasterTarget PrepareSurface(QImage& image);

// The projector of picture index (1 or 2) of the request's mode.
PointProjector PictureProjector(const RenderRequest& request, const DisplayMode& mode, int width, int height,
                                int index);

}  // namespace kelmo::render_detail
