#pragma once
// The edges of a scene the mesh library has read: every mesh placed by the
// transforms of the nodes that hold it, polygon sides and line primitives as
// edges, point primitives left out; polygons also as triangles.
#include "model/mesh/Wireframe.h"

struct aiScene;

namespace kelmo {

// The library's scenes have y up; the model has z up with x towards the
// viewer of the default pose, so a scene's front faces the viewer upright.
Vertex modelAxesOf(double x, double y, double z);

// Anything out of range in the scene (a node naming a missing mesh, a face
// with an index past the mesh's vertices) is skipped, never read.
// batch: see WireframeBuilder; peakHeld, when given, receives its peakHeld().
Wireframe wireframeOfScene(const aiScene& scene, std::size_t batch = WireframeBuilder::kDefaultBatch,
                           std::size_t* peakHeld = nullptr);

}  // namespace kelmo
