// Frame and model-loading benchmarks with their baselines, every case
// repeated in interleaved rounds; then the targets with their verdicts.
//   kelmo_bench [--rounds N] [FILTER...]   (cases whose name contains a filter)
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "Baselines.h"
#include "BenchModel.h"
#include "ExportCases.h"
#include "Harness.h"
#include "core/DisplayModes.h"
#include "model/ModelFile.h"
#include "parallel/ThreadPool.h"
#include "render/BandedRenderer.h"
#include "render/FaceRenderer.h"
#include "render/Renderer.h"

namespace kelmo::bench {
namespace {

constexpr std::size_t kSegments = 1'000'000;
constexpr int kWidth = 1920, kHeight = 1080;

// A scene to draw and the zoom that MakeInput copies into the pose of its request.
struct FrameModel {
  std::string name;
  TObjectDataList model;
  double zoom = 1;
};

// The value starts two characters past the colon, after the blank. If the file can't be opened the
// loop ends at once and the result is "unknown".
std::string Cpu() {
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("model name", 0) == 0) return line.substr(line.find(':') + 2);
  return "unknown";
}

// The request of a frame case, and the projected polylines its baselines draw.
struct FrameInput {
  // For a flat frame second and secondClipped stay empty, as there is only one picture.
  RenderRequest request;
  Polylines first, second;
  std::vector<ClippedSegment> firstClipped, secondClipped;
};

// The zoom has to be set before projecting, since ProjectPolylines works from the request. The
// last argument, 1 or 2, selects the picture. All of this happens outside the timed runs.
FrameInput MakeInput(const FrameModel& m, bool redGreen) {
  FrameInput in;
  in.request = FrameRequest(m.model, redGreen, kWidth, kHeight);
  in.request.pose.Zoom = m.zoom;
  in.first = ProjectPolylines(m.model, in.request, kWidth, kHeight, 1);
  in.firstClipped = ClipToImage(in.first, kWidth, kHeight);
  if (redGreen) {
    in.second = ProjectPolylines(m.model, in.request, kWidth, kHeight, 2);
    in.secondClipped = ClipToImage(in.second, kWidth, kHeight);
  }
  return in;
}

// Segments that reach the image with at least one end outside it.
double CrossingShare(const Polylines& polylines, std::size_t reaching) {
  // Counts the segments with both ends inside; what remains of reaching crosses the border. With
  // 100 segments, 60 reaching and 50 inside, the share is (60 - 50) / 100 = 0.1, a share of all
  // segments and not of the reaching ones.
  std::size_t inside = 0, all = 0;
  const auto in = [](QPoint p) { return p.x() >= 0 && p.x() < kWidth && p.y() >= 0 && p.y() < kHeight; };
  for (const auto& line : polylines)
    for (std::size_t i = 1; i < line.size(); ++i, ++all) inside += in(line[i - 1]) && in(line[i]);
  // The subtraction is unsigned, so reaching must include at least every segment counted as
  // inside. Without any segment the share is 0 rather than 0 / 0.
  return all == 0 ? 0 : static_cast<double>(reaching - inside) / static_cast<double>(all);
}

// Takes literals, strings and string views alike, such as the name of a display mode row, which
// can't simply be added to a std::string.
std::string Joined(std::initializer_list<std::string_view> parts) {
  std::string joined;
  for (const std::string_view part : parts) joined += part;
  return joined;
}

std::string WriteScratchFile(const std::string& name, const std::string& bytes) {
  // The process in the name: benchmarks run side by side keep their own.
  std::string file = "kelmo-bench-";
  file.append(std::to_string(getpid())).append("-").append(name);
  std::string path = (std::filesystem::temp_directory_path() / file).string();
  // The stream is a temporary, closed at the end of this statement, so the file is complete when
  // its path is returned. Binary mode keeps the byte count equal to that of the text. The caller
  // removes the file.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// The text of a model file of about `bytes` bytes in one of three shapes.
std::string ShapeText(const std::string& shape, std::size_t bytes, const std::string& normal) {
  if (shape == "normal") {
    std::string text;
    // The last append overshoots by less than one copy of normal, so this reservation spares any
    // regrowth. normal must not be empty, or the loop below would never end.
    text.reserve(bytes + normal.size());
    while (text.size() < bytes) text += normal;
    text.resize(bytes);
    // The cut at bytes may fall within a record; dropping the text after the last line break
    // leaves whole lines, so the result can be a little shorter than bytes.
    return text.substr(0, text.rfind('\n') + 1);
  }
  // Between two short records lies one run of bytes characters, either blanks or a single token of
  // sevens. The text is 13 characters longer than bytes.
  const char fill = shape == "blanks" ? ' ' : '7';
  return "1 2 3\n" + std::string(bytes, fill) + "\n4 5 6\n";
}

}  // namespace
}  // namespace kelmo::bench

