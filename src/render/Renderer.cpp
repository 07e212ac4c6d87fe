#include "render/Renderer.h"

#include <cstddef>

#include "parallel/ThreadPool.h"
#include "render/BandedRenderer.h"
#include "render/FaceRenderer.h"
#include "render/LineRasterInline.h"
#include "render/PostScriptWriter.h"
#include "render/ProjectionInline.h"
#include "render/RenderWalk.h"

namespace kelmo {

DisplayMode displayModeFor(const DisplayOptions& options) {
  const QRgb black = qRgb(0, 0, 0);
  const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255);
  DisplayMode mode;
  if (options.dimIndex == 0) return mode;  // flat: black on white
  mode.pictures = 2;
  switch (options.brilleIndex) {
    case 0:  // prism glasses: two black pictures stacked
      mode.stacked = 2;
      break;
    case 1:
      mode.background = black;
      mode.pen1 = options.reverseRG ? green : red;
      mode.pen2 = options.reverseRG ? red : green;
      mode.mergeSecond = true;
      break;
    case 2:
      mode.background = black;
      mode.pen1 = options.reverseRB ? blue : red;
      mode.pen2 = options.reverseRB ? red : blue;
      mode.mergeSecond = true;
      break;
    default:  // no glasses chosen: overlaid on black, pens keep the background colour
      mode.background = black;
      mode.pen1 = black;
      mode.pen2 = black;
      mode.mergeSecond = true;
      break;
  }
  return mode;
}

namespace {

struct Pen {
  std::int64_t x = 0;
  std::int64_t y = 0;
};

// Sinks see every projected point of the walk; kRaster says whether the
// walk also draws the pixels; kPixelsOnly, that the sink needs no more of a
// point than its pixel.
struct NoPostScript {
  static constexpr bool kRaster = true;
  static constexpr bool kPixelsOnly = true;
};

// kelmo.ps keeps every line of the list in the walk's order, hidden or not:
// pictures drawn through the faces write the page from a walk of its own.
template <bool Raster>
struct ToPostScriptT {
  static constexpr bool kRaster = Raster;
  static constexpr bool kPixelsOnly = false;
  PostScriptWriter* writer;
  bool point(bool move, std::size_t entry, const ProjectedPoint& p) {
    return writer->point(move, entry, p.h * p.F, p.v * p.F);
  }
};
using ToPostScript = ToPostScriptT<true>;
using ToPostScriptOnly = ToPostScriptT<false>;

// Lines at the exact screen positions, with the pen carried over from one
// picture to the next just like the raster pen.
struct ToVector {
  static constexpr bool kRaster = false;
  static constexpr bool kPixelsOnly = false;
  VectorPicture* picture;
  QPointF pen{0, 0};
  bool point(bool move, std::size_t, const ProjectedPoint& p) {
    const QPointF at(p.sx, p.sy);
    auto& lines = picture->layers.back().polylines;
    if (move || lines.empty()) {
      lines.emplace_back();
      if (!move) lines.back().append(pen);
    }
    lines.back().append(at);
    pen = at;
    return true;
  }
};

// One picture's walk over the list: k counts the entries used, markers
// included; after a marker the next entry is taken as a move; the walk ends
// once k reaches count - 1, so the last entry never draws a line.
template <PenMode M, class Sink>
bool WalkPicture(const TModelPoint* points, std::size_t count, const PointProjector& projector,
                 const RasterTarget& target, std::uint32_t colour, Pen& pen, Sink& sink) {
  if (count < 2) return true;  // a lone entry is the last one and draws nothing
  ProjectedRun pixels(projector, points, count);
  std::size_t k = 0;
  bool moveNext = false;  // set by a point that has no projection
  for (;;) {
    std::size_t entry = k++;
    bool move = false;
    if (points[entry].isPenUp()) {
      entry = k++;
      move = true;
    }
    ProjectedPoint p;
    if constexpr (Sink::kPixelsOnly) {
      const PixelPoint& at = pixels.at(entry);
      p.px = at.px, p.py = at.py, p.valid = at.valid;
    } else {
      p = projector.project(points[entry]);
    }
    if (!p.valid) {
      moveNext = true;
    } else {
      move = move || moveNext;
      moveNext = false;
      if constexpr (Sink::kRaster) {
        if (!move) raster_detail::DrawLineT<M>(target, pen.x, pen.y, p.px, p.py, colour);
        pen.x = p.px;
        pen.y = p.py;
      }
      if constexpr (!Sink::kPixelsOnly) {
        if (!sink.point(move, entry, p)) return false;
      }
    }
    if (k >= count - 1) return true;
  }
}

template <class Sink>
bool Walk(bool merge, const TModelPoint* points, std::size_t count, const PointProjector& projector,
          const RasterTarget& target, std::uint32_t colour, Pen& pen, Sink& sink) {
  if (merge) return WalkPicture<PenMode::Merge>(points, count, projector, target, colour, pen, sink);
  return WalkPicture<PenMode::Copy>(points, count, projector, target, colour, pen, sink);
}

}  // namespace

