#pragma once
// The picture drawn in horizontal bands of rows: the points are projected
// into segments in chunks, the segments sorted into the bands they touch,
// and every band drawn on its own, each clipped to its rows. Each band fits
// the cache, and the bands run on a pool's threads; the pixels are exactly
// those of the one-thread walk.
#include <cstddef>

#include <QImage>

#include "render/Renderer.h"

namespace kelmo {

class ThreadPool;

// Sizes the drawing works in; 0 picks them from the picture and the pool.
struct BandLayout {
  std::size_t chunkEntries = 0;  // model entries projected by one task
  int bandRows = 0;              // rows of one band
  std::size_t windowSteps = 0;   // picture steps walked and drawn at a time
};

void RenderPictureBanded(QImage& image, const RenderRequest& request, ThreadPool& pool,
                         const BandLayout& layout = {});

// RenderPicture draws models of at least this many entries in bands when the
// machine has more than one core.
inline constexpr std::size_t kBandedFromEntries = 20000;

// The one-thread walk over the list, drawing every line as it comes.
void RenderPictureSerial(QImage& image, const RenderRequest& request);

}  // namespace kelmo
