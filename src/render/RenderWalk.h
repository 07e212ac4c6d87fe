#pragma once
// What the one-thread walk and the banded drawing share: the surface set up
// for a mode, where each picture goes and the projector of each picture.
#include <cstdint>
#include <vector>

#include <QImage>

#include "render/LineRaster.h"
#include "render/ProjectionInline.h"
#include "render/Renderer.h"

namespace kelmo::render_detail {

// Converts the image to a 32-bit format when needed and describes its pixels.
RasterTarget PrepareSurface(QImage& image);

// The rectangle of the surface that picture `index` (1 or 2) is drawn in,
// clipped to, and framed in (its frame is relative to the rectangle's top-left
// corner). An interleaved mode draws one picture on a second surface of the
// whole size, woven into the first afterwards.
struct PicturePlace {
  int left = 0, top = 0, width = 0, height = 0;
  bool onSecondSurface = false;
  PictureFrameValues frame;
};
PicturePlace PlacePicture(const RenderRequest& request, const DisplayMode& mode, int width, int height,
                          int index);

// Whether the pictures share the whole surface, the pen carried from one to
// the next; otherwise each is drawn as a picture of its own, its pen starting
// at its rectangle's top-left corner.
bool PicturesShareSurface(EyeLayout layout);
bool IsInterleaved(EyeLayout layout);

// The projector of picture index (1 or 2) of the request's mode, placed.
PointProjector PictureProjector(const RenderRequest& request, const DisplayMode& mode,
                                const PicturePlace& place, int index);

// The same for the picture placed on a width x height surface.
PointProjector PictureProjector(const RenderRequest& request, const DisplayMode& mode, int width, int height,
                                int index);

// The part of `surface` that the place covers.
RasterTarget PlaceTarget(const RasterTarget& surface, const PicturePlace& place);

// A surface of the given size in `pixels` (resized as needed), for the
// interleaved mode's second picture.
RasterTarget SecondSurface(std::vector<std::uint32_t>& pixels, int width, int height);

// Rows [firstRow, endRow) of `surface` take the pixels of `second` where the
// layout puts picture 2's place (odd row, column or x + y).
void Interleave(const RasterTarget& surface, const RasterTarget& second, EyeLayout layout, int firstRow,
                int endRow);

// Fills the target's rows [firstRow, endRow) with the colour.
void FillRows(const RasterTarget& target, int firstRow, int endRow, std::uint32_t colour);

}  // namespace kelmo::render_detail
