#pragma once
// Generated wireframes for the benchmarks: deterministic random polylines
// whose segments average about 50 pixels at 1920 × 1080 and zoom 1.
#include <cstddef>
#include <string>
#include <vector>

#include <QPoint>

#include "model/ModelPoint.h"
#include "render/Renderer.h"

namespace kelmo::bench {

// Polylines of 64 points, each after a pen-up marker, with a marker at the
// end so that every segment is drawn.
TObjectDataList GenerateModel(std::size_t segments, unsigned seed = 2024);

// The model as a data file: one record of three numbers per line.
std::string ModelText(const TObjectDataList& model);

// The pose and display used by every frame benchmark.
RenderRequest FrameRequest(const TObjectDataList& model, bool redGreen, int screenWidth, int screenHeight);

// Picture `index` of the request projected to pixels, one polygon per
// polyline, as the baselines draw it.
std::vector<std::vector<QPoint>> ProjectPolylines(const TObjectDataList& model, const RenderRequest& request,
                                                  int surfaceWidth, int surfaceHeight, int index);

double MeanSegmentPixels(const std::vector<std::vector<QPoint>>& polylines);

}  // namespace kelmo::bench
