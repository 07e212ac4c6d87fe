#include "app/PictureController.h"

#include <optional>

#include <QAction>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMainWindow>
#include <QtMath>

#include "animation/PoseSequence.h"
#include "app/AdjustmentsPage.h"
#include "app/EyeAngleDialog.h"
#include "app/MainMenus.h"
#include "app/MessageCaption.h"
#include "app/RadioGroup.h"
#include "model/CurrentModel.h"
#include "platform/Host.h"
#include "render/Bildflaeche.h"
#include "render/PictureFile.h"
#include "render/ViewRender.h"
#include "settings/DialogCaptions.h"
#include "settings/FileProblemText.h"

namespace kelmo {

namespace {

QElapsedTimer startedTimer() {
  QElapsedTimer timer;
  timer.start();
  return timer;
}

// The busy cursor for the duration of one picture. It ends before a message
// box about a failure, so that the box shows the normal cursor.
class WaitCursor {
 public:
  WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

PictureController::PictureController(Host& host, CurrentModel& model, Window window)
    : host_(host), model_(model), w_(std::move(window)) {
  model_.onChanged([this](const CurrentModel&) { dragPreview_.forget(); });
}

bool PictureController::askEyeAngle() {
  EyeAngleDialog dialog(w_.eyeAngle, dialogCaptionsFor(w_.language()), &w_.window);
  if (host_.execDialog(dialog) != QDialog::Accepted) return false;
  w_.eyeAngle = dialog.enteredAngle();
  return true;
}

void PictureController::saveShownPicture(bool viewShown, FileDialogRequest& dialog, const QString& folder) {
  dialog.fileName = QStringLiteral("*.bmp");
  if (!viewShown || w_.drawSurface == nullptr || !w_.drawSurface->hasCanvas()) {
    host_.beep();
    return;
  }
  // Starts where the user's files are; the editor's use of the dialog keeps
  // its own start.
  FileDialogRequest request = dialog;
  request.folder = folder;
  const std::optional<QString> name = host_.saveFileName(request);
  if (!name) return;
  FileProblem problem;
  if (!savePictureBmp(w_.drawSurface->picture(), *name, problem)) {
    host_.messageBox(fileProblemText(problem, w_.language()), QString::fromLatin1(kMessageCaption),
                     MessageButtons::Ok, MessageIcon::Exclamation);
  }
}

DisplayOptions PictureController::displayOptions() const {
  DisplayOptions options;
  options.dimIndex = w_.adjustments.RadioGrpDim()->itemIndex();
  options.brilleIndex = w_.adjustments.RadioGrpBrille()->itemIndex();
  options.perspIndex = w_.adjustments.RadioGrpPersp()->itemIndex();
  options.reverseRG = w_.menus.MenuReverseRG()->isChecked();
  options.reverseRB = w_.menus.MenuReverseRB()->isChecked();
  options.reversePr = w_.menus.MenuReversePr()->isChecked();
  options.hiddenLines = w_.menus.MenuHiddenLines()->isChecked();
  options.depthCue = w_.menus.MenuDepthCue()->isChecked();
  options.stereoFormat = w_.menus.stereoFormat();
  options.reverseEyes = w_.menus.MenuReverseEyes()->isChecked();
  options.eyeAngle = w_.eyeAngle;
  return options;
}

ViewRequest PictureController::viewRequest(QWidget* target, const Pose& pose) const {
  ViewRequest view;
  view.pose = pose;
  view.options = displayOptions();
  view.postScript = w_.menus.PSDatei()->isChecked();
  const QSize picture = target->contentsRect().size();
  view.picture = PictureSize{picture.width(), picture.height()};
  const QSize display = host_.displaySize();
  view.screen = PictureSize{display.width(), display.height()};
  return view;
}

ViewRequest PictureController::stillView(QWidget* target) const {
  return viewRequest(target, stillPose(w_.adjustments.viewAngles()));
}

void PictureController::render(QWidget* target, const Pose& pose, bool dragPicture, bool viewPage) {
  std::optional<WaitCursor> cursor;
  if (!dragPicture) cursor.emplace();
  delete w_.drawSurface;
  w_.drawSurface = new TBildflaeche(target);
  w_.drawSurface->hide();
  w_.drawSurface->setGeometry(target->contentsRect());

  ViewRequest view = viewRequest(target, pose);
  if (dragPicture) view.postScript = false;
  // A drag draws what of the model fits its time (with all its faces, judged
  // at half resolution); every other picture, and the one at the release,
  // the whole model exactly. The view page's pictures without PostScript
  // tell how long that takes.
  // The subset is made before the clock starts: its time is no picture's.
  const TObjectDataList* part =
      dragPicture && dragPreview_.stride() > 1 ? &dragPreview_.model(model_.points()) : nullptr;
  FileProblem problem;
  const QElapsedTimer timer = startedTimer();
  bool ok = true;
  if (part != nullptr) {
    RenderRequest request = renderRequestFor(view, *part, &model_.faces());
    request.roughFaces = true;
    ok = renderPicture(w_.drawSurface->canvas(), request, nullptr);
  } else {
    ok = renderView(w_.drawSurface->canvas(), view, model_, problem);
  }
  const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
  if (dragPicture) {
    dragPreview_.dragPictureTook(ms);
  } else if (viewPage && !view.postScript) {
    dragPreview_.fullPictureTook(ms);
  }
  cursor.reset();
  if (!ok) {
    host_.messageBox(fileProblemText(problem, w_.language()), QString::fromLatin1(kMessageCaption),
                     MessageButtons::Ok, MessageIcon::Exclamation);
  }
}

void PictureController::recreateDisplaySurface(QWidget* panel) {
  delete w_.displaySurface;
  w_.displaySurface = new TBildflaeche(panel);
  w_.displaySurface->setGeometry(panel->contentsRect());
  w_.displaySurface->show();
}

void PictureController::present() {
  if (w_.displaySurface == nullptr || w_.drawSurface == nullptr) return;
  // The rectangle is the area below the menu bar, in the screen's own
  // pixels as the bitmaps are; both bitmaps are smaller and the copy is
  // clipped to them.
  QMainWindow* main = qobject_cast<QMainWindow*>(&w_.window);
  const QWidget* client =
      main != nullptr && main->centralWidget() != nullptr ? main->centralWidget() : &w_.window;
  const qreal ratio = w_.displaySurface->devicePixelRatioF();
  w_.displaySurface->copyFrom(*w_.drawSurface, qCeil(client->width() * ratio),
                              qCeil(client->height() * ratio));
  w_.displaySurface->repaint();
}

}  // namespace kelmo
