#pragma once
// What the renderer is measured against: the textbook integer Bresenham and
// QPainter, both drawing the same already projected polylines into the same
// kind of image, and the obvious ways of reading numbers.
#include <string>
#include <vector>

#include <QImage>
#include <QPoint>

#include "model/ModelPoint.h"

namespace kelmo::bench {

using Polylines = std::vector<std::vector<QPoint>>;

// Every pixel tested against the image, end pixel left out like the renderer.
void TextbookPolylines(QImage& image, const Polylines& polylines, QRgb colour, bool orMode);

// drawPolyline with a solid 1-pixel pen; orMode uses RasterOp_SourceOrDestination.
void PainterPolylines(QImage& image, const Polylines& polylines, QRgb colour, bool orMode, bool clipToImage);

// The whole file in memory, then std::from_chars on every token.
void ParseWithFromChars(const std::string& path, TObjectDataList& list);
// std::ifstream >> double, three at a time.
void ParseWithIfstream(const std::string& path, TObjectDataList& list);

}  // namespace kelmo::bench
