/*
 * Registers timed cases that export a turning animation as PNG pictures or MP4, through the
 * program's exporter, a one-thread loop, or PNG frames handed to the ffmpeg program, and prints
 * how they compare. AddExportCases comes before Harness::measure and PrintExportResults after it,
 * because a case works and stores its encoding share only when it is run. The registered closures
 * hold plain pointers, so both models and the ExportShares must outlive the measuring. Output goes
 * to a scratch folder of the process, which the printing removes.
 */
#include "ExportCases.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>

#include "BenchModel.h"
#include "export/AnimationExport.h"
#include "export/PictureExport.h"
#include "export/VideoEncoder.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawnp so that the child
// gets this process's variables.
extern char** environ;

namespace kelmo::bench {
namespace {

constexpr int kWidth = 1920, kHeight = 1080, kFrames = 12;

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

AnimationExportRequest Request(const TObjectDataList& model, const QString& output) {
  AnimationExportRequest r;
  r.view = FrameRequest(model, true, kWidth, kHeight);
  for (int k = 0; k < kFrames; ++k) {
    Pose pose = r.view.pose;
    // Each frame turns 3 degrees further than the one before: from the view's yaw of 210 the
    // twelve frames reach 243.
    pose.Yaw += 3.0 * k;
    r.poses.push_back(pose);
  }
  r.size = QSize(kWidth, kHeight);
  r.output = output;
  return r;
}

// The common view with the pose of frame k, which must be below the number of poses.
RenderRequest FrameOf(const AnimationExportRequest& r, int k) {
  RenderRequest one = r.view;
  one.pose = r.poses[static_cast<std::size_t>(k)];
  return one;
}

// What a careful one-thread program does: each frame drawn, encoded and
// written before the next.
void SerialPng(const AnimationExportRequest& r, const QString& folder, double& share) {
  double draw = 0, encode = 0;
  for (int k = 0; k < kFrames; ++k) {
    const Clock::time_point t0 = Clock::now();
    const QImage image = RenderedImage(FrameOf(r, k), r.size);
    const Clock::time_point t1 = Clock::now();
    QByteArray bytes;
    EncodeImage(image, PictureFormat::Png, &bytes);
    QFile file(folder + QStringLiteral("/serial-%1.png").arg(k + 1));
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    draw += std::chrono::duration<double>(t1 - t0).count();
    // Everything after t1 counts as encoding, so the share includes opening and writing the file.
    encode += Since(t1);
  }
  share = encode / (draw + encode);
}

void SerialMp4(const AnimationExportRequest& r, const QString& path, double& share) {
  QString error;
  auto encoder = VideoEncoder::open(path, VideoFormat::Mp4, kWidth, kHeight, 25, &error);
  // Without an encoder nothing is drawn and share keeps its earlier value.
  if (!encoder) return;
  double draw = 0, encode = 0;
  for (int k = 0; k < kFrames; ++k) {
    const Clock::time_point t0 = Clock::now();
    const QImage image = RenderedImage(FrameOf(r, k), r.size);
    const Clock::time_point t1 = Clock::now();
    encoder->addFrame(image, &error);
    draw += std::chrono::duration<double>(t1 - t0).count();
    encode += Since(t1);
  }
  // Closing the video belongs to the encoding, so its time is added before the share is worked
  // out.
  const Clock::time_point t1 = Clock::now();
  encoder->finish(&error);
  encode += Since(t1);
  share = encode / (draw + encode);
}

// Runs the program's own export and stores its encoding share. A video with 3 s of encoding in 4 s
// of wall clock gives 0.75; pictures with 2 s of drawing and 6 s of encoding, summed over the
// workers, give 0.75 as well, however short the export was.
void Exported(const AnimationExportRequest& r, double& share) {
  // Nothing sets this flag, so the export is not cancelled midway.
  const std::atomic<bool> noCancel{false};
  const ExportOutcome out = ExportAnimation(r, {}, noCancel);
  if (!out.ok) std::fprintf(stderr, "export failed: %s\n", out.message.toLocal8Bit().constData());
  // For a video the encoder runs beside the drawing: its share of the wall
  // clock. For pictures the workers encode too: their summed times.
  share = VideoFormatOf(r.output) ? out.encodeSeconds / out.seconds
                                  : out.encodeSeconds / (out.renderSeconds + out.encodeSeconds);
}

// The pipeline a user builds without the video export: the program's PNG
// frames, then the ffmpeg program encoding them with the same codec and
// settings. False when ffmpeg is missing or fails.
bool PngThenFfmpeg(const AnimationExportRequest& png, const QString& folder, double& share) {
  // share comes from the PNG export alone; the time ffmpeg takes shows only in the case's total.
  Exported(png, share);
  // Must name the same files as the f{frame:2}.png output given in AddExportCases.
  const std::string input = (folder + QStringLiteral("/f%02d.png")).toStdString();
  const std::string output = (folder + QStringLiteral("/pipeline.mp4")).toStdString();
  // The pointers lead into input and output, which therefore have to live until the spawn, and the
  // list ends with the null pointer that posix_spawnp expects. -y lets each round overwrite the
  // previous video, and -nostdin keeps ffmpeg away from the terminal.
  std::vector<const char*> args = {
      "ffmpeg",        "-loglevel", "error", "-nostdin",    "-y",      "-framerate",   "25",
      "-start_number", "1",         "-i",    input.c_str(), "-c:v",    "libx264",      "-preset",
      "veryfast",      "-crf",      "18",    "-pix_fmt",    "yuv420p", output.c_str(), nullptr};
  pid_t pid = 0;
  // Failure comes back as an error number; there is then no child to wait for.
  if (posix_spawnp(&pid, "ffmpeg", nullptr, nullptr, const_cast<char* const*>(args.data()), environ) != 0)
    return false;
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by a signal counts as a failure too, as does a non-zero exit code.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The exports' folder, one per process: benchmarks run side by side must not
// write into, or remove, each other's.
std::filesystem::path ScratchFolder() {
  std::string name = "kelmo-bench-export-";
  name += std::to_string(getpid());
  return std::filesystem::temp_directory_path() / name;
}

}  // namespace

void AddExportCases(Harness& h, const TObjectDataList& bundled, const TObjectDataList& big,
                    ExportShares& shares) {
  // Static, so that the closures can use it without capturing it and still find it when they run,
  // after this function has returned.
  static const QString folder = QString::fromStdString(ScratchFolder().string());
  QDir().mkpath(folder);
  // Owns the requests for the rest of the process. The closures keep the raw pointers, which stay
  // valid when the vector grows because each request has its own allocation.
  static std::vector<std::unique_ptr<AnimationExportRequest>> requests;
  for (const auto& [name, model] : {std::pair<std::string, const TObjectDataList*>{"bundled", &bundled},
                                    std::pair<std::string, const TObjectDataList*>{"1M", &big}}) {
    const std::string base = "export/" + name + "/";
    auto* png = requests
                    .emplace_back(std::make_unique<AnimationExportRequest>(
                        Request(*model, folder + QStringLiteral("/f{frame:2}.png"))))
                    .get();
    auto* mp4 =
        requests.emplace_back(std::make_unique<AnimationExportRequest>(Request(*model, folder + "/clip.mp4")))
            .get();
    // A std::map does not move its elements, so this address survives the entries added later. The
    // entry is created even if the harness filters the case out, which is why the printing asks
    // h.has first.
    double* s = &shares.encodeShare[base + "png"];
    h.add(base + "png", [png, s] {
      // Threads started during the case inherit the caller's affinity, so it is widened before the
      // export begins. Both guards undo their setting when the case returns.
      const AllProcessCores cores;
      const NoHugePages noHugePages;
      Exported(*png, *s);
    });
    s = &shares.encodeShare[base + "png-serial"];
    h.add(base + "png-serial", [png, s] {
      const AllProcessCores cores;
      const NoHugePages noHugePages;
      SerialPng(*png, folder, *s);
    });
    s = &shares.encodeShare[base + "mp4"];
    h.add(base + "mp4", [mp4, s] {
      const AllProcessCores cores;
      const NoHugePages noHugePages;
      Exported(*mp4, *s);
    });
    s = &shares.encodeShare[base + "png+ffmpeg"];
    // Exports the pictures again itself, so it does not depend on the png case having run and its
    // time covers the whole pipeline.
    h.add(base + "png+ffmpeg", [png, s] {
      const AllProcessCores cores;
      const NoHugePages noHugePages;
      if (!PngThenFfmpeg(*png, folder, *s)) std::fprintf(stderr, "the ffmpeg program failed or is missing\n");
    });
    s = &shares.encodeShare[base + "mp4-serial"];
    h.add(base + "mp4-serial", [mp4, s] {
      const AllProcessCores cores;
      const NoHugePages noHugePages;
      // A name other than clip.mp4, so the two MP4 cases do not overwrite each other's file.
      SerialMp4(*mp4, folder + "/serial.mp4", *s);
    });
  }
}

void PrintExportResults(const Harness& h, const ExportShares& shares) {
  std::printf(
      "\nAnimation export, %d frames at %dx%d, red-green (seconds per frame: median, min-max; "
      "share of the time spent encoding)\n",
      kFrames, kWidth, kHeight);
  for (const auto& [name, share] : shares.encodeShare) {
    if (!h.has(name)) continue;
    const Stats s = h.stats(name);
    // From milliseconds per run to seconds per frame: 2400 ms for 12 frames is 0.2.
    const double scale = 1e-3 / kFrames;
    std::printf("  %-28s %7.4f  (%.4f-%.4f)  encoding %3.0f %%\n", name.c_str(), s.median * scale,
                s.min * scale, s.max * scale, 100 * share);
  }
  std::printf("\nExport speed-up over the one-thread loop (ratio of medians [quartiles], reported)\n");
  for (const std::string model : {"bundled", "1M"})
    for (const std::string kind : {"png", "mp4"}) {
      std::string base = "export/";
      base.append(model).append("/").append(kind);
      // The one-thread time is the numerator, so a value above 1 means that the program's export
      // is faster.
      const Ratio r = RatioOf(h, base + "-serial", base);
      if (!r.measured) continue;
      std::string label = model;
      label.append(" ").append(kind);
      std::printf("  %-28s %6.2f [%.2f-%.2f]\n", label.c_str(), r.ofMedians, r.low, r.high);
    }
  std::printf(
      "\nMP4 export against the program's PNG frames, then the ffmpeg program (ratio of medians "
      "[quartiles])\n");
  // The second value is the least speed-up wanted for that model.
  for (const auto& [model, limit] : {std::pair<std::string, double>{"bundled", 1.0}, {"1M", 1.5}}) {
    const std::string base = "export/" + model + "/";
    const Ratio r = RatioOf(h, base + "png+ffmpeg", base + "mp4");
    if (!r.measured) continue;
    char label[96];
    std::snprintf(label, sizeof label, "%s: speed-up over the pipeline >= %.1f", model.c_str(), limit);
    std::printf("  %-44s %6.2f [%.2f-%.2f]  %s\n", label, r.ofMedians, r.low, r.high,
                AtLeast(r, limit).c_str());
  }
  // Only AddExportCases creates the folder, so the cases must not be run again after this.
  std::filesystem::remove_all(ScratchFolder());
}

}  // namespace kelmo::bench
