#include "render/BandedRenderer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

#include "parallel/ThreadPool.h"
#include "render/LineRasterInline.h"
#include "render/RenderWalk.h"

namespace kelmo {
namespace {

struct Point64 {
  std::int64_t x = 0, y = 0;
};

constexpr int kMaxPictures = 2;

// Most segments lie inside the picture and span fewer rows than a band; they
// are kept in 16 bits a coordinate, half the memory to write and read back.
// A segment that crosses bands keeps the steps of it that lie in the picture
// and its slope (first < 0: clipped to each band instead); the few with far
// ends keep their full coordinates and are offered to every band.
struct Segment {
  std::uint16_t x0, y0, x1, y1;
};
constexpr int kCompactLimit = 1 << 16;  // pictures up to this size keep such segments small
// A band's whole segments. Room for a run of steps is made before the run,
// so adding a segment is a store without a test of the room left.
class SegmentList {
 public:
  void clear() { size_ = 0; }
  void makeRoom(std::size_t more) {
    if (capacity_ - size_ < more) grow(size_ + more);
  }
  void add(Segment s) { data_[size_++] = s; }
  const Segment* begin() const { return data_.get(); }
  const Segment* end() const { return data_.get() + size_; }
  std::size_t size() const { return size_; }

 private:
  void grow(std::size_t least) {
    const std::size_t capacity = std::max(least, 2 * capacity_);
    auto data = std::make_unique_for_overwrite<Segment[]>(capacity);
    std::copy_n(data_.get(), size_, data.get());
    data_ = std::move(data);
    capacity_ = capacity;
  }
  std::unique_ptr<Segment[]> data_;
  std::size_t size_ = 0, capacity_ = 0;
};
struct CutSegment {
  std::int32_t x0, y0, x1, y1;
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

// The walk over the steps that start in [firstStep, stepEnd), for pictures
// [firstPicture, endPicture): a small model's chunk is walked for both
// pictures at once, so its points are read from memory once.
struct Job {
  std::size_t firstStep = 0, stepEnd = 0;
  int firstPicture = 0, endPicture = 1;
  bool walks(int picture) const { return picture >= firstPicture && picture < endPicture; }
};

// One picture's segments of a chunk.
struct PictureOutput {
  std::vector<SegmentList> whole;  // by band
  std::vector<std::vector<CutSegment>> cut;
  std::vector<FarSegment> far;
  ChunkEnds ends;
  bool hasJoin = false;
  FarSegment join;
};
struct JobOutput {
  PictureOutput pictures[kMaxPictures];
};

// Kept from frame to frame on the drawing thread, so a frame allocates nothing
// once the first has sized it.
// A share of one band's drawing in a pass: the window's jobs [jobBegin,
// jobEnd). The first share of a band draws into the picture; the others, on
// other threads, each into a buffer of their own.
struct BandPart {
  int layer;
  std::size_t band, jobBegin, jobEnd, work;
  std::uint32_t* buffer;
};

struct Scratch {
  std::vector<JobOutput> jobs;
  std::vector<std::size_t> bandWork;  // by layer, then band: layer * the most bands + band
  std::vector<BandPart> parts;
  std::vector<int> partsLeft;  // as bandWork
  std::vector<std::vector<std::uint32_t>> partBuffers;
};

// Picture steps (segments) whose output is held at once: a bigger model is
// walked and drawn in windows of chunks.
constexpr std::size_t kWindowSteps = std::size_t{1} << 23;
constexpr int kCacheBandBytes = 512 * 1024;  // half the L2 of a core

struct BinGeometry {
  int width, height, bandRows;
  std::size_t bandCount;
  bool compact;
  // ceil(2^32 / bandRows): the top 32 bits of row * bandScale are the
  // quotient row / bandRows for every row below 2^16 (a compact picture's),
  // without a division for every segment.
  std::uint64_t bandScale;
};

bool Near(std::int64_t v) { return v > -kNear && v < kNear; }

// The segments Bin does not keep whole: clipped to each band, or offered to all.
void BinRest(PictureOutput& out, Point64 a, Point64 b, bool inside, const BinGeometry& g) {
  if (!(Near(a.x) && Near(a.y) && Near(b.x) && Near(b.y))) {
    out.far.push_back({a, b});
    return;
  }
  const std::int64_t low = std::min(a.y, b.y), high = std::max(a.y, b.y);
  CutSegment cut{static_cast<std::int32_t>(a.x),
                 static_cast<std::int32_t>(a.y),
                 static_cast<std::int32_t>(b.x),
                 static_cast<std::int32_t>(b.y),
                 -1,
                 -1,
                 0};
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
        if (!raster_detail::VisibleStepRange(g.width, g.height, a.x, a.y, b.x, b.y, first, last)) return;
      } else {
        first = -1;
      }
    }
    cut.first = static_cast<std::int32_t>(first);
    cut.last = static_cast<std::int32_t>(last);
  }
  const auto firstBand = static_cast<int>(std::max<std::int64_t>(low, 0)) / g.bandRows;
  const auto lastBand = static_cast<int>(std::min<std::int64_t>(high, g.height - 1)) / g.bandRows;
  for (int band = firstBand; band <= lastBand; ++band) out.cut[static_cast<std::size_t>(band)].push_back(cut);
}

