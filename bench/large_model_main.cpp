// A model of about 100 million points, from its text file: the load through
// the program's loader on one thread, on 8 and on every core, the peak
// resident size a load costs per point, and frames on every core, flat and
// red-green at 1920 x 1080.
//   kelmo_bench_large generate FILE SEGMENTS
//   kelmo_bench_large measure FILE [--rounds N] [--load-rounds N]
// generate writes polylines of random segments of about 50 px (those of the
// 1M models of kelmo_bench) in pieces, so it never holds the whole text.
// measure wants a process of its own: the peaks are read from the kernel's
// high-water mark, reset before every load. Loads and frames run in
// interleaved rounds, each case once per round after one untimed warm-up.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QImage>

#include "BenchModel.h"
#include "Harness.h"
#include "model/ModelFile.h"
#include "parallel/ThreadPool.h"
#include "render/Renderer.h"

namespace kelmo::bench {
namespace {

constexpr std::size_t kPieceSegments = 1'000'000;
constexpr int kWidth = 1920, kHeight = 1080;

// A /proc/self/status field in kB, as bytes.
double StatusBytes(const std::string& field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field + ":", 0) == 0) return std::atof(line.c_str() + field.size() + 1) * 1024.0;
  return 0;
}

// Sets the high-water mark of the resident size to the size now.
bool ResetPeak() {
  std::ofstream out("/proc/self/clear_refs");
  out << "5";
  out.flush();
  return static_cast<bool>(out);
}

int Generate(const std::string& path, std::size_t segments) {
  std::ofstream out(path, std::ios::binary);
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return 1;
  }
  const std::size_t pieces = (segments + kPieceSegments - 1) / kPieceSegments;
  ThreadPool& pool = ThreadPool::shared();
  const auto window = static_cast<std::size_t>(pool.threads());
  std::size_t points = 0, bytes = 0;
  for (std::size_t first = 0; first < pieces; first += window) {
    const std::size_t count = std::min(window, pieces - first);
    std::vector<std::string> texts(count);
    pool.run(count, [&](std::size_t i) {
      const std::size_t piece = first + i;
      const std::size_t n = std::min(kPieceSegments, segments - piece * kPieceSegments);
      const TObjectDataList model = GenerateModel(n, static_cast<unsigned>(1000 + piece));
      std::string text = ModelText(model);
      // Every piece ends in a pen-up marker and the next begins with one;
      // two in a row would make the second a point.
      if (piece + 1 < pieces) text.resize(text.rfind('\n', text.size() - 2) + 1);
      texts[i] = std::move(text);
    });
    for (const std::string& text : texts) {
      out.write(text.data(), static_cast<std::streamsize>(text.size()));
      points += static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
      bytes += text.size();
    }
  }
  out.close();
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return 1;
  }
  std::printf("generated %s: %zu segments, %zu points, %.2f GB\n", path.c_str(), segments, points,
              bytes / 1e9);
  return 0;
}

