// The view driver: still pictures, increment and table animations, the stop
// by a page switch, the frame delay, and what each page switch starts.
#include <functional>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include "render/Bildflaeche.h"
#include "support/KelmoWindowTest.h"
#include "support/WindowAccess.h"

namespace kelmo::test {
namespace {

// Starts drawing runs by page switches and by the draw command, and checks the frames they
// produce. SetUp gives the controls fixed values, from which the expected poses follow, and
// watchFrames() fills frames with the target and pose of each picture. A test that sets its own
// renderObserver replaces that recording and has to store what it needs itself. A run is over when
// the call that started it returns, so the results can be checked straight after it. The host
// stands in for the clock, the sleeps and the file dialogs, so delays are measured on its clock
// and file questions are counted in its events.
class ViewDriverTest : public KelmoWindowTest {
 protected:
  // The recording starts last, so nothing that happens while the windows are made and the controls
  // are set counts as a frame.
  void SetUp() override {
    KelmoWindowTest::SetUp();
    writeModel();
    createWindows();
    main().adjustments().Rollen()->setValue(0);
    main().adjustments().Stampfen()->setValue(-10);
    main().adjustments().Gieren()->setValue(140);
    main().adjustments().Zoom()->setValue(100);
    main().adjustments().BildAnzahl()->setValue(50);
    watchFrames();
  }

  // Takes texts and not numbers, so that tests can also enter what the program cannot read as a
  // number.
  void useIncrements(const char* roll, const char* pitch, const char* yaw) {
    main().adjustments().AnimateByInkr()->setChecked(true);
    main().adjustments().RollInkr()->setText(QString::fromLatin1(roll));
    main().adjustments().StampfInkr()->setText(QString::fromLatin1(pitch));
    main().adjustments().GierInkr()->setText(QString::fromLatin1(yaw));
  }

  bool menusEnabled() {
    return main().menus().MenueDatei()->menuAction()->isEnabled() &&
           main().menus().MenueAnsicht()->menuAction()->isEnabled() &&
           main().menus().MenueOptionen()->menuAction()->isEnabled() &&
           main().menus().MenueHelp()->menuAction()->isEnabled();
  }
  // Not the opposite of menusEnabled(): that one turns false as soon as one menu is off, while a
  // false result here means that all four are off.
  bool anyMenuEnabled() {
    return main().menus().MenueDatei()->menuAction()->isEnabled() ||
           main().menus().MenueAnsicht()->menuAction()->isEnabled() ||
           main().menus().MenueOptionen()->menuAction()->isEnabled() ||
           main().menus().MenueHelp()->menuAction()->isEnabled();
  }

  // Data rows of x, y, z, roll, pitch, yaw, zoom texts after a new table.
  void makeTable(const std::vector<std::array<const char*, 7>>& rows) {
    // Makes a new table first, which also counts as a loaded animation, so choosing the table mode
    // afterwards asks for no file.
    main().NewAnimation();
    // Grid row 0 is not a data row, hence the extra row: three data rows need a row count of 4.
    WindowAccess::setGridRowCount(main(), static_cast<int>(rows.size()) + 1);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const int row = static_cast<int>(r) + 1;
      WindowAccess::setCellText(main(), 0, row, QString::number(row));
      // Column 0 holds the row number, so the seven texts go to columns 1 to 7 and the index into
      // the text array is one lower.
      for (int c = 1; c <= 7; ++c)
        WindowAccess::setCellText(main(), c, row, QString::fromLatin1(rows[r][c - 1]));
    }
  }
};

// In the braces of a Pose the angles stand as yaw, pitch, roll, while the table rows and
// useIncrements() take roll, pitch, yaw. EXPECT_DOUBLE_EQ allows for rounding in the last places
// and counts 0 and -0 as equal, so a roll of 0 with its sign turned still matches.
void expectPose(const Pose& actual, const Pose& expected) {
  EXPECT_DOUBLE_EQ(actual.X, expected.X);
  EXPECT_DOUBLE_EQ(actual.Y, expected.Y);
  EXPECT_DOUBLE_EQ(actual.Z, expected.Z);
  EXPECT_DOUBLE_EQ(actual.Yaw, expected.Yaw);
  EXPECT_DOUBLE_EQ(actual.Pitch, expected.Pitch);
  EXPECT_DOUBLE_EQ(actual.Roll, expected.Roll);
  EXPECT_DOUBLE_EQ(actual.Zoom, expected.Zoom);
}

TEST_F(ViewDriverTest, ViewPageDrawsOneStillPictureAndEnablesSaving) {
  main().Register->setCurrentIndex(1);

  // The frame count of 50 set in SetUp has no effect on a still picture.
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].target, main().viewing().Panel1());
  // The yaw of the pose is the control's value plus 180, here 140 + 180 = 320, and the zoom is the
  // control's percentage as a factor, 100 giving 1.
  expectPose(frames[0].pose, Pose{0, 0, 0, 320, -10, 0, 1});
  EXPECT_TRUE(main().menus().MenueDateiSpeichern()->isEnabled());
  EXPECT_TRUE(menusEnabled());
  ASSERT_NE(main().FDisplaySurface, nullptr);
  EXPECT_EQ(main().FDisplaySurface->parentWidget(), main().viewing().Panel1());
}

