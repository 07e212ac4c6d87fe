#pragma once
// Cuts polylines to a box around the picture, so points far outside (a
// model zoomed in or passing the eye) neither bloat a vector file nor reach
// a reader as huge coordinates. The visible part of every segment stays
// exactly where it was.
#include <vector>

#include <QPolygonF>
#include <QRectF>

namespace kelmo {

std::vector<QPolygonF> visibleLines(const std::vector<QPolygonF>& lines, const QRectF& box);

}  // namespace kelmo
