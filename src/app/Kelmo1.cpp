// The main window's life (ProgramLifecycle runs the start and the end), its
// title and language.
#include "app/Kelmo1.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QResizeEvent>

#include "app/AnimationFileController.h"
#include "app/ExportController.h"
#include "app/ModelOpenController.h"
#include "app/PictureController.h"
#include "app/ProgramLifecycle.h"
#include "app/RadioGroup.h"
#include "app/SettingsBinding.h"
#include "app/TabPages.h"
#include "app/ViewHandTurn.h"
#include "app/ViewRunner.h"
#include "render/Bildflaeche.h"

namespace kelmo {

THauptformular::THauptformular(Host& host, QWidget* parent, QString startModel)
    : QMainWindow(parent), host_(host), startModel_(std::move(startModel)) {
  buildForm();
  buildParts();
  FormCreate();
  handTurn_ = new ViewHandTurn(*this);
}

// The hand-turn and tab filters watch widgets that outlive this class's part
// of the destruction; they must go before the widgets send their last events.
THauptformular::~THauptformular() {
  delete handTurn_;
  delete pages_;
  opener_.reset();  // a read still running stops; its thread goes before the model it fills
}

void THauptformular::setDialogs(TAboutBox* aboutBox, TBtnRightDlg* frameDelayDialog) {
  life_->setAboutBox(aboutBox);
  settings_->setFrameDelayDialog(frameDelayDialog);
}

void THauptformular::FormCreate() {
  FModelPoints = &model_.points();
  life_->start(startModel_);
}

void THauptformular::FormClose() {
  delete FDrawSurface;
  FDrawSurface = nullptr;
  delete FDisplaySurface;
  FDisplaySurface = nullptr;
}

void THauptformular::closeEvent(QCloseEvent* event) { event->setAccepted(life_->end(true)); }

void THauptformular::showTitle() {
  const QString& opened = opener_->openedModel();
  setWindowTitle(opened.isEmpty() ? FMainTitle
                                  : QFileInfo(opened).fileName() + QStringLiteral(" - ") + FMainTitle);
}

QString THauptformular::dialogFolder() const { return opener_->dialogFolder(); }

void THauptformular::RadioGrpDimClick() {
  adjustmentsPage_->RadioGrpBrille()->setEnabled(adjustmentsPage_->RadioGrpDim()->itemIndex() == 1);
}

// An unknown name changes nothing, check marks included.
void THauptformular::ApplyLanguage(const QString& language) {
  const std::optional<Language> chosen = languageFromName(language);
  if (!chosen) return;
  language_ = *chosen;
  menus_->applyCaptions(*chosen);
  pages_->applyCaptions(captionsFor(*chosen));
}

void THauptformular::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (life_ && life_->started()) FormResize();
}

void THauptformular::FormResize() { pages_->resized(); }

void THauptformular::ArrangeControls() { pages_->arrange(); }

}  // namespace kelmo
