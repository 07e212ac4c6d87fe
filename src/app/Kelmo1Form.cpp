// Building the window: pages, controls with their first values and places,
// menus, help contexts and the binding of each control to its handler.
// Pages 0 and 2 place their controls absolutely, because the resize rules
// compute every position themselves.
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/AnimationEditorPage.h"
#include "app/ButtonIcons.h"
#include "app/Kelmo1.h"
#include "app/PageParts.h"
#include "app/RadioGroup.h"
#include "settings/Settings.h"

namespace kelmo {

namespace {

constexpr char kHelpContext[] = "helpContext";
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, QRect place) {
  auto* label = named(new QLabel(text, parent), name);
  label->setGeometry(place);
  return label;
}

// A setting's spin box: its range from the settings table, its start value
// from the settings' start state.
QSpinBox* makeSpin(QWidget* parent, const char* name, int SettingsValues::*setting, int step, QRect place) {
  auto* spin = named(new QSpinBox(parent), name);
  const SettingRange range = settingRange(setting);
  spin->setRange(range.low, range.high);
  spin->setSingleStep(step);
  spin->setValue(SettingsValues{}.*setting);
  spin->setGeometry(place);
  return spin;
}

QLineEdit* makeEdit(QWidget* parent, const char* name, const QString& text, QRect place) {
  auto* edit = named(new QLineEdit(text, parent), name);
  edit->setGeometry(place);
  return edit;
}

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
  RegisterPage0 = named(new QWidget, "RegisterPage0");
  Register->addTab(RegisterPage0, QStringLiteral("&Einstellungen"));

  RadioGrpDim = named(
      new TRadioGroup(QStringLiteral("&Dimensionen"),
                      {QStringLiteral("&2-dimensional"), QStringLiteral("&3-dimensional")}, RegisterPage0),
      "RadioGrpDim");
  RadioGrpDim->setGeometry(13, 32, 158, 80);
  RadioGrpPersp =
      named(new TRadioGroup(QStringLiteral("&Perspektive"),
                            {QStringLiteral("Pro&jektion"), QStringLiteral("&Fluchtpunkt")}, RegisterPage0),
            "RadioGrpPersp");
  RadioGrpPersp->setGeometry(13, 116, 158, 80);
  RadioGrpBrille =
      named(new TRadioGroup(QStringLiteral("&Brillentyp"),
                            {QStringLiteral("Pris&menbrille"), QStringLiteral("&Rot-Grün-Brille"),
                             QStringLiteral("Rot-&Blau-Brille")},
                            RegisterPage0),
            "RadioGrpBrille");
  RadioGrpBrille->setGeometry(13, 200, 158, 105);

  GroupBoxOrientierung =
      named(new QGroupBox(QStringLiteral("&Orientierung"), RegisterPage0), "GroupBoxOrientierung");
  GroupBoxOrientierung->setGeometry(178, 32, 224, 140);
  RollLabel = makeLabel(GroupBoxOrientierung, "RollLabel", QStringLiteral("Rollwinkel:"), {10, 28, 98, 22});
  StampfLabel =
      makeLabel(GroupBoxOrientierung, "StampfLabel", QStringLiteral("Stampfwinkel:"), {10, 64, 98, 22});
  GierLabel = makeLabel(GroupBoxOrientierung, "GierLabel", QStringLiteral("Gierwinkel:"), {10, 100, 98, 22});
  Rollen = makeSpin(GroupBoxOrientierung, "Rollen", &SettingsValues::angleRoll, 5, {112, 28, 101, 24});
  Stampfen = makeSpin(GroupBoxOrientierung, "Stampfen", &SettingsValues::anglePitch, 5, {112, 64, 101, 24});
  Gieren = makeSpin(GroupBoxOrientierung, "Gieren", &SettingsValues::angleYaw, 5, {112, 100, 101, 24});
  RollLabel->setBuddy(Rollen);
  StampfLabel->setBuddy(Stampfen);
  GierLabel->setBuddy(Gieren);