// Picking the tab that is already shown acts like any pick, with the mouse
// and with the tab's Alt key alike.
TEST_F(ViewDriverTest, PickingTheShownViewTabAgainDrawsAgain) {
  enum class Pick { Mouse, Keyboard };
  for (const Pick pick : {Pick::Mouse, Pick::Keyboard}) {
    activateMain();
    main().Register->setCurrentIndex(1);
    // Switched off by hand, so that finding it enabled below proves that the second pick did it
    // and not the first drawing.
    main().menus().MenueDateiSpeichern()->setEnabled(false);
    // Drops the frame that the first switch to the page drew. In the second pass the page is
    // already shown and the tab widget reports no change.
    frames.clear();
    QTabBar* tabs = main().Register->tabBar();
    if (pick == Pick::Mouse) {
      const QPoint at = tabs->tabRect(1).center();
      QMouseEvent press(QEvent::MouseButtonPress, at, tabs->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
      QApplication::sendEvent(tabs, &press);
      QMouseEvent release(QEvent::MouseButtonRelease, at, tabs->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                          Qt::NoModifier);
      QApplication::sendEvent(tabs, &release);
    } else {
      // Alt+W is the key of the view tab, sent to the tab widget itself just as it would arrive
      // from the keyboard.
      QKeyEvent press(QEvent::KeyPress, Qt::Key_W, Qt::AltModifier);
      QApplication::sendEvent(main().Register, &press);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_W, Qt::AltModifier);
      QApplication::sendEvent(main().Register, &release);
    }
    const char* way = pick == Pick::Mouse ? "mouse" : "keyboard";
    ASSERT_EQ(frames.size(), 1u) << way;
    EXPECT_EQ(frames[0].target, main().viewing().Panel1()) << way;
    EXPECT_TRUE(main().menus().MenueDateiSpeichern()->isEnabled()) << way;
    EXPECT_EQ(main().Register->currentIndex(), 1) << way;
  }
}

// Alt+A on the view page still moves to the settings page, which draws nothing.
TEST_F(ViewDriverTest, AnotherTabsAltKeyMovesThereWithoutDrawing) {
  activateMain();
  main().Register->setCurrentIndex(1);
  frames.clear();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::AltModifier);
  QApplication::sendEvent(main().Register, &press);
  EXPECT_EQ(main().Register->currentIndex(), 0);
  EXPECT_TRUE(frames.empty());
  // Leaving the view page also takes back the saving that its picture had enabled.
  EXPECT_FALSE(main().menus().MenueDateiSpeichern()->isEnabled());
}

