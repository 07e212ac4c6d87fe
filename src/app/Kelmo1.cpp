// The main window's life: creation with its fixed start-up order, the
// dimension choice and the release of the drawing surfaces at close.
#include "app/Kelmo1.h"

#include <cmath>

#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QShortcutEvent>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include "app/AnimationFileController.h"
#include "app/DocumentFolder.h"
#include "app/ExportController.h"
#include "app/MainMenus.h"
#include "app/ModelOpenController.h"
#include "app/PictureController.h"
#include "app/ProblemText.h"
#include "app/RadioGroup.h"
#include "app/SettingsBinding.h"
#include "app/ViewHandTurn.h"
#include "app/ViewRunner.h"
#include "model/ModelFile.h"
#include "model/mesh/ModelOpening.h"
#include "render/Bildflaeche.h"
#include "settings/RecentModels.h"

namespace kelmo {

THauptformular::THauptformular(Host& host, QWidget* parent, QString startModel)
    : QMainWindow(parent), host_(host), startModel_(std::move(startModel)) {
  buildForm();
  buildModelOpening();
  setAcceptDrops(true);
  FormCreate();
  formCreated_ = true;
  handTurn_ = new ViewHandTurn(*this);
}

// The hand-turn filter watches viewingPage_->Panel1(), which outlives this class's part of the
// destruction; it must go before the widgets send their last events.
THauptformular::~THauptformular() {
  delete handTurn_;
  // A read still running stops; its thread goes before the model it fills.
  opener_.reset();
}

void THauptformular::setDialogs(TAboutBox* aboutBox, TBtnRightDlg* frameDelayDialog) {
  aboutBox_ = aboutBox;
  frameDelayDialog_ = frameDelayDialog;
}

void THauptformular::FormCreate() {
  FModelPoints = &model_.points();

  ReadSettings();

  // A model from the command line: any kind the viewer reads. When it
  // fails, its message is shown and the start goes on with no model. The
  // settings' own model failing ends the start here.
  if (!startModel_.isEmpty()) {
    openStartModel(false);
  } else if (!openStartModel(true)) {
    return;
  }
  finishStart();
}

void THauptformular::finishStart() {
  FSuppressRedraw = true;
  FAnimationSaved = true;
  FAnimationLoaded = false;
  resize(640, 480);
  const QSize display = host_.displaySize();
  move(int(std::trunc((display.width() - width()) / 2.0)),
       int(std::trunc((display.height() - height()) / 2.0)));
  FSuppressRedraw = false;

  selectPageQuietly(0);
  adjustmentsPage_->RadioGrpBrille()->setEnabled(adjustmentsPage_->RadioGrpDim()->itemIndex() == 1);
  showTitle();
  ApplyLanguage(QStringLiteral("English"));
  menus_->MenueOptionenDeutsch()->setEnabled(false);
  menus_->MenueOptionenSpanish()->setEnabled(false);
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

bool THauptformular::eventFilter(QObject* watched, QEvent* event) {
  // A tab's mnemonic (Alt+W) picks it like a click; the tab bar ignores the
  // one of the tab already shown, so that pick is handled here.
  if (watched == Register->tabBar() && event->type() == QEvent::Shortcut) {
    const QKeySequence key = static_cast<QShortcutEvent*>(event)->key();
    const int current = Register->currentIndex();
    if (current >= 0 && Register->isTabEnabled(current) &&
        QKeySequence::mnemonic(Register->tabText(current)) == key) {
      RegisterClick();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace kelmo
