// The handlers of the menus and the editor and the window's side of the
// pictures, each a call into the part that owns its work. A checkable item's
// handler sets its own check mark, so one called directly behaves like a
// click (HandlerBindings undoes Qt's toggle).
#include <QAction>
#include <QLabel>
#include <QTabWidget>

#include "animation/FlightPath.h"
#include "app/AnimationFileController.h"
#include "app/ExportController.h"
#include "app/HelpCommands.h"
#include "app/Kelmo1.h"
#include "app/ModelOpenController.h"
#include "app/PictureController.h"
#include "app/ProgramLifecycle.h"
#include "app/SettingsBinding.h"
#include "app/TabPages.h"
#include "app/ViewRunner.h"

namespace kelmo {

namespace {
void invertCheck(QAction* action) { action->setChecked(!action->isChecked()); }
}  // namespace

void THauptformular::MenueDateiOeffnenClick() {
  if (const std::optional<QString> file = opener_->askForFile(dialogFolder())) openModelFile(*file);
}

void THauptformular::openModelFile(const QString& path) {
  if (life_->ended() || views_->openAfterDrawing(path)) return;
  opener_->open(path);
}

void THauptformular::MenueDateiSpeichernClick() {
  pictures_->saveShownPicture(Register->currentIndex() == 1, SaveDialog1, dialogFolder());
}
void THauptformular::MenueDateiExportBildClick() { exports_->exportPicture(); }
void THauptformular::MenueDateiExportAnimationClick() { exports_->exportAnimation(); }
void THauptformular::MenueDateiBeendenClick() { life_->end(false); }

void THauptformular::RegisterClick() { pages_->picked(); }
void THauptformular::MenueAnsichtZeichnenClick() { DrawView(); }
void THauptformular::DrawView() { views_->draw(); }
void THauptformular::WaitFrameDelay(double delayMs) { views_->waitFrameDelay(delayMs); }
void THauptformular::SetViewMenusEnabled(bool enabled) { views_->setMenusEnabled(enabled); }

void THauptformular::PSDateiClick() { invertCheck(menus_->PSDatei()); }
void THauptformular::MenuReverseRGClick() { invertCheck(menus_->MenuReverseRG()); }
void THauptformular::MenuReverseRBClick() { invertCheck(menus_->MenuReverseRB()); }
void THauptformular::MenuReversePrClick() { invertCheck(menus_->MenuReversePr()); }
void THauptformular::MenuSaveonExitClick() { invertCheck(menus_->MenuSaveonExit()); }
void THauptformular::MenueOptionenEnglishClick() { ApplyLanguage(QStringLiteral("English")); }

void THauptformular::ReadSettings() { settings_->read(); }
void THauptformular::WriteSettings() { settings_->write(language_); }
void THauptformular::SetFrameDelay1Click() { settings_->askFrameDelay(); }

void THauptformular::MenuHelpUsageClick() { showHelpContents(host_, QStringLiteral("kelmovwr.hlp")); }
void THauptformular::HelponData1Click() { showHelpContents(host_, FDataHelpFile); }

// The editor speaks in table rows: titles are row 0, data rows 1..N.
void THauptformular::NewAnimation() { animationFiles_->startNew(); }
bool THauptformular::AskSaveAnimation() { return animationFiles_->askSave(); }
void THauptformular::LoadAnimationFile() { animationFiles_->load(); }
bool THauptformular::SaveAnimationFile() { return animationFiles_->save(); }
Pose THauptformular::PoseFromTable(int row) const {
  return kelmo::PoseFromTable(table_, row, editorPage_->flightPathAligned());
}

void THauptformular::btnAnimateFileLoadClick() {
  table_.fileName.clear();
  editorPage_->showFileName();
  LoadAnimationFile();
}
void THauptformular::btnAnimateFileSaveClick() { SaveAnimationFile(); }
void THauptformular::btnInsertLineClick() { editorPage_->insertLine(); }
void THauptformular::btnAddLineClick() { editorPage_->addLine(); }
void THauptformular::btnDeleteLineClick() { editorPage_->deleteLine(); }

void THauptformular::AnimateGridSetEditText(int column, int row, const QString& /*text*/) {
  FAnimationSaved = false;
  AnimateGridSelectCell(column, row);
}

// An edited or chosen row is shown in the preview.
void THauptformular::AnimateGridSelectCell(int /*column*/, int row) {
  drawPicture(pages_->pictureTarget(), PoseFromTable(static_cast<qint16>(row)));
}

// Pictures (PictureController draws them) go to the page of their target.
void THauptformular::RenderView(QWidget* target, const Pose& pose, bool dragPicture) {
  const int page = target == viewingPage_->Panel1() ? 1 : 2;
  if (Register->currentIndex() != page) pages_->selectQuietly(page);
  pictures_->render(target, pose, dragPicture, target == viewingPage_->Panel1());
  if (renderObserver) renderObserver(target, pose);
}

void THauptformular::RecreateDisplaySurface(QWidget* panel) { pictures_->recreateDisplaySurface(panel); }

void THauptformular::PresentPicture() { pictures_->present(); }

void THauptformular::drawPicture(QWidget* target, const Pose& pose) {
  RecreateDisplaySurface(target);
  RenderView(target, pose);
  PresentPicture();
}

ViewAngles THauptformular::viewAngles() const { return adjustmentsPage_->viewAngles(); }

Increments THauptformular::increments() const { return adjustmentsPage_->increments(); }

// A display choice shows at once when the Viewing page is up: the still
// picture is drawn again with it, as a resize draws it; elsewhere the next
// picture takes it.
void THauptformular::redrawViewingPage() {
  if (Register->currentIndex() != 1 || FSuppressRedraw) return;
  drawPicture(viewingPage_->Panel1(), stillPose(viewAngles()));
}

void THauptformular::MenuEyeAngleClick() {
  if (pictures_->askEyeAngle()) redrawViewingPage();
}

}  // namespace kelmo
