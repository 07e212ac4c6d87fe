// File > Export Picture and File > Export Animation: the still picture of
// the settings page, or the animation chosen there, drawn afresh at a chosen
// size into files. The view request is the one the Viewing page draws with,
// so an exported frame is the frame the page shows.
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

#include "animation/PoseSequence.h"
#include "app/ExportDialog.h"
#include "app/Kelmo1.h"
#include "app/ProblemText.h"
#include "export/AnimationExport.h"
#include "export/ExportJob.h"
#include "export/PictureExport.h"
#include "render/ViewRender.h"

namespace kelmo {

void THauptformular::MenueDateiExportBildClick() {
  const QString caption = QString::fromLatin1(kMessageCaption);
  const DialogCaptions& texts = dialogCaptionsFor(language_);
  TExportDialog dialog(
      TExportDialog::Purpose::Picture, texts,
      [this, &texts](const QString& current) {
        return host_.saveFileName(FileDialogRequest{current, texts.pictureFilter, texts.exportPictureTitle});
      },
      this);
  // Every tab page gets the same area, so the current page tells
  // the picture's size even before the view page has first been shown (or
  // after the window was resized on another page).
  const int frame = 2 * Panel1->frameWidth();
  const QSize viewSize = Register->currentWidget()->size() - QSize(frame, frame);
  dialog.setValues(exportChoices_.picture, viewSize.expandedTo(QSize(1, 1)), 25);
  if (host_.execDialog(dialog) != QDialog::Accepted) return;
  QString path = dialog.fileName();
  if (path.isEmpty()) return;
  std::optional<PictureFormat> format = PictureFormatOf(path);
  if (!format || *format == PictureFormat::Bmp || *format == PictureFormat::PostScript) {
    path = WithKindExtension(TExportDialog::Purpose::Picture, dialog.Kind->currentIndex(), path);
    format = PictureFormatOf(path);
  }
  exportChoices_.picture = path;

  // The still picture of the Viewing page, at the chosen size; the display
  // keeps its part in the scale, as on the screen.
  ViewRequest view = viewRequest(Panel1, stillPose(viewAngles()));
  const QSize size = dialog.pictureSize();
  view.picture = PictureSize{size.width(), size.height()};
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  ExportProblem problem;
  const bool written = WritePicture(renderRequestFor(view, model_), size, path, *format, &problem);
  QGuiApplication::restoreOverrideCursor();
  if (!written)
    host_.messageBox(ExportProblemText(problem, texts), caption, MessageButtons::Ok,
                     MessageIcon::Exclamation);
}

void THauptformular::MenueDateiExportAnimationClick() {
  const QString caption = QString::fromLatin1(kMessageCaption);
  const DialogCaptions& texts = dialogCaptionsFor(language_);
  std::vector<Pose> poses;
  if (AnimateByInkr->isChecked()) {
    poses = incrementPoses(viewAngles(), increments(), BildAnzahl->value());
  } else if (AnimateByFile->isChecked() && FAnimationLoaded) {
    poses = tablePoses(table_, cbFlightpathAlign->isChecked());
  } else {
    host_.messageBox(texts.chooseAnimationFirst, caption, MessageButtons::Ok, MessageIcon::Information);
    return;
  }

  TExportDialog dialog(
      TExportDialog::Purpose::Animation, texts,
      [this, &texts](const QString& current) {
        return host_.saveFileName(
            FileDialogRequest{current, texts.animationFilter, texts.exportAnimationTitle});
      },
      this);
  dialog.setValues(exportChoices_.animation, exportChoices_.animationSize, exportChoices_.fps);
  if (host_.execDialog(dialog) != QDialog::Accepted) return;
  if (dialog.fileName().isEmpty()) return;
  exportChoices_.animation = dialog.fileName();
  exportChoices_.animationSize = dialog.pictureSize();
  exportChoices_.fps = dialog.fps();

  ViewRequest view = viewRequest(Panel1, stillPose(viewAngles()));
  view.picture = PictureSize{exportChoices_.animationSize.width(), exportChoices_.animationSize.height()};
  AnimationExportRequest request;
  request.view = renderRequestFor(view, model_);
  request.poses = std::move(poses);
  request.size = exportChoices_.animationSize;
  request.fps = exportChoices_.fps;
  request.output = exportChoices_.animation;
  if (const ExportProblem problem = ExportRequestProblem(request); !problem.empty()) {
    host_.messageBox(ExportProblemText(problem, texts), caption, MessageButtons::Ok,
                     MessageIcon::Exclamation);
    return;
  }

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
  const ExportOutcome& outcome = job.outcome();
  if (!outcome.ok)
    host_.messageBox(ExportProblemText(outcome.problem, texts), caption, MessageButtons::Ok,
                     outcome.cancelled ? MessageIcon::Information : MessageIcon::Exclamation);
}

}  // namespace kelmo
