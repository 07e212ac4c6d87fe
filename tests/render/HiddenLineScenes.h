#pragma once
// Small meshes whose visible edges are known, and a reference that finds
// them by casting rays from the eye through the faces, independent of any
// depth buffer.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include <QImage>

#include "core/ModelPoint.h"
#include "render/ProjectionInline.h"
#include "render/Renderer.h"

namespace kelmo::test {

struct Scene {
  const char* name;
  std::vector<std::array<double, 3>> vertices;
  std::vector<std::array<std::uint32_t, 3>> triangles;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> edges;
  Pose pose;
};

Scene CubeScene();              // a cube from a three-quarter view
Scene OverlappingQuadsScene();  // a quad partly in front of another
Scene BehindFaceScene();        // a free edge whose second half runs behind a quad
// The cube with every face wound anticlockwise seen from outside, or every
// one clockwise: closed either way.
Scene ClosedCubeScene(bool insideOut);
// A closed box around a vanishing point's eye, and an edge beyond its far side.
Scene EyeInsideBoxScene();

// Every edge after a pen-up marker, then a closing marker; and the faces.
TObjectDataList SceneModel(const Scene& scene);
ModelFaces SceneFaces(const Scene& scene);

inline constexpr int kScenePicture = 240;

// The picture's projector of picture index (1 or 2) for this request, as
// the renderer places it on a kScenePicture square surface.
PointProjector SceneProjector(const RenderRequest& request, int index);

// Samples along one edge: screen position and whether any face lies between
// it and the eye.
struct EdgeSample {
  double x = 0, y = 0;
  bool seen = true;
};
std::vector<std::vector<EdgeSample>> ReferenceSamples(const Scene& scene, const PointProjector& projector);

// How an edge's samples (away from its ends) come out: all seen, none, or some.
enum class Seen { Whole, Hidden, Partly };
Seen EdgeVerdict(const std::vector<EdgeSample>& samples);

}  // namespace kelmo::test
