#include "render/FaceRenderer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>

#include "parallel/ThreadPool.h"
#include "render/DepthRaster.h"
#include "render/LineRasterInline.h"
#include "render/RenderWalk.h"

namespace kelmo {

using depth_detail::kNothing;
using depth_detail::ScreenCorner;

namespace {

constexpr std::size_t kCornerChunk = 65536;
constexpr std::size_t kTriangleChunk = 16384;
// Faces whose bounds hold at most this many pixel centres (and span fewer
// than kSmallFaceSpan columns and rows) are handed to the bands as pixels.
constexpr int kSmallFaceCentres = 16;
constexpr int kSmallFaceSpan = 8;
constexpr std::size_t kEntryChunk = 16384;
constexpr std::int64_t kNear = std::int64_t{1} << 30;
constexpr int kCueLevels = 256;
constexpr double kFarthestShare = 0.25;  // of the pen's contrast, at the farthest point

struct Segment {
  std::int32_t x0, y0, x1, y1;
  float w0, w1;  // NaN: no nearness, drawn whatever lies in front
};
struct FarSegment {
  std::int64_t x0, y0, x1, y1;
  float w0, w1;
};

// A face as the bands that write it whole read it: the corners themselves.
struct ScreenTriangle {
  ScreenCorner a, b, c;
};
// One pixel of a small face: its place in its band's rows, and its nearness.
struct FacePixel {
  std::uint32_t at;
  float w;
};

// A band's pixels of small faces: a face offers each pixel it may cover and
// counts only those it does, so no pixel costs a branch of its own.
struct PixelBin {
  std::vector<FacePixel> room;  // pixels [0, count), then space to offer more
  std::size_t count = 0;

