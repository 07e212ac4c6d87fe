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
#include "app/PageParts.h"
#include "app/RadioGroup.h"
#include "app/ViewingPage.h"

namespace kelmo {

namespace {

QAction* makeAction(QMenu* menu, const char* name, const QString& caption, bool checkable = false,
                    bool checked = false) {
  auto* action = named(menu->addAction(caption), name);
  action->setCheckable(checkable);
  action->setChecked(checked);
  return action;
}

}  // namespace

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
  // The page's controls under the names the rest of the program knows them by.
  const AdjustmentsPage::Controls& c = adjustmentsPage_->controls();
  RadioGrpDim = c.RadioGrpDim;
  RadioGrpPersp = c.RadioGrpPersp;
  RadioGrpBrille = c.RadioGrpBrille;
  GroupBoxOrientierung = c.GroupBoxOrientierung;
  RollLabel = c.RollLabel;
  StampfLabel = c.StampfLabel;
  GierLabel = c.GierLabel;
  Rollen = c.Rollen;
  Stampfen = c.Stampfen;
  Gieren = c.Gieren;
  GroupBoxSkalierung = c.GroupBoxSkalierung;
  ZoomLabel = c.ZoomLabel;
  Zoom = c.Zoom;
  GroupBoxAnimate = c.GroupBoxAnimate;
  AnimateNone = c.AnimateNone;
  AnimateByInkr = c.AnimateByInkr;
  AnimateByFile = c.AnimateByFile;
  RollinkrLabel = c.RollinkrLabel;
  StampfinkrLabel = c.StampfinkrLabel;
  GierinkrLabel = c.GierinkrLabel;
  BildAnzahlLabel = c.BildAnzahlLabel;
  RollInkr = c.RollInkr;
  StampfInkr = c.StampfInkr;
  GierInkr = c.GierInkr;
  BildAnzahl = c.BildAnzahl;

  // ---- page 1: the picture ----
  auto* viewingPage = new ViewingPage;
  RegisterPage1 = viewingPage;
  Register->addTab(RegisterPage1, QStringLiteral("&Ansicht"));
  Panel1 = viewingPage->panel();

  buildEditorPage();
  buildMenus();

  SaveDialog1.filter = QStringLiteral("Bitmap (*.bmp)|*.bmp");
  OpenAnimateDialog.filter.clear();

  connectHandlers();
}

void THauptformular::buildEditorPage() {
  editorPage_ = new AnimationEditorPage(table_);
  RegisterPage2 = editorPage_;
  Register->addTab(RegisterPage2, QStringLiteral("Edit Animation &File"));
  // The page's controls under the names the rest of the program knows them by.
  GroupBoxAnimateEdit = editorPage_->box();
  AnimateGrid = editorPage_->grid();
  btnAnimateFileNew = editorPage_->newButton();
  btnAnimateFileLoad = editorPage_->loadButton();
  btnAnimateFileSave = editorPage_->saveButton();
  AnimateFileName = editorPage_->fileName();
  btnAddLine = editorPage_->addLineButton();
  btnInsertLine = editorPage_->insertLineButton();
  btnDeleteLine = editorPage_->deleteLineButton();
  cbFlightpathAlign = editorPage_->flightPathBox();
  PreviewPanel = editorPage_->preview();
}

