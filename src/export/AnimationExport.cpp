/*
 * Draws a run of poses on several threads and writes them as numbered picture files or as one
 * video. exportRequestProblem checks the request first, and ExportAnimation relies on its having
 * passed. Workers take frames in order and leave each result in a slot; the calling thread
 * collects the slots in the same order, feeds the encoder and reports progress. One mutex and one
 * condition variable serve the slots, the counters and the stop flag. Output goes to a temporary
 * file or folder, committed only after the workers are joined and neither a problem nor a cancel
 * was found.
 */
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
#include "render/PostScriptWriter.h"

namespace kelmo {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A last frame of 0 means the final pose: with 40 poses it gives 40. Other values pass through
// unchecked, so exportRequestProblem has to test the result.
int LastFrame(const AnimationExportRequest& r) {
  return r.lastFrame == 0 ? static_cast<int>(r.poses.size()) : r.lastFrame;
}

// Holds either pattern and pictures together or video alone. ExportAnimation dereferences pictures
// whenever there is no encoder, which is valid only because OutputOf reported no problem.
struct Output {
  std::optional<FramePattern> pattern;
  std::optional<PictureFormat> pictures;  // the format of each numbered frame
  std::optional<VideoFormat> video;
};

Output OutputOf(const QString& name, ExportProblem* problem) {
  Output out;
  if (looksLikeFramePattern(name)) {
    out.pattern = FramePattern::parse(name, problem);
    if (!out.pattern) return out;
    out.pictures = pictureFormatOf(name);
    if (!out.pictures) {
      problem->code = ExportProblem::Code::PatternExtension;
      problem->file = name;
    }
    return out;
  }
  out.video = VideoFormatOf(name);
  if (!out.video) {
    problem->code = ExportProblem::Code::NeitherPatternNorVideo;
    problem->file = name;
  }
  return out;
}

// One frame as a worker leaves it for the writer.
struct FrameSlot {
  bool ready = false;
  VideoFrame video;  // video frames only, converted where they were drawn
  ExportProblem problem;
};

}  // namespace

// Each check may rely on those before it, and the first that fails is returned. An empty result
// means the request can be started.
ExportProblem exportRequestProblem(const AnimationExportRequest& request) {
  using Code = ExportProblem::Code;
  ExportProblem problem;
  auto fail = [&problem](Code code, std::array<int, 3> numbers) {
    problem.code = code;
    problem.numbers = numbers;
    return problem;
  };
  const int frames = static_cast<int>(request.poses.size());
  if (frames == 0) return fail(Code::NoFrames, {});
  const int last = LastFrame(request);
  // Frame numbers count from 1 and both ends are included. With 4 poses, first 5 and last 0, last
  // becomes 4 and the range is refused because 5 > 4.
  if (request.firstFrame < 1 || last > frames || request.firstFrame > last)
    return fail(Code::RangeOutside, {request.firstFrame, last, frames});
  const int width = request.size.width(), height = request.size.height();
  if (width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide)
    return fail(Code::SizeOutside, {width, height, kMaxPictureSide});
  if (request.fps < 1 || request.fps > kMaxFramesPerSecond)
    return fail(Code::FrameRateOutside, {request.fps, kMaxFramesPerSecond, 0});
  const Output output = OutputOf(request.output, &problem);
  if (!problem.empty()) return problem;
  if (output.pictures) {
    problem = vectorFileProblem(request.view, *output.pictures, request.output);
    if (!problem.empty()) return problem;
  }
  if (output.video) {
    using Reason = ExportProblem::Reason;
    // Only GIF may have an odd side: 641 by 480 passes as GIF and is refused for the other video
    // formats.
    if (*output.video != VideoFormat::Gif && (width % 2 != 0 || height % 2 != 0))
      return cannotWriteProblem(request.output, Reason::VideoNeedsEvenSize);
    if (width < 2 || height < 2) return cannotWriteProblem(request.output, Reason::VideoTooSmall);
    if (const char* missing = missingVideoEncoder(*output.video))
      return cannotWriteProblem(request.output, Reason::NoEncoder, QString::fromLatin1(missing));
  }
  // A video has a single target, so its checks end here; problem is still empty unless the folder
  // check filled it.
  if (!checkTargetFolder(request.output, &problem) || !output.pattern) return problem;
  // Every numbered name is tested before drawing starts, so a bad one does not surface after the
  // work is done.
  for (int frame = request.firstFrame; frame <= last; ++frame)
    if (!checkTargetName(output.pattern->fileName(frame), &problem)) break;
  return problem;
}