TEST_F(ViewDriverTest, IncrementAnimationAddsTheIncrementsFrameByFrame) {
  useIncrements("7.2", "0", "7.2");
  bool menusOffDuringRun = true;
  // Takes the place of the recording from SetUp, so it has to add the frames itself. The flag
  // stays true only if the four menus were off at each frame.
  main().renderObserver = [&](QWidget* target, const Pose& pose) {
    frames.push_back({target, pose});
    menusOffDuringRun = menusOffDuringRun && !anyMenuEnabled();
  };
  main().Register->setCurrentIndex(1);

  ASSERT_EQ(frames.size(), 50u);
  expectPose(frames[0].pose, Pose{0, 0, 0, 320, -10, 0, 1});
  // Frame n stands n increments from the start, so frame 2 has the yaw 320 + 2 * 7.2 = 334.4. The
  // roll enters the pose with its sign turned, giving -14.4.
  EXPECT_DOUBLE_EQ(frames[2].pose.Yaw, 334.4);
  EXPECT_DOUBLE_EQ(frames[2].pose.Pitch, -10);
  EXPECT_DOUBLE_EQ(frames[2].pose.Roll, -14.4);
  // 49 increments make 352.8, and 320 + 352.8 = 672.8: the angle runs on past 360 and is not
  // brought back into one turn.
  EXPECT_DOUBLE_EQ(frames[49].pose.Yaw, 672.8);
  EXPECT_DOUBLE_EQ(frames[49].pose.Roll, -352.8);
  EXPECT_DOUBLE_EQ(frames[49].pose.Zoom, 1);
  EXPECT_TRUE(menusOffDuringRun);
  EXPECT_TRUE(menusEnabled());
  // The controls keep their values; the run does not advance them.
  EXPECT_EQ(main().adjustments().Gieren()->value(), 140);
}

TEST_F(ViewDriverTest, SpinValuesAreReadAnewForEveryFrame) {
  useIncrements("0", "0", "10");
  main().adjustments().BildAnzahl()->setValue(3);
  // The observer gets a pose that is already worked out, so the new control values first show in
  // the frame after it.
  main().renderObserver = [&](QWidget* target, const Pose& pose) {
    frames.push_back({target, pose});
    main().adjustments().Zoom()->setValue(200);
    main().adjustments().Gieren()->setValue(0);
  };
  main().Register->setCurrentIndex(1);

  ASSERT_EQ(frames.size(), 3u);
  EXPECT_DOUBLE_EQ(frames[0].pose.Yaw, 320);
  // The yaw control now says 0, so frame 1 has 0 + 180 + 10 = 190. Frame 2 has 200, since the
  // increments are still counted from the start of the run.
  EXPECT_DOUBLE_EQ(frames[1].pose.Yaw, 190);
  EXPECT_DOUBLE_EQ(frames[1].pose.Zoom, 2);
  EXPECT_DOUBLE_EQ(frames[2].pose.Yaw, 200);
}

struct IncrementCase {
  const char* roll;
  const char* pitch;
  const char* yaw;
  int frameCount;  // BildAnzahl
  std::size_t expectedFrames;
  // Compared only when more than one frame was drawn; the cases with fewer frames hold a 0 here.
  double secondFrameYaw;  // when there is a second frame
};

class IncrementTextTest : public ViewDriverTest, public ::testing::WithParamInterface<IncrementCase> {};