int main(int argc, char** argv) {
  using namespace kelmo;
  using namespace kelmo::bench;
  // Has to come before the application object, which chooses its platform plugin when constructed.
  // It lets the benchmark run without a display, while a value set by the user is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // Parsed after the application object is built, which takes Qt's own options out of argc and
  // argv, so they don't end up among the filters.
  const RoundsAndFilters args = ParseRoundsAndFilters(argc, argv);
  const int rounds = args.rounds;
  const std::vector<std::string>& filters = args.filters;
  utsname host{};
  uname(&host);
  const int machine = ThreadPool::machineThreads();
  std::printf("Machine: %s, %d cores (%s); load average at start %s\n", Cpu().c_str(), machine, host.release,
              LoadAverage().c_str());
  std::printf(
      "Rounds: %d, every case once per round (in reverse order every other round); every thread pinned to a "
      "core\n\n",
      rounds);

  // Models.
  TObjectDataList bundled;
  if (!loadModelFromFile(KELMO_SOURCE_DIR "/data/Kelmo.dat", bundled)) {
    std::fprintf(stderr, "cannot read the bundled model\n");
    return 1;
  }
  // The order counts: models[0] supplies the text of the 1M loading file and models[1] goes to the
  // export cases. Cases keep references to the elements, so the vector must not grow after the
  // first h.add.
  std::vector<FrameModel> models;
  models.push_back({"long", GenerateModel(kSegments), 1});
  models.push_back({"realistic", RepeatModel(bundled, kSegments, 15), 1});
  // Its segments average about 2000 px: a tenth of the count keeps its frame
  // near the others'.
  models.push_back({"clipping", GenerateClippingModel(kSegments / 10), 300});

  // 1 and 8 must stay: the targets name them, and pools[8] is used directly below. A machine of 6
  // threads gets 1, 2, 4, 8; one of 12 gets 12 as well; one of 14 gets 14 once; one of 16 gets
  // both 14 and 16.
  std::vector<int> threadCounts = {1, 2, 4, 8};
  if (machine >= 14) threadCounts.push_back(14);
  if (machine != threadCounts.back() && machine > 8) threadCounts.push_back(machine);
  std::map<int, std::unique_ptr<ThreadPool>> pools;
  // The program's own pool (the exports use it) sized before the caller is
  // pinned, which would leave it one core.
  ThreadPool& shared = ThreadPool::shared();
  PinCaller();
  PinWorkers(shared);
  for (const int t : threadCounts) {
    pools[t] = std::make_unique<ThreadPool>(t);
    PinWorkers(*pools[t]);
  }

  // The cases added below hold references to pools, inputs, images, requests and meshes. All of
  // these must stay alive and in place until measure() has returned.
  Harness h(filters);
  std::map<std::string, std::unique_ptr<FrameInput>> inputs;
  std::map<std::string, std::unique_ptr<QImage>> images;
  // Creates the image at the first use of a key and returns the same one afterwards. Cases of one
  // kind can share it because they run one after another.
  const auto image = [&](const std::string& key) -> QImage& {
    auto& slot = images[key];
    if (!slot) slot = std::make_unique<QImage>(kWidth, kHeight, QImage::Format_RGB32);
    return *slot;
  };
  for (const FrameModel& m : models) {
    for (const bool rg : {false, true}) {
      const std::string kind = m.name + "/" + (rg ? "redgreen" : "flat");
      FrameInput& in = *(inputs[kind] = std::make_unique<FrameInput>(MakeInput(m, rg)));
      std::printf(
          "%-20s %zu segments per picture, mean %.1f px, %.0f %% crossing the border, %zu reach the image\n",
          kind.c_str(), SegmentCount(m.model), MeanSegmentPixels(in.first),
          100 * CrossingShare(in.first, in.firstClipped.size()), in.firstClipped.size());
      QImage& out = image(kind);
      // One thread: the walk RenderPicture uses there; more: the bands.
      h.add("frame/" + kind + "/threads-1", [&in, &out] { RenderPictureSerial(out, in.request); });
      // The count 1 is included on purpose: banded-1 against threads-1 shows what the bands
      // themselves cost.
      for (const int t : threadCounts) {
        ThreadPool& pool = *pools[t];
        h.add("frame/" + kind + "/banded-" + std::to_string(t),
              [&in, &out, &pool] { RenderPictureBanded(out, in.request, pool); });
      }
      // The baselines take background and pens from the same mode as the request.
      const DisplayMode mode = displayModeFor(in.request.options);
      // Draws segments that were projected and clipped beforehand, so the time holds only the fill
      // and the line drawing.
      h.add("bresenham/" + kind, [&in, &out, mode, rg] {
        out.fill(mode.background);
        BresenhamSegments(out, in.firstClipped, mode.pen1, false);
        if (rg) BresenhamSegments(out, in.secondClipped, mode.pen2, true);
      });
      // Does the projection inside the timed run, with a matrix and a frame for each picture, as
      // the renderer has to. Pictures count from 1, like the last argument of ProjectPolylines.
      h.add("project-bresenham/" + kind, [&in, &out, mode, rg, &m] {
        out.fill(mode.background);
        const Pose& pose = in.request.pose;
        for (int i = 1; i <= mode.pictures; ++i) {
          const ViewMatrixEntries matrix =
              ViewMatrix(StereoYaw(pose.Yaw, mode.pictures, i), pose.Pitch, pose.Roll);
          const PictureFrameValues frame =
              PictureFrame(kWidth, kHeight, in.request.screenWidth, in.request.screenHeight, mode.stacked, i,
                           false, pose.Zoom);
          const ProjectionMode projection =
              in.request.options.perspIndex == 1 ? ProjectionMode::Parallel : ProjectionMode::VanishingPoint;
          ProjectAndDraw(out, m.model, matrix, pose.X, pose.Y, pose.Z, projection, frame,
                         i == 1 ? mode.pen1 : mode.pen2, i == 2 && rg);
        }
      });
      // QPainter draws the second picture into an image of its own, which is then merged by a
      // bitwise OR. Where lines cross, the bits of both colours survive: 0xFF0000 and 0x00FFFF
      // would give 0xFFFFFF. Drawn straight onto the first picture, the later line would replace
      // the earlier one.
      QImage& second = image(kind + "/second");
      h.add("qpainter/" + kind, [&in, &out, &second, mode, rg] {
        out.fill(mode.background);
        PainterPolylines(out, in.first, mode.pen1);
        if (!rg) return;
        second.fill(mode.background);
        PainterPolylines(second, in.second, mode.pen2);
        QPainter merge(&out);
        merge.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
        merge.drawImage(0, 0, second);
      });
    }
  }

  // Every stereo format on 8 threads, next to the red-green frame of the same
  // model and size (frame/<model>/redgreen/banded-8).
  std::map<std::string, RenderRequest> formatRequests;
  for (const FrameModel& m : models)
    for (const DisplayModeRow& row : kDisplayModes) {
      if (!isStereoFormat(row)) continue;
      const std::string kind = m.name + "/" + std::string(row.name);
      // Entries of a std::map don't move when others are inserted, so the reference the case
      // captures stays valid while the loop adds more formats.
      RenderRequest& request = formatRequests[kind] = FrameRequest(m.model, true, kWidth, kHeight);
      request.pose.Zoom = m.zoom;
      // Replaces the red-green format the request was made with; model, size and zoom stay the
      // same, which keeps the two frames comparable.
      request.options.stereoFormat = row.id;
      QImage& out = image("format/" + kind);
      ThreadPool& pool = *pools[8];
      h.add("format/" + kind + "/banded-8",
            [&request, &out, &pool] { RenderPictureBanded(out, request, pool); });
    }

  // Loading: the 1M-segment file against the plain reader, and three shapes
  // of file at two sizes for the time per byte.
  const std::string oneMillion = WriteScratchFile("1M.dat", ModelText(models[0].model));
  // One thread: the one-pass reader the program uses there; more: chunks.
  for (const int t : threadCounts) {
    ThreadPool& pool = *pools[t];
    // The targets below look these names up, "threads-" for one thread and "chunked-" for the
    // rest. Each run fills a fresh list, so building and freeing it are part of the time.
    h.add("load/1M/" + std::string(t == 1 ? "threads-" : "chunked-") + std::to_string(t),
          [&oneMillion, &pool] {
            TObjectDataList list;
            loadModelFromFile(oneMillion, list, pool);
          });
  }
  h.add("load/1M/from_chars", [&] {
    TObjectDataList list;
    ParseWithFromChars(oneMillion, list);
  });
  const std::string normalRecords = ModelText(GenerateModel(20'000, 5));
  std::map<std::string, std::size_t> fileBytes;
  std::vector<std::string> scratch = {oneMillion};
  for (const std::string shape : {"normal", "blanks", "token"})
    for (const std::size_t mb : {25, 100}) {
      const std::string name = "load/" + shape + "-" + std::to_string(mb) + "MB";
      // mb << 20 turns the count into bytes: 25 gives 26'214'400.
      const std::string path =
          WriteScratchFile(shape + std::to_string(mb) + ".dat", ShapeText(shape, mb << 20, normalRecords));
      scratch.push_back(path);
      // The size on disk is recorded because no shape hits the requested size exactly; the times
      // per byte divide by this one.
      fileBytes[name] = std::filesystem::file_size(path);
      // path is captured by value, as the variable ends with this pass of the loop.
      h.add(name, [path] {
        TObjectDataList list;
        loadModelFromFile(path, list);
      });
    }

  // A mesh of 2M triangles: its wireframe frame against the same frame
  // with hidden lines (and with depth cue as well), on 8 threads.
  // The torus is closed; the same faces with no closed part known stand
  // for an open mesh of the same size, where every face must be kept.
  const BenchMesh mesh = GenerateTorusMesh(2000, 500);
  ModelFaces openFaces = mesh.faces;
  openFaces.sides.clear();
  openFaces.closedBounds.clear();
  std::printf("mesh                 %zu triangles, %zu segments per picture, %zu closed parts\n",
              mesh.faces.triangles.size(), SegmentCount(mesh.points), mesh.faces.closedBounds.size());
  for (const bool rg : {false, true}) {
    const std::string kind = std::string("mesh-2M/") + (rg ? "redgreen" : "flat");
    ThreadPool& pool = *pools[8];
    QImage& out = image(kind);
    RenderRequest plain = FrameRequest(mesh.points, rg, kWidth, kHeight);
    // The request holds only a pointer, so mesh, and openFaces further down, must outlive the
    // measurement even though the cases capture their requests by value.
    plain.faces = &mesh.faces;
    // Copied after faces is set, so both variants carry the mesh too.
    RenderRequest hidden = plain, cued = plain;
    hidden.options.hiddenLines = true;
    // Depth cue is measured on top of hidden lines, not instead of them.
    cued.options.hiddenLines = cued.options.depthCue = true;
    h.add("frame/" + kind + "/wireframe-8", [plain, &out, &pool] { RenderPictureBanded(out, plain, pool); });
    h.add("frame/" + kind + "/hidden-8",
          [hidden, &out, &pool] { RenderPictureWithFaces(out, hidden, pool); });
    h.add("frame/" + kind + "/hidden-cue-8",
          [cued, &out, &pool] { RenderPictureWithFaces(out, cued, pool); });
    // Differs from the hidden case only in the faces it points to, so the gap between the two
    // times comes from what is known about closed parts.
    RenderRequest open = hidden;
    open.faces = &openFaces;
    h.add("frame/" + kind + "/hidden-open-8",
          [open, &out, &pool] { RenderPictureWithFaces(out, open, pool); });
  }

  // Handed to the export cases here and to PrintExportResults at the end, so it has to live
  // through the measurement.
  ExportShares exportShares;
  AddExportCases(h, bundled, models[1].model, exportShares);

  h.measure(rounds);
  // The loading cases read these files again in every round, so they can go only now.
  for (const std::string& path : scratch) std::filesystem::remove(path);
  std::printf("\n");
  h.printTimes();

  std::printf("\nLoading, ns per input byte (median, min-max)\n");
  for (const auto& [name, bytes] : fileBytes) {
    // A case the filters left out has no times to summarise.
    if (!h.has(name)) continue;
    const Stats s = h.stats(name);
    // Milliseconds to nanoseconds, per byte: 52.4 ms for 26'214'400 bytes come to about 2.0 ns.
    const double scale = 1e6 / static_cast<double>(bytes);
    std::printf("  %-24s %7.2f  (%.2f-%.2f)\n", name.c_str(), s.median * scale, s.min * scale, s.max * scale);
  }

  std::printf("\nTargets (ratio of medians [lower-upper quartile of the per-round ratios]: verdict)\n");
  // Callers work out the verdict even for a ratio that wasn't measured; it is dropped here. An
  // empty verdict marks a figure that is reported without a target.
  const auto line = [](const std::string& what, const Ratio& r, const std::string& verdict) {
    if (!r.measured) {
      std::printf("  %-64s not measured\n", what.c_str());
      return;
    }
    std::printf("  %-64s %6.3f [%.3f-%.3f]  %s\n", what.c_str(), r.ofMedians, r.low, r.high, verdict.c_str());
  };
  for (const std::string m : {"long", "realistic", "clipping"})
    for (const std::string k : {"flat", "redgreen"}) {
      // Renderer over baseline, so smaller is better: 45 ms against 50 ms gives 0.9, just at the
      // limit.
      const Ratio r =
          RatioOf(h, Joined({"frame/", m, "/", k, "/threads-1"}), Joined({"bresenham/", m, "/", k}));
      line(Joined({m, " ", k, ": one thread / Bresenham on projected segments <= 0.9"}), r, AtMost(r, 0.9));
      const Ratio p =
          RatioOf(h, Joined({"frame/", m, "/", k, "/threads-1"}), Joined({"project-bresenham/", m, "/", k}));
      line(Joined({m, " ", k, ": one thread / projecting Bresenham <= 0.9"}), p, AtMost(p, 0.9));
    }
  for (const std::string m : {"long", "realistic", "clipping"}) {
    const std::string one = "frame/" + m + "/redgreen/threads-1", base = "frame/" + m + "/redgreen/banded-";
    // Speed-ups put the one-thread time on top, so larger is better and AtLeast judges them: 40 ms
    // against 10 ms gives 4.
    const Ratio two = RatioOf(h, one, base + "2");
    line(m + " redgreen: speed-up on 2 threads >= 1.3", two, AtLeast(two, 1.3));
    const Ratio eight = RatioOf(h, one, base + "8");
    line(m + " redgreen: speed-up on 8 threads >= 3.5", eight, AtLeast(eight, 3.5));
    // There is a banded-14 case only on machines with 14 threads or more.
    const Ratio fourteen = RatioOf(h, one, base + "14");
    line(m + " redgreen: speed-up on 14 threads >= 5", fourteen, AtLeast(fourteen, 5.0));
    const Ratio all = RatioOf(h, one, base + std::to_string(machine));
    line(m + " redgreen: speed-up on all " + std::to_string(machine) + " threads (reported)", all, "");
    // The other way round from the speed-ups: bands over walk, an overhead that must stay small.
    const Ratio bandedOne = RatioOf(h, base + "1", one);
    line(m + " redgreen: bands on one thread / the walk <= 1.15", bandedOne, AtMost(bandedOne, 1.15));
    const Ratio painter = RatioOf(h, "qpainter/" + m + "/redgreen", base + std::to_string(machine));
    line(m + " redgreen: QPainter / all threads (reported, no target)", painter, "");
    const Ratio serial = RatioOf(h, "qpainter/" + m + "/redgreen", one);
    line(m + " redgreen: QPainter / one thread (reported, no target)", serial, "");
  }
  for (const std::string m : {"long", "realistic", "clipping"})
    for (const DisplayModeRow& row : kDisplayModes) {
      if (!isStereoFormat(row)) continue;
      // Both sides run on 8 threads and differ in the stereo format alone. The name has to match
      // the one given to h.add above.
      const Ratio r = RatioOf(h, Joined({"format/", m, "/", row.name, "/banded-8"}),
                              Joined({"frame/", m, "/redgreen/banded-8"}));
      line(Joined({m, " ", row.name, ": 8 threads / red-green on 8 threads <= 1.2"}), r, AtMost(r, 1.2));
    }
  const Ratio load = RatioOf(h, "load/1M/threads-1", "load/1M/from_chars");
  line("load 1M: one thread / read-whole-file + from_chars (reported)", load, "");
  for (const int t : threadCounts) {
    if (t == 1) continue;
    // One thread over chunks, a speed-up again; only the 8-thread figure has a target.
    const Ratio r = RatioOf(h, "load/1M/threads-1", "load/1M/chunked-" + std::to_string(t));
    if (t == 8) {
      line("load 1M: speed-up on 8 threads >= 4", r, AtLeast(r, 4.0));
    } else {
      line("load 1M: speed-up on " + std::to_string(t) + " threads (reported)", r, "");
    }
  }
  const Ratio allLoad = RatioOf(h, "load/1M/from_chars", "load/1M/chunked-" + std::to_string(machine));
  line("load 1M: read-whole-file + from_chars / all threads (reported)", allLoad, "");
  for (const std::string shape : {"normal", "blanks", "token"}) {
    // Time per byte at 100 MB over that at 25 MB: 1 for a linear reader.
    Ratio r = RatioOf(h, "load/" + shape + "-100MB", "load/" + shape + "-25MB");
    if (r.measured) {
      // Turns a ratio of times into one of times per byte. If 100 MB take 200 ms and 25 MB take 50
      // ms, the ratio 4 times about 0.25 gives 1. The quartiles are scaled as well, and before
      // AtMost is called, since the verdict rests on them.
      const double bytes = static_cast<double>(fileBytes["load/" + shape + "-25MB"]) /
                           static_cast<double>(fileBytes["load/" + shape + "-100MB"]);
      r.ofMedians *= bytes, r.low *= bytes, r.high *= bytes;
    }
    line("load " + shape + ": ns per byte at 100 MB / at 25 MB <= 1.25", r, AtMost(r, 1.25));
  }
  for (const std::string k : {"flat", "redgreen"}) {
    // The wireframe frame of the same mesh is the divisor in all three ratios, so they can be
    // compared with one another.
    const Ratio r = RatioOf(h, "frame/mesh-2M/" + k + "/hidden-8", "frame/mesh-2M/" + k + "/wireframe-8");
    line("mesh 2M " + k + ": hidden lines / wireframe on 8 threads <= 2", r, AtMost(r, 2.0));
    const Ratio c = RatioOf(h, "frame/mesh-2M/" + k + "/hidden-cue-8", "frame/mesh-2M/" + k + "/wireframe-8");
    line("mesh 2M " + k + ": hidden lines and depth cue / wireframe (reported)", c, "");
    const Ratio o =
        RatioOf(h, "frame/mesh-2M/" + k + "/hidden-open-8", "frame/mesh-2M/" + k + "/wireframe-8");
    line("mesh 2M " + k + ": hidden lines, mesh taken as open / wireframe (reported)", o, "");
  }
  PrintExportResults(h, exportShares);
  std::printf("\nLoad average at the end: %s\n", LoadAverage().c_str());
  // Missed targets show only in the printed verdicts; the exit status stays 0.
  return 0;
}
