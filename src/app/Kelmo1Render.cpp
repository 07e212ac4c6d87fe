// Pictures: the hidden and visible drawing surfaces, the renderer call with
// its display choices, the PostScript and reverse options and picture saving.
//
// The checkable menu items (PSDatei and the three reverse options) are
// inverted by their handlers here; the menu connection undoes Qt's own toggle
// before calling the handler, so one click is one inversion either way.
#include <optional>

#include <QAction>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QTabWidget>
#include <QtMath>

#include "app/Kelmo1.h"
#include "app/RadioGroup.h"
#include "render/Bildflaeche.h"
#include "render/PictureFile.h"
#include "render/ViewRender.h"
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

void invertCheck(QAction* action) { action->setChecked(!action->isChecked()); }

}  // namespace

DisplayOptions THauptformular::displayOptions() const {
  DisplayOptions options;
  options.dimIndex = adjustmentsPage_->RadioGrpDim()->itemIndex();
  options.brilleIndex = adjustmentsPage_->RadioGrpBrille()->itemIndex();
  options.perspIndex = adjustmentsPage_->RadioGrpPersp()->itemIndex();
  options.reverseRG = menus_->MenuReverseRG()->isChecked();
  options.reverseRB = menus_->MenuReverseRB()->isChecked();
  options.reversePr = menus_->MenuReversePr()->isChecked();
  options.hiddenLines = menus_->MenuHiddenLines()->isChecked();
  options.depthCue = menus_->MenuDepthCue()->isChecked();
  options.stereoFormat = menus_->stereoFormat();
  options.reverseEyes = menus_->MenuReverseEyes()->isChecked();
  options.eyeAngle = FEyeAngle;
  return options;
}

ViewRequest THauptformular::viewRequest(QWidget* target, const Pose& pose) const {
  ViewRequest view;
  view.pose = pose;
  view.options = displayOptions();
  view.postScript = menus_->PSDatei()->isChecked();
  const QSize picture = target->contentsRect().size();
  view.picture = PictureSize{picture.width(), picture.height()};
  const QSize display = host_.displaySize();
  view.screen = PictureSize{display.width(), display.height()};
  return view;
}

void THauptformular::RenderView(QWidget* target, const Pose& pose) {
  const int page = target == viewingPage_->Panel1() ? 1 : 2;
  if (Register->currentIndex() != page) selectPageQuietly(page);

  std::optional<WaitCursor> cursor;
  if (!handPicture_) cursor.emplace();
  delete FDrawSurface;
  FDrawSurface = new TBildflaeche(target);
  FDrawSurface->hide();
  FDrawSurface->setGeometry(target->contentsRect());

  ViewRequest view = viewRequest(target, pose);
  if (handPicture_) view.postScript = false;
  // A drag draws what of the model fits its time (with all its faces, judged
  // at half resolution); every other picture, and the one at the release,
  // the whole model exactly. The view page's pictures without PostScript
  // tell how long that takes.
  // The subset is made before the clock starts: its time is no picture's.
  const TObjectDataList* part =
      handPicture_ && dragPreview_.stride() > 1 ? &dragPreview_.model(model_.points()) : nullptr;
  FileProblem problem;
  const QElapsedTimer timer = startedTimer();
  bool ok = true;
  if (part != nullptr) {
    RenderRequest request = renderRequestFor(view, *part, &model_.faces());
    request.roughFaces = true;
    ok = renderPicture(FDrawSurface->canvas(), request, nullptr);
  } else {
    ok = renderView(FDrawSurface->canvas(), view, model_, problem);
  }
  const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
  if (handPicture_) {
    dragPreview_.dragPictureTook(ms);
  } else if (target == viewingPage_->Panel1() && !view.postScript) {
    dragPreview_.fullPictureTook(ms);
  }
  cursor.reset();
  if (!ok) {
    host_.messageBox(FileProblemText(problem, language_), QString::fromLatin1(kMessageCaption),
                     MessageButtons::Ok, MessageIcon::Exclamation);
  }
  if (renderObserver) renderObserver(target, view.pose);
}

void THauptformular::RecreateDisplaySurface(QWidget* panel) {
  delete FDisplaySurface;
  FDisplaySurface = new TBildflaeche(panel);
  FDisplaySurface->setGeometry(panel->contentsRect());
  FDisplaySurface->show();
}

void THauptformular::PresentPicture() {
  if (FDisplaySurface == nullptr || FDrawSurface == nullptr) return;
  // The rectangle is the area below the menu bar, in the screen's own
  // pixels as the bitmaps are; both bitmaps are smaller and the copy is
  // clipped to them.
  const QWidget* client = centralWidget() != nullptr ? centralWidget() : this;
  const qreal ratio = FDisplaySurface->devicePixelRatioF();
  FDisplaySurface->copyFrom(*FDrawSurface, qCeil(client->width() * ratio), qCeil(client->height() * ratio));
  FDisplaySurface->repaint();
}

void THauptformular::MenuHiddenLinesClick() {
  invertCheck(menus_->MenuHiddenLines());
  redrawViewingPage();
}

void THauptformular::MenuDepthCueClick() {
  invertCheck(menus_->MenuDepthCue());
  redrawViewingPage();
}

// The display choices of the Viewing and Stereo Format menus show at once
// when the Viewing page is up: the still picture is drawn again with them,
// as a resize draws it.
void THauptformular::redrawViewingPage() {
  if (Register->currentIndex() != 1 || FSuppressRedraw) return;
  RecreateDisplaySurface(viewingPage_->Panel1());
  RenderView(viewingPage_->Panel1(), stillPose(viewAngles()));
  PresentPicture();
}

void THauptformular::MenuReverseRGClick() { invertCheck(menus_->MenuReverseRG()); }

void THauptformular::MenuReverseRBClick() { invertCheck(menus_->MenuReverseRB()); }

void THauptformular::MenuReversePrClick() { invertCheck(menus_->MenuReversePr()); }

void THauptformular::PSDateiClick() { invertCheck(menus_->PSDatei()); }

void THauptformular::MenueDateiSpeichernClick() {
  SaveDialog1.fileName = QStringLiteral("*.bmp");
  // There is nothing to save before the first picture; that gets the same
  // answer as the command on another page.
  if (Register->currentIndex() != 1 || FDrawSurface == nullptr || !FDrawSurface->hasCanvas()) {
    host_.beep();
    return;
  }
  // Starts where the user's files are; the editor's use of the dialog keeps
  // its own start.
  FileDialogRequest request = SaveDialog1;
  request.folder = dialogFolder();
  const std::optional<QString> name = host_.saveFileName(request);
  if (!name) return;
  FileProblem problem;
  if (!savePictureBmp(FDrawSurface->picture(), *name, problem)) {
    host_.messageBox(FileProblemText(problem, language_), QString::fromLatin1(kMessageCaption),
                     MessageButtons::Ok, MessageIcon::Exclamation);
  }
}

}  // namespace kelmo