void THauptformular::buildMenus() {
  Menue = named(new QMenuBar(this), "Menue");
  setMenuBar(Menue);

  MenueDatei = named(Menue->addMenu(QStringLiteral("&Datei")), "MenueDatei");
  // Opening models comes first, before exporting, saving and exiting.
  MenueDateiOeffnen = makeAction(MenueDatei, "MenueDateiOeffnen", QStringLiteral("Modell \u00f6&ffnen..."));
  MenueDateiOeffnen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  MenueDateiZuletzt = named(MenueDatei->addMenu(QStringLiteral("&Letzte Modelle")), "MenueDateiZuletzt");
  MenueDateiOeffnenSeparator = named(MenueDatei->addSeparator(), "MenueDateiOeffnenSeparator");
  MenueDateiExportBild =
      makeAction(MenueDatei, "MenueDateiExportBild", QStringLiteral("Bild &exportieren..."));
  MenueDateiExportAnimation =
      makeAction(MenueDatei, "MenueDateiExportAnimation", QStringLiteral("&Animation exportieren..."));
  MenueDateiSpeichern = makeAction(MenueDatei, "MenueDateiSpeichern", QStringLiteral("Bild &speichern"));
  MenueDateiSpeichern->setEnabled(false);
  MenueDateiSeparator = named(MenueDatei->addSeparator(), "MenueDateiSeparator");
  MenueDateiBeenden = makeAction(MenueDatei, "MenueDateiBeenden", QStringLiteral("&Beenden"));

  MenueAnsicht = named(Menue->addMenu(QStringLiteral("&Ansicht")), "MenueAnsicht");
  MenuHiddenLines =
      makeAction(MenueAnsicht, "MenuHiddenLines", QStringLiteral("&Verdeckte Linien ausblenden"), true);
  MenuDepthCue = makeAction(MenueAnsicht, "MenuDepthCue", QStringLiteral("&Tiefenstaffelung"), true);
  MenueAnsichtZeichnen = makeAction(MenueAnsicht, "MenueAnsichtZeichnen", QStringLiteral("&Zeichnen"));
  PSDatei = makeAction(MenueAnsicht, "PSDatei", QStringLiteral("PS-Datei erzeugen"), true);

  MenueOptionen = named(Menue->addMenu(QStringLiteral("&Optionen")), "MenueOptionen");
  buildStereoFormatMenu();
  N3 = named(MenueOptionen->addMenu(QStringLiteral("&Language")), "N3");
  MenueOptionenEnglish = makeAction(N3, "MenueOptionenEnglish", QStringLiteral("Englisch"), true);
  MenueOptionenDeutsch = makeAction(N3, "MenueOptionenDeutsch", QStringLiteral("Deutsch"), true, true);
  MenueOptionenSpanish = makeAction(N3, "MenueOptionenSpanish", QStringLiteral("Spanisch"), true);
  MenuGlassReverse = named(MenueOptionen->addMenu(QStringLiteral("&Glasses")), "MenuGlassReverse");
  MenuReverseRG = makeAction(MenuGlassReverse, "MenuReverseRG", QStringLiteral("Reverse Red/Green"), true);
  MenuReverseRB = makeAction(MenuGlassReverse, "MenuReverseRB", QStringLiteral("Reverse Red/Blue"), true);
  MenuReversePr = makeAction(MenuGlassReverse, "MenuReversePr", QStringLiteral("Reverse Prisms"), true);
  SetFrameDelay1 = makeAction(MenueOptionen, "SetFrameDelay1", QStringLiteral("Set Frame &Delay"));
  N1 = named(MenueOptionen->addSeparator(), "N1");
  MenuSaveonExit = makeAction(MenueOptionen, "MenuSaveonExit", QStringLiteral("&Save on Exit"), true, true);

  MenueHelp = named(Menue->addMenu(QStringLiteral("&Help")), "MenueHelp");
  MenuHelpUsage = makeAction(MenueHelp, "MenuHelpUsage", QStringLiteral("&Help on Viewer"));
  HelponData1 = makeAction(MenueHelp, "HelponData1", QStringLiteral("Help on &Data"));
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

  bind(MenueDateiOeffnen, &THauptformular::MenueDateiOeffnenClick);
  bind(MenueDateiExportBild, &THauptformular::MenueDateiExportBildClick);
  bind(MenueDateiExportAnimation, &THauptformular::MenueDateiExportAnimationClick);
  bind(MenueDateiSpeichern, &THauptformular::MenueDateiSpeichernClick);
  bind(MenueDateiBeenden, &THauptformular::MenueDateiBeendenClick);
  bindCheckable(MenuHiddenLines, &THauptformular::MenuHiddenLinesClick);
  bindCheckable(MenuDepthCue, &THauptformular::MenuDepthCueClick);
  bind(MenueAnsichtZeichnen, &THauptformular::MenueAnsichtZeichnenClick);
  bindCheckable(PSDatei, &THauptformular::PSDateiClick);
  bindCheckable(MenueOptionenEnglish, &THauptformular::MenueOptionenEnglishClick);
  bindCheckable(MenueOptionenDeutsch, &THauptformular::MenueOptionenDeutschClick);
  bindCheckable(MenueOptionenSpanish, &THauptformular::MenueOptionenSpanishClick);
  bindCheckable(MenuReverseRG, &THauptformular::MenuReverseRGClick);
  bindCheckable(MenuReverseRB, &THauptformular::MenuReverseRBClick);
  bindCheckable(MenuReversePr, &THauptformular::MenuReversePrClick);
  bind(SetFrameDelay1, &THauptformular::SetFrameDelay1Click);
  bindCheckable(MenuSaveonExit, &THauptformular::MenuSaveonExitClick);
  bind(MenuHelpUsage, &THauptformular::MenuHelpUsageClick);
  bind(HelponData1, &THauptformular::HelponData1Click);

  connect(RadioGrpDim, &TRadioGroup::clicked, this, [this] { RadioGrpDimClick(); });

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