// A segment inside the picture that spans fewer rows than a band goes to the
// band of its top row whole, and may reach into the next band; any other
// goes to every band its rows touch, to be clipped to each. One wholly beside
// the picture can set no pixel and goes nowhere. Called for every segment,
// so the common case is kept small enough to be inlined.
inline void Bin(PictureOutput& out, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                const BinGeometry& g) {
  using raster_detail::Inside;
  // Most segments pass the test of the four ends, so it comes first.
  const bool inside =
      Inside(x0, g.width) && Inside(x1, g.width) && Inside(y0, g.height) && Inside(y1, g.height);
  const std::int64_t low = std::min(y0, y1), high = std::max(y0, y1);
  if (inside && high - low < g.bandRows && g.compact) [[likely]] {
    const auto band = static_cast<std::size_t>((static_cast<std::uint64_t>(low) * g.bandScale) >> 32);
    out.whole[band].add({static_cast<std::uint16_t>(x0), static_cast<std::uint16_t>(y0),
                         static_cast<std::uint16_t>(x1), static_cast<std::uint16_t>(y1)});
    return;
  }
  if ((x0 < 0 && x1 < 0) || (x0 >= g.width && x1 >= g.width) || (y0 < 0 && y1 < 0) ||
      (y0 >= g.height && y1 >= g.height))
    return;
  BinRest(out, {x0, y0}, {x1, y1}, inside, g);
}

// The walk of WalkPicture for one picture, limited to a chunk; lines from the
// pen that came in are left to the join.
struct PictureWalk {
  // A step's entry is at most the one after the step's own.
  PictureWalk(const PointProjector& projector, const TModelPoint* points, const Job& job,
              PictureOutput& output, const BinGeometry& bins)
      : pixels(projector, points, job.stepEnd + 1), out(&output), geometry(&bins) {}

  ProjectedColumns<> pixels;
  PictureOutput* out;
  const BinGeometry* geometry;
  bool moveNext = false;
  Point64 pen;

  bool penUp(std::size_t entry) { return pixels.penUp(pixels.slot(entry)); }
  // Every band's list can take the next `steps` segments.
  void makeRoom(std::size_t steps) {
    for (std::size_t b = 0; b < geometry->bandCount; ++b) out->whole[b].makeRoom(steps);
  }
  // Taken for every step: kept in the loop of WalkSteps, which the compiler
  // would otherwise leave calling it.
  [[gnu::always_inline]] void step(std::size_t entry, bool move) {
    const std::size_t slot = pixels.slot(entry);
    if (!pixels.valid(slot)) {
      moveNext = true;
      return;
    }
    const Point64 at{pixels.px(slot), pixels.py(slot)};
    ChunkEnds& ends = out->ends;
    if (!ends.anyValid) {
      ends.anyValid = true;
      ends.first = at;
      ends.firstDraws = !move && !moveNext;
    } else if (!move && !moveNext) {
      Bin(*out, pen.x, pen.y, at.x, at.y, *geometry);
    }
    moveNext = false;
    pen = at;
  }
  void finish() {
    out->ends.last = pen;
    out->ends.moveNextAtEnd = moveNext;
  }
};