ExportOutcome ExportAnimation(const AnimationExportRequest& request,
                              const std::function<void(const ExportProgress&)>& progress,
                              const std::atomic<bool>& cancel) {
  const Clock::time_point start = Clock::now();
  ExportOutcome outcome;
  // Every way out below names its problem, and the English sentence with it.
  auto failed = [&outcome](ExportProblem problem) {
    outcome.problem = std::move(problem);
    outcome.message = EnglishText(outcome.problem);
    return outcome;
  };
  if (ExportProblem problem = exportRequestProblem(request); !problem.empty()) return failed(problem);
  // The same name has just passed exportRequestProblem, so nothing is expected here.
  ExportProblem ignored;
  const Output output = OutputOf(request.output, &ignored);
  const int first = request.firstFrame;
  const int count = LastFrame(request) - first + 1;

  // Declared before the encoder, so that on an early return the encoder is destroyed before the
  // file it writes to.
  std::unique_ptr<TemporaryFile> videoFile;
  std::unique_ptr<VideoEncoder> encoder;
  std::unique_ptr<TemporaryFolder> folder;
  QStringList targets;
  if (output.video) {
    videoFile = std::make_unique<TemporaryFile>(request.output);
    ExportProblem problem;
    if (!videoFile->create(&problem)) return failed(problem);
    QString reason;
    encoder = VideoEncoder::open(videoFile->path(), *output.video, request.size.width(),
                                 request.size.height(), request.fps, &reason);
    if (!encoder) return failed(cannotWriteProblem(request.output, ExportProblem::Reason::System, reason));
  } else {
    folder = std::make_unique<TemporaryFolder>(QFileInfo(request.output).absolutePath());
    ExportProblem problem;
    if (!folder->create(&problem)) return failed(problem);
    for (int i = 0; i < count; ++i) targets.append(output.pattern->fileName(first + i));
  }

  int threads = request.threads > 0 ? request.threads : ThreadPool::machineThreads();
  // No more threads than frames: 8 threads for 3 frames become 3. The count is at least 1 after
  // the range check.
  threads = std::max(1, std::min(threads, count));
  // Frames drawn ahead of the writer are held in memory; this bounds them.
  const int window = threads + 2;

  // Guards everything declared from here to writeSeconds while workers run.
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
        // With 4 threads the window is 6, so once 10 frames are consumed the indices up to 15 may
        // be taken. The frame the writer waits for is always inside the window, so the two sides
        // cannot block each other.
        changed.wait(lock, [&] { return stop || next >= count || next < consumed + window; });
        if (stop || next >= count) return;
        i = next++;
      }
      RenderRequest frame = request.view;
      // Poses are indexed from 0 but first counts from 1: first 5 and i 0 give poses[4].
      frame.pose = request.poses[static_cast<std::size_t>(first) - 1 + static_cast<std::size_t>(i)];
      FrameSlot slot;
      const Clock::time_point drawStart = Clock::now();
      double drawn = 0, written = 0;
      if (encoder) {
        // Runs outside the lock, on several workers at once; addFrame is left to the calling
        // thread, which keeps the frames in order.
        slot.video = encoder->prepare(RenderedImage(frame, request.size));
        drawn = SecondsSince(drawStart);
      } else {
        QByteArray bytes;
        bool encoded = true;
        const PictureFormat format = *output.pictures;
        if (format == PictureFormat::PostScript) {
          // The renderer writes the page itself, into the frames' folder.
          PostScriptWriter writer(folder->pathFor(targets[i]));
          QImage image(request.size, QImage::Format_RGB32);
          const bool rendered = renderPicture(image, frame, &writer);
          drawn = SecondsSince(drawStart);
          if (!rendered) {
            slot.problem.code = ExportProblem::Code::Stated;
            slot.problem.detail = writer.errorString();
          }
        } else if (format == PictureFormat::Png || format == PictureFormat::Bmp) {
          const QImage image = RenderedImage(frame, request.size);
          drawn = SecondsSince(drawStart);
          encoded = EncodeImage(image, format, &bytes);
        } else {
          const VectorPicture picture =
              TraceVectorPicture(frame, request.size.width(), request.size.height());
          drawn = SecondsSince(drawStart);
          bytes = *output.pictures == PictureFormat::Svg ? svgDocument(picture) : pdfDocument(picture);
        }
        if (!encoded) {
          slot.problem = cannotWriteProblem(targets[i], ExportProblem::Reason::CannotEncode);
        } else if (format != PictureFormat::PostScript) {
          folder->writeFrame(targets[i], bytes, &slot.problem);
        }
        written = SecondsSince(drawStart) - drawn;
      }
      // The slot is published whether or not the frame failed; without ready set, the writer would
      // wait for it until a cancel.
      std::lock_guard lock(mutex);
      slot.ready = true;
      frames[static_cast<std::size_t>(i)] = std::move(slot);
      renderSeconds += drawn;
      writeSeconds += written;
      // Workers and the writer wait on the same condition, so waking just one could wake the wrong
      // one.
      changed.notify_all();
    }
  };
  std::vector<std::jthread> workers;
  workers.reserve(static_cast<std::size_t>(threads));
  for (int t = 0; t < threads; ++t) workers.emplace_back(work);

  auto finishWorkers = [&] {
    {
      // Setting stop under the mutex keeps a worker from missing it between testing its condition
      // and going to sleep.
      std::lock_guard lock(mutex);
      stop = true;
    }
    changed.notify_all();
    workers.clear();  // joins
  };

  double encodeSeconds = 0;
  ExportProblem problem;
  for (int i = 0; i < count; ++i) {
    FrameSlot slot;
    {
      std::unique_lock lock(mutex);
      // Nobody notifies the condition when cancel is raised, so the wait ends every 50 ms to look
      // at it.
      while (!frames[static_cast<std::size_t>(i)].ready && !cancel.load())
        changed.wait_for(lock, std::chrono::milliseconds(50));
      if (cancel.load()) {
        outcome.cancelled = true;
        break;
      }
      // Taken out of the shared list, so that encoding runs without holding the lock.
      slot = std::move(frames[static_cast<std::size_t>(i)]);
    }
    if (!slot.problem.empty()) {
      problem = std::move(slot.problem);
      break;
    }
    if (encoder) {
      const Clock::time_point encodeStart = Clock::now();
      QString reason;
      const bool added = encoder->addFrame(std::move(slot.video), &reason);
      encodeSeconds += SecondsSince(encodeStart);
      if (!added) {
        problem = cannotWriteProblem(request.output, ExportProblem::Reason::System, reason);
        break;
      }
    }
    {
      std::lock_guard lock(mutex);
      // Moves the window on by one frame, which may let a waiting worker continue.
      consumed = i + 1;
    }
    changed.notify_all();
    if (progress) {
      const double elapsed = SecondsSince(start);
      // The time left assumes the average pace so far: 10 of 40 frames in 5 s leave 0.5 * 30 = 15
      // s.
      progress(ExportProgress{i + 1, count, elapsed / (i + 1) * (count - i - 1)});
    }
  }
  // Needed on every way out of the loop: after the join no worker uses the encoder or folder, and
  // the time sums can be read without the lock.
  finishWorkers();
  const auto cancelledProblem = [&] {
    outcome.cancelled = true;
    ExportProblem cancelled;
    cancelled.code = ExportProblem::Code::Cancelled;
    cancelled.file = ShownPath(request.output);
    return cancelled;
  };
  if (outcome.cancelled) problem = cancelledProblem();
  if (!problem.empty()) return failed(problem);

  if (encoder) {
    const Clock::time_point encodeStart = Clock::now();
    QString reason;
    const bool finished = encoder->finish(&reason);
    encodeSeconds += SecondsSince(encodeStart);
    // Released before the commit below puts the finished file in place.
    encoder.reset();
    if (!finished) return failed(cannotWriteProblem(request.output, ExportProblem::Reason::System, reason));
  }
  // A cancel that came while the last frames were written or the video's
  // end encoded still leaves nothing in place.
  if (cancel.load()) return failed(cancelledProblem());
  if (videoFile) {
    if (!videoFile->commit(&problem)) return failed(problem);
    outcome.written.append(request.output);
  } else {
    if (!folder->commit(targets, &problem)) return failed(problem);
    outcome.written = targets;
  }
  outcome.ok = true;
  outcome.seconds = SecondsSince(start);
  // Summed over all workers, so it can exceed the elapsed seconds: 4 workers drawing for 1 s each
  // add 4.
  outcome.renderSeconds = renderSeconds;
  // For a video this is the calling thread's time in the encoder; for pictures, the workers'
  // summed time for encoding and writing, as encodeSeconds stays 0.
  outcome.encodeSeconds = output.video ? encodeSeconds : writeSeconds + encodeSeconds;
  return outcome;
}

}  // namespace kelmo
