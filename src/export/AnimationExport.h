#pragma once
// An animation written as numbered pictures or as one video file. Frames are
// drawn on every core; a video is encoded in frame order as they come in.
// Nothing is put in place before every frame is done: a failed or cancelled
// export leaves no file behind and existing files as they were.
#include <atomic>
#include <functional>
#include <vector>

#include <QSize>
#include <QString>

#include "export/ExportProblem.h"
#include "render/Renderer.h"

namespace kelmo {

// The largest picture side and frame rate an export takes, whoever asks.
inline constexpr int kMaxPictureSide = 8192;
inline constexpr int kMaxFramesPerSecond = 240;

struct AnimationExportRequest {
  RenderRequest view;       // model, display choices, screen size; the pose comes from `poses`
  std::vector<Pose> poses;  // the whole animation, frame 1 first
  int firstFrame = 1;       // the range written, numbered as in the whole animation
  int lastFrame = 0;        // 0: up to the last frame
  QSize size;
  int fps = 25;
  QString output;   // a name with {frame} or {frame:N}, or a .mp4, .webm or .gif file
  int threads = 0;  // 0: one per core
};

struct ExportProgress {
  int done = 0;   // frames finished
  int total = 0;  // frames in the range
  double secondsLeft = 0;
};

struct ExportOutcome {
  bool ok = false;
  bool cancelled = false;
  ExportProblem problem;  // the reason when not ok
  QString message;        // the same in English
  QStringList written;
  double seconds = 0;        // the whole export, wall clock
  double renderSeconds = 0;  // drawing, summed over the workers
  double encodeSeconds = 0;  // the video encoder, or encoding and writing image files
};

// Checks the output name and range before anything is drawn; an empty
// result means the request can run.
ExportProblem exportRequestProblem(const AnimationExportRequest& request);

// Runs the export on the calling thread and its workers. `progress` is
// called on the calling thread after each frame; `cancel` is polled between
// frames.
ExportOutcome ExportAnimation(const AnimationExportRequest& request,
                              const std::function<void(const ExportProgress&)>& progress,
                              const std::atomic<bool>& cancel);

}  // namespace kelmo