// The steps of the chunk, each taken by every picture's walk in turn; the
// first walk's columns tell the pen-up markers, so no walk reads the model.
template <class... Walks>
void WalkSteps(const Job& job, PictureWalk& lead, Walks&... others) {
  constexpr std::size_t kRunSteps = 64;
  for (std::size_t k = job.firstStep; k < job.stepEnd;) {
    lead.makeRoom(kRunSteps);
    (others.makeRoom(kRunSteps), ...);
    for (const std::size_t runEnd = std::min(k + kRunSteps, job.stepEnd); k < runEnd;) {
      std::size_t entry = k++;
      bool move = false;
      if (lead.penUp(entry)) {
        entry = k++;
        move = true;
      }
      lead.step(entry, move);
      (others.step(entry, move), ...);
    }
  }
  lead.finish();
  (others.finish(), ...);
}

// The band's own segments into the picture (they stay within this band and
// the next), the rest clipped to the band's rows.
template <PenMode M>
void DrawBand(const RasterTarget& picture, const RasterTarget& band, const PictureOutput& out,
              std::size_t bandIndex, std::uint32_t colour) {
  for (const Segment& s : out.whole[bandIndex])
    raster_detail::DrawInsideLine<M>(picture, s.x0, s.y0, s.x1, s.y1, colour);
  const std::int64_t rowEnd = std::int64_t{band.top} + band.height;
  for (const CutSegment& c : out.cut[bandIndex]) {
    if (c.first >= 0) {
      raster_detail::DrawLineRows<M>(picture, c.x0, c.y0, c.x1, c.y1, c.first, c.last, c.slope, band.top,
                                     rowEnd, colour);
    } else {
      raster_detail::DrawLineT<M>(band, c.x0, c.y0, c.x1, c.y1, colour);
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
std::vector<Job> MakeChunks(const TModelPoint* points, std::size_t count, std::size_t chunkEntries) {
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
    chunks.push_back(Job{begin + run % 2, end, 0, 1});
  }
  return chunks;
}

// The jobs in walk order, each chunk for every picture when the whole model's
// segments fit one window, else each picture's chunks in turn.
std::vector<Job> MakeJobs(const std::vector<Job>& chunks, std::size_t count, int pictures,
                          std::size_t windowSteps) {
  std::vector<Job> jobs;
  if (count * static_cast<std::size_t>(pictures) <= windowSteps) {
    for (Job job : chunks) {
      job.endPicture = pictures;
      jobs.push_back(job);
    }
    return jobs;
  }
  for (int picture = 0; picture < pictures; ++picture)
    for (Job job : chunks) {
      job.firstPicture = picture;
      job.endPicture = picture + 1;
      jobs.push_back(job);
    }
  return jobs;
}

int BandRows(const BandLayout& layout, int width, int height, int threads) {
  if (layout.bandRows > 0) return layout.bandRows;
  // Tall bands clip fewer segments: one that spans more rows than a band is
  // clipped to every band it crosses. Bands of half a core's cache measured
  // quickest on several threads, though they leave some threads without a
  // band in a pass of a 1080-row picture; one thread has no spread to keep
  // and takes bands of the whole cache.
  const int bandBytes = threads > 1 ? kCacheBandBytes : 2 * kCacheBandBytes;
  const int cacheRows = std::clamp(bandBytes / std::max(1, width * 4), 8, 128);
  const int spreadRows = (height + threads - 1) / threads;  // a band for every thread at least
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

// Whether the pictures may be drawn into a band in any order and leave the
// walk's pixels: every picture copying the same pen, or every picture after
// the first ORing its pen onto a background whose bits the first's pen holds
// (a copy of that pen then equals ORing it). Such pictures are drawn in one
// pass over the bands, the first ORed.
bool PicturesCommute(const Pass* passes, int passCount, std::uint32_t background) {
  bool sameCopies = true, merges = (background | passes[0].pen) == passes[0].pen;
  for (int i = 0; i < passCount; ++i) {
    sameCopies = sameCopies && !passes[i].merge && passes[i].pen == passes[0].pen;
    merges = merges && (i == 0 || passes[i].merge);
  }
  return sameCopies || merges;
}

// The shares of every bandStep-th band from `parity` in every layer, busiest
// first when the bands alternate (layer l has bandCounts[l] bands, kept at
// l * stride + band in the scratch); all bands in order otherwise. A
// band with more than one and a half times a thread's part of the pass's
// work is split by jobs into shares of at most that much: the bands across
// the middle of a model hold most of its segments, and each would leave the
// other threads waiting. A share's buffer costs two bands' rows to clear and
// to merge, so smaller excesses are left whole.
template <class JobWork, class BufferPixels>
void PlanParts(Scratch& scratch, std::size_t parity, std::size_t bandStep, const std::size_t* bandCounts,
               int layers, std::size_t stride, std::size_t jobBegin, std::size_t jobEnd, int threads,
               const BufferPixels& bufferPixels, const JobWork& jobWork) {
  scratch.parts.clear();
  scratch.partsLeft.assign(static_cast<std::size_t>(layers) * stride, 0);
  std::size_t passWork = 0;
  for (int l = 0; l < layers; ++l)
    for (std::size_t b = parity; b < bandCounts[l]; b += bandStep)
      passWork += scratch.bandWork[l * stride + b];
  const std::size_t share = std::max<std::size_t>(1, passWork / static_cast<std::size_t>(threads));
  std::size_t buffers = 0;
  for (int l = 0; l < layers; ++l)
    for (std::size_t b = parity; b < bandCounts[l]; b += bandStep) {
      const std::size_t slot = l * stride + b;
      const std::size_t work = scratch.bandWork[slot];
      const std::size_t split = std::clamp<std::size_t>(
          (2 * work + 3 * share - 1) / (3 * share), 1,
          std::min<std::size_t>(static_cast<std::size_t>(threads), jobEnd - jobBegin));
      std::size_t from = jobBegin, done = 0;
      for (std::size_t k = 1; k <= split; ++k) {
        std::size_t to = from, partWork = 0;
        if (k == split) {
          to = jobEnd;
          partWork = work - done;
        } else {
          while (to < jobEnd && (done + partWork) * split < k * work) partWork += jobWork(to++, l, b);
        }
        if (to == from && scratch.partsLeft[slot] > 0) continue;
        scratch.parts.push_back({l, b, from, to, partWork, nullptr});
        if (scratch.partsLeft[slot]++ > 0) ++buffers;
        done += partWork;
        from = to;
      }
    }
  if (scratch.partBuffers.size() < buffers) scratch.partBuffers.resize(buffers);
  std::size_t buffer = 0;
  for (std::size_t i = 1; i < scratch.parts.size(); ++i)
    if (scratch.parts[i].band == scratch.parts[i - 1].band &&
        scratch.parts[i].layer == scratch.parts[i - 1].layer) {
      std::vector<std::uint32_t>& pixels = scratch.partBuffers[buffer++];
      const std::size_t size = bufferPixels(scratch.parts[i].layer);
      if (pixels.size() < size) pixels.resize(size);
      scratch.parts[i].buffer = pixels.data();
    }
  if (bandStep > 1)
    std::stable_sort(scratch.parts.begin(), scratch.parts.end(),
                     [](const BandPart& l, const BandPart& r) { return l.work > r.work; });
}

// Rows [firstRow, endRow) of the target take a share's pixels: ORed, or
// copied where the share drew (a copied pen is never 0, having its alpha).
void MergeRows(const RasterTarget& target, int firstRow, int endRow, const std::uint32_t* buffer,
               bool merge) {
  for (int y = firstRow; y < endRow; ++y) {
    std::uint32_t* to = target.bits + static_cast<std::ptrdiff_t>(y) * target.stride;
    const std::uint32_t* from = buffer + static_cast<std::ptrdiff_t>(y - firstRow) * target.width;
    if (merge) {
      for (int x = 0; x < target.width; ++x) to[x] |= from[x];
    } else {
      for (int x = 0; x < target.width; ++x)
        if (from[x] != 0) to[x] = from[x];
    }
  }
}

// A target's bands.
struct Sheet {
  RasterTarget target;
  int bandRows;
  std::size_t bandCount;
  BinGeometry geometry;
};

Sheet SheetOf(const RasterTarget& target, const BandLayout& layout, int threads) {
  const int bandRows = BandRows(layout, target.width, target.height, threads);
  const auto bandCount = static_cast<std::size_t>((target.height + bandRows - 1) / bandRows);
  return {target, bandRows, bandCount,
          BinGeometry{target.width, target.height, bandRows, bandCount,
                      target.width <= kCompactLimit && target.height <= kCompactLimit,
                      ((std::uint64_t{1} << 32) + static_cast<std::uint64_t>(bandRows) - 1) /
                          static_cast<std::uint64_t>(bandRows)}};
}

// The passes' pictures, filled with the background first: on one target
// (targetCount 1), the pen carried from one pass to the next; or each on a
// target of its own, each pen starting at its target's top-left corner.
// Either way the model is read once for both pictures when it fits a window.
// Every target has pixels.
void DrawBanded(const RasterTarget* targets, int targetCount, const Pass* passes, int passCount,
                std::uint32_t background, const TModelPoint* points, std::size_t count, ThreadPool& pool,
                const BandLayout& layout) {
  if (count < 2) {  // a lone entry is the last one and draws nothing
    for (int t = 0; t < targetCount; ++t)
      render_detail::FillRows(targets[t], 0, targets[t].height, background);
    return;
  }
  const int threads = pool.threads();
  Sheet sheets[kMaxPictures];
  std::size_t mostBands = 0;
  for (int t = 0; t < targetCount; ++t) {
    sheets[t] = SheetOf(targets[t], layout, threads);
    mostBands = std::max(mostBands, sheets[t].bandCount);
  }
  const auto sheetOf = [&](int picture) -> const Sheet& { return sheets[targetCount == 1 ? 0 : picture]; };
  const std::size_t windowSteps = layout.windowSteps > 0 ? layout.windowSteps : kWindowSteps;
  const std::vector<Job> jobs = MakeJobs(MakeChunks(points, count, ChunkEntries(layout, count, threads)),
                                         count, passCount, windowSteps);

  // Consecutive jobs whose picture steps fit the window (at least one each).
  std::vector<std::size_t> windowEnds;
  std::size_t windowJobs = 0;
  for (std::size_t j = 0, begin = 0, steps = 0; j < jobs.size(); ++j) {
    const std::size_t jobSteps = (jobs[j].stepEnd - jobs[j].firstStep) *
                                 static_cast<std::size_t>(jobs[j].endPicture - jobs[j].firstPicture);
    if (j > begin && steps + jobSteps > windowSteps) {
      windowEnds.push_back(j);
      windowJobs = std::max(windowJobs, j - begin);
      begin = j;
      steps = 0;
    }
    steps += jobSteps;
    if (j + 1 == jobs.size()) {
      windowEnds.push_back(jobs.size());
      windowJobs = std::max(windowJobs, jobs.size() - begin);
    }
  }

  static thread_local Scratch callerScratch;
  Scratch& scratch = callerScratch;  // the tasks on other threads use the caller's
  if (scratch.jobs.size() < windowJobs) scratch.jobs.resize(windowJobs);
  // Lists are only added: a frame of fewer bands leaves the others unread,
  // and the next frame of more finds theirs still allocated.
  for (std::size_t j = 0; j < windowJobs; ++j)
    for (PictureOutput& out : scratch.jobs[j].pictures) {
      if (out.whole.size() < mostBands) out.whole.resize(mostBands);
      if (out.cut.size() < mostBands) out.cut.resize(mostBands);
    }

  // Either one drawing pass for all pictures, or one per picture in order.
  const bool oneGroup = targetCount == 1 && PicturesCommute(passes, passCount, background);
  const int groups = oneGroup || targetCount > 1 ? 1 : passCount;
  const bool orEvery = oneGroup && passCount > 1 && passes[1].merge;

  Point64 pen;  // a new surface's pen stands at its top-left corner
  bool moveNext = false;
  int picture = 0;
  bool filled[kMaxPictures] = {false, false};  // by target
  std::size_t windowStart = 0;
  for (const std::size_t windowEnd : windowEnds) {
    pool.run(windowEnd - windowStart, [&](std::size_t j) {
      const Job& job = jobs[windowStart + j];
      JobOutput& out = scratch.jobs[j];
      PictureWalk walks[kMaxPictures] = {
          {passes[0].projector, points, job, out.pictures[0], sheetOf(0).geometry},
          {passes[passCount - 1].projector, points, job, out.pictures[1], sheetOf(passCount - 1).geometry}};
      for (int i = job.firstPicture; i < job.endPicture; ++i) {
        PictureOutput& o = out.pictures[i];
        for (std::size_t b = 0; b < sheetOf(i).bandCount; ++b) {
          o.whole[b].clear();
          o.cut[b].clear();
        }
        o.far.clear();
        o.hasJoin = false;
        o.ends = {};
      }
      if (job.endPicture - job.firstPicture == 2) {
        WalkSteps(job, walks[0], walks[1]);
      } else {
        WalkSteps(job, walks[job.firstPicture]);
      }
    });
    // The joins, in the walk's order: each picture's chunks in turn.
    for (int p = 0; p < passCount; ++p)
      for (std::size_t j = windowStart; j < windowEnd; ++j) {
        if (!jobs[j].walks(p)) continue;
        PictureOutput& out = scratch.jobs[j - windowStart].pictures[p];
        if (p != picture) {
          picture = p;
          moveNext = false;  // each picture's walk starts afresh; on one target the pen carries over
          if (targetCount > 1) pen = {};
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
    // One thread draws the bands in order in one pass, each filling the next
    // band's rows (the first its own too): the rows a band reaches into are
    // then still in the cache when that band is drawn.
    // Pictures on one target drawn in groups of their own have each their
    // passes, so that every pixel sees the first picture's lines before the second's.
    for (int group = 0; group < groups; ++group) {
      // The group's layers, each pictures on one sheet: pictures on sheets
      // of their own share the passes, as their pixels lie apart.
      struct Layer {
        const Sheet* sheet;
        int firstPicture, endPicture;
        bool* filled;
      };
      Layer layers[kMaxPictures];
      int layerCount = 0;
      if (targetCount > 1) {
        for (int p = 0; p < passCount; ++p) layers[layerCount++] = {&sheets[p], p, p + 1, &filled[p]};
      } else {
        layers[layerCount++] = {&sheets[0], oneGroup ? 0 : group, oneGroup ? passCount : group + 1,
                                &filled[0]};
      }
      std::size_t bandCounts[kMaxPictures];
      for (int l = 0; l < layerCount; ++l) bandCounts[l] = layers[l].sheet->bandCount;
      const auto jobWork = [&](std::size_t j, int l, std::size_t b) {
        std::size_t work = 0;
        for (int p = layers[l].firstPicture; p < layers[l].endPicture; ++p)
          if (jobs[j].walks(p)) {
            const PictureOutput& out = scratch.jobs[j - windowStart].pictures[p];
            work += out.whole[b].size() + 2 * out.cut[b].size();
          }
        return work;
      };
      const auto bufferPixels = [&](int l) {
        return static_cast<std::size_t>(2 * layers[l].sheet->bandRows) *
               static_cast<std::size_t>(layers[l].sheet->target.width);
      };
      scratch.bandWork.assign(static_cast<std::size_t>(layerCount) * mostBands, 0);
      for (int l = 0; l < layerCount; ++l)
        for (std::size_t j = windowStart; j < windowEnd; ++j)
          for (std::size_t b = 0; b < bandCounts[l]; ++b)
            scratch.bandWork[l * mostBands + b] += jobWork(j, l, b);
      const std::size_t bandStep = threads > 1 ? 2 : 1;
      // One thread with the second picture ORed over the first's copies: the
      // first is copied, as the walk does (a copy need not read the pixel),
      // and each band of the second is drawn after the first's next band, so
      // every pixel has all its copies before it is ORed.
      const bool staggered = bandStep == 1 && orEvery && !passes[0].merge;
      for (std::size_t parity = 0; parity < bandStep; ++parity) {
        PlanParts(scratch, parity, bandStep, bandCounts, layerCount, mostBands, windowStart, windowEnd,
                  threads, bufferPixels, jobWork);
        std::mutex finishing;
        pool.run(scratch.parts.size(), [&](std::size_t task) {
          const BandPart& part = scratch.parts[task];
          const Layer& layer = layers[part.layer];
          const RasterTarget& target = layer.sheet->target;
          const int bandRows = layer.sheet->bandRows;
          const bool groupMerges = orEvery || passes[layer.firstPicture].merge;
          const std::size_t b = part.band;
          const int top = static_cast<int>(b) * bandRows;
          const int reach =
              std::min(2 * bandRows, target.height - top);  // the band's rows and the next band's
          const auto rowsOf = [&](const RasterTarget& surface, std::size_t index) {
            RasterTarget rows = surface;
            const int first = static_cast<int>(index) * bandRows;
            rows.bits += static_cast<std::ptrdiff_t>(first - surface.top) * surface.stride;
            rows.top = first;
            rows.height = std::min(bandRows, target.height - first);
            return rows;
          };
          RasterTarget picture = target;
          RasterTarget band = rowsOf(target, b);
          if (part.buffer != nullptr) {
            // A share of a busy band, drawn beside the picture and merged in
            // by the share that finishes last.
            std::fill_n(part.buffer, static_cast<std::size_t>(reach) * static_cast<std::size_t>(target.width),
                        0u);
            picture = RasterTarget{part.buffer, target.width, reach, target.width, top};
            band = rowsOf(picture, b);
          } else if (!*layer.filled && parity == 0) {
            render_detail::FillRows(target, bandStep == 1 && b > 0 ? top + band.height : top, top + reach,
                                    background);
          }
          const auto drawPicture = [&](int p, const RasterTarget& rows, std::size_t index, bool merges) {
            for (std::size_t j = part.jobBegin; j < part.jobEnd; ++j) {
              if (!jobs[j].walks(p)) continue;
              const PictureOutput& out = scratch.jobs[j - windowStart].pictures[p];
              if (merges) {
                DrawBand<PenMode::Merge>(picture, rows, out, index, passes[p].pen);
              } else {
                DrawBand<PenMode::Copy>(picture, rows, out, index, passes[p].pen);
              }
            }
          };
          if (staggered) {
            drawPicture(0, band, b, false);
            if (b > 0) drawPicture(1, rowsOf(target, b - 1), b - 1, true);
            if (b + 1 == layer.sheet->bandCount) drawPicture(1, band, b, true);
          } else {
            for (int p = layer.firstPicture; p < layer.endPicture; ++p) drawPicture(p, band, b, groupMerges);
          }
          {
            const std::lock_guard lock(finishing);
            if (--scratch.partsLeft[static_cast<std::size_t>(part.layer) * mostBands + b] > 0) return;
          }
          for (const BandPart& other : scratch.parts)
            if (other.layer == part.layer && other.band == b && other.buffer != nullptr)
              MergeRows(target, top, top + reach, other.buffer, groupMerges);
        });
      }
      for (int l = 0; l < layerCount; ++l) *layers[l].filled = true;
    }
    windowStart = windowEnd;
  }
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
    DrawBanded(&surface, 1, passes.data(), mode.pictures, mode.background, points, count, pool, layout);
    return;
  }
  static thread_local std::vector<std::uint32_t> secondPixels;
  const RasterTarget second = render_detail::IsInterleaved(mode.layout)
                                  ? render_detail::SecondSurface(secondPixels, surface.width, surface.height)
                                  : RasterTarget{};
  RasterTarget targets[2];
  int drawn = 0;  // pictures with pixels
  for (int i = 0; i < mode.pictures; ++i) {
    targets[drawn] = render_detail::PlaceTarget(places[i].onSecondSurface ? second : surface, places[i]);
    if (targets[drawn].bits != nullptr && targets[drawn].width > 0 && targets[drawn].height > 0)
      passes[static_cast<std::size_t>(drawn++)] = passes[static_cast<std::size_t>(i)];
  }
  if (drawn > 0)
    DrawBanded(targets, drawn, passes.data(), drawn, mode.background, points, count, pool, layout);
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