// A text that cannot be read counts as zero. If the three increments are zero, one picture is
// drawn whatever the frame count says; otherwise the count decides, and 0 gives no frame at all.
// With " 7.2" and a count of 4, four frames come and the second has the yaw 320 + 7.2 = 327.2.
TEST_P(IncrementTextTest, UnreadableOrZeroIncrementsGiveOneFrame) {
  const IncrementCase& c = GetParam();
  useIncrements(c.roll, c.pitch, c.yaw);
  main().adjustments().BildAnzahl()->setValue(c.frameCount);
  main().MenueAnsichtZeichnenClick();

  ASSERT_EQ(frames.size(), c.expectedFrames);
  if (frames.size() > 1) {
    EXPECT_DOUBLE_EQ(frames[1].pose.Yaw, c.secondFrameYaw);
  }
  if (!frames.empty()) {
    EXPECT_DOUBLE_EQ(frames[0].pose.Yaw, 320);
  }
  EXPECT_TRUE(menusEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, IncrementTextTest,
    ::testing::Values(IncrementCase{"7,2", "0", "", 50, 1, 0},        // comma, empty
                      IncrementCase{"0", "0.0", "-0", 50, 1, 0},      // all zero
                      IncrementCase{"0", "0", "7.2 ", 50, 1, 0},      // trailing blank
                      IncrementCase{"abc", "1,5", "7.2x", 50, 1, 0},  // letters
                      IncrementCase{"0", "0", " 7.2", 4, 4, 327.2},   // leading blank reads
                      IncrementCase{"0", "0", "\t7.2", 4, 1, 0},      // a leading tab does not
                      IncrementCase{"0", "0", "1e1", 2, 2, 330},      // exponent
                      IncrementCase{"7.2", "0", "7.2", 0, 0, 0},      // no frames asked for
                      IncrementCase{"0", "0", "0", 0, 1, 0}));        // all zero wins over 0 frames

TEST_F(ViewDriverTest, PickingTheSettingsPageStopsTheAnimationAfterTheCurrentFrame) {
  useIncrements("7.2", "0", "7.2");
  // The timer does not fire inside the observer but when events are next handled. The test
  // therefore also shows that the run handles events between its frames; without that the switch
  // would wait until all 50 were drawn.
  main().renderObserver = [&](QWidget* target, const Pose& pose) {
    frames.push_back({target, pose});
    if (frames.size() == 3) {
      // A user's tab pick arrives as an event while the frame is shown.
      QTimer::singleShot(0, &main(), [this] { main().Register->setCurrentIndex(0); });
    }
  };
  main().Register->setCurrentIndex(1);

  EXPECT_EQ(frames.size(), 3u);
  EXPECT_EQ(main().Register->currentIndex(), 0);
  EXPECT_TRUE(menusEnabled());
  EXPECT_FALSE(main().menus().MenueDateiSpeichern()->isEnabled());
}

TEST_F(ViewDriverTest, FramesAreMoreThanTheFrameDelayApart) {
  useIncrements("0", "0", "7.2");
  main().adjustments().BildAnzahl()->setValue(4);
  // The delay is given in milliseconds, while the host's clock counts seconds, so 500 has to show
  // as 0.5 below.
  main().FFrameDelay = 500;
  std::vector<double> times;
  main().renderObserver = [&](QWidget* target, const Pose& pose) {
    frames.push_back({target, pose});
    times.push_back(host.clock);
  };
  main().MenueAnsichtZeichnenClick();

  ASSERT_EQ(times.size(), 4u);
  for (std::size_t i = 1; i < times.size(); ++i) {
    EXPECT_GT(times[i] - times[i - 1], 0.5);
    // The wait sleeps in small steps and so ends close to the delay.
    EXPECT_LT(times[i] - times[i - 1], 0.52);
  }
  // The wait has to go through the host's sleep and not just read the clock over and over.
  EXPECT_FALSE(host.sleeps.empty());
}

TEST_F(ViewDriverTest, FrameDelayWaitIsStrictAndANegativeDelayDoesNotWait) {
  // Makes the clock move on without any sleep, which the wait with a delay of 0 needs in order to
  // end.
  host.clockStep = 0.001;
  const double before = host.clock;
  main().WaitFrameDelay(0);
  EXPECT_GT(host.clock - before, 0.001);  // the reading had to move past the start

  const double beforeNegative = host.clock;
  // Emptied so that sleeps of the call before are not taken for those of the negative delay.
  host.sleeps.clear();
  main().WaitFrameDelay(-1000);
  EXPECT_TRUE(host.sleeps.empty());
  EXPECT_LT(host.clock - beforeNegative, 0.0025);

  const double beforeDelay = host.clock;
  main().WaitFrameDelay(20);
  EXPECT_GT(host.clock - beforeDelay, 0.020);
}

TEST_F(ViewDriverTest, DrawCommandOnTheSettingsPageDrawsIntoThePreview) {
  // The command draws into the preview from this page, so the test has to start here for the
  // target to mean anything.
  ASSERT_EQ(main().Register->currentIndex(), 0);
  main().menus().MenueAnsichtZeichnen()->trigger();

  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].target, main().editor().PreviewPanel());
  EXPECT_EQ(main().Register->currentIndex(), 2);
  EXPECT_FALSE(main().menus().MenueDateiSpeichern()->isEnabled());
  // The program's own page change is no page pick: no animation file asked for.
  EXPECT_EQ(host.count(ScriptedHost::Kind::OpenFile), 0);
  ASSERT_NE(main().FDisplaySurface, nullptr);
  EXPECT_EQ(main().FDisplaySurface->parentWidget(), main().editor().PreviewPanel());
}