  FacePixel* offer() {
    if (room.size() < count + 4) room.resize(std::max<std::size_t>(256, 2 * room.size()));
    return room.data() + count;
  }
  void clear() { count = 0; }
  std::size_t size() const { return count; }
  const FacePixel* begin() const { return room.data(); }
  const FacePixel* end() const { return room.data() + count; }
};

struct DepthRange {
  double nearest = INFINITY, farthest = -INFINITY;  // view depths
};

// Kept from frame to frame on the drawing thread, so that a turn by hand
// allocates nothing once its first frame has sized everything.
struct Scratch {
  std::vector<ScreenCorner> corners;
  std::vector<std::vector<std::vector<ScreenTriangle>>> triangles;  // [chunk][band]
  std::vector<std::vector<PixelBin>> facePixels;                    // [chunk][band]
  std::vector<std::vector<std::vector<Segment>>> segments;          // [chunk][band]
  std::vector<std::vector<FarSegment>> far;                         // [chunk]
  std::vector<DepthRange> ranges;                                   // [chunk]
  std::vector<float> corner;                                        // [chunk] largest |w|
  std::vector<std::size_t> entryStarts;
  std::vector<std::size_t> bandWork, bandOrder;
  std::vector<float> depth, secondDepth;  // the second: a pair's second picture, walked with the first
};

// A power of two, so that sorting into bands shifts instead of dividing.
int BandRows(int height, int threads) {
  const int spread = std::clamp((height + 4 * threads - 1) / (4 * threads), 8, 64);
  return static_cast<int>(std::bit_floor(static_cast<unsigned>(spread)));
}

int BandShift(int bandRows) { return std::countr_zero(static_cast<unsigned>(bandRows)); }

template <class Bin>
void SizeBins(std::vector<std::vector<Bin>>& bins, std::size_t chunks, std::size_t bands) {
  bins.resize(chunks);  // none left over from a bigger model
  for (std::size_t c = 0; c < chunks; ++c) {
    bins[c].resize(bands);
    for (auto& band : bins[c]) band.clear();
  }
}

// Projects the faces' corners. Returns the constant part of the push-back:
// float rounding of the largest nearness, a few units of its last place.
double PrepareFaces(Scratch& s, const ModelFaces& faces, const PointProjector& projector, ThreadPool& pool,
                    float scale = 1) {
  const std::size_t cornerCount = faces.vertices.size();
  s.corners.resize(cornerCount);
  const std::size_t cornerChunks = (cornerCount + kCornerChunk - 1) / kCornerChunk;
  s.corner.assign(std::max<std::size_t>(cornerChunks, 1), 0.0F);
  static_assert(sizeof(ScreenCorner) == 3 * sizeof(float) && sizeof(faces.vertices[0]) == 3 * sizeof(double));
  pool.run(cornerChunks, [&](std::size_t c) {
    const std::size_t first = c * kCornerChunk, end = std::min(cornerCount, first + kCornerChunk);
    s.corner[c] = projector.nearnessColumns(faces.vertices[first].data(), end - first, scale,
                                            reinterpret_cast<float*>(s.corners.data() + first));
  });
  const float largest = *std::max_element(s.corner.begin(), s.corner.end());
  return 4.0 * FLT_EPSILON * largest;
}

// For each value of ModelFaces::sides (as a byte), what a face's screen
// area says of it in this picture: 0, nothing; otherwise an area of the
// other sign is a face turned away from the eye, left out. Only parts that
// lie wholly ahead of the eye are judged so (for a parallel projection,
// every part): such a part is seen from outside, and since a sight ray
// enters it before it leaves, whatever a face turned away would hide, one
// turned towards the eye hides from in front of it.
using FacingTable = std::array<float, 256>;
std::optional<FacingTable> Facing(const ModelFaces& faces, const PointProjector& projector) {
  if (faces.sides.size() != faces.triangles.size() || faces.closedBounds.empty()) return std::nullopt;
  const bool vanishing = projector.vanishing();
  const auto at = [&](const std::array<double, 3>& v) {
    TModelPoint p;
    p.SetCoordinates(v[0], v[1], v[2]);
    return projector.project(p);
  };
  FacingTable table{};
  bool any = false;
  for (std::size_t k = 0; k < faces.closedBounds.size() && k < 127; ++k) {
    const ClosedPartBounds& bounds = faces.closedBounds[k];
    bool ahead = true;
    for (int c = 0; c < 8; ++c) {
      const ProjectedPoint q =
          at({c & 1 ? bounds.high[0] : bounds.low[0], c & 2 ? bounds.high[1] : bounds.low[1],
              c & 4 ? bounds.high[2] : bounds.low[2]});
      ahead = ahead && std::isfinite(depth_detail::NearnessOf(q, vanishing)) && std::isfinite(q.sx) &&
              std::isfinite(q.sy);
    }
    if (!ahead) continue;
    // Which sign of screen area a face turned towards the eye has: a small
    // triangle across the sight line at the part's middle, wound so that
    // its normal points back along the line towards the eye.
    std::array<double, 3> middle{}, along{};
    double extent = 0;
    for (int i = 0; i < 3; ++i) {
      middle[i] = (bounds.low[i] + bounds.high[i]) / 2;
      extent = std::max(extent, bounds.high[i] - bounds.low[i]);
    }
    const ProjectedPoint centre = at(middle);
    for (int i = 0; i < 3; ++i) {
      std::array<double, 3> step = middle;
      step[i] += 1;
      along[i] = at(step).d - centre.d;  // the direction away from the eye
    }
    const auto cross = [](const std::array<double, 3>& l, const std::array<double, 3>& r) {
      return std::array<double, 3>{l[1] * r[2] - l[2] * r[1], l[2] * r[0] - l[0] * r[2],
                                   l[0] * r[1] - l[1] * r[0]};
    };
    const auto place = [&](std::array<double, 3> v) {  // middle + v, v scaled to a quarter of the part
      const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
      for (int i = 0; i < 3; ++i) v[i] = middle[i] + v[i] * (extent / 4 / length);
      return at(v);
    };
    std::size_t least = 0;
    for (std::size_t i = 1; i < 3; ++i)
      if (std::fabs(along[i]) < std::fabs(along[least])) least = i;
    std::array<double, 3> axis{};
    axis[least] = 1;
    const std::array<double, 3> u = cross(along, axis);
    const std::array<double, 3> w = cross({-along[0], -along[1], -along[2]}, u);  // u x w points to the eye
    const ProjectedPoint a = centre, b = place(u), c = place(w);
    const double area = (b.sx - a.sx) * (c.sy - a.sy) - (b.sy - a.sy) * (c.sx - a.sx);
    if (!(std::isfinite(area) && area != 0)) continue;
    const float towards = area > 0 ? 1.0F : -1.0F;
    const auto code = static_cast<std::int8_t>(k + 1);
    table[static_cast<std::uint8_t>(code)] = towards;
    table[static_cast<std::uint8_t>(-code)] = -towards;
    any = true;
  }
  if (!any) return std::nullopt;
  return table;
}

// A block's faces within two columns and two rows of centres into the
// bands' pixels, in the widest vectors the processor has.
struct SmallFaceBlock {
  const ScreenCorner* corners;
  const std::array<std::uint32_t, 3>* triangles;  // the block's first
  const std::uint32_t* holding;                   // [k]: the triangle of found face k
  const depth_detail::CentreBounds* found;
  const std::uint32_t* small;  // the found faces that are small
  std::size_t count;
};

template <std::size_t kLanes>
[[gnu::always_inline]] inline void SmallFacesToBins(const SmallFaceBlock& block,
                                                    std::vector<PixelBin>& pixels, int width, int shift,
                                                    double slack) {
  depth_detail::SmallFacesPixels<kLanes>(
      [&](std::size_t i) {
        const std::uint32_t k = block.small[i];
        const auto& tri = block.triangles[block.holding[k]];
        return depth_detail::SmallFace{&block.corners[tri[0]], &block.corners[tri[1]], &block.corners[tri[2]],
                                       block.found[k]};
      },
      block.count, slack,
      [&](int x, int y, float w) {
        const int band = y >> shift;
        PixelBin& bin = pixels[static_cast<std::size_t>(band)];
        *bin.offer() = {static_cast<std::uint32_t>((y - (band << shift)) * width + x), w};
        ++bin.count;
      });
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void SmallFacesToBinsAvx2(const SmallFaceBlock& block,
                                                          std::vector<PixelBin>& pixels, int width, int shift,
                                                          double slack) {
  SmallFacesToBins<4>(block, pixels, width, shift, slack);
}
#endif

void SmallFacesToBinsPlain(const SmallFaceBlock& block, std::vector<PixelBin>& pixels, int width, int shift,
                           double slack) {
  SmallFacesToBins<2>(block, pixels, width, shift, slack);
}

using SmallFacesJudge = void (*)(const SmallFaceBlock&, std::vector<PixelBin>&, int, int, double);

SmallFacesJudge WidestSmallFacesJudge() {
#if defined(__x86_64__)
  if (supportedColumnWidths().back() == ColumnWidth::Avx2) return SmallFacesToBinsAvx2;
#endif
  return SmallFacesToBinsPlain;
}

std::size_t FaceChunks(const ModelFaces& faces) {
  return (faces.triangles.size() + kTriangleChunk - 1) / kTriangleChunk;
}

// Sorts the triangles of one chunk into the bands their rows touch. Small
// faces, most of a dense mesh, are set up here and handed over as the pixels
// they cover; larger ones go whole to each band, which writes its own rows.
template <bool kFacing>
void SortFaceChunkAs(Scratch& s, const ModelFaces& faces, const FacingTable* facing, std::size_t c, int width,
                     int height, int bandRows, double slack) {
  const std::size_t cornerCount = s.corners.size();
  const std::size_t end = std::min(faces.triangles.size(), (c + 1) * kTriangleChunk);
  const ScreenCorner* corners = s.corners.data();
  auto& pixels = s.facePixels[c];
  auto& whole = s.triangles[c];
  if (cornerCount == 0) return;
  const int shift = BandShift(bandRows);
  // Most faces of a dense mesh hold no pixel centre, and which do is a coin
  // toss: a block of faces is judged first without a branch per face, and
  // only those that hold a centre are taken on.
  constexpr std::size_t kBlock = 256;
  std::array<std::uint32_t, kBlock> holding{};
  std::array<depth_detail::CentreBounds, kBlock> found{};
  std::array<std::uint32_t, kBlock> small{};
  static const SmallFacesJudge judgeSmall = WidestSmallFacesJudge();
  for (std::size_t blockStart = c * kTriangleChunk; blockStart < end; blockStart += kBlock) {
    const std::size_t blockEnd = std::min(end, blockStart + kBlock);
    std::size_t held = 0;
    for (std::size_t t = blockStart; t < blockEnd; ++t) {
      const auto& tri = faces.triangles[t];
      const bool known = std::max(std::max(tri[0], tri[1]), tri[2]) < cornerCount;
      const ScreenCorner &a = corners[known ? tri[0] : 0], &b = corners[known ? tri[1] : 0],
                         &d = corners[known ? tri[2] : 0];
      holding[held] = static_cast<std::uint32_t>(t - blockStart);
      if constexpr (kFacing) {
        // Neighbouring faces mostly turn the same way, so this branch is foreseen.
        const float turn = (*facing)[static_cast<std::uint8_t>(faces.sides[t])];
        const float area = (b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x);
        if (turn * area < 0) continue;
      }
      const bool holds = depth_detail::CentresWithin(a, b, d, width, 0, height, found[held]);
      held += static_cast<std::size_t>(known && holds);
    }
    std::size_t smallCount = 0;
    for (std::size_t k = 0; k < held; ++k) {
      const std::size_t t = blockStart + holding[k];
      const auto& tri = faces.triangles[t];
      const ScreenCorner &a = corners[tri[0]], &b = corners[tri[1]], &d = corners[tri[2]];
      const depth_detail::CentreBounds& bounds = found[k];
      if (bounds.x1 - bounds.x0 <= 1 && bounds.y1 - bounds.y0 <= 1) {
        small[smallCount++] = static_cast<std::uint32_t>(k);
        continue;
      }
      const int centres = (bounds.x1 - bounds.x0 + 1) * (bounds.y1 - bounds.y0 + 1);
      if (bounds.x1 - bounds.x0 < kSmallFaceSpan && bounds.y1 - bounds.y0 < kSmallFaceSpan &&
          centres <= kSmallFaceCentres) {
        depth_detail::TrianglePixelsWithin(a, b, d, bounds, slack, [&](int x, int y, float w) {
          const int band = y >> shift;
          const auto at = static_cast<std::uint32_t>((y - (band << shift)) * width + x);
          PixelBin& bin = pixels[static_cast<std::size_t>(band)];
          *bin.offer() = {at, w};
          ++bin.count;
        });
        continue;
      }
      for (int band = bounds.y0 >> shift; band <= bounds.y1 >> shift; ++band)
        whole[static_cast<std::size_t>(band)].push_back({a, b, d});
    }
    judgeSmall({corners, faces.triangles.data() + blockStart, holding.data(), found.data(), small.data(),
                smallCount},
               pixels, width, shift, slack);
  }
}

void SortFaceChunk(Scratch& s, const ModelFaces& faces, const std::optional<FacingTable>& facing,
                   std::size_t c, int width, int height, int bandRows, double slack) {
  if (facing) {
    SortFaceChunkAs<true>(s, faces, &*facing, c, width, height, bandRows, slack);
  } else {
    SortFaceChunkAs<false>(s, faces, nullptr, c, width, height, bandRows, slack);
  }
}

// Each band writes only its own rows of the buffer.
void WriteBandFaces(const Scratch& s, float* depth, std::size_t band, int width, int top, int bottom,
                    double slack) {
  float* rows = depth + static_cast<std::ptrdiff_t>(top) * width;
  std::fill_n(rows, static_cast<std::ptrdiff_t>(bottom - top) * width, kNothing);
  for (const auto& chunk : s.facePixels)
    for (const FacePixel& p : chunk[band])
      if (p.w > rows[p.at]) rows[p.at] = p.w;
  for (const auto& chunk : s.triangles)
    for (const ScreenTriangle& t : chunk[band])
      depth_detail::WriteTriangle(t.a, t.b, t.c, rows, width, top, bottom, slack);
}

// The chunk that task `task` of `count` draws: tasks one after another take
// chunks `spread` apart (0, spread, 2 spread, ..., then 1, spread + 1, ...),
// every chunk once.
constexpr std::size_t kSpreadThreads = 16;
std::size_t SpreadChunk(std::size_t task, std::size_t count, std::size_t spread) {
  const std::size_t rows = (count + spread - 1) / spread;
  const std::size_t fullColumns = count - (rows - 1) * spread;  // columns of `rows` chunks
  std::size_t column = 0, row = 0;
  if (task < fullColumns * rows) {
    column = task / rows, row = task % rows;
  } else {
    const std::size_t rest = task - fullColumns * rows;
    column = fullColumns + rest / (rows - 1), row = rest % (rows - 1);
  }
  return row * spread + column;
}

// The bands in the order they are handed to the threads: the busiest
// first, so that no thread is left with a busy band when the others are done.
void BusiestFirst(Scratch& s, std::size_t bands) {
  s.bandWork.assign(bands, 0);
  const auto add = [&](const auto& bins, std::size_t weight) {
    for (const auto& chunk : bins)
      for (std::size_t b = 0; b < bands && b < chunk.size(); ++b) s.bandWork[b] += weight * chunk[b].size();
  };
  add(s.facePixels, 1);
  add(s.triangles, 8);
  add(s.segments, 2);
  s.bandOrder.resize(bands);
  for (std::size_t b = 0; b < bands; ++b) s.bandOrder[b] = b;
  std::stable_sort(s.bandOrder.begin(), s.bandOrder.end(),
                   [&](std::size_t l, std::size_t r) { return s.bandWork[l] > s.bandWork[r]; });
}

// Walk chunks start where a step of the walk begins: a step takes a point,
// or a marker and the entry after it as a move, so an entry after a point
// begins a step, and one after a run of markers does when the run is even.
// The last entry never starts a step.
void EntryStarts(const TModelPoint* points, std::size_t count, std::vector<std::size_t>& starts) {
  starts.clear();
  if (count < 2) return;
  const std::size_t stepLimit = count - 1;
  starts.push_back(0);
  for (std::size_t at = kEntryChunk; at < stepLimit; at += kEntryChunk) {
    const std::size_t previous = starts.back();
    std::size_t run = at;
    while (run > previous && points[run - 1].isPenUp()) --run;
    // A run back to the previous start counts its steps from there.
    const std::size_t start = at + (at - run) % 2;
    if (start >= stepLimit) break;
    starts.push_back(start);
  }
  starts.push_back(stepLimit);
}

void BinSegment(std::vector<std::vector<Segment>>& bins, std::vector<FarSegment>& far, const FarSegment& g,
                int width, int height, int bandRows) {
  if ((g.x0 < 0 && g.x1 < 0) || (g.x0 >= width && g.x1 >= width) || (g.y0 < 0 && g.y1 < 0) ||
      (g.y0 >= height && g.y1 >= height))
    return;
  auto near = [](std::int64_t v) { return v > -kNear && v < kNear; };
  if (!(near(g.x0) && near(g.y0) && near(g.x1) && near(g.y1))) {
    far.push_back(g);
    return;
  }
  const Segment s{static_cast<std::int32_t>(g.x0),
                  static_cast<std::int32_t>(g.y0),
                  static_cast<std::int32_t>(g.x1),
                  static_cast<std::int32_t>(g.y1),
                  g.w0,
                  g.w1};
  const std::int64_t low = std::max<std::int64_t>(std::min(g.y0, g.y1), 0);
  const std::int64_t high = std::min<std::int64_t>(std::max(g.y0, g.y1), height - 1);
  const int shift = BandShift(bandRows);
  for (auto band = low >> shift; band <= high >> shift; ++band)
    bins[static_cast<std::size_t>(band)].push_back(s);
}

// The lines of one chunk of the walk, each handed to line(segment); returns
// the depth range of its points.
template <bool kRange = true, class Line>
DepthRange WalkChunk(const Scratch& s, std::size_t c, const TModelPoint* points,
                     const PointProjector& projector, Line&& line) {
  const bool vanishing = projector.vanishing();
  DepthRange range;
  bool moveNext = false, havePen = false;
  FarSegment g{};
  // The pen a chunk starts with is the entry of the step before it.
  const std::size_t first = s.entryStarts[c];
  if (first > 0) {
    const ProjectedPoint p = projector.project(points[first - 1]);
    moveNext = !p.valid;
    havePen = p.valid;
    g.x0 = p.px, g.y0 = p.py, g.w0 = static_cast<float>(depth_detail::NearnessOf(p, vanishing));
  }
  // A step's entry is at most the one after the step's own.
  const std::size_t end = s.entryStarts[c + 1];
  ProjectedColumns<true> run(projector, points, end + 1);
  for (std::size_t k = first; k < end;) {
    std::size_t at = run.slot(k++);
    bool move = false;
    if (run.penUp(at)) {
      at = run.slot(k++);
      move = true;
    }
    if (!run.valid(at)) {
      moveNext = true;
      continue;
    }
    const std::int64_t px = run.px(at), py = run.py(at);
    const double d = run.depth(at);
    if constexpr (kRange) {
      range.nearest = std::min(range.nearest, d);
      range.farthest = std::max(range.farthest, d);
    }
    const auto w = static_cast<float>(depth_detail::NearnessOfDepth(d, vanishing));
    if (havePen && !move && !moveNext) {
      g.x1 = px, g.y1 = py, g.w1 = w;
      line(g);
    }
    moveNext = false;
    havePen = true;
    g.x0 = px, g.y0 = py, g.w0 = w;
  }
  return range;
}

// The lines of one chunk of the walk sorted into the bands they cross.
void WalkLines(Scratch& s, std::size_t c, const TModelPoint* points, const PointProjector& projector,
               int width, int height, int bandRows) {
  auto& bins = s.segments[c];
  auto& far = s.far[c];
  s.ranges[c] = WalkChunk(s, c, points, projector,
                          [&](const FarSegment& g) { BinSegment(bins, far, g, width, height, bandRows); });
}

// A pen that sets only some bytes of a pixel: of a pair on one surface, each
// picture's pen where the pair's pens and background leave every colour
// channel to one of them (see PairPens).
struct ChannelPen {
  std::array<std::uint8_t, 4> at{};     // byte offsets in the pixel
  std::array<std::uint8_t, 4> value{};  // what each takes
  int count = 0;
};

struct LinePen {
  std::uint32_t pen = 0;
  ChannelPen channels;  // for the walk that draws a pair's pictures together
  bool merge = false;
  bool hidden = false;
  bool cue = false;
  bool vanishing = false;
  double nearest = 0, levelScale = 0;  // depth to cue level
  int depthShift = 0;                  // the depth buffer's pixels are 2^shift picture pixels wide
  int depthWidth = 0;
  bool nearLines = false;  // lines inside the picture may take DrawNearSegment
  std::array<std::uint32_t, kCueLevels> cueColours{};
};

// How a line sets its pixels: the pen alone or merged with what is there,
// and whether other threads draw into the same rows meanwhile. Lines drawn
// side by side may meet at a pixel; all of them set the same pen there (or
// merge the same pen into what an earlier pass left), so the picture is the
// same whichever comes first.
enum class Ink { Own, Merge, SharedOwn, SharedMerge };

template <Ink kInk>
inline void Put(std::uint32_t* at, const ChannelPen& pen) {
  static_assert(kInk == Ink::SharedOwn);
  auto* bytes = reinterpret_cast<unsigned char*>(at);
  for (int i = 0; i < pen.count; ++i)
    std::atomic_ref<unsigned char>(bytes[pen.at[static_cast<std::size_t>(i)]])
        .store(pen.value[static_cast<std::size_t>(i)], std::memory_order_relaxed);
}

template <Ink kInk>
inline void Put(std::uint32_t* at, std::uint32_t colour) {
  if constexpr (kInk == Ink::Own) {
    *at = colour;
  } else if constexpr (kInk == Ink::Merge) {
    *at |= colour;
  } else {
    std::atomic_ref<std::uint32_t> cell(*at);
    cell.store(kInk == Ink::SharedMerge ? cell.load(std::memory_order_relaxed) | colour : colour,
               std::memory_order_relaxed);
  }
}

bool Within(std::int64_t v, int limit) {
  return static_cast<std::uint64_t>(v) < static_cast<std::uint64_t>(limit);
}

// A line with both ends inside the band, tested against a buffer of the
// picture's own pixels and drawn in one pen: the plain rasterizer's closed
// form for short lines (minor offsets from a fixed-point sum), its nearness
// stepped along, and no branch but the test per pixel.
template <Ink kInk, class Colour>
void DrawNearSegment(const RasterTarget& target, const float* depth, int depthWidth, const Colour& colour,
                     std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, float w0, float w1) {
  const std::int64_t dx = x1 - x0, dy = y1 - y0;
  const std::int64_t ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
  const bool xMajor = ax >= ay;
  const std::int64_t n = xMajor ? ax : ay, m = xMajor ? ay : ax;
  if (n == 0) return;
  const std::ptrdiff_t stepX = dx < 0 ? -1 : 1;
  const std::ptrdiff_t pixelY = dy < 0 ? -target.stride : target.stride;
  const std::ptrdiff_t depthY = dy < 0 ? -depthWidth : depthWidth;
  const std::ptrdiff_t pixelMajor = xMajor ? stepX : pixelY, pixelMinor = xMajor ? pixelY : stepX;
  const std::ptrdiff_t depthMajor = xMajor ? stepX : depthY, depthMinor = xMajor ? depthY : stepX;
  std::uint32_t* pixel = target.bits + static_cast<std::ptrdiff_t>(y0 - target.top) * target.stride + x0;
  const float* near = depth + static_cast<std::ptrdiff_t>(y0) * depthWidth + x0;
  // Most lines of a dense mesh take a step or two: those without a division.
  if (!(w0 < near[0])) Put<kInk>(pixel, colour);
  if (n == 1) return;
  if (n == 2) {
    // Step 1 lies a minor step over unless the line runs straight.
    const std::ptrdiff_t minor = m == 0 ? 0 : 1;
    const double w = w0 + (static_cast<double>(w1) - w0) * 0.5;
    if (!(static_cast<float>(w) < near[depthMajor + minor * depthMinor]))
      Put<kInk>(pixel + pixelMajor + minor * pixelMinor, colour);
    return;
  }
  const std::uint64_t slope = raster_detail::FixedPointSlope(n, m);
  std::uint64_t sum = (std::uint64_t{1} << 31) + slope;
  const double step = (static_cast<double>(w1) - w0) / static_cast<double>(n);
  double w = w0 + step;
  for (std::int64_t i = 1; i < n; ++i, sum += slope, w += step) {
    const auto minor = static_cast<std::ptrdiff_t>(sum >> 32);
    if (static_cast<float>(w) < near[i * depthMajor + minor * depthMinor]) continue;
    Put<kInk>(pixel + i * pixelMajor + minor * pixelMinor, colour);
  }
}

template <Ink kInk, bool kChannels = false>
void DrawSegment(const RasterTarget& target, const float* depth, int width, const LinePen& pen,
                 std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, float w0, float w1) {
  const int shift = pen.depthShift;
  const int depthWidth = pen.depthWidth;
  const bool measured = w0 == w0 && w1 == w1;
  const bool test = pen.hidden && measured;
  const bool cue = pen.cue && measured;
  const double dw = static_cast<double>(w1) - w0;
  const int bottom = target.top + target.height;
  depth_detail::StepLine(x0, y0, x1, y1, width, target.top, bottom, [&](int x, int y, double t) {
    const double w = w0 + dw * t;
    const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(y >> shift) * depthWidth + (x >> shift);
    if (test && static_cast<float>(w) < depth[at]) return;
    std::uint32_t* pixel = target.bits + static_cast<std::ptrdiff_t>(y - target.top) * target.stride + x;
    if constexpr (kChannels) {
      Put<kInk>(pixel, pen.channels);
      return;
    }
    std::uint32_t colour = pen.pen;
    if (cue) {
      const double level = (depth_detail::DepthOf(w, pen.vanishing) - pen.nearest) * pen.levelScale;
      colour = pen.cueColours[static_cast<std::size_t>(std::clamp(level, 0.0, kCueLevels - 1.0))];
    }
    Put<kInk>(pixel, colour);
  });
}

// What a line sets its pixels to: the pen, or only its channels' bytes.
template <bool kChannels>
const auto& PenOf(const LinePen& pen) {
  if constexpr (kChannels) {
    return pen.channels;
  } else {
    return pen.pen;
  }
}

// Whether a line can take DrawNearSegment in the target: in one pen, tested
// against a buffer of the target's own pixels, both ends inside.
bool NearLine(const RasterTarget& target, const LinePen& pen, std::int64_t x0, std::int64_t y0,
              std::int64_t x1, std::int64_t y1, float w0, float w1) {
  return pen.nearLines && Within(x0, target.width) && Within(x1, target.width) &&
         Within(y0 - target.top, target.height) && Within(y1 - target.top, target.height) && w0 == w0 &&
         w1 == w1;
}

template <Ink kInk, bool kChannels = false>
void DrawLineWithDepth(const RasterTarget& target, const float* depth, const LinePen& pen, std::int64_t x0,
                       std::int64_t y0, std::int64_t x1, std::int64_t y1, float w0, float w1) {
  if (NearLine(target, pen, x0, y0, x1, y1, w0, w1)) {
    DrawNearSegment<kInk>(target, depth, pen.depthWidth, PenOf<kChannels>(pen), static_cast<std::int32_t>(x0),
                          static_cast<std::int32_t>(y0), static_cast<std::int32_t>(x1),
                          static_cast<std::int32_t>(y1), w0, w1);
  } else {
    DrawSegment<kInk, kChannels>(target, depth, target.width, pen, x0, y0, x1, y1, w0, w1);
  }
}

template <Ink kInk>
void DrawBandLines(const Scratch& s, std::size_t band, const RasterTarget& target, const LinePen& pen) {
  const float* depth = s.depth.data();
  for (std::size_t c = 0; c + 1 < s.entryStarts.size(); ++c) {
    for (const Segment& g : s.segments[c][band])
      DrawLineWithDepth<kInk>(target, depth, pen, g.x0, g.y0, g.x1, g.y1, g.w0, g.w1);
    for (const FarSegment& g : s.far[c])
      DrawSegment<kInk>(target, depth, target.width, pen, g.x0, g.y0, g.x1, g.y1, g.w0, g.w1);
  }
}

// The pen faded towards the background: the full pen at the nearest point,
// a quarter of the way from the background to it at the farthest.
std::uint32_t CueColour(QRgb pen, QRgb background, double share) {
  auto channel = [&](int p, int b) { return static_cast<int>(std::lround(b + (p - b) * share)); };
  return qRgb(channel(qRed(pen), qRed(background)), channel(qGreen(pen), qGreen(background)),
              channel(qBlue(pen), qBlue(background)));
}

// How a pair's two pictures are walked. Apart: each has its own part of the
// surface, so their pens never meet and one walk draws both. By channels:
// they share the surface, the second merged into the first, and the
// background and pens leave every colour channel of a pixel to one of the
// two (an anaglyph's pens on black): each sets only its own bytes, and one
// walk draws both to the same pixels as drawing them one after another.
// Otherwise one after another.
enum class PairWalk { OneAfterAnother, Apart, ByChannels };
struct PairPens {
  PairWalk walk = PairWalk::OneAfterAnother;
  std::array<ChannelPen, 2> channels{};
};

PairPens PairPensFor(const DisplayMode& mode, bool shared) {
  if (mode.pictures != 2) return {};
  if (!shared) return {PairWalk::Apart, {}};
  if (!mode.mergeSecond) return {};  // the second covers what the first drew
  PairPens pair{PairWalk::ByChannels, {}};
  const auto set = [](ChannelPen& pen, int channel, unsigned value) {
    const int byte = std::endian::native == std::endian::little ? channel : 3 - channel;
    pen.at[static_cast<std::size_t>(pen.count)] = static_cast<std::uint8_t>(byte);
    pen.value[static_cast<std::size_t>(pen.count)] = static_cast<std::uint8_t>(value);
    ++pen.count;
  };
  for (int channel = 0; channel < 4; ++channel) {
    const auto of = [&](QRgb colour) { return (colour >> (8 * channel)) & 0xffU; };
    const unsigned background = of(mode.background), first = of(mode.pen1), second = of(mode.pen2);
    if (second == 0) {
      // The first picture's: its pen where it draws, the background elsewhere.
      if (first != background) set(pair.channels[0], channel, first);
    } else if (first == background) {
      // The second's: its pen merged into the background where it draws.
      if ((background | second) != background) set(pair.channels[1], channel, background | second);
    } else {
      return {};
    }
  }
  return pair;
}

}  // namespace

bool drawsWithFaces(const RenderRequest& request) {
  return request.model != nullptr && request.faces != nullptr && !request.faces->empty() &&
         (request.options.hiddenLines || request.options.depthCue);
}

void RenderPictureWithFaces(QImage& image, const RenderRequest& request, ThreadPool& pool) {
  const DisplayMode mode = displayModeFor(request.options);
  const RasterTarget surface = render_detail::PrepareSurface(image);
  if (surface.bits == nullptr || surface.width <= 0 || surface.height <= 0 || request.model == nullptr) {
    image.fill(mode.background);
    return;
  }
  const TObjectDataList& model = *request.model;
  const ModelFaces& faces = *request.faces;
  const bool hidden = request.options.hiddenLines;
  const bool shared = render_detail::PicturesShareSurface(mode.layout);

  static thread_local Scratch scratch;
  static thread_local std::vector<std::uint32_t> secondPixels;
  Scratch& s = scratch;  // the tasks on other threads use the caller's
  const RasterTarget second = render_detail::IsInterleaved(mode.layout)
                                  ? render_detail::SecondSurface(secondPixels, surface.width, surface.height)
                                  : RasterTarget{};
  EntryStarts(model.data(), model.Count(), s.entryStarts);
  const std::size_t lineChunks = s.entryStarts.empty() ? 0 : s.entryStarts.size() - 1;
  if (s.far.size() < lineChunks) s.far.resize(lineChunks);
  s.ranges.assign(lineChunks, DepthRange{});
  // A picture whose faces are written, for the walk that draws a pair.
  struct Walked {
    RasterTarget target;
    std::optional<PointProjector> projector;
    LinePen pen;
    const float* depth = nullptr;
  };
  const PairPens pair = hidden && !request.options.depthCue ? PairPensFor(mode, shared) : PairPens{};
  std::array<Walked, 2> walked;
  std::size_t walkedCount = 0;

  for (int picture = 1; picture <= mode.pictures; ++picture) {
    // Each picture in its place: the whole surface, or a half, or the
    // second surface of a woven pair.
    const render_detail::PicturePlace place =
        render_detail::PlacePicture(request, mode, surface.width, surface.height, picture);
    const RasterTarget target = render_detail::PlaceTarget(place.onSecondSurface ? second : surface, place);
    const int width = target.width, height = target.height;
    if (width <= 0 || height <= 0) continue;
    const int bandRows = BandRows(height, pool.threads());
    const auto bands = static_cast<std::size_t>((height + bandRows - 1) / bandRows);
    SizeBins(s.segments, lineChunks, bands);
    // Rough faces: a buffer of a quarter of the pixels, in bands of half the rows.
    const int depthShift = hidden && request.roughFaces ? 1 : 0;
    const int depthWidth = (width + (1 << depthShift) - 1) >> depthShift;
    const int depthHeight = (height + (1 << depthShift) - 1) >> depthShift;
    const int depthBandRows = bandRows >> depthShift;
    std::vector<float>& depthBuffer =
        pair.walk != PairWalk::OneAfterAnother && picture == 2 ? s.secondDepth : s.depth;
    if (hidden)
      depthBuffer.resize(static_cast<std::size_t>(depthWidth) * static_cast<std::size_t>(depthHeight));
    const PointProjector projector = render_detail::PictureProjector(request, mode, place, picture);
    double slack = 0;
    std::optional<FacingTable> facing;
    if (hidden) {
      slack = PrepareFaces(s, faces, projector, pool, depthShift == 0 ? 1.0F : 0.5F);
      facing = Facing(faces, projector);
    }
    const std::size_t faceChunks = hidden ? FaceChunks(faces) : 0;
    SizeBins(s.triangles, faceChunks, bands);
    SizeBins(s.facePixels, faceChunks, bands);
    for (std::size_t c = 0; c < lineChunks; ++c) s.far[c].clear();
    LinePen pen;
    const QRgb colour = picture == 1 ? mode.pen1 : mode.pen2;
    pen.pen = colour;
    pen.merge = picture == 2 && mode.mergeSecond;
    pen.hidden = hidden;
    pen.depthShift = depthShift;
    pen.depthWidth = depthWidth;
    pen.vanishing = projector.vanishing();
    pen.cue = request.options.depthCue;
    pen.nearLines = hidden && depthShift == 0 && !pen.cue && width <= raster_detail::kFixedPointSteps &&
                    height <= raster_detail::kFixedPointSteps;
    // Each band's rows: the background where this picture begins the
    // surface, and the depth of the faces.
    const auto prepareBand = [&](std::size_t b) {
      const int top = static_cast<int>(b) * bandRows;
      const int bottom = std::min(height, top + bandRows);
      if (picture == 1 || !shared)
        for (int row = top; row < bottom; ++row)
          std::fill_n(target.bits + static_cast<std::ptrdiff_t>(row) * target.stride, width, mode.background);
      if (hidden)
        WriteBandFaces(s, depthBuffer.data(), b, depthWidth, top >> depthShift,
                       std::min(depthHeight, (bottom + (1 << depthShift) - 1) >> depthShift), slack);
    };
    if (!pen.cue) {
      // In one pen, lines may be drawn in any order: the faces first, then
      // each chunk of the walk draws its lines as it goes.
      pool.run(faceChunks, [&](std::size_t c) {
        SortFaceChunk(s, faces, facing, c, depthWidth, depthHeight, depthBandRows, slack);
      });
      BusiestFirst(s, bands);
      pool.run(bands, [&](std::size_t task) { prepareBand(s.bandOrder[task]); });
      const float* depth = depthBuffer.data();
      if (pair.walk != PairWalk::OneAfterAnother) {
        // Drawn by the pair's walk, after the second picture's faces.
        Walked& w = walked[walkedCount++];
        w.target = target;
        w.projector = projector;
        w.pen = pen;
        w.pen.channels = pair.channels[static_cast<std::size_t>(picture - 1)];
        w.depth = depth;
        continue;
      }
      // Chunks drawn at the same time are taken far apart in the walk, so
      // that the threads seldom write into the same rows at once.
      const std::size_t spread = (lineChunks + kSpreadThreads - 1) / kSpreadThreads;
      pool.run(lineChunks, [&](std::size_t task) {
        const std::size_t c = SpreadChunk(task, lineChunks, spread);
        WalkChunk<false>(s, c, model.data(), projector, [&](const FarSegment& g) {
          if (pen.merge) {
            DrawLineWithDepth<Ink::SharedMerge>(target, depth, pen, g.x0, g.y0, g.x1, g.y1, g.w0, g.w1);
          } else {
            DrawLineWithDepth<Ink::SharedOwn>(target, depth, pen, g.x0, g.y0, g.x1, g.y1, g.w0, g.w1);
          }
        });
      });
      continue;
    }
    // Faded lines cross in the walk's order: each band draws the lines
    // sorted into it, after the faces and the walk have run side by side.
    pool.run(faceChunks + lineChunks, [&](std::size_t task) {
      if (task < faceChunks) {
        SortFaceChunk(s, faces, facing, task, depthWidth, depthHeight, depthBandRows, slack);
        return;
      }
      const std::size_t c = task - faceChunks;
      for (auto& band : s.segments[c]) band.clear();
      WalkLines(s, c, model.data(), projector, width, height, bandRows);
    });
    DepthRange range;
    for (const DepthRange& r : s.ranges) {
      range.nearest = std::min(range.nearest, r.nearest);
      range.farthest = std::max(range.farthest, r.farthest);
    }
    pen.nearest = range.nearest;
    const double span = range.farthest - range.nearest;
    pen.levelScale = span > 0 ? kCueLevels / span : 0;
    for (int level = 0; level < kCueLevels; ++level)
      pen.cueColours[static_cast<std::size_t>(level)] =
          CueColour(colour, mode.background, 1.0 - (1.0 - kFarthestShare) * (level + 0.5) / kCueLevels);
    BusiestFirst(s, bands);
    pool.run(bands, [&](std::size_t task) {
      const std::size_t b = s.bandOrder[task];
      prepareBand(b);
      const int top = static_cast<int>(b) * bandRows;
      RasterTarget band = target;
      band.bits += static_cast<std::ptrdiff_t>(top) * target.stride;
      band.top = top;
      band.height = std::min(height, top + bandRows) - top;
      if (pen.merge) {
        DrawBandLines<Ink::Merge>(s, b, band, pen);
      } else {
        DrawBandLines<Ink::Own>(s, b, band, pen);
      }
    });
  }
  if (walkedCount > 0) {
    // Each chunk of the walk for every picture of the pair in turn, while
    // the chunk's points are in the cache.
    const std::size_t spread = (lineChunks + kSpreadThreads - 1) / kSpreadThreads;
    pool.run(lineChunks, [&](std::size_t task) {
      const std::size_t c = SpreadChunk(task, lineChunks, spread);
      for (std::size_t k = 0; k < walkedCount; ++k) {
        const Walked& w = walked[k];
        WalkChunk<false>(s, c, model.data(), *w.projector, [&](const FarSegment& g) {
          if (pair.walk == PairWalk::ByChannels) {
            DrawLineWithDepth<Ink::SharedOwn, true>(w.target, w.depth, w.pen, g.x0, g.y0, g.x1, g.y1, g.w0,
                                                    g.w1);
          } else {
            DrawLineWithDepth<Ink::SharedOwn>(w.target, w.depth, w.pen, g.x0, g.y0, g.x1, g.y1, g.w0, g.w1);
          }
        });
      }
    });
  }
  if (second.bits != nullptr) render_detail::Interleave(surface, second, mode.layout, 0, surface.height);
}

FaceDepth::FaceDepth(const ModelFaces& faces, const PointProjector& projector, int width, int height,
                     ThreadPool& pool)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), vanishing_(projector.vanishing()) {
  if (width_ == 0 || height_ == 0) return;
  Scratch s;
  const int bandRows = BandRows(height_, pool.threads());
  const auto bands = static_cast<std::size_t>((height_ + bandRows - 1) / bandRows);
  s.depth.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
  const double slack = PrepareFaces(s, faces, projector, pool);
  const std::size_t faceChunks = FaceChunks(faces);
  SizeBins(s.triangles, faceChunks, bands);
  SizeBins(s.facePixels, faceChunks, bands);
  const std::optional<FacingTable> facing = Facing(faces, projector);
  pool.run(faceChunks,
           [&](std::size_t c) { SortFaceChunk(s, faces, facing, c, width_, height_, bandRows, slack); });
  BusiestFirst(s, bands);
  pool.run(bands, [&](std::size_t task) {
    const std::size_t b = s.bandOrder[task];
    const int top = static_cast<int>(b) * bandRows;
    WriteBandFaces(s, s.depth.data(), b, width_, top, std::min(height_, top + bandRows), slack);
  });
  depth_ = std::move(s.depth);
}

void FaceDepth::visibleParts(const ProjectedPoint& a, const ProjectedPoint& b,
                             std::vector<std::pair<double, double>>& parts) const {
  parts.clear();
  const double wa = depth_detail::NearnessOf(a, vanishing_), wb = depth_detail::NearnessOf(b, vanishing_);
  if (!(wa == wa && wb == wb) || depth_.empty()) {
    parts.emplace_back(0.0, 1.0);  // no depth to judge by: drawn whole
    return;
  }
  // Steps inside the picture, in order; a step outside it is neither seen nor hidden.
  bool open = false;
  double lastSeen = 0;
  const auto fa = static_cast<float>(wa), fb = static_cast<float>(wb);
  const double dw = static_cast<double>(fb) - fa;
  bool any = false;
  depth_detail::StepLine(a.px, a.py, b.px, b.py, width_, 0, height_, [&](int x, int y, double t) {
    any = true;
    const bool seen = !(static_cast<float>(fa + dw * t) < depth_[static_cast<std::size_t>(y) * width_ + x]);
    if (seen && !open) {
      parts.emplace_back(t, t);
      open = true;
    }
    if (seen) lastSeen = t;
    if (!seen && open) {
      parts.back().second = lastSeen;
      open = false;
    }
  });
  if (open) parts.back().second = 1.0;
  if (!any) parts.emplace_back(0.0, 1.0);  // wholly outside: the vector file cuts it
}

namespace {

// Depth range of the points one picture shows, by the walk's rule of which
// entries are points.
DepthRange PointRange(const TObjectDataList& model, const PointProjector& projector) {
  DepthRange range;
  for (std::size_t i = 0; i < model.Count(); ++i) {
    if (model[i].isPenUp()) continue;
    const ProjectedPoint p = projector.project(model[i]);
    if (!p.valid) continue;
    range.nearest = std::min(range.nearest, p.d);
    range.farthest = std::max(range.farthest, p.d);
  }
  return range;
}

constexpr int kVectorCueLevels = 16;
constexpr double kVectorCuePiece = 4.0;  // pixels: the longest piece of a faded line of one shade

struct VectorTracer {
  VectorPicture* picture = nullptr;
  QPointF offset;  // of the picture's place on the surface
  std::size_t firstLayer = 0;
  const FaceDepth* depth = nullptr;  // null: nothing hidden
  bool cue = false;
  bool vanishing = false;
  double nearest = 0, span = 0;
  std::vector<std::pair<double, double>> parts;

