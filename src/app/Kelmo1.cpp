// The main window's life (ProgramLifecycle runs the start and the end), its
// title, the dimension choice and the release of the drawing surfaces.
#include "app/Kelmo1.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "app/AnimationFileController.h"
#include "app/DocumentFolder.h"
#include "app/ExportController.h"
#include "app/ModelOpenController.h"
#include "app/PageSwitcher.h"
#include "app/PictureController.h"
#include "app/ProgramLifecycle.h"
#include "app/RadioGroup.h"
#include "app/SettingsBinding.h"
#include "app/ViewHandTurn.h"
#include "app/ViewRunner.h"
#include "render/Bildflaeche.h"

namespace kelmo {

THauptformular::THauptformular(Host& host, QWidget* parent, QString startModel)
    : QMainWindow(parent), host_(host), startModel_(std::move(startModel)) {
  buildForm();
  buildModelOpening();
  life_ = std::make_unique<ProgramLifecycle>(host_, *this, *opener_, *pages_);
  setAcceptDrops(true);
  FormCreate();
  handTurn_ = new ViewHandTurn(*this);
}

// The hand-turn and tab filters watch widgets that outlive this class's part of the
// destruction; they must go before the widgets send their last events.
THauptformular::~THauptformular() {
  delete handTurn_;
  delete pages_;
  // A read still running stops; its thread goes before the model it fills.
  opener_.reset();
}

void THauptformular::setDialogs(TAboutBox* aboutBox, TBtnRightDlg* frameDelayDialog) {
  life_->setAboutBox(aboutBox);
  frameDelayDialog_ = frameDelayDialog;
}

void THauptformular::FormCreate() {
  FModelPoints = &model_.points();
  life_->start(startModel_);
}

void THauptformular::showTitle() {
  if (openedModel_.isEmpty()) {
    setWindowTitle(FMainTitle);
  } else {
    setWindowTitle(QFileInfo(openedModel_).fileName() + QStringLiteral(" - ") + FMainTitle);
  }
}

QString THauptformular::dialogFolder() const {
  return documentFolder(openedModel_, host_.startFolder(),
                        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation), QDir::homePath());
}

void THauptformular::RadioGrpDimClick() {
  adjustmentsPage_->RadioGrpBrille()->setEnabled(adjustmentsPage_->RadioGrpDim()->itemIndex() == 1);
}

void THauptformular::FormClose() {
  delete FDrawSurface;
  FDrawSurface = nullptr;
  delete FDisplaySurface;
  FDisplaySurface = nullptr;
}

void THauptformular::closeEvent(QCloseEvent* event) { event->setAccepted(life_->end(true)); }

void THauptformular::MenueDateiBeendenClick() { life_->end(false); }

}  // namespace kelmo