TEST_F(ViewDriverTest, TableAnimationDrawsOneFramePerRowAlongThePath) {
  // Three points with a bend, so that the headings of the first, the middle and the last row each
  // come out differently.
  makeTable({{{"0", "0", "0", "0", "0", "0", "1"}},
             {{"1", "0", "0", "0", "0", "0", "1"}},
             {{"1", "-1", "0", "10", "20", "30", "1.5"}}});
  main().editor().cbFlightpathAlign()->setChecked(true);
  main().adjustments().AnimateByFile()->setChecked(true);  // loaded already: asks nothing
  ASSERT_EQ(host.count(ScriptedHost::Kind::OpenFile), 0);
  main().Register->setCurrentIndex(1);

  ASSERT_EQ(frames.size(), 3u);
  for (const Frame& f : frames) EXPECT_EQ(f.target, main().viewing().Panel1());
  // Row 1 heads along +x (90), row 2 from row 1 to row 3 (45), row 3 along -y (0).
  expectPose(frames[0].pose, Pose{0, 0, 0, 270, 0, 0, 1});
  // The table's x goes into Y and its y into X, both times 1000, so x = 1 becomes Y = 1000. The
  // yaw is the heading plus 180: 45 + 180 = 225.
  expectPose(frames[1].pose, Pose{0, 1000, 0, 225, 0, 0, 1});
  // The row's own angles are added to the heading: 0 + 30 + 180 = 210 for the yaw. The pitch of 20
  // is taken as it is and the roll of 10 becomes -10.
  expectPose(frames[2].pose, Pose{-1000, 1000, 0, 210, 20, -10, 1.5});
  EXPECT_TRUE(menusEnabled());
}

