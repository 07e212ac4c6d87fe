#include "app/ExportController.h"

#include <memory>

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTimer>

#include "animation/PoseSequence.h"
#include "app/ExportDialog.h"
#include "app/MessageCaption.h"
#include "app/ProblemText.h"
#include "export/AnimationExport.h"
#include "export/ExportJob.h"
#include "export/FramePattern.h"
#include "export/PictureExport.h"
#include "model/CurrentModel.h"
#include "parallel/BackgroundJob.h"
#include "platform/Host.h"
#include "render/ViewRender.h"

namespace kelmo {

ExportController::ExportController(Host& host, const CurrentModel& model, Window window)
    : host_(host), model_(model), window_(std::move(window)) {}

namespace {

// A picture export that takes longer than this gets a progress window.
constexpr double kExportProgressDelay = 0.5;

// A format picked for the file makes it that stereo pair, whatever the view
// shows; none leaves the view's choice.
void withStereoFormat(DisplayOptions& options, std::optional<DisplayModeId> format) {
  if (!format) return;
  options.dimIndex = 1;
  options.stereoFormat = format;
}

// The first file of an export that is there already: the file itself, or
// for numbered pictures the first frame's file that exists.
QString existingTarget(const QString& output, int frames) {
  ExportProblem problem;
  const std::optional<FramePattern> pattern = FramePattern::parse(output, &problem);
  if (!pattern) return QFileInfo::exists(output) ? output : QString();
  for (int k = 1; k <= frames; ++k) {
    if (QFileInfo::exists(pattern->fileName(k))) return pattern->fileName(k);
  }
  return {};
}

}  // namespace

// A name the export dialog shows at first: what it showed last, a bare name
// being taken in the folder where the user's files are.
QString ExportController::startName(const QString& remembered) const {
  return QDir(window_.folder()).absoluteFilePath(remembered);
}

bool ExportController::mayReplace(const QString& output, int frames) {
  const QString existing = existingTarget(output, frames);
  if (existing.isEmpty()) return true;
  return host_.messageBox(dialogCaptionsFor(window_.language()).replaceQuestion.arg(existing),
                          QString::fromLatin1(kMessageCaption), MessageButtons::YesNo,
                          MessageIcon::Question) == MessageAnswer::Yes;
}

void ExportController::exportPicture() {
  const QString caption = QString::fromLatin1(kMessageCaption);
  const DialogCaptions& texts = dialogCaptionsFor(window_.language());
  const QString folder = window_.folder();
  ExportDialog dialog(
      ExportDialog::Purpose::Picture, texts,
      [this, &texts, &folder](const QString& current) {
        return host_.saveFileName(
            FileDialogRequest{current, texts.pictureFilter, texts.exportPictureTitle, folder});
      },
      window_.parent, window_.language());
  dialog.setValues(startName(choices_.picture), window_.viewSize().expandedTo(QSize(1, 1)), 25);
  // The dialog comes back, with what was typed, after a failure or when a
  // file is not to be replaced.
  for (;;) {
    if (host_.execDialog(dialog) != QDialog::Accepted) return;
    const QString path = dialog.targetName(folder);
    if (path.isEmpty()) return;
    const std::optional<PictureFormat> format = pictureFormatOf(path);
    if (!format || !mayReplace(path, 1)) continue;
    choices_.picture = path;

    // The still picture of the Viewing page, at the chosen size; the display
    // keeps its part in the scale, as on the screen.
    ViewRequest view = window_.stillView();
    withStereoFormat(view.options, dialog.stereoFormat());
    const QSize size = dialog.pictureSize();
    view.picture = PictureSize{size.width(), size.height()};
    const ExportOutcome outcome = runPictureExport(renderRequestFor(view, model_), size, path, *format);
    if (outcome.ok) {
      host_.messageBox(texts.pictureWritten.arg(path), caption, MessageButtons::Ok, MessageIcon::Information);
      return;
    }
    host_.messageBox(exportProblemText(outcome.problem, texts), caption, MessageButtons::Ok,
                     outcome.cancelled ? MessageIcon::Information : MessageIcon::Exclamation);
    if (outcome.cancelled) return;
  }
}

void ExportController::exportAnimation() {
  const QString caption = QString::fromLatin1(kMessageCaption);
  const DialogCaptions& texts = dialogCaptionsFor(window_.language());
  const std::optional<std::vector<Pose>> chosen = window_.chosenAnimation();
  if (!chosen) {
    host_.messageBox(texts.chooseAnimationFirst, caption, MessageButtons::Ok, MessageIcon::Information);
    return;
  }
  const std::vector<Pose>& poses = *chosen;

  const QString folder = window_.folder();
  ExportDialog dialog(
      ExportDialog::Purpose::Animation, texts,
      [this, &texts, &folder](const QString& current) {
        return host_.saveFileName(
            FileDialogRequest{current, texts.animationFilter, texts.exportAnimationTitle, folder});
      },
      window_.parent, window_.language());
  dialog.setValues(startName(choices_.animation), choices_.animationSize, choices_.fps);
  // The dialog comes back, with what was typed, after a failure or when
  // files are not to be replaced.
  for (;;) {
    if (host_.execDialog(dialog) != QDialog::Accepted) return;
    const QString output = dialog.targetName(folder);
    if (output.isEmpty()) return;
    choices_.animation = output;
    choices_.animationSize = dialog.pictureSize();
    choices_.fps = dialog.fps();

    ViewRequest view = window_.stillView();
    withStereoFormat(view.options, dialog.stereoFormat());
    view.picture = PictureSize{choices_.animationSize.width(), choices_.animationSize.height()};
    AnimationExportRequest request;
    request.view = renderRequestFor(view, model_);
    request.poses = poses;
    request.size = choices_.animationSize;
    request.fps = choices_.fps;
    request.output = output;
    if (const ExportProblem problem = exportRequestProblem(request); !problem.empty()) {
      host_.messageBox(exportProblemText(problem, texts), caption, MessageButtons::Ok,
                       MessageIcon::Exclamation);
      continue;
    }
    if (!mayReplace(output, static_cast<int>(poses.size()))) continue;
    const ExportOutcome outcome = runAnimationExport(std::move(request));
    if (outcome.ok) {
      host_.messageBox(texts.animationWritten.arg(output), caption, MessageButtons::Ok,
                       MessageIcon::Information);
      return;
    }
    host_.messageBox(exportProblemText(outcome.problem, texts), caption, MessageButtons::Ok,
                     outcome.cancelled ? MessageIcon::Information : MessageIcon::Exclamation);
    if (outcome.cancelled) return;
  }
}

ExportOutcome ExportController::runPictureExport(RenderRequest request, QSize size, const QString& path,
                                                 PictureFormat format) {
  // The job draws from its own copy of the model: one opened meanwhile
  // replaces the window's, not this.
  auto points = std::make_shared<const TObjectDataList>(model_.points());
  auto faces = std::make_shared<const ModelFaces>(model_.faces());
  request.model = points.get();
  request.faces = faces.get();

  std::optional<ExportOutcome> outcome;
  QEventLoop loop;
  BackgroundJob job;
  job.run<ExportOutcome>(
      [request, points, faces, size, path, format](const JobControl& control) {
        ExportOutcome o;
        o.ok = writePicture(request, size, path, format, &o.problem, &control.cancelFlag());
        o.cancelled = !o.ok && control.cancelled();
        return o;
      },
      [&outcome, &loop](ExportOutcome o) {
        outcome = std::move(o);
        loop.exit(0);
      });

  // Until a progress window is up, what the user does waits for the
  // export's end; once it is, its Cancel stops the export.
  const DialogCaptions& texts = dialogCaptionsFor(window_.language());
  const double start = host_.monotonicSeconds();
  std::unique_ptr<ProgressDialog> progress;
  QTimer ticker;
  ticker.setInterval(20);
  QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] {
    if (!progress) {
      if (host_.monotonicSeconds() - start < kExportProgressDelay) return;
      progress = host_.showProgress(texts.writingPicture.arg(path), QString::fromLatin1(kMessageCaption),
                                    texts.cancelButton);
      loop.exit(1);  // on with every event, the progress window keeps the window's own away
      return;
    }
    if (progress->cancelled()) job.stop();
  });
  ticker.start();
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  if (!outcome && loop.exec(QEventLoop::ExcludeUserInputEvents) == 1 && !outcome) loop.exec();
  QGuiApplication::restoreOverrideCursor();
  return *outcome;
}

ExportOutcome ExportController::runAnimationExport(AnimationExportRequest request) {
  const DialogCaptions& texts = dialogCaptionsFor(window_.language());
  const int total = static_cast<int>(request.poses.size());
  ExportJob job(std::move(request), model_.points(), model_.faces());
  ExportProgressDialog progress(total, texts, window_.parent);
  QObject::connect(&job, &ExportJob::progressed, &progress, &ExportProgressDialog::showProgress);
  QObject::connect(&progress, &ExportProgressDialog::canceled, &job, &ExportJob::cancel);
  QEventLoop loop;
  QObject::connect(&job, &ExportJob::finished, &loop, &QEventLoop::quit);
  if (observer) observer(job);
  host_.showWindow(progress);
  job.start();
  loop.exec();
  progress.hide();
  return job.outcome();
}

}  // namespace kelmo