  void append(std::size_t layer, QPointF from, QPointF to) {
    auto& lines = picture->layers[firstLayer + layer].polylines;
    if (lines.empty() || lines.back().back() != from) {
      lines.emplace_back();
      lines.back().append(from);
    }
    lines.back().append(to);
  }

  void segment(const ProjectedPoint& a, const ProjectedPoint& b) {
    if (depth != nullptr) {
      depth->visibleParts(a, b, parts);
    } else {
      parts.assign(1, {0.0, 1.0});
    }
    const QPointF from(a.sx + offset.x(), a.sy + offset.y()), along(b.sx - a.sx, b.sy - a.sy);
    const double wa = depth_detail::NearnessOf(a, vanishing), wb = depth_detail::NearnessOf(b, vanishing);
    const bool measured = wa == wa && wb == wb;
    for (const auto& [t0, t1] : parts) {
      if (!cue || !measured) {
        append(0, from + t0 * along, from + t1 * along);
        continue;
      }
      const double length = (t1 - t0) * std::hypot(along.x(), along.y());
      const auto pieces = static_cast<int>(std::clamp(std::ceil(length / kVectorCuePiece), 1.0, 4096.0));
      for (int k = 0; k < pieces; ++k) {
        const double u0 = t0 + (t1 - t0) * k / pieces, u1 = t0 + (t1 - t0) * (k + 1) / pieces;
        const double w = wa + (wb - wa) * (u0 + u1) / 2;
        const double share = span > 0 ? (depth_detail::DepthOf(w, vanishing) - nearest) / span : 0;
        const auto level =
            static_cast<std::size_t>(std::clamp(share * kVectorCueLevels, 0.0, kVectorCueLevels - 1.0));
        append(level, from + u0 * along, from + u1 * along);
      }
    }
  }
};

}  // namespace

VectorPicture TraceVectorPictureWithFaces(const RenderRequest& request, int width, int height) {
  const DisplayMode mode = displayModeFor(request.options);
  VectorPicture picture;
  picture.width = width;
  picture.height = height;
  picture.background = mode.background;
  const TObjectDataList& model = *request.model;
  ThreadPool& pool = ThreadPool::shared();
  const bool shared = render_detail::PicturesShareSurface(mode.layout);
  for (int i = 1; i <= mode.pictures; ++i) {
    const bool merge = i == 2 && mode.mergeSecond;
    const QRgb pen = i == 1 ? mode.pen1 : mode.pen2;
    const render_detail::PicturePlace place = render_detail::PlacePicture(request, mode, width, height, i);
    const PointProjector projector = render_detail::PictureProjector(request, mode, place, i);
    // A half's lines are clipped to it and shifted to its place.
    const QRectF clip = shared ? QRectF() : QRectF(place.left, place.top, place.width, place.height);
    VectorTracer tracer;
    tracer.picture = &picture;
    tracer.offset = QPointF(place.left, place.top);
    tracer.firstLayer = picture.layers.size();
    tracer.vanishing = projector.vanishing();
    tracer.cue = request.options.depthCue;
    if (tracer.cue) {
      const DepthRange range = PointRange(model, projector);
      tracer.nearest = range.nearest;
      tracer.span = range.farthest - range.nearest;
      for (int level = 0; level < kVectorCueLevels; ++level)
        picture.layers.push_back(VectorLayer{
            CueColour(pen, mode.background, 1.0 - (1.0 - kFarthestShare) * (level + 0.5) / kVectorCueLevels),
            merge,
            {},
            clip});
    } else {
      picture.layers.push_back(VectorLayer{pen, merge, {}, clip});
    }
    std::optional<FaceDepth> depth;
    if (request.options.hiddenLines) {
      depth.emplace(*request.faces, projector, place.width, place.height, pool);
      tracer.depth = &*depth;
    }
    // The walk of the pixel pictures: a marker makes the next point a move,
    // a point without a projection makes the one after it a move.
    const std::size_t count = model.Count();
    bool moveNext = true;
    ProjectedPoint pen0;
    for (std::size_t k = 0; count >= 2 && k < count - 1;) {
      std::size_t entry = k++;
      bool move = false;
      if (model[entry].isPenUp()) {
        entry = k++;
        move = true;
      }
      const ProjectedPoint p = projector.project(model[entry]);
      if (!p.valid) {
        moveNext = true;
        continue;
      }
      if (!move && !moveNext) tracer.segment(pen0, p);
      moveNext = false;
      pen0 = p;
    }
  }
  return picture;
}

}  // namespace kelmo
