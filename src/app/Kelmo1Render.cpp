// Pictures, the window's side (PictureController draws them): the page a
// picture goes to, the display choices' items and picture saving.
//
// The checkable menu items (PSDatei and the three reverse options) are
// inverted by their handlers here; the menu connection undoes Qt's own toggle
// before calling the handler, so one click is one inversion either way.
#include <QAction>
#include <QLabel>
#include <QTabWidget>

#include "app/Kelmo1.h"
#include "app/PageSwitcher.h"
#include "app/PictureController.h"
#include "render/Bildflaeche.h"
#include "render/PictureFile.h"
#include "settings/FileProblemText.h"

namespace kelmo {

namespace {

void invertCheck(QAction* action) { action->setChecked(!action->isChecked()); }

}  // namespace

void THauptformular::RenderView(QWidget* target, const Pose& pose) {
  const int page = target == viewingPage_->Panel1() ? 1 : 2;
  if (Register->currentIndex() != page) pages_->selectQuietly(page);
  pictures_->render(target, pose, handPicture_, target == viewingPage_->Panel1());
  if (renderObserver) renderObserver(target, pose);
}

void THauptformular::RecreateDisplaySurface(QWidget* panel) { pictures_->recreateDisplaySurface(panel); }

void THauptformular::PresentPicture() { pictures_->present(); }

void THauptformular::drawPicture(QWidget* target, const Pose& pose) {
  RecreateDisplaySurface(target);
  RenderView(target, pose);
  PresentPicture();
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
  drawPicture(viewingPage_->Panel1(), stillPose(viewAngles()));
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
    host_.messageBox(fileProblemText(problem, language_), QString::fromLatin1(kMessageCaption),
                     MessageButtons::Ok, MessageIcon::Exclamation);
  }
}

}  // namespace kelmo
