// Building the window: pages, controls with their first values and places,
// menus, help contexts and the binding of each control to its handler.
// The pages build their own controls (AdjustmentsPage, ViewingPage,
// AnimationEditorPage); the window knows them by their names.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>

#include "app/AdjustmentsPage.h"
#include "app/AnimationEditorPage.h"
#include "app/ButtonIcons.h"
#include "app/Kelmo1.h"
#include "app/MainMenus.h"
#include "app/PageParts.h"
#include "app/PictureController.h"
#include "app/RadioGroup.h"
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
  auto bind = [this](QAction* action, void (THauptformular::*handler)()) {
    connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
  };
  // Each handler of a checkable item sets its own check mark, so Qt's toggle
  // is taken back first and one click stays one change.
  auto bindCheckable = [this](QAction* action, void (THauptformular::*handler)()) {
    connect(action, &QAction::triggered, this, [this, action, handler] {
      action->setChecked(!action->isChecked());
      (this->*handler)();
    });
  };

  bind(menus_->MenueDateiOeffnen(), &THauptformular::MenueDateiOeffnenClick);
  bind(menus_->MenueDateiExportBild(), &THauptformular::MenueDateiExportBildClick);
  bind(menus_->MenueDateiExportAnimation(), &THauptformular::MenueDateiExportAnimationClick);
  bind(menus_->MenueDateiSpeichern(), &THauptformular::MenueDateiSpeichernClick);
  bind(menus_->MenueDateiBeenden(), &THauptformular::MenueDateiBeendenClick);
  bindCheckable(menus_->MenuHiddenLines(), &THauptformular::MenuHiddenLinesClick);
  bindCheckable(menus_->MenuDepthCue(), &THauptformular::MenuDepthCueClick);
  bind(menus_->MenueAnsichtZeichnen(), &THauptformular::MenueAnsichtZeichnenClick);
  bindCheckable(menus_->PSDatei(), &THauptformular::PSDateiClick);
  bindCheckable(menus_->MenueOptionenEnglish(), &THauptformular::MenueOptionenEnglishClick);
  bindCheckable(menus_->MenueOptionenDeutsch(), &THauptformular::MenueOptionenDeutschClick);
  bindCheckable(menus_->MenueOptionenSpanish(), &THauptformular::MenueOptionenSpanishClick);
  bindCheckable(menus_->MenuReverseRG(), &THauptformular::MenuReverseRGClick);
  bindCheckable(menus_->MenuReverseRB(), &THauptformular::MenuReverseRBClick);
  bindCheckable(menus_->MenuReversePr(), &THauptformular::MenuReversePrClick);
  bind(menus_->SetFrameDelay1(), &THauptformular::SetFrameDelay1Click);
  bindCheckable(menus_->MenuSaveonExit(), &THauptformular::MenuSaveonExitClick);
  bind(menus_->MenuHelpUsage(), &THauptformular::MenuHelpUsageClick);
  bind(menus_->HelponData1(), &THauptformular::HelponData1Click);
  for (QAction* item : menus_->formatItems())
    connect(item, &QAction::triggered, this, [this, item] { MenuFormatClick(item); });
  bind(menus_->MenuEyeAngle(), &THauptformular::MenuEyeAngleClick);
  bindCheckable(menus_->MenuReverseEyes(), &THauptformular::MenuReverseEyesClick);
  connect(menus_, &MainMenus::recentModelChosen, this, [this](const QString& path) { openModelFile(path); });

  connect(adjustmentsPage_->RadioGrpDim(), &RadioGroup::clicked, this, [this] { RadioGrpDimClick(); });

  // A click on the tabs: the user picking a tab, by mouse or keyboard, also
  // the tab already shown; never a page change made by the program.
  connect(Register, &QTabWidget::currentChanged, this, [this] {
    if (!programPageChange_) RegisterClick();
  });
  connect(Register, &QTabWidget::tabBarClicked, this, [this](int index) {
    if (index >= 0 && index == Register->currentIndex()) RegisterClick();
  });
  Register->tabBar()->installEventFilter(this);  // the current tab's mnemonic

  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  help->setObjectName(QStringLiteral("HelpShortcut"));
  help->setContext(Qt::WindowShortcut);
  connect(help, &QShortcut::activated, this, [this] { showHelpForFocus(); });

  connectEditorHandlers();
}

}  // namespace kelmo
