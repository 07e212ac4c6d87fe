// File > Export Picture and File > Export Animation: the still picture of
// the settings page, or the animation chosen there, drawn afresh at a chosen
// size into files. The view request is the one the Viewing page draws with,
// so an exported frame is the frame the page shows.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include "animation/PoseSequence.h"
#include "app/AnimationEditorPage.h"
#include "app/ExportDialog.h"
#include "app/Kelmo1.h"
#include "app/ProblemText.h"
#include "export/AnimationExport.h"
#include "export/ExportJob.h"
#include "export/FramePattern.h"
#include "export/PictureExport.h"
#include "render/ViewRender.h"

namespace kelmo {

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
QString THauptformular::exportStartName(const QString& remembered) const {
  return QDir(dialogFolder()).absoluteFilePath(remembered);
}

bool THauptformular::mayReplace(const QString& output, int frames) {
  const QString existing = existingTarget(output, frames);
  if (existing.isEmpty()) return true;
  return host_.messageBox(dialogCaptionsFor(language_).replaceQuestion.arg(existing),
                          QString::fromLatin1(kMessageCaption), MessageButtons::YesNo,
                          MessageIcon::Question) == MessageAnswer::Yes;
}

void THauptformular::MenueDateiExportBildClick() {
  const QString caption = QString::fromLatin1(kMessageCaption);
  const DialogCaptions& texts = dialogCaptionsFor(language_);
  const QString folder = dialogFolder();
  TExportDialog dialog(
      TExportDialog::Purpose::Picture, texts,
      [this, &texts, &folder](const QString& current) {
        return host_.saveFileName(
            FileDialogRequest{current, texts.pictureFilter, texts.exportPictureTitle, folder});
      },
      this, language_);
  // Every tab page gets the same area, so the current page tells
  // the picture's size even before the view page has first been shown (or
  // after the window was resized on another page).
  const int frame = 2 * viewingPage_->Panel1()->frameWidth();
  const QSize viewSize = Register->currentWidget()->size() - QSize(frame, frame);
  dialog.setValues(exportStartName(exportChoices_.picture), viewSize.expandedTo(QSize(1, 1)), 25);
  // The dialog comes back, with what was typed, after a failure or when a
  // file is not to be replaced.
  for (;;) {
    if (host_.execDialog(dialog) != QDialog::Accepted) return;
    const QString path = dialog.targetName(folder);
    if (path.isEmpty()) return;
    const std::optional<PictureFormat> format = PictureFormatOf(path);
    if (!format || !mayReplace(path, 1)) continue;
    exportChoices_.picture = path;

    // The still picture of the Viewing page, at the chosen size; the display
    // keeps its part in the scale, as on the screen.
    ViewRequest view = viewRequest(viewingPage_->Panel1(), stillPose(viewAngles()));
    withStereoFormat(view.options, dialog.stereoFormat());
    const QSize size = dialog.pictureSize();
    view.picture = PictureSize{size.width(), size.height()};
    const ExportOutcome outcome = runPictureExport(renderRequestFor(view, model_), size, path, *format);
    if (outcome.ok) {
      host_.messageBox(texts.pictureWritten.arg(path), caption, MessageButtons::Ok, MessageIcon::Information);
      return;
    }
    host_.messageBox(ExportProblemText(outcome.problem, texts), caption, MessageButtons::Ok,
                     outcome.cancelled ? MessageIcon::Information : MessageIcon::Exclamation);
    if (outcome.cancelled) return;
  }
}

void THauptformular::MenueDateiExportAnimationClick() {
  const QString caption = QString::fromLatin1(kMessageCaption);
  const DialogCaptions& texts = dialogCaptionsFor(language_);
  std::vector<Pose> poses;
  if (adjustmentsPage_->AnimateByInkr()->isChecked()) {
    poses = incrementPoses(viewAngles(), increments(), adjustmentsPage_->BildAnzahl()->value());
  } else if (adjustmentsPage_->AnimateByFile()->isChecked() && FAnimationLoaded) {
    poses = tablePoses(table_, editorPage_->flightPathAligned());
  } else {
    host_.messageBox(texts.chooseAnimationFirst, caption, MessageButtons::Ok, MessageIcon::Information);
    return;
  }

  const QString folder = dialogFolder();
  TExportDialog dialog(
      TExportDialog::Purpose::Animation, texts,
      [this, &texts, &folder](const QString& current) {
        return host_.saveFileName(
            FileDialogRequest{current, texts.animationFilter, texts.exportAnimationTitle, folder});
      },
      this, language_);
  dialog.setValues(exportStartName(exportChoices_.animation), exportChoices_.animationSize,
                   exportChoices_.fps);
  // The dialog comes back, with what was typed, after a failure or when
  // files are not to be replaced.
  for (;;) {
    if (host_.execDialog(dialog) != QDialog::Accepted) return;
    const QString output = dialog.targetName(folder);
    if (output.isEmpty()) return;
    exportChoices_.animation = output;
    exportChoices_.animationSize = dialog.pictureSize();
    exportChoices_.fps = dialog.fps();

    ViewRequest view = viewRequest(viewingPage_->Panel1(), stillPose(viewAngles()));
    withStereoFormat(view.options, dialog.stereoFormat());
    view.picture = PictureSize{exportChoices_.animationSize.width(), exportChoices_.animationSize.height()};
    AnimationExportRequest request;
    request.view = renderRequestFor(view, model_);
    request.poses = poses;
    request.size = exportChoices_.animationSize;
    request.fps = exportChoices_.fps;
    request.output = output;
    if (const ExportProblem problem = ExportRequestProblem(request); !problem.empty()) {
      host_.messageBox(ExportProblemText(problem, texts), caption, MessageButtons::Ok,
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
    host_.messageBox(ExportProblemText(outcome.problem, texts), caption, MessageButtons::Ok,
                     outcome.cancelled ? MessageIcon::Information : MessageIcon::Exclamation);
    if (outcome.cancelled) return;
  }
}

ExportOutcome THauptformular::runPictureExport(RenderRequest request, QSize size, const QString& path,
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
        o.ok = WritePicture(request, size, path, format, &o.problem, &control.cancelFlag());
        o.cancelled = !o.ok && control.cancelled();
        return o;
      },
      [&outcome, &loop](ExportOutcome o) {
        outcome = std::move(o);
        loop.exit(0);
      });

  // Until a progress window is up, what the user does waits for the
  // export's end; once it is, its Cancel stops the export.
  const DialogCaptions& texts = dialogCaptionsFor(language_);
  const double start = host_.monotonicSeconds();
  std::unique_ptr<ProgressDialog> progress;
  QTimer ticker;
  ticker.setInterval(20);
  connect(&ticker, &QTimer::timeout, this, [&] {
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

ExportOutcome THauptformular::runAnimationExport(AnimationExportRequest request) {
  const DialogCaptions& texts = dialogCaptionsFor(language_);
  const int total = static_cast<int>(request.poses.size());
  ExportJob job(std::move(request), model_.points(), model_.faces());
  TExportProgressDialog progress(total, texts, this);
  connect(&job, &ExportJob::progressed, &progress, &TExportProgressDialog::showProgress);
  connect(&progress, &TExportProgressDialog::canceled, &job, &ExportJob::cancel);
  QEventLoop loop;
  connect(&job, &ExportJob::finished, &loop, &QEventLoop::quit);
  if (exportObserver) exportObserver(job);
  progress.show();
  job.start();
  loop.exec();
  progress.hide();
  return job.outcome();
}

}  // namespace kelmo
