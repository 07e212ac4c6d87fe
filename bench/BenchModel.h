#pragma once
// Wireframes for the benchmarks, deterministic: random polylines, and the
// bundled model's shapes repeated.
#include <cstddef>
#include <string>
#include <vector>

#include <QPoint>

#include "core/ModelPoint.h"
#include "render/Renderer.h"

namespace kelmo::bench {

// Polylines of 64 points, each after a pen-up marker, with a marker at the
// end so that every segment is drawn; segments average about 50 pixels.
TObjectDataList GenerateModel(std::size_t segments, unsigned seed = 2024);

// Polylines whose points lie anywhere in a box about twice the picture's
// size at zoom 300 (1920 x 1080): most segments cross its border.
TObjectDataList GenerateClippingModel(std::size_t segments, unsigned seed = 31);

// The shapes of a model (the bundled one) repeated at random places until
// there are `segments` segments, scaled so that they average meanPixels in
// the frame pose at 1920 x 1080 and zoom 1.
TObjectDataList RepeatModel(const TObjectDataList& shapes, std::size_t segments, double meanPixels);

// Drawn segments of picture 1 of a request: those between two points of a polyline.
std::size_t SegmentCount(const TObjectDataList& model);

// The model as a data file: one record of three numbers per line.
std::string ModelText(const TObjectDataList& model);

// The pose and display used by every frame benchmark.
RenderRequest FrameRequest(const TObjectDataList& model, bool redGreen, int screenWidth, int screenHeight);

// Picture `index` of the request projected to pixels, one polygon per
// polyline, as the baselines draw it.
std::vector<std::vector<QPoint>> ProjectPolylines(const TObjectDataList& model, const RenderRequest& request,
                                                  int surfaceWidth, int surfaceHeight, int index);

double MeanSegmentPixels(const std::vector<std::vector<QPoint>>& polylines);

// A torus of rings x segments quads, each cut into two triangles, as a mesh
// file gives it: the edges of its triangles (diagonals included) as the
// model's polylines, fitted to the picture like any mesh, and its faces.
struct BenchMesh {
  TObjectDataList points;
  ModelFaces faces;
};
BenchMesh GenerateTorusMesh(int rings, int segments);
// The same torus as the text of an OBJ file.
std::string TorusObjText(int rings, int segments);

}  // namespace kelmo::bench
