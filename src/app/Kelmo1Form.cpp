// Building the window: pages, controls with their first values and places,
// menus, help contexts, the controllers, and the bindings of the tabs, the
// recent models and F1 (HandlerBindings binds the handlers).
// The pages build their own controls (AdjustmentsPage, ViewingPage,
// AnimationEditorPage); the window knows them by their names.
#include <QShortcut>
#include <QTabWidget>

#include "app/AdjustmentsPage.h"
#include "app/AnimationEditorPage.h"
#include "app/ButtonIcons.h"
#include "app/HandlerBindings.h"
#include "app/Kelmo1.h"
#include "app/MainMenus.h"
#include "app/PageParts.h"
#include "app/PageSwitcher.h"
#include "app/PictureController.h"
#include "app/SettingsBinding.h"
#include "app/ViewingPage.h"

namespace kelmo {

void THauptformular::buildForm() {
  setObjectName(QStringLiteral("Hauptformular"));
  setProperty(kHelpContext, 100);
  setWindowTitle(QStringLiteral("Kelmo – Drahtgittermodell eines Raumschiffs"));
  setWindowIcon(programIcon());
  resize(668, 474);
  move(150, 163);

  Register = named(new QTabWidget(this), "Register");
  Register->setProperty(kHelpContext, 100);
  setCentralWidget(Register);

  // ---- page 0: settings ----
  adjustmentsPage_ = new AdjustmentsPage;
  RegisterPage0 = adjustmentsPage_;
  Register->addTab(RegisterPage0, QStringLiteral("&Einstellungen"));

  // ---- page 1: the picture ----
  viewingPage_ = new ViewingPage;
  RegisterPage1 = viewingPage_;
  Register->addTab(RegisterPage1, QStringLiteral("&Ansicht"));

  buildEditorPage();
  menus_ = new MainMenus(*this);
  settings_ = std::make_unique<SettingsBinding>(
      *adjustmentsPage_, *menus_,
      SettingsBinding::WindowValues{FDataFileName, FDataFilePath, FDataHelpFile, FMainTitle, FFrameDelay,
                                    FEyeAngle},
      [this](const QString& language) { ApplyLanguage(language); });

  SaveDialog1.filter = QStringLiteral("Bitmap (*.bmp)|*.bmp");
  OpenAnimateDialog.filter.clear();

  pictures_ = std::make_unique<PictureController>(
      host_, model_,
      PictureController::Window{.window = *this,
                                .adjustments = *adjustmentsPage_,
                                .menus = *menus_,
                                .eyeAngle = FEyeAngle,
                                .drawSurface = FDrawSurface,
                                .displaySurface = FDisplaySurface,
                                .language = [this] { return language_; }});
  buildViewRunner();
  buildExports();
  buildAnimationFiles();
  connectHandlers();
}

void THauptformular::buildEditorPage() {
  editorPage_ = new AnimationEditorPage(table_);
  RegisterPage2 = editorPage_;
  Register->addTab(RegisterPage2, QStringLiteral("Edit Animation &File"));
}

void THauptformular::connectHandlers() {
  bindHandlers(*this);
  connect(menus_, &MainMenus::recentModelChosen, this, [this](const QString& path) { openModelFile(path); });
  pages_ = new PageSwitcher(*this);

  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  help->setObjectName(QStringLiteral("HelpShortcut"));
  help->setContext(Qt::WindowShortcut);
  connect(help, &QShortcut::activated, this, [this] { showHelpForFocus(); });
}

}  // namespace kelmo
