#include "export/AnimationExport.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include <QFileInfo>

#include "export/FramePattern.h"
#include "export/OutputPlace.h"
#include "export/PictureExport.h"
#include "export/VectorFile.h"
#include "export/VideoEncoder.h"
#include "parallel/ThreadPool.h"

namespace kelmo {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

constexpr int kMaxSide = 8192;

int LastFrame(const AnimationExportRequest& r) {
  return r.lastFrame == 0 ? static_cast<int>(r.poses.size()) : r.lastFrame;
}

struct Output {
  std::optional<FramePattern> pattern;
  std::optional<PictureFormat> pictures;  // the format of each numbered frame
  std::optional<VideoFormat> video;
};

Output OutputOf(const QString& name, QString* problem) {
  Output out;
  if (LooksLikeFramePattern(name)) {
    out.pattern = FramePattern::parse(name, problem);
    if (!out.pattern) return out;
    out.pictures = PictureFormatOf(name);
    if (!out.pictures || *out.pictures == PictureFormat::PostScript) {
      out.pictures.reset();
      *problem =
          QStringLiteral("The frame pattern \"%1\" needs the extension .png, .bmp, .svg or .pdf.").arg(name);
    }
    return out;
  }
  out.video = VideoFormatOf(name);
  if (!out.video)
    *problem =
        QStringLiteral(
            "\"%1\" is neither a frame pattern with {frame} or {frame:N} nor a .mp4, .webm or .gif file.")
            .arg(name);
  return out;
}

// One frame as a worker leaves it for the writer.
struct FrameSlot {
  bool ready = false;
  QImage image;  // video frames only
  QString error;
};

}  // namespace

QString ExportRequestProblem(const AnimationExportRequest& request) {
  const int frames = static_cast<int>(request.poses.size());
  if (frames == 0) return QStringLiteral("The animation has no frames.");
  const int last = LastFrame(request);
  if (request.firstFrame < 1 || last > frames || request.firstFrame > last)
    return QStringLiteral("The frame range %1-%2 lies outside the animation's frames 1-%3.")
        .arg(request.firstFrame)
        .arg(last)
        .arg(frames);
  if (request.size.width() < 1 || request.size.height() < 1 || request.size.width() > kMaxSide ||
      request.size.height() > kMaxSide)
    return QStringLiteral("The size %1x%2 is not between 1x1 and %3x%3.")
        .arg(request.size.width())
        .arg(request.size.height())
        .arg(kMaxSide);
  if (request.fps < 1 || request.fps > 240)
    return QStringLiteral("The frame rate %1 is not between 1 and 240.").arg(request.fps);
  QString problem;
  const Output output = OutputOf(request.output, &problem);
  if (!problem.isEmpty()) return problem;
  if (output.video && *output.video != VideoFormat::Gif &&
      (request.size.width() % 2 != 0 || request.size.height() % 2 != 0))
    return ExportErrorMessage(request.output,
                              QStringLiteral("MP4 and WebM videos need an even width and height"));
  if (!CheckTargetFolder(request.output, &problem)) return problem;
  return {};
}

