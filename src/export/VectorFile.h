#pragma once
// SVG and PDF documents of a vector picture: one pixel of the picture is one
// user unit (SVG) or one point (PDF), lines are one unit wide, and a merging
// layer is blended with "lighten", which for the renderer's pure colours on
// black is the raster picture's OR (red and green overlap as yellow).
#include <QByteArray>

#include "render/Renderer.h"

namespace kelmo {

QByteArray svgDocument(const VectorPicture& picture);
QByteArray pdfDocument(const VectorPicture& picture);

}  // namespace kelmo
