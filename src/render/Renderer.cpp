/*
 * Draws a model's line list, as one or two pictures for the display mode, into a QImage, a
 * PostScript page or a list of vector polylines. renderPicture() chooses between the face
 * renderer, the banded renderer and the serial walk; WalkAll() prepares the surfaces and goes
 * through the pictures in order. For each one, PlacePicture() gives the rectangle and frame,
 * PictureProjector() the projection, and Walk() follows the entries, drawing pixels, passing
 * points to a sink, or both. The pen is shared state: it carries over between pictures on a shared
 * surface and is reset for separate ones.
 */
#include "render/Renderer.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "parallel/ThreadPool.h"
#include "render/BandedRenderer.h"
#include "render/FaceRenderer.h"
#include "render/LineRasterInline.h"
#include "render/PostScriptWriter.h"
#include "render/ProjectionInline.h"
#include "render/RenderWalk.h"

namespace kelmo {

DisplayMode displayModeFor(const DisplayOptions& options) {
  const DisplayModeRow& row = displayModeOf(options);
  DisplayMode mode;
  mode.id = row.id;
  mode.layout = row.layout;
  mode.pictures = pictureCount(row.layout);
  mode.stacked = row.layout == EyeLayout::Stacked ? 2 : 1;
  // qRgb(0, 0, 0) is 0xFF000000, so the OR makes the colour opaque: 0x00FF0000 becomes 0xFFFF0000.
  // The two pens below are treated alike.
  mode.background = qRgb(0, 0, 0) | row.background;
  mode.reversed = isReversed(row, options);
  // A reversed mode exchanges the pen colours here; PlacePicture() exchanges the places, so
  // picture 1 keeps its number and its view throughout.
  mode.pen1 = qRgb(0, 0, 0) | (mode.reversed ? row.pen2 : row.pen1);
  mode.pen2 = qRgb(0, 0, 0) | (mode.reversed ? row.pen1 : row.pen2);
  mode.mergeSecond = row.layout == EyeLayout::Overlaid;
  mode.eyeAngle = options.eyeAngle;
  return mode;
}

namespace {

struct Pen {
  std::int64_t x = 0;
  std::int64_t y = 0;
};

// Sinks see every projected point of the walk; kRaster says whether the
// walk also draws the pixels; kPixelsOnly, that the walk only draws (the
// sink takes no point).
struct NoPostScript {
  // No kRaster and no point() are needed here, because Walk() sends such a sink to WalkPixels() at
  // compile time and does not instantiate WalkPicture() for it.
  static constexpr bool kPixelsOnly = true;
};

// kelmo.ps keeps every line of the list in the walk's order, hidden or not:
// pictures drawn through the faces write the page from a walk of its own.
template <bool Raster>
struct ToPostScriptT {
  static constexpr bool kRaster = Raster;
  static constexpr bool kPixelsOnly = false;
  PostScriptWriter* writer;
  // Passes h and v after the perspective factor but before the picture's centre and scale, so the
  // writer gets positions that do not depend on the surface's size. A false result ends the walk.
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
  QPointF offset{0, 0};  // of the picture's place on the surface
  // Appends to the last layer, so the caller must have pushed the picture's layer before the walk
  // starts.
  bool point(bool move, std::size_t, const ProjectedPoint& p) {
    const QPointF at(p.sx + offset.x(), p.sy + offset.y());
    auto& lines = picture->layers.back().polylines;
    // A draw into a layer without polylines is the picture's first line. It starts at the carried
    // pen, as the raster line would, so the pen's position is put in front of the new point.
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
  // Zero entries end here too; otherwise count - 1 in the loop's end test would wrap round to a
  // huge number.
  if (count < 2) return true;  // a lone entry is the last one and draws nothing
  std::size_t k = 0;
  bool moveNext = false;  // set by a point that has no projection
  for (;;) {
    // Each round starts with k <= count - 2, so a marker can stand at count - 2 at the latest and
    // the entry read after it still exists. With count = 5 and a marker at 3, entry 4 is taken as
    // a move and the walk ends.
    std::size_t entry = k++;
    bool move = false;
    if (points[entry].isPenUp()) {
      // The entry after a marker is used as a point without being tested for a marker itself.
      entry = k++;
      move = true;
    }
    const ProjectedPoint p = projector.project(points[entry]);
    if (!p.valid) {
      // The pen stays where it was and the sink is not told. The flag survives a run of such
      // points, so the next usable one becomes a move instead of a line drawn across the gap.
      moveNext = true;
    } else {
      move = move || moveNext;
      moveNext = false;
      // A move sets the pen as well and just leaves out the line. Without a leading marker, the
      // first entry draws a line from the pen it was handed, which is the surface's corner or the
      // previous picture's last point.
      if constexpr (Sink::kRaster) {
        if (!move) raster_detail::DrawLineT<M>(target, pen.x, pen.y, p.px, p.py, colour);
        pen.x = p.px;
        pen.y = p.py;
      }
      if (!sink.point(move, entry, p)) return false;
    }
    // With count = 4 and no markers, entries 0, 1 and 2 are used; k is then 3 and the walk stops
    // before entry 3.
    if (k >= count - 1) return true;
  }
}

// The same walk for a sink that takes nothing but the pixels: the points
// projected ahead in columns, which also mark the pen-up entries.
template <PenMode M>
void WalkPixels(const TModelPoint* points, std::size_t count, const PointProjector& projector,
                const RasterTarget& target, std::uint32_t colour, Pen& pen) {
  if (count < 2) return;
  // The buffer holds 64 projected entries and refills forwards, so entries must be asked for in
  // rising order, which k++ ensures.
  ProjectedColumns<> run(projector, points, count);
  std::size_t k = 0;
  bool moveNext = false;
  for (;;) {
    std::size_t at = run.slot(k++);
    bool move = false;
    if (run.penUp(at)) {
      // This call may refill the buffer and overwrite the marker's slot, so nothing of the old
      // slot may be read after it.
      at = run.slot(k++);
      move = true;
    }
    if (!run.valid(at)) {
      moveNext = true;
    } else {
      move = move || moveNext;
      moveNext = false;
      const std::int64_t x = run.px(at), y = run.py(at);
      if (!move) raster_detail::DrawLineT<M>(target, pen.x, pen.y, x, y, colour);
      pen.x = x;
      pen.y = y;
    }
    if (k >= count - 1) return;
  }
}

// Turns the merge flag into a template argument once per picture, so the pen mode is fixed at
// compile time inside the line drawing. The pixel walk has nothing that can fail and reports true;
// the other passes on the sink's answer.
template <class Sink>
bool Walk(bool merge, const TModelPoint* points, std::size_t count, const PointProjector& projector,
          const RasterTarget& target, std::uint32_t colour, Pen& pen, Sink& sink) {
  if constexpr (Sink::kPixelsOnly) {
    if (merge) {
      WalkPixels<PenMode::Merge>(points, count, projector, target, colour, pen);
    } else {
      WalkPixels<PenMode::Copy>(points, count, projector, target, colour, pen);
    }
    return true;
  } else {
    if (merge) return WalkPicture<PenMode::Merge>(points, count, projector, target, colour, pen, sink);
    return WalkPicture<PenMode::Copy>(points, count, projector, target, colour, pen, sink);
  }
}

}  // namespace

namespace render_detail {

RasterTarget PrepareSurface(QImage& image) {
  const QImage::Format format = image.format();
  // The three accepted formats hold a pixel in 32 bits. Another format is converted in place, so
  // the caller's image changes its format; a null image is left alone and gives a target without
  // pixels.
  if (!image.isNull() && format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
      format != QImage::Format_ARGB32_Premultiplied) {
    image = image.convertToFormat(QImage::Format_RGB32);
  }
  RasterTarget target;
  if (!image.isNull()) {
    // The non-const bits() detaches the image from copies that share its data, so drawing does not
    // show up in them. The pointer lasts until the image is reassigned or its data is replaced.
    target.bits = reinterpret_cast<std::uint32_t*>(image.bits());
    target.width = image.width();
    target.height = image.height();
    // The stride counts pixels, not bytes, and may exceed the width where rows are padded.
    target.stride = image.bytesPerLine() / 4;
  }
  return target;
}

bool PicturesShareSurface(EyeLayout layout) {
  return layout == EyeLayout::Single || layout == EyeLayout::Stacked || layout == EyeLayout::Overlaid;
}

bool IsInterleaved(EyeLayout layout) {
  return layout == EyeLayout::Rows || layout == EyeLayout::Columns || layout == EyeLayout::Checkerboard;
}

PicturePlace PlacePicture(const RenderRequest& request, const DisplayMode& mode, int width, int height,
                          int index) {
  // The slot is where the picture goes, the index which view it shows. Reversed, picture 1 goes to
  // slot 3 - 1 = 2, while its frame and yaw still follow the index.
  const int slot = mode.reversed ? 3 - index : index;
  const auto frameOf = [&](int w, int h, int stacked, bool reversed) {
    return PictureFrame(w, h, request.screenWidth, request.screenHeight, stacked, index, reversed,
                        request.pose.Zoom);
  };
  PicturePlace place{0, 0, width, height, false, {}};
  const int halfWidth = width / 2, halfHeight = height / 2;
  const bool across = mode.layout == EyeLayout::SideBySide || mode.layout == EyeLayout::SideBySideHalf;
  const bool down = mode.layout == EyeLayout::TopBottom || mode.layout == EyeLayout::TopBottomHalf;
  if (across) {
    place.left = slot == 1 ? 0 : halfWidth;
    // The second slot takes the odd column: a width of 101 splits into 50 columns from 0 and 51
    // from 50, leaving no gap. Heights are split the same way.
    place.width = slot == 1 ? halfWidth : width - halfWidth;
  } else if (down) {
    place.top = slot == 1 ? 0 : halfHeight;
    place.height = slot == 1 ? halfHeight : height - halfHeight;
  }
  switch (mode.layout) {
    case EyeLayout::Stacked:
      // Stacked pictures share one rectangle, so their order is handed to the frame calculation
      // instead of being expressed by a slot.
      place.frame = frameOf(width, height, 2, mode.reversed);
      break;
    case EyeLayout::SideBySide:
    case EyeLayout::TopBottom:
      place.frame = frameOf(place.width, place.height, 1, false);
      break;
    case EyeLayout::SideBySideHalf:  // the whole surface's picture, half as wide
      place.frame = frameOf(width, height, 1, false);
      // Centre and horizontal scale must shrink together to stay aligned: a centre at 400 on the
      // whole surface moves to 200 in the half, and the projector multiplies its scale by
      // squeezeH.
      place.frame.cx *= 0.5;
      place.frame.squeezeH = 0.5;
      break;
    case EyeLayout::TopBottomHalf:
      place.frame = frameOf(width, height, 1, false);
      place.frame.cy *= 0.5;
      place.frame.squeezeV = 0.5;
      break;
    default:
      place.frame = frameOf(width, height, 1, false);
      // Just the picture in slot 2 of an interleaved mode leaves the main surface. It keeps the
      // full size, so the same x and y mean the same spot on both.
      place.onSecondSurface = IsInterleaved(mode.layout) && slot == 2;
      break;
  }
  return place;
}

PointProjector PictureProjector(const RenderRequest& request, const DisplayMode& mode,
                                const PicturePlace& place, int i) {
  const Pose& pose = request.pose;
  const ProjectionMode projection =
      request.options.perspIndex == 1 ? ProjectionMode::Parallel : ProjectionMode::VanishingPoint;
  // Of the pose, only the yaw is adjusted for each picture; pitch, roll and position are common to
  // both, and the frame comes from the place.
  const double yaw = StereoYaw(pose.Yaw, mode.pictures, i, mode.eyeAngle);
  const ViewMatrixEntries matrix = ViewMatrix(yaw, pose.Pitch, pose.Roll);
  return PointProjector(matrix, pose.X, pose.Y, pose.Z, projection, place.frame);
}

PointProjector PictureProjector(const RenderRequest& request, const DisplayMode& mode, int width, int height,
                                int i) {
  return PictureProjector(request, mode, PlacePicture(request, mode, width, height, i), i);
}

RasterTarget PlaceTarget(const RasterTarget& surface, const PicturePlace& place) {
  RasterTarget target = surface;
  if (target.bits == nullptr) return target;
  // The widening comes before the multiplication, so a large surface does not overflow int. The
  // stride stays that of the whole surface, which lets each row of a half step over its neighbour.
  target.bits += static_cast<std::ptrdiff_t>(place.top) * surface.stride + place.left;
  target.width = place.width;
  target.height = place.height;
  return target;
}

RasterTarget SecondSurface(std::vector<std::uint32_t>& pixels, int width, int height) {
  RasterTarget target;
  if (width <= 0 || height <= 0) return target;
  // The vector owns the pixels, so it must outlive the target and not be resized while that is in
  // use. Pixels kept from an earlier use are not cleared; the caller has to fill them.
  pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  target.bits = pixels.data();
  target.width = width;
  target.height = height;
  target.stride = width;
  return target;
}

void Interleave(const RasterTarget& surface, const RasterTarget& second, EyeLayout layout, int firstRow,
                int endRow) {
  // Rows are independent and y counts from the surface's top, so separate row ranges give the same
  // pattern as one pass. Both surfaces must have pixels and the same size.
  for (int y = firstRow; y < endRow; ++y) {
    std::uint32_t* to = surface.bits + static_cast<std::ptrdiff_t>(y) * surface.stride;
    const std::uint32_t* from = second.bits + static_cast<std::ptrdiff_t>(y) * second.stride;
    if (layout == EyeLayout::Rows) {
      if (y % 2 == 1) std::copy_n(from, surface.width, to);
      continue;
    }
    // For the checkerboard, row 0 starts at x = 1 and row 1 at x = 0, so the copied pixels are
    // those with x + y odd. For columns each row starts at 1.
    const int first = layout == EyeLayout::Columns ? 1 : 1 - y % 2;
    for (int x = first; x < surface.width; x += 2) to[x] = from[x];
  }
}

void FillRows(const RasterTarget& target, int firstRow, int endRow, std::uint32_t colour) {
  // Rows without a gap between them are filled in one run. Otherwise each row is filled
  // separately, since the pixels between width and stride may belong to the other half of the
  // surface.
  if (target.stride == target.width) {
    std::fill_n(target.bits + static_cast<std::ptrdiff_t>(firstRow) * target.stride,
                static_cast<std::ptrdiff_t>(endRow - firstRow) * target.stride, colour);
    return;
  }
  for (int y = firstRow; y < endRow; ++y)
    std::fill_n(target.bits + static_cast<std::ptrdiff_t>(y) * target.stride, target.width, colour);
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
  // Walk() takes a target, a colour and a pen, but ToVector has kRaster false, so these
  // placeholders are not touched.
  const RasterTarget noPixels;
  Pen unused;
  // One sink serves all pictures, so its pen carries from one layer to the next unless it is reset
  // below.
  ToVector sink{&picture};
  const bool shared = render_detail::PicturesShareSurface(mode.layout);
  for (int i = 1; i <= mode.pictures; ++i) {
    const bool merge = i == 2 && mode.mergeSecond;
    const render_detail::PicturePlace place = render_detail::PlacePicture(request, mode, width, height, i);
    VectorLayer layer{i == 1 ? mode.pen1 : mode.pen2, merge, {}, {}};
    if (!shared) {
      layer.clip = QRectF(place.left, place.top, place.width, place.height);
      sink.offset = QPointF(place.left, place.top);
      sink.pen = sink.offset;  // each half's pen starts at its own corner
    }
    // The layer goes in before the walk because the sink appends to the last one.
    picture.layers.push_back(std::move(layer));
    const PointProjector projector = render_detail::PictureProjector(request, mode, place, i);
    // The result can be dropped, as ToVector::point() returns true in each case.
    Walk(merge, points, count, projector, noPixels, 0, unused, sink);
  }
  return picture;
}

namespace {

// Every picture of the mode walked in turn, the pen carried from one to the
// next where they share the surface.
template <class Sink>
bool WalkAll(QImage& image, const RenderRequest& request, Sink& sink, PostScriptWriter* postScript) {
  const DisplayMode mode = displayModeFor(request.options);
  const RasterTarget surface = render_detail::PrepareSurface(image);
  // Filling after PrepareSurface() means the colour is written in the converted 32-bit format. The
  // image is already detached by then, so the fill does not move the pixels away from the
  // surface's pointer.
  image.fill(mode.background);
  std::vector<std::uint32_t> secondPixels;
  const bool interleaved = render_detail::IsInterleaved(mode.layout);
  const RasterTarget second = interleaved
                                  ? render_detail::SecondSurface(secondPixels, surface.width, surface.height)
                                  : RasterTarget{};
  if (second.bits != nullptr) render_detail::FillRows(second, 0, second.height, mode.background);
  if (postScript != nullptr && !postScript->begin()) return false;
  const TModelPoint* points = request.model != nullptr ? request.model->data() : nullptr;
  // Without a model the count is 0 and each walk returns at once, leaving the background, while
  // the PostScript calls still run.
  const std::size_t count = request.model != nullptr ? request.model->Count() : 0;
  const bool shared = render_detail::PicturesShareSurface(mode.layout);
  Pen pen;  // a new surface's pen stands at its top-left corner
  for (int i = 1; i <= mode.pictures; ++i) {
    const render_detail::PicturePlace place =
        render_detail::PlacePicture(request, mode, surface.width, surface.height, i);
    const RasterTarget target = render_detail::PlaceTarget(place.onSecondSurface ? second : surface, place);
    if (!shared) pen = Pen{};
    const PointProjector projector = render_detail::PictureProjector(request, mode, place, i);
    const bool merge = i == 2 && mode.mergeSecond;
    const std::uint32_t colour = i == 1 ? mode.pen1 : mode.pen2;
    // Pictures are announced to the writer only when there are two, but pictureEnd() follows each
    // one. A failure on the way returns before interleaving, so the image may then be left partly
    // drawn.
    if (postScript != nullptr && mode.pictures == 2 && !postScript->pictureStart(i)) return false;
    if (!Walk(merge, points, count, projector, target, colour, pen, sink)) return false;
    if (postScript != nullptr && !postScript->pictureEnd()) return false;
  }
  // Weaving waits until both pictures are complete. It overwrites whole pixels, background
  // included, so lines drawn on the main surface afterwards would spoil the pattern.
  if (second.bits != nullptr) render_detail::Interleave(surface, second, mode.layout, 0, surface.height);
  return true;
}

}  // namespace

void RenderPictureSerial(QImage& image, const RenderRequest& request) {
  NoPostScript sink;
  // Without a PostScript writer, WalkAll() has no path that returns false, so its result is not
  // needed.
  WalkAll(image, request, sink, nullptr);
}

bool renderPicture(QImage& image, const RenderRequest& request, PostScriptWriter* postScript) {
  if (drawsWithFaces(request)) {
    if (postScript != nullptr) {
      ToPostScriptOnly sink{postScript};
      // This walk writes the page and fills the image with the background, but draws no lines in
      // it. It runs before the faces are drawn, so a failed page returns with no faces in the
      // image.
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
  // finish() is called only after a complete walk; if the walk or finish() fails, the caller gets
  // false although the image may already hold lines.
  return WalkAll(image, request, sink, postScript) && postScript->finish();
}

}  // namespace kelmo