ExportOutcome ExportAnimation(const AnimationExportRequest& request,
                              const std::function<void(const ExportProgress&)>& progress,
                              const std::atomic<bool>& cancel) {
  const Clock::time_point start = Clock::now();
  ExportOutcome outcome;
  outcome.message = ExportRequestProblem(request);
  if (!outcome.message.isEmpty()) return outcome;
  QString ignored;
  const Output output = OutputOf(request.output, &ignored);
  const int first = request.firstFrame;
  const int count = LastFrame(request) - first + 1;

  std::unique_ptr<TemporaryFile> videoFile;
  std::unique_ptr<VideoEncoder> encoder;
  std::unique_ptr<TemporaryFolder> folder;
  QStringList targets;
  if (output.video) {
    videoFile = std::make_unique<TemporaryFile>(request.output);
    if (!videoFile->create(&outcome.message)) return outcome;
    QString reason;
    encoder = VideoEncoder::open(videoFile->path(), *output.video, request.size.width(),
                                 request.size.height(), request.fps, &reason);
    if (!encoder) {
      outcome.message = ExportErrorMessage(request.output, reason);
      return outcome;
    }
  } else {
    folder = std::make_unique<TemporaryFolder>(QFileInfo(request.output).absolutePath());
    if (!folder->create(&outcome.message)) return outcome;
    for (int i = 0; i < count; ++i) targets.append(output.pattern->fileName(first + i));
  }

  int threads = request.threads > 0 ? request.threads : ThreadPool::machineThreads();
  threads = std::max(1, std::min(threads, count));
  // Frames drawn ahead of the writer are held in memory; this bounds them.
  const int window = threads + 2;

  std::mutex mutex;
  std::condition_variable changed;
  std::vector<FrameSlot> frames(static_cast<std::size_t>(count));
  int next = 0;      // the next frame a worker takes
  int consumed = 0;  // frames the writer is done with
  bool stop = false;
  double renderSeconds = 0, writeSeconds = 0;

  auto work = [&] {
    for (;;) {
      int i = 0;
      {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return stop || next >= count || next < consumed + window; });
        if (stop || next >= count) return;
        i = next++;
      }
      RenderRequest frame = request.view;
      frame.pose = request.poses[static_cast<std::size_t>(first) - 1 + static_cast<std::size_t>(i)];
      FrameSlot slot;
      const Clock::time_point drawStart = Clock::now();
      double drawn = 0, written = 0;
      if (encoder) {
        slot.image = RenderedImage(frame, request.size);
        drawn = SecondsSince(drawStart);
      } else {
        QByteArray bytes;
        bool encoded = true;
        if (*output.pictures == PictureFormat::Png || *output.pictures == PictureFormat::Bmp) {
          const QImage image = RenderedImage(frame, request.size);
          drawn = SecondsSince(drawStart);
          encoded = EncodeImage(image, *output.pictures, &bytes);
        } else {
          const VectorPicture picture =
              TraceVectorPicture(frame, request.size.width(), request.size.height());
          drawn = SecondsSince(drawStart);
          bytes = *output.pictures == PictureFormat::Svg ? SvgDocument(picture) : PdfDocument(picture);
        }
        if (!encoded) {
          slot.error = ExportErrorMessage(targets[i], QStringLiteral("the picture cannot be encoded"));
        } else {
          folder->writeFrame(targets[i], bytes, &slot.error);
        }
        written = SecondsSince(drawStart) - drawn;
      }
      std::lock_guard lock(mutex);
      slot.ready = true;
      frames[static_cast<std::size_t>(i)] = std::move(slot);
      renderSeconds += drawn;
      writeSeconds += written;
      changed.notify_all();
    }
  };
  std::vector<std::jthread> workers;
  workers.reserve(static_cast<std::size_t>(threads));
  for (int t = 0; t < threads; ++t) workers.emplace_back(work);

  auto finishWorkers = [&] {
    {
      std::lock_guard lock(mutex);
      stop = true;
    }
    changed.notify_all();
    workers.clear();  // joins
  };

  double encodeSeconds = 0;
  for (int i = 0; i < count; ++i) {
    FrameSlot slot;
    {
      std::unique_lock lock(mutex);
      while (!frames[static_cast<std::size_t>(i)].ready && !cancel.load())
        changed.wait_for(lock, std::chrono::milliseconds(50));
      if (cancel.load()) {
        outcome.cancelled = true;
        break;
      }
      slot = std::move(frames[static_cast<std::size_t>(i)]);
      frames[static_cast<std::size_t>(i)].image = QImage();
    }
    if (!slot.error.isEmpty()) {
      outcome.message = slot.error;
      break;
    }
    if (encoder) {
      const Clock::time_point encodeStart = Clock::now();
      QString reason;
      const bool added = encoder->addFrame(slot.image, &reason);
      encodeSeconds += SecondsSince(encodeStart);
      if (!added) {
        outcome.message = ExportErrorMessage(request.output, reason);
        break;
      }
    }
    {
      std::lock_guard lock(mutex);
      consumed = i + 1;
    }
    changed.notify_all();
    if (progress) {
      const double elapsed = SecondsSince(start);
      progress(ExportProgress{i + 1, count, elapsed / (i + 1) * (count - i - 1)});
    }
  }
  finishWorkers();
  if (outcome.cancelled) {
    outcome.message = QStringLiteral("The export to \"%1\" was cancelled; nothing was written.")
                          .arg(QFileInfo(request.output).absoluteFilePath());
  }
  if (outcome.cancelled || !outcome.message.isEmpty()) return outcome;

  if (encoder) {
    const Clock::time_point encodeStart = Clock::now();
    QString reason;
    const bool finished = encoder->finish(&reason);
    encodeSeconds += SecondsSince(encodeStart);
    encoder.reset();
    if (!finished) {
      outcome.message = ExportErrorMessage(request.output, reason);
      return outcome;
    }
    if (!videoFile->commit(&outcome.message)) return outcome;
    outcome.written.append(request.output);
  } else {
    if (!folder->commit(targets, &outcome.message)) return outcome;
    outcome.written = targets;
  }
  outcome.ok = true;
  outcome.seconds = SecondsSince(start);
  outcome.renderSeconds = renderSeconds;
  outcome.encodeSeconds = output.video ? encodeSeconds : writeSeconds + encodeSeconds;
  return outcome;
}

}  // namespace kelmo
