#pragma once
// Pictures of a model with faces: lines that the faces hide left out, and
// lines faded with their depth. Every picture of a stereo pair has its own
// eye, so its own faces' depth. Drawn in bands of rows on a pool's threads,
// each band writing its faces' depth and then drawing its lines; models
// without faces, or with both choices off, never come here.
#include <utility>
#include <vector>

#include <QImage>

#include "render/Projection.h"
#include "render/Renderer.h"

namespace kelmo {

class ThreadPool;
class PointProjector;

// Whether the request draws through the faces: a model with faces and
// hidden lines or depth cue chosen.
bool drawsWithFaces(const RenderRequest& request);

void RenderPictureWithFaces(QImage& image, const RenderRequest& request, ThreadPool& pool);

// The same pictures as lines: each line cut where the faces hide it, and
// with depth cue in pieces of a few pixels, each in one of a few shades.
VectorPicture TraceVectorPictureWithFaces(const RenderRequest& request, int width, int height);

// The nearness of the nearest face at every pixel of one picture, for
// cutting lines that are not drawn as pixels (vector pictures).
class FaceDepth {
 public:
  FaceDepth(const ModelFaces& faces, const PointProjector& projector, int width, int height,
            ThreadPool& pool);

  // The parts of the line from a to b (projected by the same projector)
  // that no face hides, as fractions [from, to] of the way from a to b,
  // found on the line's pixels: each part starts at its first visible
  // pixel and ends at its last one, or at the line's end.
  void visibleParts(const ProjectedPoint& a, const ProjectedPoint& b,
                    std::vector<std::pair<double, double>>& parts) const;

 private:
  std::vector<float> depth_;  // row after row
  int width_ = 0, height_ = 0;
  bool vanishing_ = false;
};

}  // namespace kelmo
