// Frame and model-loading benchmarks with their baselines, then a table of
// ratios and the targets they are held to.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include <QGuiApplication>
#include <QImage>

#include "Baselines.h"
#include "BenchModel.h"
#include "RatioTable.h"
#include "model/ModelFile.h"
#include "render/Renderer.h"

namespace kelmo::bench {
namespace {

const TObjectDataList& Model(std::size_t segments) {
  static std::map<std::size_t, std::unique_ptr<TObjectDataList>> cache;
  auto& slot = cache[segments];
  if (!slot)
    slot = std::make_unique<TObjectDataList>(segments == 0 ? TObjectDataList{} : GenerateModel(segments));
  return *slot;
}

const std::string& ModelFilePath(std::size_t segments) {
  static std::map<std::size_t, std::string> paths;
  auto& path = paths[segments];
  if (path.empty()) {
    path = (std::filesystem::temp_directory_path() / ("kelmo-bench-" + std::to_string(segments) + ".dat"))
               .string();
    std::ofstream(path, std::ios::binary) << ModelText(Model(segments));
  }
  return path;
}

void SetCounters(benchmark::State& state, std::size_t segments, int pictures) {
  state.counters["segments"] = static_cast<double>(segments * pictures);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * segments * pictures));
}

void Frame(benchmark::State& state, FrameCase c) {
  const TObjectDataList& model = Model(c.segments);
  RenderRequest request = FrameRequest(model, c.redGreen, c.width, c.height);
  request.options.perspIndex = c.vanishing ? 0 : 1;
  QImage image(c.width, c.height, QImage::Format_RGB32);
  for (auto _ : state) {
    RenderPicture(image, request, nullptr);
    benchmark::DoNotOptimize(image.constBits());
    benchmark::ClobberMemory();
  }
  SetCounters(state, c.segments, c.redGreen ? 2 : 1);
}

// Both baselines draw the very polylines the renderer would, projected
// beforehand, into an image filled with the same background.
template <class DrawFn>
void Baseline(benchmark::State& state, FrameCase c, DrawFn draw) {
  const TObjectDataList& model = Model(c.segments);
  const RenderRequest request = FrameRequest(model, c.redGreen, c.width, c.height);
  const DisplayMode mode = DisplayModeFor(request.options);
  const Polylines first = ProjectPolylines(model, request, c.width, c.height, 1);
  const Polylines second = c.redGreen ? ProjectPolylines(model, request, c.width, c.height, 2) : Polylines{};
  state.counters["mean_px"] = MeanSegmentPixels(first);
  QImage image(c.width, c.height, QImage::Format_RGB32);
  for (auto _ : state) {
    image.fill(mode.background);
    draw(image, first, mode.pen1, false);
    if (c.redGreen) draw(image, second, mode.pen2, true);
    benchmark::DoNotOptimize(image.constBits());
    benchmark::ClobberMemory();
  }
  SetCounters(state, c.segments, c.redGreen ? 2 : 1);
}

void LoadModel(benchmark::State& state, std::size_t segments) {
  const std::string& path = ModelFilePath(segments);
  for (auto _ : state) {
    TObjectDataList list;
    // The way the program loads its model: the file in blocks.
    LoadModelFromFile(path, list);
    benchmark::DoNotOptimize(list.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * Model(segments).Count()));
}

template <class ParseFn>
void LoadBaseline(benchmark::State& state, std::size_t segments, ParseFn parse) {
  const std::string& path = ModelFilePath(segments);
  for (auto _ : state) {
    TObjectDataList list;
    parse(path, list);
    benchmark::DoNotOptimize(list.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * Model(segments).Count()));
}

void RegisterAll() {
  for (const FrameCase& c : FrameCases()) {
    benchmark::RegisterBenchmark(c.name("frame").c_str(), Frame, c)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    if (c.vanishing || c.segments == 0) continue;
    benchmark::RegisterBenchmark(
        c.name("bresenham").c_str(),
        [](benchmark::State& s, FrameCase fc) {
          Baseline(s, fc, [](QImage& img, const Polylines& p, QRgb col, bool orMode) {
            TextbookPolylines(img, p, col, orMode);
          });
        },
        c)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    for (const bool clip : {false, true}) {
      benchmark::RegisterBenchmark(
          c.name(clip ? "qpainter-clip" : "qpainter").c_str(),
          [clip](benchmark::State& s, FrameCase fc) {
            Baseline(s, fc, [clip](QImage& img, const Polylines& p, QRgb col, bool orMode) {
              PainterPolylines(img, p, col, orMode, clip);
            });
          },
          c)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
    }
  }
  // An empty file gives the fixed cost of a load (open, buffers), which the
  // linearity check leaves out, as it leaves out the empty frame.
  benchmark::RegisterBenchmark(LoadName("model", 0).c_str(), LoadModel, 0)->Unit(benchmark::kMillisecond);
  for (const std::size_t n : LoadSizes()) {
    benchmark::RegisterBenchmark(LoadName("model", n).c_str(), LoadModel, n)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(
        LoadName("from_chars", n).c_str(),
        [](benchmark::State& s, std::size_t m) { LoadBaseline(s, m, ParseWithFromChars); }, n)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(
        LoadName("ifstream", n).c_str(),
        [](benchmark::State& s, std::size_t m) { LoadBaseline(s, m, ParseWithIfstream); }, n)
        ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace
}  // namespace kelmo::bench

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  kelmo::bench::RegisterAll();
  kelmo::bench::CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  kelmo::bench::PrintRatioTable(reporter.times(), stdout);
  return 0;
}
