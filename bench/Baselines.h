#pragma once
// What the renderer is measured against, written as a speed-aware user would:
// an octant Bresenham stepping a pixel pointer with conditional moves, over
// segments clipped to the image beforehand or projected and drawn in one pass; QPainter with a clip rect and
// no antialiasing, the anaglyph as two pictures merged by one OR composition; and the whole file read at
// once, then std::from_chars on every token.
#include <cstdint>
#include <string>
#include <vector>

#include <QImage>
#include <QPoint>

#include "core/ModelPoint.h"
#include "render/Projection.h"

namespace kelmo::bench {

using Polylines = std::vector<std::vector<QPoint>>;

struct ClippedSegment {
  int x0, y0, x1, y1;  // both ends inside the image
};

// The segments of the polylines that reach the image, cut to it (Liang-Barsky).
std::vector<ClippedSegment> ClipToImage(const Polylines& polylines, int width, int height);

// End pixel left out, like the renderer; orMode: pixel |= colour.
void BresenhamSegments(QImage& image, const std::vector<ClippedSegment>& segments, std::uint32_t colour,
                       bool orMode);

// The model's points projected as the renderer projects them and each
// segment drawn as it comes, in one pass: segments with an end outside the
// image rejected when beside one edge, else cut to it first.
void ProjectAndDraw(QImage& image, const TObjectDataList& model, const ViewMatrixEntries& matrix, double X,
                    double Y, double Z, ProjectionMode projection, const PictureFrameValues& frame,
                    std::uint32_t colour, bool orMode);

// drawPolyline with a solid 1-pixel pen, clipped to the image.
void PainterPolylines(QImage& image, const Polylines& polylines, QRgb colour);

// The whole file in memory, then std::from_chars on every token.
void ParseWithFromChars(const std::string& path, TObjectDataList& list);

}  // namespace kelmo::bench