// A table animation makes the visible surface anew before every frame; the
// still picture and the increment animation keep one for the whole run.
TEST_F(ViewDriverTest, OnlyTheTableAnimationMakesTheVisibleSurfaceAnewForEveryFrame) {
  struct Case {
    const char* name;
    std::function<void()> choose;
    std::size_t frames;
    bool anew;
  };
  const Case cases[] = {
      {"table",
       [this] {
         makeTable({{"0", "0", "0", "0", "0", "0", "1"},
                    {"1", "0", "0", "0", "0", "10", "1"},
                    {"2", "0", "0", "0", "0", "20", "1"}});
         main().adjustments().AnimateByFile()->setChecked(true);
       },
       3, true},
      {"increments",
       [this] {
         useIncrements("0", "0", "7.2");
         main().adjustments().BildAnzahl()->setValue(3);
       },
       3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.choose();
    // A QPointer turns null when its object is deleted. Plain addresses would not do, as a new
    // surface may be given the address of the one just deleted.
    std::vector<QPointer<TBildflaeche>> shown;  // the visible surface at each frame
    main().renderObserver = [&](QWidget*, const Pose&) { shown.emplace_back(main().FDisplaySurface); };
    main().Register->setCurrentIndex(1);
    ASSERT_EQ(shown.size(), c.frames);
    // Leaves out the last frame, whose surface is still in place after the run in both cases and
    // is checked below the loop.
    for (std::size_t f = 0; f + 1 < shown.size(); ++f) {
      EXPECT_EQ(shown[f].isNull(), c.anew) << "frame " << f + 1;
    }
    EXPECT_EQ(shown.back().data(), main().FDisplaySurface);
    // Goes back to the first page so that the next case's switch to page 1 is a real change and
    // starts a run.
    WindowAccess::selectPageQuietly(main(), 0);
  }
}

TEST_F(ViewDriverTest, TableWithOneRowDrawsLikeItsPreview) {
  makeTable({{{"1", "2", "3", "10", "20", "30", "0.5"}}});
  main().adjustments().AnimateByFile()->setChecked(true);
  main().MenueAnsichtZeichnenClick();
  ASSERT_EQ(frames.size(), 1u);

  // Copied, because the list is emptied before the preview draws its own frame into it.
  const Pose animated = frames[0].pose;
  frames.clear();
  main().AnimateGridSelectCell(1, 1);
  ASSERT_EQ(frames.size(), 1u);
  expectPose(frames[0].pose, animated);
}

TEST_F(ViewDriverTest, NoModeCheckedDrawsNothingAndEnablesTheMenus) {
  // A checked radio button in an exclusive group cannot be unchecked directly, so the exclusivity
  // is lifted for that one step.
  main().adjustments().AnimateNone()->setAutoExclusive(false);
  main().adjustments().AnimateNone()->setChecked(false);
  main().adjustments().AnimateNone()->setAutoExclusive(true);
  main().MenueAnsichtZeichnenClick();
  EXPECT_TRUE(frames.empty());
  EXPECT_TRUE(menusEnabled());
  EXPECT_NE(main().FDisplaySurface, nullptr);  // the empty visible surface of the run
}

// ---- what a page pick starts ----

TEST_F(ViewDriverTest, EditorPageAsksForAnAnimationOnlyWhileNoneIsLoaded) {
  writeFile(QStringLiteral("three.ani"),
            "# FLIGHTPATHALIGN no\r\n0 0 0 0 0 0 0.01\r\n1 0 0 0 0 0 0.01\r\n2 0 0 0 0 0 0.01\r\n");
  host.openAnswers.push_back(path(QStringLiteral("three.ani")));
  main().Register->setCurrentIndex(1);
  main().Register->setCurrentIndex(2);

  // One question after both switches: the view page asked for nothing and the editor page asked
  // once.
  ASSERT_EQ(host.count(ScriptedHost::Kind::OpenFile), 1);
  for (const ScriptedHost::Event& e : host.events) {
    if (e.kind == ScriptedHost::Kind::OpenFile) {
      EXPECT_EQ(e.request.fileName, QStringLiteral("*.ani"));
    }
  }
  EXPECT_TRUE(main().FAnimationLoaded);
  EXPECT_FALSE(main().menus().MenueDateiSpeichern()->isEnabled());

  // The second visit must leave the count at 1, as an animation is loaded by now.
  main().Register->setCurrentIndex(0);
  main().Register->setCurrentIndex(2);
  EXPECT_EQ(host.count(ScriptedHost::Kind::OpenFile), 1);
  EXPECT_EQ(host.unscripted, 0);
}

TEST_F(ViewDriverTest, CancelledOpenOnTheEditorPageBeepsAndMakesANewTable) {
  // An empty answer stands for a file dialog that was cancelled.
  host.openAnswers.push_back(std::nullopt);
  main().Register->setCurrentIndex(2);

  EXPECT_EQ(host.count(ScriptedHost::Kind::OpenFile), 1);
  EXPECT_EQ(host.count(ScriptedHost::Kind::Beep), 1);
  EXPECT_TRUE(main().FAnimationLoaded);
  // Grid row 0 and a single data row, whose zoom in column 7 starts at 1 and is written with three
  // decimals.
  EXPECT_EQ(WindowAccess::gridRowCount(main()), 2);
  EXPECT_EQ(WindowAccess::cellText(main(), 7, 1), QStringLiteral("1.000"));
}

}  // namespace
}  // namespace kelmo::test
