// Building the window: the tabs and pages, the menus, and the parts that do
// the work, each given what it works on; then the handlers' bindings.
#include <QLabel>
#include <QTabWidget>

#include "app/AnimationFileController.h"
#include "app/ButtonIcons.h"
#include "app/ExportController.h"
#include "app/HandlerBindings.h"
#include "app/HelpCommands.h"
#include "app/Kelmo1.h"
#include "app/ModelDrop.h"
#include "app/ModelOpenController.h"
#include "app/PageParts.h"
#include "app/PictureController.h"
#include "app/ProgramLifecycle.h"
#include "app/SettingsBinding.h"
#include "app/TabPages.h"
#include "app/ViewRunner.h"

namespace kelmo {

// Must run before buildParts, which dereferences the pages and menus made here.
void THauptformular::buildForm() {
  setObjectName(QStringLiteral("Hauptformular"));
  // F1 climbs the parents of the focused control, so one without a context of its own in between
  // ends up at 100, the context showHelpContents uses too.
  setProperty(kHelpContext, 100);
  setWindowTitle(QStringLiteral("Kelmo – Drahtgittermodell eines Raumschiffs"));
  setWindowIcon(programIcon());
  resize(668, 474);
  move(150, 163);

  Register = named(new QTabWidget(this), "Register");
  Register->setProperty(kHelpContext, 100);
  setCentralWidget(Register);
  // Made without a parent; addTab hands each page to the tab widget, which then owns it. The order
  // of the three calls fixes the tab indexes 0, 1 and 2, and RenderView and redrawViewingPage
  // compare currentIndex() with 1 for the view page and take 2 for the editor.
  RegisterPage0 = adjustmentsPage_ = new AdjustmentsPage;
  Register->addTab(RegisterPage0, QStringLiteral("&Einstellungen"));
  RegisterPage1 = viewingPage_ = new ViewingPage;
  Register->addTab(RegisterPage1, QStringLiteral("&Ansicht"));
  RegisterPage2 = editorPage_ = new AnimationEditorPage(table_);
  Register->addTab(RegisterPage2, QStringLiteral("Edit Animation &File"));
  menus_ = new MainMenus(*this);

  // The picture save and the animation file controller are both given this request, so a change to
  // it concerns both.
  SaveDialog1.filter = QStringLiteral("Bitmap (*.bmp)|*.bmp");
  OpenAnimateDialog.filter.clear();
}

// The lambdas read members such as pages_ only when called, so a part may name one that is created
// further down, but must not call it while the window is still being built.
void THauptformular::buildParts() {
  auto language = [this] { return language_; };
  // ApplyLanguage uses pages_ for a known name, and pages_ is still null here, so the settings
  // must not be read before it is set below.
  settings_ = std::make_unique<SettingsBinding>(
      host_, *adjustmentsPage_, *menus_,
      SettingsBinding::WindowValues{FDataFileName, FDataFilePath, FDataHelpFile, FMainTitle, FFrameDelay,
                                    FEyeAngle},
      [this](const QString& name) { ApplyLanguage(name); });
  // Both surfaces are still null here; they are the window's members, and FormClose deletes them
  // and sets them back to null.
  pictures_ = std::make_unique<PictureController>(host_, model_,
                                                  PictureController::Window{.window = *this,
                                                                            .adjustments = *adjustmentsPage_,
                                                                            .menus = *menus_,
                                                                            .eyeAngle = FEyeAngle,
                                                                            .drawSurface = FDrawSurface,
                                                                            .displaySurface = FDisplaySurface,
                                                                            .language = language});
  // Frames go back through the window's RenderView, which brings up the target's page and calls
  // renderObserver; dragPicture keeps its default of false. openModel returns to openModelFile,
  // the function that first offers a path to openAfterDrawing.
  views_ = std::make_unique<ViewRunner>(
      host_,
      ViewRunner::Window{.adjustments = *adjustmentsPage_,
                         .editor = *editorPage_,
                         .menus = *menus_,
                         .table = table_,
                         .stopRequested = FStopRequested,
                         .frameDelay = FFrameDelay,
                         .pictureTarget = [this] { return pages_->pictureTarget(); },
                         .recreateSurface = [this](QWidget* target) { RecreateDisplaySurface(target); },
                         .render = [this](QWidget* target, const Pose& pose) { RenderView(target, pose); },
                         .present = [this] { PresentPicture(); },
                         .openModel = [this](const QString& path) { openModelFile(path); }});
  exports_ = std::make_unique<ExportController>(
      host_, model_,
      ExportController::Window{
          .parent = this,
          // The still picture the Viewing page draws, so an exported frame
          // is the frame the page shows.
          .stillView = [this] { return pictures_->stillView(viewingPage_->Panel1()); },
          .viewSize = [this] { return pages_->pictureSize(); },
          .chosenAnimation = [this] { return views_->chosenAnimation(FAnimationLoaded); },
          .folder = [this] { return dialogFolder(); },
          .language = language,
      });
  animationFiles_ = std::make_unique<AnimationFileController>(
      host_, AnimationFileController::Window{.table = table_,
                                             .editor = *editorPage_,
                                             .adjustments = *adjustmentsPage_,
                                             .openDialog = OpenAnimateDialog,
                                             .saveDialog = SaveDialog1,
                                             .language = language});

  // A program's own check of AnimateByFile also runs LoadAnimationFile from here on, so
  // animationFiles_ has to exist already.
  bindHandlers(*this);
  connect(menus_, &MainMenus::recentModelChosen, this, [this](const QString& path) { openModelFile(path); });
  pages_ = new TabPages(*this);
  bindHelpKey(*this, host_);

  // showTitle reads opener_, which is null until this assignment is done, so renamed may be called
  // only after construction.
  opener_ = std::make_unique<ModelOpenController>(host_, model_, *menus_,
                                                  ModelOpenController::Window{
                                                      .language = language,
                                                      .renamed = [this] { showTitle(); },
                                                      .show = [this] { pages_->showViewPage(); },
                                                  },
                                                  this);
  // Takes opener_ and pages_ dereferenced, so both must come first. resizeEvent tests life_ before
  // it goes on to pages_, so a resize that arrives during building stops at QMainWindow's own
  // handling.
  life_ = std::make_unique<ProgramLifecycle>(host_, *this, *opener_, *pages_);
  // openModelFile asks life_ first, so drops are accepted only once it exists.
  new ModelDrop(*this, [this](const QString& path) { openModelFile(path); });
}

}  // namespace kelmo
