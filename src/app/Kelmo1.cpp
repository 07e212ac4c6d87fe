// The main window's life (ProgramLifecycle runs the start and the end), its
// title, the languages' captions, and the pages' layout.
#include "app/Kelmo1.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QResizeEvent>
#include <QStandardPaths>
#include <QTabWidget>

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

namespace {
constexpr int kMinimumWidth = 640;  // on the settings and editor pages
constexpr int kMinimumHeight = 520;
}  // namespace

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
  frameDelayDialog_ = frameDelayDialog;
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
  const QString name = QFileInfo(openedModel_).fileName();
  setWindowTitle(openedModel_.isEmpty() ? FMainTitle : name + QStringLiteral(" - ") + FMainTitle);
}

QString THauptformular::dialogFolder() const {
  return documentFolder(openedModel_, host_.startFolder(),
                        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation), QDir::homePath());
}

void THauptformular::RadioGrpDimClick() {
  adjustmentsPage_->RadioGrpBrille()->setEnabled(adjustmentsPage_->RadioGrpDim()->itemIndex() == 1);
}

// The menus, the first two tabs, the settings page (which sets its own) and
// the view page's hint; an unknown name changes nothing, check marks included.
void THauptformular::ApplyLanguage(const QString& language) {
  const std::optional<Language> chosen = languageFromName(language);
  if (!chosen) return;
  language_ = *chosen;
  menus_->applyCaptions(*chosen);
  const Captions& c = captionsFor(*chosen);
  Register->setTabText(0, c.page0);
  Register->setTabText(1, c.page1);
  adjustmentsPage_->applyCaptions(c);
  viewingPage_->Panel1()->setToolTip(c.viewHint);
}

void THauptformular::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (life_ && life_->started()) FormResize();
}

// The pages' controls in proportion to the window, and the picture drawn
// again after a size change.
void THauptformular::FormResize() {
  const int page = Register->currentIndex();
  if (page == 1 && !FSuppressRedraw) {
    drawPicture(viewingPage_->Panel1(), stillPose(viewAngles()));
  } else if (page == 2 && !FSuppressRedraw) {
    ArrangeControls();
    drawPicture(editorPage_->PreviewPanel(), stillPose(viewAngles()));
  } else if (page == 0) {
    ArrangeControls();
  }
}

void THauptformular::ArrangeControls() {
  if (width() < kMinimumWidth) resize(kMinimumWidth, height());
  if (height() < kMinimumHeight) resize(width(), kMinimumHeight);
  adjustmentsPage_->arrange(Register->width());
  editorPage_->arrange(Register->width(), Register->height());
}

}  // namespace kelmo
