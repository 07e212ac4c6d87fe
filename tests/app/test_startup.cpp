// Start-up of the program: the entry's windows, the creation handler's fixed
// order and its two early ends.
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include "app/RadioGroup.h"
#include "render/Bildflaeche.h"
#include "support/KelmoWindowTest.h"
#include "support/WindowAccess.h"

namespace kelmo::test {
namespace {

using Kind = ScriptedHost::Kind;

// Writes no model in advance, because some tests need the data file to be missing or bad. Each
// test prepares its files and host values first and then creates the windows, since the whole
// start runs during that creation.
class StartupTest : public KelmoWindowTest {
 protected:
  // The window as a start that ended early leaves it.
  void expectDesignState() {
    // A full start would have resized the window to 640 by 480 and centred it, so the design size
    // and position show that those steps were not reached.
    EXPECT_EQ(main().size(), QSize(668, 474));
    EXPECT_EQ(main().pos(), QPoint(150, 163));
    EXPECT_EQ(main().windowTitle(), QStringLiteral("Kelmo – Drahtgittermodell eines Raumschiffs"));
    // Disabling German and Spanish belongs to the later part of the start, so all three items are
    // still enabled.
    EXPECT_TRUE(main().menus().MenueOptionenDeutsch()->isEnabled());
    EXPECT_TRUE(main().menus().MenueOptionenEnglish()->isEnabled());
    EXPECT_TRUE(main().menus().MenueOptionenSpanish()->isEnabled());
    // A full start sets this to true.
    EXPECT_FALSE(main().FAnimationSaved);
    EXPECT_FALSE(main().FAnimationLoaded);
    EXPECT_TRUE(main().adjustments().RadioGrpBrille()->isEnabled());
  }
};

TEST_F(StartupTest, EntryCreatesHiddenWindowsWithTitleAndHelpFile) {
  writeModel();
  createWindows();
  EXPECT_EQ(applicationTitle(), QStringLiteral("KELMO - kELMO 2.0"));
  EXPECT_EQ(applicationHelpFile(), QStringLiteral("KELMO.HLP"));
  // Checked with ASSERT because the lines below dereference all three pointers.
  ASSERT_TRUE(windows.main && windows.aboutBox && windows.frameDelayDialog);
  EXPECT_EQ(windows.main->objectName(), QStringLiteral("Hauptformular"));
  EXPECT_EQ(windows.aboutBox->objectName(), QStringLiteral("AboutBox"));
  EXPECT_EQ(windows.frameDelayDialog->objectName(), QStringLiteral("BtnRightDlg"));
  EXPECT_FALSE(windows.main->isVisible());
  EXPECT_FALSE(windows.aboutBox->isVisible());
  EXPECT_FALSE(windows.frameDelayDialog->isVisible());
  // Nothing is drawn at start.
  EXPECT_EQ(main().FDrawSurface, nullptr);
  EXPECT_EQ(main().FDisplaySurface, nullptr);
  // A good start shows no message, dialog or beep.
  EXPECT_TRUE(host.events.empty());
  EXPECT_FALSE(main().windowIcon().isNull());
  // The running program is named under its icon; the title stays the window's own.
  EXPECT_EQ(main().windowIconText(), QStringLiteral("KELMO - kELMO 2.0"));
  EXPECT_EQ(main().windowTitle(), QStringLiteral("KELMO - kELMO"));
}

// The picture-only buttons of the editor say in words what they do, to the
// mouse pointer and to a screen reader, each its own words.
TEST_F(StartupTest, EditorFileButtonsHaveTooltipsAndAccessibleNames) {
  writeModel();
  createWindows();
  struct Case {
    QToolButton* button;
    const char* words;
  };
  // Tooltip and accessible name are separate properties in Qt, so each is compared for each
  // button.
  for (const Case& c : {Case{main().editor().btnAnimateFileNew(), "New animation table"},
                        Case{main().editor().btnAnimateFileLoad(), "Load animation file"},
                        Case{main().editor().btnAnimateFileSave(), "Save animation file"}}) {
    EXPECT_EQ(c.button->toolTip(), QString::fromLatin1(c.words)) << c.words;
    EXPECT_EQ(c.button->accessibleName(), QString::fromLatin1(c.words)) << c.words;
  }
}

TEST_F(StartupTest, MissingDataFileReportsOnceAndKeepsTheDesign) {
  createWindows();
  // Counts every kind of event, so nothing else may accompany the message. The ASSERT also guards
  // the access to element 0.
  ASSERT_EQ(host.events.size(), 1u);
  const ScriptedHost::Event& e = host.events[0];
  EXPECT_EQ(e.kind, Kind::Message);
  EXPECT_EQ(e.text, QStringLiteral("Data file not found."));
  EXPECT_EQ(e.caption, QStringLiteral("KELMO - kELMO"));
  EXPECT_EQ(e.icon, MessageIcon::Stop);
  EXPECT_EQ(e.buttons, MessageButtons::Ok);
  expectDesignState();
  EXPECT_EQ(main().FModelPoints->Count(), 0u);
  // ReadSettings ran before: its default language is in place.
  EXPECT_TRUE(main().menus().MenueOptionenEnglish()->isChecked());
  EXPECT_FALSE(main().menus().MenueOptionenDeutsch()->isChecked());
}

TEST_F(StartupTest, DataFileThatIsADirectoryCountsAsMissing) {
  writeSettings("[Datafile]\nFilename=models\n");
  // The path exists but is a folder, so a mere test for existence would not be enough to get this
  // message.
  ASSERT_TRUE(QDir().mkdir(path(QStringLiteral("models"))));
  createWindows();
  EXPECT_EQ(host.messageTexts(), std::vector<QString>{QStringLiteral("Data file not found.")});
  expectDesignState();
}

TEST_F(StartupTest, BadTokenNamesFileLineAndTokenAndKeepsEarlierPoints) {
  writeSettings("[Datafile]\nFilename=ship.dat\n");
  writeFile(QStringLiteral("ship.dat"), "1 2 3\n4 5 6\n7 1,5 9\n10 11 12\n");
  createWindows();
  ASSERT_EQ(host.events.size(), 1u);
  EXPECT_EQ(host.events[0].text, QStringLiteral("Invalid numeric input in \"ship.dat\", line 3: \"1,5\"."));
  EXPECT_EQ(host.events[0].caption, QStringLiteral("KELMO - kELMO"));
  EXPECT_EQ(host.events[0].icon, MessageIcon::Stop);
  ASSERT_EQ(main().FModelPoints->Count(), 2u);
  // Index 1 is the second line of the file, 4 5 6.
  EXPECT_EQ((*main().FModelPoints)[1].X, 4);
  EXPECT_EQ((*main().FModelPoints)[1].Z, 6);
  expectDesignState();
}

TEST_F(StartupTest, NormalStartSizesCentresAndAppliesEnglish) {
  writeModel();
  // Asks for German on purpose: the start must still end in English.
  writeSettings("[Datafile]\nMainTitle=Starship in wire\n[Options]\nLanguage=Deutsch\n");
  createWindows();
  EXPECT_TRUE(host.events.empty());
  EXPECT_EQ(main().size(), QSize(640, 480));
  // Centred on a display of 1024 by 768: (1024 - 640) / 2 = 192 and (768 - 480) / 2 = 144.
  EXPECT_EQ(main().pos(), QPoint(192, 144));
  EXPECT_EQ(main().Register->currentIndex(), 0);
  EXPECT_EQ(main().windowTitle(), QStringLiteral("Starship in wire"));
  EXPECT_EQ(main().Register->tabText(0), QStringLiteral("&Adjustments"));
  EXPECT_EQ(main().menus().MenueDatei()->title(), QStringLiteral("&File"));
  EXPECT_TRUE(main().menus().MenueOptionenEnglish()->isChecked());
  EXPECT_FALSE(main().menus().MenueOptionenDeutsch()->isChecked());
  EXPECT_TRUE(main().menus().MenueOptionenEnglish()->isEnabled());
  EXPECT_FALSE(main().menus().MenueOptionenDeutsch()->isEnabled());
  EXPECT_FALSE(main().menus().MenueOptionenSpanish()->isEnabled());
  EXPECT_TRUE(main().FAnimationSaved);
  EXPECT_FALSE(main().FAnimationLoaded);
  EXPECT_FALSE(main().FSuppressRedraw);
  // 8 points and the extra zero record that the trailing line end starts.
  EXPECT_EQ(main().FModelPoints->Count(), 9u);
  EXPECT_EQ(main().FDrawSurface, nullptr);
}

TEST_F(StartupTest, ModelFromTheCommandLineIsReadInsteadOfTheSettingsFile) {
  writeModel();
  writeSettings("[Datafile]\nFilename=Kelmo.dat\n");
  // Kept for the comparison at the end, which shows that a start with a given file does not touch
  // the settings.
  const QByteArray settingsBefore = settingsText();
  // Has no line end after the last point, so exactly two points are read and no extra zero record
  // follows.
  writeFile(QStringLiteral("given.dat"), "1 2 3\n4 5 6");
  // Called directly, because the file from the command line is passed as the second argument.
  windows = createKelmoWindows(host, QStringLiteral("given.dat"));
  EXPECT_TRUE(host.events.empty());
  ASSERT_EQ(main().FModelPoints->Count(), 2u);
  EXPECT_EQ((*main().FModelPoints)[1].Y, 5);
  // The settings' file name stays in this field, so the file given for one run does not take its
  // place.
  EXPECT_EQ(main().FDataFileName, QStringLiteral("Kelmo.dat"));
  EXPECT_EQ(main().size(), QSize(640, 480));
  // The title names the file shown; the settings keep their own title.
  EXPECT_EQ(main().windowTitle(), QStringLiteral("given.dat - KELMO - kELMO"));
  EXPECT_EQ(main().FMainTitle, QStringLiteral("KELMO - kELMO"));
  EXPECT_EQ(settingsText(), settingsBefore);
}

TEST_F(StartupTest, MeshFromTheCommandLineIsFittedAndDrawsItsTwelveEdges) {
  // No Kelmo.dat here: the settings' file is not read, so not missed.
  const QString cube = QStringLiteral(KELMO_TEST_DATA_DIR "/mesh/cube.obj");
  windows = createKelmoWindows(host, cube);
  EXPECT_TRUE(host.events.empty());
  const TObjectDataList& points = *main().FModelPoints;
  // A marker before each polyline and one at the end; the walk draws one
  // line per point after the first of its polyline: 12 for the cube.
  std::size_t markers = 0;
  // Counts the pen-up records, which separate the polylines and close the list.
  for (std::size_t i = 0; i < points.Count(); ++i) markers += points[i].isPenUp() ? 1 : 0;
  // With m markers there are m - 1 polylines and Count - m real points. Each polyline draws one
  // line fewer than it has points, so the lines are (Count - m) - (m - 1) = Count - 2m + 1. One
  // polyline of three points is stored as 5 records with 2 markers and gives 5 - 4 + 1 = 2 lines.
  EXPECT_EQ(points.Count() - 2 * markers + 1, 12u);
  EXPECT_TRUE(points[0].isPenUp());
  EXPECT_EQ(main().size(), QSize(640, 480));
}

// One bad file for the command line and the single message it must produce.
struct CommandLineFailure {
  // Becomes part of the test's name, so it may hold just letters, digits and underscores.
  const char* name;
  const char* file;
  QByteArray bytes;  // not written when empty
  QString message;
};

// Lets GoogleTest print a case by its name instead of dumping the bytes of the struct.
std::ostream& operator<<(std::ostream& os, const CommandLineFailure& c) { return os << c.name; }

class CommandLineFailureTest : public StartupTest,
                               public ::testing::WithParamInterface<CommandLineFailure> {};

TEST_P(CommandLineFailureTest, ShowsOneMessageAndStartsWithNoModel) {
  const CommandLineFailure& c = GetParam();
  writeModel();  // the settings' model is not the one asked for
  // With empty bytes the file is left out, which is how the "missing" case gets its nonexistent
  // file.
  if (!c.bytes.isEmpty()) writeFile(QString::fromLatin1(c.file), c.bytes);
  windows = createKelmoWindows(host, QString::fromLatin1(c.file));
  EXPECT_EQ(host.messageTexts(), std::vector<QString>{c.message});
  // The "bad_token" file starts with a good point, yet nothing of it is kept. That differs from a
  // bad file named in the settings, whose earlier points stay.
  EXPECT_EQ(main().FModelPoints->Count(), 0u);
  EXPECT_EQ(main().windowTitle(), QStringLiteral("KELMO - kELMO")) << "no file shown, none named";
  // The rest of the start runs as with a good model.
  EXPECT_EQ(main().size(), QSize(640, 480));
  EXPECT_FALSE(main().menus().MenueOptionenDeutsch()->isEnabled());
}

// The three cases fail at different stages: opening the file, reading a number, and finding
// something to draw. The last one has vertices and a point element but no face or line. The lambda
// at the end turns the case name into the test name.
INSTANTIATE_TEST_SUITE_P(
    Files, CommandLineFailureTest,
    ::testing::Values(
        CommandLineFailure{"missing",
                           "gone.stl",
                           {},
                           QStringLiteral("Cannot open \"gone.stl\": No such file or directory.")},
        CommandLineFailure{"bad_token", "ship.dat", "1 2 3\n4 x 6\n",
                           QStringLiteral("Invalid numeric input in \"ship.dat\", line 2: \"x\".")},
        CommandLineFailure{"no_polygons", "dots.obj", "v 1 2 3\nv 0 0 0\np 1 2\n",
                           QStringLiteral("\"dots.obj\" holds no polygons or lines to draw.")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, EmptyDataFileGivesAnEmptyModelAndAFullStart) {
  // An empty file counts as found: the start neither reports it nor ends early, it just has no
  // points.
  writeModel("");
  createWindows();
  EXPECT_TRUE(host.events.empty());
  EXPECT_EQ(main().FModelPoints->Count(), 0u);
  EXPECT_EQ(main().size(), QSize(640, 480));
  EXPECT_FALSE(main().menus().MenueOptionenDeutsch()->isEnabled());
}

// Compares the picture with one of the same size and format filled with its top left pixel, so a
// picture of one colour counts as blank whatever that colour is. It needs a picture that is not
// null and has 32-bit pixels, where pixel() and the raw value taken by fill() agree.
bool isBlank(const QImage& picture) {
  QImage blank(picture.size(), picture.format());
  blank.fill(picture.pixel(0, 0));
  return picture == blank;
}

TEST_F(StartupTest, TheLoadedModelIsTheCurrentModelAndCanBeReplacedWhileRunning) {
  writeModel();
  createWindows();
  EXPECT_EQ(WindowAccess::currentModel(main()).source(), "Kelmo.dat");
  // The window points at the current model's own list and holds no copy, so a replaced model
  // reaches the drawing code.
  EXPECT_EQ(main().FModelPoints, &WindowAccess::currentModel(main()).points());

  main().Register->setCurrentIndex(1);
  // Without this the blank picture at the end would prove nothing.
  ASSERT_FALSE(isBlank(main().FDrawSurface->picture())) << "the model draws lines";

  int changes = 0;
  // The callback refers to a local counter, so the model must not be replaced after this test body
  // has ended.
  WindowAccess::currentModel(main()).onChanged([&](const CurrentModel&) { ++changes; });
  WindowAccess::currentModel(main()).replace(TObjectDataList{}, "nothing.dat");
  // The count is right directly after replace(), so the callback runs within that call.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(main().FModelPoints->Count(), 0u);
  // Draws again explicitly, because the picture made before the replacement still shows the old
  // model.
  main().MenueAnsichtZeichnenClick();
  EXPECT_TRUE(isBlank(main().FDrawSurface->picture())) << "the next picture shows the empty model";
}

// A display size and the window position expected on it.
struct CentreCase {
  QSize display;
  QPoint expected;
};

class CentreTest : public StartupTest, public ::testing::WithParamInterface<CentreCase> {};

TEST_P(CentreTest, LeftAndTopRoundTowardZero) {
  writeModel();
  // Set before the windows are created, as the position is worked out during the start.
  host.display = GetParam().display;
  createWindows();
  EXPECT_EQ(main().pos(), GetParam().expected);
}

// The window is 640 by 480. For 637 by 477 both differences are -3, and -3 / 2 gives -1; rounding
// down would give -2. For 639 by 479 the halves of -1 become 0. A display of 600 by 400 gives -40
// / 2 = -20 and -80 / 2 = -40, so negative positions are kept and not raised to 0.
INSTANTIATE_TEST_SUITE_P(Displays, CentreTest,
                         ::testing::Values(CentreCase{{1024, 768}, {192, 144}},
                                           CentreCase{{1280, 1024}, {320, 272}},
                                           CentreCase{{641, 481}, {0, 0}}, CentreCase{{639, 479}, {0, 0}},
                                           CentreCase{{637, 477}, {-1, -1}},
                                           CentreCase{{600, 400}, {-20, -40}}));

TEST_F(StartupTest, DimensionChoiceEnablesTheGlassesGroup) {
  writeModel();
  // Dimensions=2 selects item 0, the flat picture, for which the glasses group is disabled already
  // at the start.
  writeSettings("[Display]\nDimensions=2\n");
  createWindows();
  EXPECT_EQ(main().adjustments().RadioGrpDim()->itemIndex(), 0);
  EXPECT_FALSE(main().adjustments().RadioGrpBrille()->isEnabled());
  // Clicks the radio button itself, so the signal path of a real choice is tested.
  main().adjustments().RadioGrpDim()->item(1)->click();
  EXPECT_EQ(main().adjustments().RadioGrpDim()->itemIndex(), 1);
  EXPECT_TRUE(main().adjustments().RadioGrpBrille()->isEnabled());
  main().adjustments().RadioGrpDim()->item(0)->click();
  EXPECT_FALSE(main().adjustments().RadioGrpBrille()->isEnabled());
  EXPECT_EQ(main().FDrawSurface, nullptr);  // nothing is redrawn
}

// Every control the other parts of the program reach by name exists under
// that name, and the controls start with their fixed values.
TEST_F(StartupTest, DesignNamesAndValues) {
  writeModel();
  createWindows();
  // Each entry pairs what an accessor returns with the object name it must carry.
  const std::vector<std::pair<QObject*, const char*>> named = {
      {main().Register, "Register"},
      {main().viewing().Panel1(), "Panel1"},
      {main().adjustments().RadioGrpDim(), "RadioGrpDim"},
      {main().adjustments().RadioGrpPersp(), "RadioGrpPersp"},
      {main().adjustments().RadioGrpBrille(), "RadioGrpBrille"},
      {main().adjustments().Rollen(), "Rollen"},
      {main().adjustments().Stampfen(), "Stampfen"},
      {main().adjustments().Gieren(), "Gieren"},
      {main().adjustments().Zoom(), "Zoom"},
      {main().adjustments().BildAnzahl(), "BildAnzahl"},
      {main().adjustments().RollInkr(), "RollInkr"},
      {main().adjustments().AnimateNone(), "AnimateNone"},
      {main().editor().AnimateGrid(), "AnimateGrid"},
      {main().editor().PreviewPanel(), "PreviewPanel"},
      {main().editor().btnAnimateFileSave(), "btnAnimateFileSave"},
      {main().editor().cbFlightpathAlign(), "cbFlightpathAlign"},
      {main().menus().MenueDateiSpeichern(), "MenueDateiSpeichern"},
      {main().menus().MenuSaveonExit(), "MenuSaveonExit"},
      {main().menus().N3(), "N3"},
      {main().menus().HelponData1(), "HelponData1"}};
  for (const auto& [object, name] : named) {
    ASSERT_NE(object, nullptr) << name;
    EXPECT_EQ(object->objectName(), QString::fromLatin1(name));
    // Searching by name must lead to the same object, so a second child with that name found
    // earlier would be noticed.
    EXPECT_EQ(main().findChild<QObject*>(QString::fromLatin1(name)), object) << name;
  }

  struct Spin {
    QSpinBox* spin;
    int minimum, maximum, step;
  };
  // The values are minimum, maximum and step. The ranges are the ones that limit numbers from the
  // settings file, so a change here also changes what the settings tests expect.
  for (const Spin& s :
       {Spin{main().adjustments().Rollen(), -360, 360, 5},
        Spin{main().adjustments().Stampfen(), -360, 360, 5},
        Spin{main().adjustments().Gieren(), -360, 360, 5}, Spin{main().adjustments().Zoom(), 1, 300, 5},
        Spin{main().adjustments().BildAnzahl(), 0, 720, 1}}) {
    EXPECT_EQ(s.spin->minimum(), s.minimum) << s.spin->objectName().toStdString();
    EXPECT_EQ(s.spin->maximum(), s.maximum) << s.spin->objectName().toStdString();
    EXPECT_EQ(s.spin->singleStep(), s.step) << s.spin->objectName().toStdString();
  }

  EXPECT_EQ(main().Register->count(), 3);
  EXPECT_EQ(main().Register->tabText(2), QStringLiteral("Edit Animation &File"));
  EXPECT_TRUE(main().adjustments().AnimateNone()->isChecked());
  EXPECT_TRUE(main().editor().cbFlightpathAlign()->isChecked());
  EXPECT_TRUE(main().editor().AnimateFileName()->isReadOnly());
  EXPECT_EQ(main().editor().PreviewPanel()->text(), QStringLiteral("[Preview]"));
  // There is no picture to save yet.
  EXPECT_FALSE(main().menus().MenueDateiSpeichern()->isEnabled());
  EXPECT_EQ(main().editor().AnimateGrid()->columnCount(), 8);
  EXPECT_EQ(WindowAccess::gridRowCount(main()), 2);
  // The column comes before the row in cellText, so this walks across the top row.
  for (int c = 0; c < 8; ++c) EXPECT_EQ(WindowAccess::cellText(main(), c, 0), QString()) << c;
  EXPECT_EQ(main().SaveDialog1.filter, QStringLiteral("Bitmap (*.bmp)|*.bmp"));
  EXPECT_TRUE(main().OpenAnimateDialog.filter.isEmpty());
  // These items carry an on or off state. The handlers and the menu click rely on Qt's check mark,
  // which an action that is not checkable does not toggle.
  for (QAction* item :
       {main().menus().MenueOptionenEnglish(), main().menus().MenueOptionenDeutsch(),
        main().menus().MenueOptionenSpanish(), main().menus().MenuReverseRG(), main().menus().MenuReverseRB(),
        main().menus().MenuReversePr(), main().menus().PSDatei(), main().menus().MenuSaveonExit()})
    EXPECT_TRUE(item->isCheckable()) << item->objectName().toStdString();
  EXPECT_FALSE(main().menus().SetFrameDelay1()->isCheckable());
}

}  // namespace
}  // namespace kelmo::test
