#pragma once
// What the renderer is measured against, written as a speed-aware user would:
// a plain octant Bresenham stepping a pixel pointer over segments clipped to
// the image beforehand; QPainter with a clip rect and no antialiasing, the
// anaglyph as two pictures merged by one OR composition; and the whole file
// read at once, then std::from_chars on every token.
#include <cstdint>
#include <string>
#include <vector>

#include <QImage>
#include <QPoint>

#include "core/ModelPoint.h"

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

// drawPolyline with a solid 1-pixel pen, clipped to the image.
void PainterPolylines(QImage& image, const Polylines& polylines, QRgb colour);

// The whole file in memory, then std::from_chars on every token.
void ParseWithFromChars(const std::string& path, TObjectDataList& list);

}  // namespace kelmo::bench