  GroupBoxSkalierung =
      named(new QGroupBox(QStringLiteral("Größenskalierung"), RegisterPage0), "GroupBoxSkalierung");
  GroupBoxSkalierung->setGeometry(178, 184, 224, 65);
  ZoomLabel = makeLabel(GroupBoxSkalierung, "ZoomLabel", QStringLiteral("&Zoomfaktor:"), {10, 28, 98, 22});
  Zoom = makeSpin(GroupBoxSkalierung, "Zoom", &SettingsValues::zoom, 5, {112, 28, 101, 24});
  ZoomLabel->setBuddy(Zoom);

  for (QWidget* group : std::initializer_list<QWidget*>{RadioGrpDim, RadioGrpPersp, RadioGrpBrille,
                                                        GroupBoxOrientierung, GroupBoxSkalierung})
    group->setProperty(kHelpContext, 102);

  // The three animation choices are the group box's children and so form
  // one exclusive set.
  GroupBoxAnimate = named(new QGroupBox(QStringLiteral("Animation"), RegisterPage0), "GroupBoxAnimate");
  GroupBoxAnimate->setGeometry(409, 32, 224, 273);
  AnimateNone = named(new QRadioButton(QStringLiteral("no Animation"), GroupBoxAnimate), "AnimateNone");
  AnimateNone->setGeometry(10, 24, 200, 22);
  AnimateNone->setChecked(true);
  AnimateByInkr = named(new QRadioButton(QStringLiteral("Increment by"), GroupBoxAnimate), "AnimateByInkr");
  AnimateByInkr->setGeometry(10, 50, 200, 22);
  RollinkrLabel =
      makeLabel(GroupBoxAnimate, "RollinkrLabel", QStringLiteral("Rollwinkel:"), {28, 78, 104, 22});
  StampfinkrLabel =
      makeLabel(GroupBoxAnimate, "StampfinkrLabel", QStringLiteral("Stampfwinkel:"), {28, 108, 104, 22});
  GierinkrLabel =
      makeLabel(GroupBoxAnimate, "GierinkrLabel", QStringLiteral("Gierwinkel:"), {28, 138, 104, 22});
  BildAnzahlLabel =
      makeLabel(GroupBoxAnimate, "BildAnzahlLabel", QStringLiteral("Anzahl Bilder:"), {28, 168, 104, 22});
  RollInkr = makeEdit(GroupBoxAnimate, "RollInkr", SettingsValues{}.incrRoll, {134, 78, 78, 24});
  StampfInkr = makeEdit(GroupBoxAnimate, "StampfInkr", SettingsValues{}.incrPitch, {134, 108, 78, 24});
  GierInkr = makeEdit(GroupBoxAnimate, "GierInkr", SettingsValues{}.incrYaw, {134, 138, 78, 24});
  BildAnzahl = makeSpin(GroupBoxAnimate, "BildAnzahl", &SettingsValues::frames, 1, {134, 168, 78, 24});
  RollinkrLabel->setBuddy(RollInkr);
  StampfinkrLabel->setBuddy(StampfInkr);
  GierinkrLabel->setBuddy(GierInkr);
  BildAnzahlLabel->setBuddy(BildAnzahl);
  AnimateByFile = named(new QRadioButton(QStringLiteral("load from file"), GroupBoxAnimate), "AnimateByFile");
  AnimateByFile->setGeometry(10, 206, 200, 22);

  // ---- page 1: the picture ----
  RegisterPage1 = named(new QWidget, "RegisterPage1");
  Register->addTab(RegisterPage1, QStringLiteral("&Ansicht"));
  Panel1 = named(new QLabel(RegisterPage1), "Panel1");
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  auto* viewLayout = new QVBoxLayout(RegisterPage1);
  viewLayout->setContentsMargins(0, 0, 0, 0);
  viewLayout->addWidget(Panel1);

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
