#include "render/BandedRenderer.h"

#include <sched.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "parallel/ThreadPool.h"
#include "render/Projection.h"

namespace kelmo {
namespace {

using namespace kelmo::test;

// Random polylines spread well beyond the picture, with the shapes that make
// the walk's state matter at a chunk's edge: runs of markers of every length,
// points that have no projection (the eye's depth, overflowing values), and
// the lone last entry.
TObjectDataList RandomModel(unsigned seed, std::size_t entries) {
  constexpr double kHuge = std::numeric_limits<double>::infinity();
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> coordinate(-400, 400);
  std::uniform_int_distribution<int> kind(0, 99);
  TObjectDataList model;
  while (model.Count() < entries) {
    const int k = kind(random);
    if (k < 8) {
      const int run = 1 + k % 4;
      for (int i = 0; i < run; ++i) model.Add(Marker());
    } else if (k < 10) {
      model.Add(TModelPoint{-kEyeDistance, coordinate(random), coordinate(random)});
    } else if (k < 13) {
      // Sums that overflow leave a point without a position in every pose.
      model.Add(TModelPoint{coordinate(random), kHuge, kHuge});
    } else {
      model.Add(TModelPoint{coordinate(random), coordinate(random), coordinate(random)});
    }
  }
  return model;
}

std::vector<ModeCase> EveryMode() {
  std::vector<ModeCase> modes = EveryDisplayMode();
  for (const ModeCase& format : EveryStereoFormat()) modes.push_back(format);
  const std::size_t parallel = modes.size();
  for (std::size_t i = 0; i < parallel; ++i) {
    ModeCase vanishing = modes[i];
    vanishing.options.perspIndex = 0;
    modes.push_back(vanishing);
  }
  return modes;
}

bool SameBytes(const QImage& a, const QImage& b) {
  if (a.size() != b.size() || a.format() != b.format()) return false;
  // An empty image has no bits to compare (and no pointer to hand memcmp).
  return a.sizeInBytes() == 0 || std::memcmp(a.constBits(), b.constBits(), a.sizeInBytes()) == 0;
}

TEST(BandedRendererTest, EqualsTheOneThreadWalkInEveryMode) {
  ThreadPool three(3);
  ThreadPool one(1);
  const struct {
    BandLayout layout;
    ThreadPool* pool;
  } layouts[] = {{{1, 2}, &three},
                 {{2, 9}, &three},
                 {{7, 1}, &three},
                 {{50, 5}, &three},
                 {{3, 64}, &one},
                 // One thread draws the bands in order, in one pass.
                 {{7, 4}, &one},
                 // Windows smaller than the model: each picture walked and
                 // drawn in windows of its own, the pen carried across.
                 {{40, 6, 300}, &three},
                 {{9, 3, 1}, &three},
                 {{40, 6, 300}, &one},
                 {{}, &three},
                 {{}, &ThreadPool::shared()}};
  const double zooms[] = {kFlatZoom, 40, 30000};
  for (unsigned seed = 1; seed <= 4; ++seed) {
    const TObjectDataList model = RandomModel(seed, 200 + 150 * seed);
    for (const ModeCase& mode : EveryMode()) {
      for (const double zoom : zooms) {
        RenderRequest request = Request(model, mode.options, zoom);
        request.pose.Yaw = seed == 1 ? 0 : 37.0 * seed;
        request.pose.Pitch = seed == 1 ? 0 : 11.0 * seed;
        request.pose.X = seed == 2 ? 60000 : 0;
        QImage serial = Surface();
        RenderPictureSerial(serial, request);
        for (const auto& l : layouts) {
          QImage banded = Surface(0xff654321u);
          RenderPictureBanded(banded, request, *l.pool, l.layout);
          ASSERT_TRUE(SameBytes(banded, serial))
              << mode.name << ", seed " << seed << ", zoom " << zoom << ", chunks of "
              << l.layout.chunkEntries << ", bands of " << l.layout.bandRows << " rows, windows of "
              << l.layout.windowSteps << ", " << l.pool->threads() << " threads";
        }
      }
    }
  }
}

TEST(BandedRendererTest, SmallAndEmptyModelsAndSurfaces) {
  ThreadPool pool(2);
  const TObjectDataList empty, one = ModelOf({At(3, 4)}), two = ModelOf({At(3, 4), At(70, 40)});
  const TObjectDataList markers = ModelOf({Marker(), Marker(), Marker(), At(5, 5), At(60, 9)});
  const QSize sizes[] = {{80, 52}, {1, 1}, {0, 0}, {3, 200}};
  for (const TObjectDataList* model : {&empty, &one, &two, &markers}) {
    for (const QSize size : sizes) {
      for (const ModeCase& mode : EveryMode()) {
        const RenderRequest request = Request(*model, mode.options);
        QImage serial(size, QImage::Format_RGB32), banded(size, QImage::Format_RGB32);
        RenderPictureSerial(serial, request);
        RenderPictureBanded(banded, request, pool, {1, 1});
        ASSERT_TRUE(SameBytes(banded, serial))
            << mode.name << " " << model->Count() << " entries, " << size.width() << "x" << size.height();
      }
    }
  }
}

// The window, saves and exports all draw through RenderPicture.
TEST(BandedRendererTest, RenderPictureDrawsTheSamePixels) {
  const TObjectDataList model = RandomModel(9, 5000);
  for (const ModeCase& mode : EveryMode()) {
    const RenderRequest request = Request(model, mode.options, 60);
    QImage serial = Surface(), shown = Surface();
    RenderPictureSerial(serial, request);
    ASSERT_TRUE(renderPicture(shown, request, nullptr));
    EXPECT_TRUE(SameBytes(shown, serial)) << mode.name;
  }
}

TEST(ThreadPoolTest, RunsEveryTaskOnceAlsoWhenNested) {
  for (const int threads : {1, 2, 5}) {
    ThreadPool pool(threads);
    EXPECT_EQ(pool.threads(), threads);
    for (const std::size_t count : {0u, 1u, 3u, 1000u}) {
      std::vector<int> runs(count * 4, 0);
      pool.run(count, [&](std::size_t i) {
        ++runs[i * 4];
        // A task that uses the busy pool runs its own tasks inline.
        pool.run(3, [&](std::size_t j) { ++runs[i * 4 + 1 + j]; });
      });
      EXPECT_EQ(runs, std::vector<int>(count * 4, 1)) << threads << " threads, " << count << " tasks";
    }
  }
  EXPECT_GE(ThreadPool::machineThreads(), 1);
  EXPECT_LE(ThreadPool::machineThreads(), ThreadPool::kMaxThreads);
}

// Under taskset or a cpuset the pool sizes itself to the cores it may use.
TEST(ThreadPool, MachineThreadsFollowTheCoresThisProcessMayUse) {
  cpu_set_t before;
  ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
  int first = 0;
  while (!CPU_ISSET(first, &before)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  const int threads = ThreadPool::machineThreads();
  ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
  EXPECT_EQ(threads, 1);
  EXPECT_EQ(ThreadPool::machineThreads(), std::min(CPU_COUNT(&before), ThreadPool::kMaxThreads));
}

}  // namespace
}  // namespace kelmo