namespace render_detail {

RasterTarget PrepareSurface(QImage& image) {
  const QImage::Format format = image.format();
  if (!image.isNull() && format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
      format != QImage::Format_ARGB32_Premultiplied) {
    image = image.convertToFormat(QImage::Format_RGB32);
  }
  RasterTarget target;
  if (!image.isNull()) {
    target.bits = reinterpret_cast<std::uint32_t*>(image.bits());
    target.width = image.width();
    target.height = image.height();
    target.stride = image.bytesPerLine() / 4;
  }
  return target;
}

PointProjector PictureProjector(const RenderRequest& request, const DisplayMode& mode, int width, int height,
                                int i) {
  const Pose& pose = request.pose;
  const ProjectionMode projection =
      request.options.perspIndex == 1 ? ProjectionMode::Parallel : ProjectionMode::VanishingPoint;
  const double yaw = StereoYaw(pose.Yaw, mode.pictures, i);
  const ViewMatrixEntries matrix = ViewMatrix(yaw, pose.Pitch, pose.Roll);
  const PictureFrameValues frame = PictureFrame(width, height, request.screenWidth, request.screenHeight,
                                                mode.stacked, i, request.options.reversePr, pose.Zoom);
  return PointProjector(matrix, pose.X, pose.Y, pose.Z, projection, frame);
}

}  // namespace render_detail

VectorPicture TraceVectorPicture(const RenderRequest& request, int width, int height) {
  if (drawsWithFaces(request)) return TraceVectorPictureWithFaces(request, width, height);
  const DisplayMode mode = displayModeFor(request.options);
  VectorPicture picture;
  picture.width = width;
  picture.height = height;
  picture.background = mode.background;
  const TModelPoint* points = request.model != nullptr ? request.model->data() : nullptr;
  const std::size_t count = request.model != nullptr ? request.model->Count() : 0;
  const RasterTarget noPixels;
  Pen unused;
  ToVector sink{&picture};
  for (int i = 1; i <= mode.pictures; ++i) {
    const bool merge = i == 2 && mode.mergeSecond;
    picture.layers.push_back(VectorLayer{i == 1 ? mode.pen1 : mode.pen2, merge, {}});
    const PointProjector projector = render_detail::PictureProjector(request, mode, width, height, i);
    Walk(merge, points, count, projector, noPixels, 0, unused, sink);
  }
  return picture;
}

namespace {

// Every picture of the mode walked in turn, the pen carried from one to the next.
template <class Sink>
bool WalkAll(QImage& image, const RenderRequest& request, Sink& sink, PostScriptWriter* postScript) {
  const DisplayMode mode = displayModeFor(request.options);
  const RasterTarget target = render_detail::PrepareSurface(image);
  image.fill(mode.background);
  if (postScript != nullptr && !postScript->begin()) return false;
  const TModelPoint* points = request.model != nullptr ? request.model->data() : nullptr;
  const std::size_t count = request.model != nullptr ? request.model->Count() : 0;
  Pen pen;  // a new surface's pen stands at its top-left corner
  for (int i = 1; i <= mode.pictures; ++i) {
    const PointProjector projector =
        render_detail::PictureProjector(request, mode, target.width, target.height, i);
    const bool merge = i == 2 && mode.mergeSecond;
    const std::uint32_t colour = i == 1 ? mode.pen1 : mode.pen2;
    if (postScript != nullptr && mode.pictures == 2 && !postScript->pictureStart(i)) return false;
    if (!Walk(merge, points, count, projector, target, colour, pen, sink)) return false;
    if (postScript != nullptr && !postScript->pictureEnd()) return false;
  }
  return true;
}

}  // namespace

void RenderPictureSerial(QImage& image, const RenderRequest& request) {
  NoPostScript sink;
  WalkAll(image, request, sink, nullptr);
}

bool renderPicture(QImage& image, const RenderRequest& request, PostScriptWriter* postScript) {
  if (drawsWithFaces(request)) {
    if (postScript != nullptr) {
      ToPostScriptOnly sink{postScript};
      if (!WalkAll(image, request, sink, postScript) || !postScript->finish()) return false;
    }
    RenderPictureWithFaces(image, request, ThreadPool::shared());
    return true;
  }
  if (postScript == nullptr) {
    // Bands pay for sorting the segments; one thread, or a model that gives
    // each thread little to draw, is quicker drawn in one walk.
    ThreadPool& pool = ThreadPool::shared();
    const std::size_t count = request.model != nullptr ? request.model->Count() : 0;
    if (pool.threads() > 1 && count >= kBandedFromEntries) {
      RenderPictureBanded(image, request, pool);
    } else {
      RenderPictureSerial(image, request);
    }
    return true;
  }
  // The PostScript file takes the points in the walk's order.
  ToPostScript sink{postScript};
  return WalkAll(image, request, sink, postScript) && postScript->finish();
}

}  // namespace kelmo
