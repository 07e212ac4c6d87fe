#include "render/BandedRenderer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "parallel/ThreadPool.h"
#include "render/LineRasterInline.h"
#include "render/RenderWalk.h"

namespace kelmo {
namespace {

struct Point64 {
  std::int64_t x = 0, y = 0;
};

// Most segments have both ends near the picture and are kept small; the few
// with far ends keep their full coordinates and are offered to every band.
struct Segment {
  std::int32_t x0, y0, x1, y1;
};
// A segment that crosses bands, with the steps of it that lie in the
// picture and its slope; first < 0: clipped to each band instead.
struct CutSegment {
  Segment s;
  std::int32_t first, last;
  std::uint64_t slope;
};
struct FarSegment {
  Point64 from, to;
};
constexpr std::int64_t kNear = std::int64_t{1} << 30;

// What a chunk's walk tells the joins between chunks: the pen and the
// pending move that come in decide the line to its first point.
struct ChunkEnds {
  bool anyValid = false;
  bool firstDraws = false;  // the first valid point draws from the pen that came in
  Point64 first, last;
  bool moveNextAtEnd = false;
};

// One picture's walk over the steps that start in [firstStep, stepEnd).
struct Job {
  int picture = 1;
  std::size_t firstStep = 0, stepEnd = 0;
};

struct JobOutput {
  std::vector<std::vector<Segment>> whole;  // by band
  std::vector<std::vector<CutSegment>> cut;
  std::vector<FarSegment> far;
  ChunkEnds ends;
  bool hasJoin = false;
  FarSegment join;
};

// Kept from frame to frame on the drawing thread, so a frame allocates nothing
// once the first has sized it.
struct Scratch {
  std::vector<JobOutput> jobs;
  std::vector<std::size_t> bandWork, bandOrder;
};

constexpr std::size_t kWindowJobs = 64;  // jobs whose segments are held at once
constexpr int kCacheBandBytes = 512 * 1024;

// The walk of WalkPicture, limited to a chunk; lines from the pen that came
// in are left to the join.
template <class Draw>
ChunkEnds WalkChunk(const TModelPoint* points, const Job& job, const PointProjector& projector, Draw&& draw) {
  ChunkEnds ends;
  bool moveNext = false;
  Point64 pen;
  // A step's entry is at most the one after the step's own.
  ProjectedRun pixels(projector, points, job.stepEnd + 1);
  for (std::size_t k = job.firstStep; k < job.stepEnd;) {
    std::size_t entry = k++;
    bool move = false;
    if (points[entry].isPenUp()) {
      entry = k++;
      move = true;
    }
    const PixelPoint& p = pixels.at(entry);
    if (!p.valid) {
      moveNext = true;
      continue;
    }
    const Point64 at{p.px, p.py};
    if (!ends.anyValid) {
      ends.anyValid = true;
      ends.first = at;
      ends.firstDraws = !move && !moveNext;
    } else if (!move && !moveNext) {
      draw(pen, at);
    }
    moveNext = false;
    pen = at;
  }
  ends.last = pen;
  ends.moveNextAtEnd = moveNext;
  return ends;
}

bool Near(std::int64_t v) { return v > -kNear && v < kNear; }

// A segment inside the picture that spans fewer rows than a band goes to the
// band of its top row whole, and may reach into the next band; any other
// goes to every band its rows touch, to be clipped to each. One wholly beside
// the picture can set no pixel and goes nowhere.
void Bin(JobOutput& out, Point64 a, Point64 b, int width, int height, int bandRows) {
  if ((a.x < 0 && b.x < 0) || (a.x >= width && b.x >= width) || (a.y < 0 && b.y < 0) ||
      (a.y >= height && b.y >= height))
    return;
  if (!(Near(a.x) && Near(a.y) && Near(b.x) && Near(b.y))) {
    out.far.push_back({a, b});
    return;
  }
  const Segment s{static_cast<std::int32_t>(a.x), static_cast<std::int32_t>(a.y),
                  static_cast<std::int32_t>(b.x), static_cast<std::int32_t>(b.y)};
  const std::int64_t low = std::min(a.y, b.y), high = std::max(a.y, b.y);
  const bool inside = a.x >= 0 && a.x < width && b.x >= 0 && b.x < width && low >= 0 && high < height;
  if (inside && high - low < bandRows) {
    out.whole[static_cast<std::size_t>(low / bandRows)].push_back(s);
    return;
  }
  CutSegment cut{s, -1, -1, 0};
  const std::int64_t ax = std::abs(b.x - a.x), ay = std::abs(b.y - a.y);
  const std::int64_t n = std::max(ax, ay);
  if (n <= raster_detail::kFixedPointSteps) {
    cut.slope = raster_detail::FixedPointSlope(n, std::min(ax, ay));
    std::int64_t first = 0, last = n - 1;
    if (!inside) {
      const auto narrow = [](std::int64_t v) {
        return v > -raster_detail::kNarrowSteps && v < raster_detail::kNarrowSteps;
      };
      if (narrow(a.x) && narrow(a.y) && narrow(b.x) && narrow(b.y)) {
        if (!raster_detail::VisibleStepRange(width, height, a.x, a.y, b.x, b.y, first, last)) return;
      } else {
        first = -1;
      }
    }
    cut.first = static_cast<std::int32_t>(first);
    cut.last = static_cast<std::int32_t>(last);
  }
  const auto firstBand = static_cast<int>(std::max<std::int64_t>(low, 0)) / bandRows;
  const auto lastBand = static_cast<int>(std::min<std::int64_t>(high, height - 1)) / bandRows;
  for (int band = firstBand; band <= lastBand; ++band) out.cut[static_cast<std::size_t>(band)].push_back(cut);
}

// The band's own segments into the picture (they stay within this band and
// the next), the rest clipped to the band's rows.
template <PenMode M>
void DrawJob(const RasterTarget& picture, const RasterTarget& band, const JobOutput& out,
             std::size_t bandIndex, std::uint32_t colour) {
  for (const Segment& s : out.whole[bandIndex])
    raster_detail::DrawLineT<M>(picture, s.x0, s.y0, s.x1, s.y1, colour);
  const std::int64_t rowEnd = std::int64_t{band.top} + band.height;
  for (const CutSegment& c : out.cut[bandIndex]) {
    const Segment& s = c.s;
    if (c.first >= 0) {
      raster_detail::DrawLineRows<M>(picture, s.x0, s.y0, s.x1, s.y1, c.first, c.last, c.slope, band.top,
                                     rowEnd, colour);
    } else {
      raster_detail::DrawLineT<M>(band, s.x0, s.y0, s.x1, s.y1, colour);
    }
  }
  for (const FarSegment& s : out.far)
    raster_detail::DrawLineT<M>(band, s.from.x, s.from.y, s.to.x, s.to.y, colour);
  if (out.hasJoin)
    raster_detail::DrawLineT<M>(band, out.join.from.x, out.join.from.y, out.join.to.x, out.join.to.y, colour);
}

// Chunk starts in the model, each moved to the first entry a step of the
// walk begins at: after a run of markers of odd length the entry is the
// point of the run's last marker. The runs are found once, in order.
std::vector<Job> MakeJobs(const TModelPoint* points, std::size_t count, std::size_t chunkEntries,
                          int pictures) {
  std::vector<Job> chunks;
  if (count < 2) return chunks;  // a lone entry is the last one and draws nothing
  const std::size_t stepLimit = count - 1;
  std::size_t run = 0;  // markers just before the chunk's start
  for (std::size_t begin = 0; begin < stepLimit; begin += chunkEntries) {
    if (begin > 0) {
      const std::size_t previous = begin - chunkEntries;
      std::size_t i = begin;
      while (i > previous && points[i - 1].isPenUp()) --i;
      run = begin - i + (i == previous ? run : 0);
    }
    const std::size_t end = std::min(begin + chunkEntries, stepLimit);
    chunks.push_back(Job{1, begin + run % 2, end});
  }
  std::vector<Job> jobs;
  for (int picture = 1; picture <= pictures; ++picture)
    for (Job job : chunks) {
      job.picture = picture;
      jobs.push_back(job);
    }
  return jobs;
}

int BandRows(const BandLayout& layout, int width, int height, int threads) {
  if (layout.bandRows > 0) return layout.bandRows;
  const int cacheRows = std::clamp(kCacheBandBytes / std::max(1, width * 4), 8, 64);
  const int spreadRows = (height + 3 * threads - 1) / (3 * threads);  // a few bands per thread
  return std::max(4, std::min(cacheRows, spreadRows));
}

std::size_t ChunkEntries(const BandLayout& layout, std::size_t count, int threads) {
  if (layout.chunkEntries > 0) return layout.chunkEntries;
  const std::size_t tasks = 4 * static_cast<std::size_t>(threads);
  const std::size_t perTask = (count + tasks - 1) / tasks;
  return std::clamp<std::size_t>(perTask, 16384, 65536);
}

// One picture of a band drawing: its projector, pen and pen mode.
struct Pass {
  PointProjector projector;
  std::uint32_t pen;
  bool merge;
};

// The passes' pictures on one target, filled with the background first, the
// pen carried from one pass to the next.
void DrawBanded(const RasterTarget& target, const Pass* passes, int passCount, std::uint32_t background,
                const TModelPoint* points, std::size_t count, ThreadPool& pool, const BandLayout& layout) {
  if (target.bits == nullptr || target.width <= 0 || target.height <= 0) return;
  if (count < 2) {  // a lone entry is the last one and draws nothing
    render_detail::FillRows(target, 0, target.height, background);
    return;
  }
  const int threads = pool.threads();
  const int bandRows = BandRows(layout, target.width, target.height, threads);
  const auto bandCount = static_cast<std::size_t>((target.height + bandRows - 1) / bandRows);
  const std::vector<Job> jobs = MakeJobs(points, count, ChunkEntries(layout, count, threads), passCount);

  static thread_local Scratch callerScratch;
  Scratch& scratch = callerScratch;  // the tasks on other threads use the caller's
  const std::size_t windowJobs = std::min(jobs.size(), kWindowJobs);
  if (scratch.jobs.size() < windowJobs) scratch.jobs.resize(windowJobs);
  for (std::size_t j = 0; j < windowJobs; ++j) {
    scratch.jobs[j].whole.resize(bandCount);
    scratch.jobs[j].cut.resize(bandCount);
  }

  Point64 pen;  // a new surface's pen stands at its top-left corner
  bool moveNext = false;
  int picture = 1;
  bool filled = false;
  std::size_t windowStart = 0;
  do {
    const std::size_t windowEnd = std::min(jobs.size(), windowStart + kWindowJobs);
    pool.run(windowEnd - windowStart, [&](std::size_t j) {
      const Job& job = jobs[windowStart + j];
      JobOutput& out = scratch.jobs[j];
      for (auto& band : out.whole) band.clear();
      for (auto& band : out.cut) band.clear();
      out.far.clear();
      out.hasJoin = false;
      out.ends = WalkChunk(points, job, passes[job.picture - 1].projector, [&](Point64 a, Point64 b) {
        Bin(out, a, b, target.width, target.height, bandRows);
      });
    });
    // The joins, in the walk's order.
    for (std::size_t j = windowStart; j < windowEnd; ++j) {
      JobOutput& out = scratch.jobs[j - windowStart];
      if (jobs[j].picture != picture) {
        picture = jobs[j].picture;
        moveNext = false;  // each picture's walk starts afresh; the pen carries over
      }
      if (!out.ends.anyValid) {
        moveNext = moveNext || out.ends.moveNextAtEnd;
        continue;
      }
      if (out.ends.firstDraws && !moveNext) {
        out.hasJoin = true;
        out.join = {pen, out.ends.first};
      }
      pen = out.ends.last;
      moveNext = out.ends.moveNextAtEnd;
    }
    // Bands of one parity at a time: a band's own segments reach into the
    // next band, which is drawn in the other pass. The first pass fills both.
    // Each picture has its passes, so that every pixel sees the first
    // picture's lines before the second's.
    for (std::size_t groupStart = windowStart; groupStart < windowEnd;) {
      std::size_t groupEnd = groupStart;
      while (groupEnd < windowEnd && jobs[groupEnd].picture == jobs[groupStart].picture) ++groupEnd;
      const int groupPicture = jobs[groupStart].picture;
      // The bands of a pass are handed out busiest first, so that no thread
      // is left with a busy band when the others are done.
      scratch.bandWork.assign(bandCount, 0);
      for (std::size_t j = groupStart; j < groupEnd; ++j) {
        const JobOutput& out = scratch.jobs[j - windowStart];
        for (std::size_t b = 0; b < bandCount; ++b)
          scratch.bandWork[b] += out.whole[b].size() + 2 * out.cut[b].size();
      }
      for (const std::size_t parity : {0u, 1u}) {
        scratch.bandOrder.clear();
        for (std::size_t b = parity; b < bandCount; b += 2) scratch.bandOrder.push_back(b);
        std::stable_sort(
            scratch.bandOrder.begin(), scratch.bandOrder.end(),
            [&](std::size_t l, std::size_t r) { return scratch.bandWork[l] > scratch.bandWork[r]; });
        pool.run(scratch.bandOrder.size(), [&](std::size_t task) {
          const std::size_t b = scratch.bandOrder[task];
          const int top = static_cast<int>(b) * bandRows;
          RasterTarget band = target;
          band.bits += static_cast<std::ptrdiff_t>(top) * target.stride;
          band.top = top;
          band.height = std::min(bandRows, target.height - top);
          if (!filled && parity == 0)
            render_detail::FillRows(target, top, std::min(top + 2 * bandRows, target.height), background);
          const Pass& pass = passes[groupPicture - 1];
          for (std::size_t j = groupStart; j < groupEnd; ++j) {
            const JobOutput& out = scratch.jobs[j - windowStart];
            if (pass.merge) {
              DrawJob<PenMode::Merge>(target, band, out, b, pass.pen);
            } else {
              DrawJob<PenMode::Copy>(target, band, out, b, pass.pen);
            }
          }
        });
      }
      filled = true;
      groupStart = groupEnd;
    }
    windowStart = windowEnd;
  } while (windowStart < jobs.size());
}

}  // namespace

void RenderPictureBanded(QImage& image, const RenderRequest& request, ThreadPool& pool,
                         const BandLayout& layout) {
  const DisplayMode mode = displayModeFor(request.options);
  const RasterTarget surface = render_detail::PrepareSurface(image);
  const TModelPoint* points = request.model != nullptr ? request.model->data() : nullptr;
  const std::size_t count = request.model != nullptr ? request.model->Count() : 0;
  if (surface.bits == nullptr || surface.width <= 0 || surface.height <= 0) {
    image.fill(mode.background);
    return;
  }
  render_detail::PicturePlace places[2];
  std::vector<Pass> passes;
  for (int i = 1; i <= mode.pictures; ++i) {
    places[i - 1] = render_detail::PlacePicture(request, mode, surface.width, surface.height, i);
    passes.push_back(Pass{render_detail::PictureProjector(request, mode, places[i - 1], i),
                          i == 1 ? mode.pen1 : mode.pen2, i == 2 && mode.mergeSecond});
  }
  if (render_detail::PicturesShareSurface(mode.layout)) {
    DrawBanded(surface, passes.data(), mode.pictures, mode.background, points, count, pool, layout);
    return;
  }
  static thread_local std::vector<std::uint32_t> secondPixels;
  const RasterTarget second = render_detail::IsInterleaved(mode.layout)
                                  ? render_detail::SecondSurface(secondPixels, surface.width, surface.height)
                                  : RasterTarget{};
  for (int i = 0; i < mode.pictures; ++i) {
    const RasterTarget target =
        render_detail::PlaceTarget(places[i].onSecondSurface ? second : surface, places[i]);
    DrawBanded(target, &passes[i], 1, mode.background, points, count, pool, layout);
  }
  if (second.bits == nullptr) return;
  constexpr int kWeaveRows = 32;
  const int tasks = (surface.height + kWeaveRows - 1) / kWeaveRows;
  pool.run(static_cast<std::size_t>(tasks), [&](std::size_t task) {
    const int first = static_cast<int>(task) * kWeaveRows;
    render_detail::Interleave(surface, second, mode.layout, first,
                              std::min(first + kWeaveRows, surface.height));
  });
}

}  // namespace kelmo