int Measure(const std::string& path, int rounds, int loadRounds) {
  const int machine = ThreadPool::machineThreads();
  std::printf("Large model: %s; %d cores, renderer pool %d threads; load average at start %s\n", path.c_str(),
              machine, ThreadPool::shared().threads(), LoadAverage().c_str());
  if (!ResetPeak()) {
    std::fprintf(stderr, "cannot reset the resident high-water mark (/proc/self/clear_refs)\n");
    return 1;
  }

  // Loads: each into an empty list, the one before given back untimed.
  std::map<int, std::unique_ptr<ThreadPool>> pools;
  std::vector<int> threadCounts = {1, 8};
  if (machine != 1 && machine != 8) threadCounts.push_back(machine);
  for (const int t : threadCounts) pools[t] = std::make_unique<ThreadPool>(t);
  TObjectDataList model;
  std::map<std::string, double> peakGrowth;  // the largest of a case's loads, bytes
  bool ok = true;
  Harness loads({});
  double residentBefore = 0;
  for (const int t : threadCounts) {
    const std::string name = "load/" + std::string(t == 1 ? "threads-" : "chunked-") + std::to_string(t);
    ThreadPool& pool = *pools[t];
    loads.add(
        name,
        [&, name] {
          const auto result = loadModelFromFile(path, model, pool);
          ok = ok && result && result->ok;
          peakGrowth[name] = std::max(peakGrowth[name], StatusBytes("VmHWM") - residentBefore);
        },
        [&] {
          model = TObjectDataList();
          ResetPeak();
          residentBefore = StatusBytes("VmRSS");
        });
  }
  std::fprintf(stderr, "loads\n");
  loads.measure(loadRounds);
  if (!ok) {
    std::fprintf(stderr, "cannot load %s\n", path.c_str());
    return 1;
  }
  const double points = static_cast<double>(model.Count());
  const auto fileBytes = static_cast<double>(std::filesystem::file_size(path));
  std::printf("points %zu, segments %zu, file %.2f GB\n", model.Count(), SegmentCount(model),
              fileBytes / 1e9);

  // Frames as the window, saves and exports draw them: renderPicture, bands
  // on the program's pool.
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  const RenderRequest flat = FrameRequest(model, false, kWidth, kHeight);
  const RenderRequest redGreen = FrameRequest(model, true, kWidth, kHeight);
  Harness frames({});
  frames.add("frame/flat/all-threads", [&] { ok = renderPicture(image, flat, nullptr) && ok; });
  frames.add("frame/redgreen/all-threads", [&] { ok = renderPicture(image, redGreen, nullptr) && ok; });
  ResetPeak();
  residentBefore = StatusBytes("VmRSS");
  std::fprintf(stderr, "frames\n");
  frames.measure(rounds);
  if (!ok) {
    std::fprintf(stderr, "a frame failed\n");
    return 1;
  }
  const double framePeak = StatusBytes("VmHWM") - residentBefore;

  std::printf("\nLoads: %d rounds (the file is large), frames at %dx%d: %d rounds; ms per run\n", loadRounds,
              kWidth, kHeight, rounds);
  loads.printTimes();
  frames.printTimes();
  const std::string allName = "load/chunked-" + std::to_string(machine);
  std::printf("\nLoad speed (median): one thread %.0f MB/s",
              fileBytes / 1e3 / loads.stats("load/threads-1").median);
  if (loads.has(allName))
    std::printf(", all %d threads %.0f MB/s", machine, fileBytes / 1e3 / loads.stats(allName).median);
  std::printf("\n");
  std::printf("\nPeak resident growth, bytes per point (the list's own entry: %zu bytes)\n",
              sizeof(TModelPoint));
  for (const auto& [name, bytes] : peakGrowth)
    std::printf("  %-32s %6.2f  (largest of its loads)\n", name.c_str(), bytes / points);
  std::printf("  %-32s %6.2f  (on top of the loaded model)\n", "frames", framePeak / points);
  std::printf("  %-32s %6.2f  (the whole process at its peak)\n", "process", StatusBytes("VmHWM") / points);

  std::printf("\nTargets (ratio of medians [lower-upper quartile of the per-round ratios]: verdict)\n");
  const auto line = [](const std::string& what, const Ratio& r, const std::string& verdict) {
    if (!r.measured) {
      std::printf("  %-56s not measured\n", what.c_str());
      return;
    }
    std::printf("  %-56s %6.3f [%.3f-%.3f]  %s\n", what.c_str(), r.ofMedians, r.low, r.high, verdict.c_str());
  };
  const Ratio eight = RatioOf(loads, "load/threads-1", "load/chunked-8");
  line("load: speed-up on 8 threads >= 4", eight, AtLeast(eight, 4.0));
  const Ratio all = RatioOf(loads, "load/threads-1", allName);
  line("load: speed-up on all " + std::to_string(machine) + " threads (reported)", all, "");
  double worst = 0;
  for (const auto& [name, bytes] : peakGrowth) worst = std::max(worst, bytes / points);
  std::printf("  %-56s %6.2f  %s\n", "load: peak resident growth <= 26 bytes per point", worst,
              worst <= 26 ? "MET" : "NOT MET");
  std::printf("\nLoad average at the end: %s\n", LoadAverage().c_str());
  return 0;
}

}  // namespace
}  // namespace kelmo::bench

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "generate" && argc == 4)
    return kelmo::bench::Generate(argv[2], std::strtoull(argv[3], nullptr, 10));
  if (mode == "measure" && argc >= 3) {
    int rounds = 5, loadRounds = 5;
    for (int i = 3; i + 1 < argc; i += 2) {
      const std::string arg = argv[i];
      if (arg == "--rounds") rounds = std::max(5, std::atoi(argv[i + 1]));
      if (arg == "--load-rounds") loadRounds = std::max(1, std::atoi(argv[i + 1]));
    }
    return kelmo::bench::Measure(argv[2], rounds, loadRounds);
  }
  std::fprintf(stderr, "usage: %s generate FILE SEGMENTS | measure FILE [--rounds N] [--load-rounds N]\n",
               argv[0]);
  return 2;
}
