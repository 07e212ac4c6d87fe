// Ending the program: the unsaved-table question, the settings write and the
// information box, through the close box and through File > Exit.
#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QTimer>

#include "platform/QtHost.h"

#include "support/KelmoWindowTest.h"
#include "support/WindowAccess.h"

namespace kelmo::test {
namespace {

using Kind = ScriptedHost::Kind;

enum class Table { None, Saved, Unsaved };
enum class Way { CloseBox, ExitCommand };

struct ExitCase {
  const char* name;
  Table table;
  std::optional<MessageAnswer> answer;  // to the unsaved-table question
  bool saveChosen;                      // a file picked in the save dialog after Yes
  bool ends;                            // the program ends
};

class ExitTest : public KelmoWindowTest {
 protected:
  void SetUp() override {
    KelmoWindowTest::SetUp();
    writeModel();
    createWindows();
    showMain();
  }

  void prepareTable(Table table) {
    if (table == Table::None) return;
    main().NewAnimation();
    if (table == Table::Unsaved) main().FAnimationSaved = false;
  }

  // true when the program ends (window closed or quit posted).
  bool requestExit(Way way) {
    if (way == Way::CloseBox) return main().close();
    main().MenueDateiBeendenClick();
    return !host.quits.empty();
  }

  int questions() const {
    int n = 0;
    for (const auto& e : host.events)
      if (e.kind == Kind::Message &&
          e.text == QStringLiteral("Current animation is not saved. Save before proceding?"))
        ++n;
    return n;
  }
  int aboutBoxes() const {
    int n = 0;
    for (const auto& e : host.events)
      if (e.kind == Kind::Dialog && e.dialogName == QStringLiteral("AboutBox")) ++n;
    return n;
  }
};

class ExitCases : public ExitTest, public ::testing::WithParamInterface<std::tuple<ExitCase, Way>> {};

TEST_P(ExitCases, Sequence) {
  const auto& [c, way] = GetParam();
  prepareTable(c.table);
  if (c.answer) host.messageAnswers.push_back(*c.answer);
  if (c.saveChosen) host.saveAnswers.push_back(path(QStringLiteral("flight.ani")));
  main().FStopRequested = false;

  const bool ended = requestExit(way);

  EXPECT_EQ(ended, c.ends);
  EXPECT_EQ(questions(), c.table == Table::Unsaved ? 1 : 0);
  if (c.table == Table::Unsaved) {
    const auto& q = host.events.front();
    EXPECT_EQ(q.caption, QStringLiteral("KELMO - kELMO"));
    EXPECT_EQ(q.buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(q.icon, MessageIcon::Question);
  }
  EXPECT_EQ(host.count(Kind::SaveFile), c.answer == MessageAnswer::Yes ? 1 : 0);
  EXPECT_EQ(fileExists(QStringLiteral("flight.ani")), c.answer == MessageAnswer::Yes && c.saveChosen);
  EXPECT_EQ(fileExists(QStringLiteral("Kelmo.ini")), c.ends);
  EXPECT_EQ(aboutBoxes(), c.ends ? 1 : 0);
  EXPECT_EQ(main().FSuppressRedraw, c.ends);
  EXPECT_EQ(main().isVisible(), !(c.ends && way == Way::CloseBox));
  // Both ways end the event loop, whatever other window is still open.
  EXPECT_EQ(host.quits, c.ends ? std::vector<int>{0} : std::vector<int>{});
  // The close box always asks a running animation to stop; the menu cannot
  // be reached while one runs.
  EXPECT_EQ(main().FStopRequested, way == Way::CloseBox);
  if (!c.ends) {
    EXPECT_TRUE(main().FAnimationLoaded);  // the table is still there
    EXPECT_FALSE(main().FAnimationSaved);
  }
}

const ExitCase kExitCases[] = {
    {"NoTable", Table::None, std::nullopt, false, true},
    {"SavedTable", Table::Saved, std::nullopt, false, true},
    {"UnsavedNo", Table::Unsaved, MessageAnswer::No, false, true},
    {"UnsavedYesSaved", Table::Unsaved, MessageAnswer::Yes, true, true},
    {"UnsavedYesDialogCancelled", Table::Unsaved, MessageAnswer::Yes, false, false},
    {"UnsavedCancel", Table::Unsaved, MessageAnswer::Cancel, false, false},
};

INSTANTIATE_TEST_SUITE_P(Ways, ExitCases,
                         ::testing::Combine(::testing::ValuesIn(kExitCases),
                                            ::testing::Values(Way::CloseBox, Way::ExitCommand)),
                         [](const ::testing::TestParamInfo<std::tuple<ExitCase, Way>>& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) == Way::CloseBox ? "_CloseBox" : "_ExitCommand");
                         });

TEST_F(ExitTest, YesWithDeclinedOverwriteKeepsRunning) {
  writeFile(QStringLiteral("flight.ani"), "old");
  prepareTable(Table::Unsaved);
  host.messageAnswers = {MessageAnswer::Yes, MessageAnswer::No};  // save? overwrite?
  host.saveAnswers.push_back(path(QStringLiteral("flight.ani")));
  EXPECT_FALSE(main().close());
  EXPECT_EQ(readFile(QStringLiteral("flight.ani")), QByteArray("old"));
  EXPECT_EQ(aboutBoxes(), 0);
}

TEST_F(ExitTest, CancelThenExitAgainAsksAgain) {
  prepareTable(Table::Unsaved);
  host.messageAnswers = {MessageAnswer::Cancel, MessageAnswer::No};
  EXPECT_FALSE(main().close());
  EXPECT_TRUE(main().close());
  EXPECT_EQ(questions(), 2);
  EXPECT_EQ(aboutBoxes(), 1);
}

TEST_F(ExitTest, TheSequenceRunsOnlyOnce) {
  EXPECT_TRUE(main().close());
  main().MenueDateiBeendenClick();
  main().close();
  EXPECT_EQ(aboutBoxes(), 1);
  EXPECT_EQ(host.quits, std::vector<int>{0});  // from the first close only

  // And the other way round: the window closing after the quit asks nothing.
  windows = KelmoWindows{};
  host.events.clear();
  host.quits.clear();
  createWindows();
  showMain();
  main().MenueDateiBeendenClick();
  EXPECT_TRUE(main().close());
  EXPECT_EQ(aboutBoxes(), 1);
  EXPECT_EQ(host.quits, std::vector<int>{0});
}

TEST_F(ExitTest, ClosingReleasesBothSurfaces) {
  WindowAccess::selectPageQuietly(main(), 1);
  main().DrawView();
  ASSERT_NE(main().FDrawSurface, nullptr);
  ASSERT_NE(main().FDisplaySurface, nullptr);
  EXPECT_TRUE(main().close());
  EXPECT_EQ(main().FDrawSurface, nullptr);
  EXPECT_EQ(main().FDisplaySurface, nullptr);
  EXPECT_EQ(main().FModelPoints->Count(), 9u);  // the model lives on
  main().FormClose();                           // absent surfaces: nothing to do
}

TEST_F(ExitTest, InformationBoxDesign) {
  TAboutBox& box = *windows.aboutBox;
  EXPECT_EQ(box.windowTitle(), QStringLiteral("KELMO - kELMO Information"));
  EXPECT_EQ(box.size(), QSize(378, 280));
  EXPECT_EQ(box.minimumSize(), box.maximumSize());
  EXPECT_EQ(box.ProgramTitle->text(), QStringLiteral("KELMO - kELMO v2.0"));
  EXPECT_EQ(box.Button1->text(), QStringLiteral("&Ok"));
  EXPECT_EQ(box.Button1->geometry(), QRect(145, 232, 89, 33));
  EXPECT_EQ(box.Panel1->geometry(), QRect(8, 8, 353, 209));
  EXPECT_EQ(box.ProgramTitle->geometry(), QRect(8, 26, 337, 24));
  // The design's controls and nothing more.
  QStringList names;
  for (const QWidget* w : box.findChildren<QWidget*>()) names << w->objectName();
  names.sort();
  EXPECT_EQ(names, QStringList({"Button1", "Panel1", "ProgramTitle"}));
  const QFontInfo title(box.ProgramTitle->font());
  EXPECT_TRUE(title.bold());
  EXPECT_EQ(title.pixelSize(), 21);
  EXPECT_EQ(title.family(), QFontInfo(QFont(QStringLiteral("Sans Serif"))).family());

  // The panel's edge, read from the drawn box: a lowered outer bevel (dark
  // above, light below) around a raised inner one (light above, dark below).
  const QImage drawn = box.grab().toImage();
  auto grey = [&](int x, int y) { return qGray(drawn.pixel(x, y)); };
  const int x = 8 + 353 / 2;
  const int top = 8;
  const int bottom = 8 + 209 - 1;
  EXPECT_LT(grey(x, top), grey(x, top + 1)) << "outer bevel lowered at the top";
  EXPECT_GT(grey(x, bottom), grey(x, bottom - 1)) << "outer bevel lowered at the bottom";
  EXPECT_GT(grey(x, top + 1), grey(x, top + 2) - 1) << "inner bevel raised at the top";
  EXPECT_LT(grey(x, bottom - 1), grey(x, bottom - 2)) << "inner bevel raised at the bottom";
  box.open();
  EXPECT_TRUE(box.isVisible());
  box.Button1->click();
  EXPECT_FALSE(box.isVisible());
  EXPECT_EQ(box.result(), QDialog::Accepted);
}

// With the real desktop the help window is a window of its own; the program
// must still end when the main window closes while help is shown.
TEST_F(ExitTest, ClosingTheMainWindowEndsTheProgramWhileHelpIsOpen) {
  main().hide();  // only the windows made here are open
  const QByteArray previousConfig = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(path(QStringLiteral("config"))));
  {
    QtHost desktop;
    KelmoWindows real = createKelmoWindows(desktop);
    real.main->show();
    real.main->MenuHelpUsageClick();
    ASSERT_NE(desktop.helpWindow(), nullptr);

    bool helpShownAtClose = false;
    QTimer closeBox;
    closeBox.setSingleShot(true);
    QObject::connect(&closeBox, &QTimer::timeout, [&] {
      helpShownAtClose = desktop.helpWindow()->isVisible();
      real.main->close();
    });
    QTimer aboutBoxOk;  // answers the information box of the exit sequence
    aboutBoxOk.setInterval(10);
    QObject::connect(&aboutBoxOk, &QTimer::timeout, [&] {
      if (QApplication::activeModalWidget() == real.aboutBox.get()) real.aboutBox->Button1->click();
    });
    QTimer stillRunning;
    stillRunning.setSingleShot(true);
    QObject::connect(&stillRunning, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    closeBox.start(0);
    aboutBoxOk.start();
    stillRunning.start(10000);

    EXPECT_EQ(QApplication::exec(), 0) << "the event loop went on after the main window closed";
    EXPECT_TRUE(helpShownAtClose);
    EXPECT_FALSE(real.main->isVisible());
  }
  if (previousConfig.isNull()) {
    qunsetenv("XDG_CONFIG_HOME");
  } else {
    qputenv("XDG_CONFIG_HOME", previousConfig);
  }
}

// Closing while an increment animation runs: the close request is handled
// between two frames and the loop stops after the current one.
TEST_F(ExitTest, ClosingDuringAnAnimationStopsIt) {
  main().adjustments().AnimateByInkr()->setChecked(true);
  main().adjustments().BildAnzahl()->setValue(200);
  WindowAccess::selectPageQuietly(main(), 1);
  watchFrames();
  bool closed = false;
  QTimer::singleShot(0, &main(), [&] { closed = main().close(); });
  main().DrawView();
  EXPECT_TRUE(closed);
  EXPECT_TRUE(main().FStopRequested);
  EXPECT_GE(frames.size(), 1u);
  EXPECT_LT(frames.size(), 200u);
  EXPECT_EQ(aboutBoxes(), 1);
  EXPECT_TRUE(main().menus().MenueDatei()->menuAction()->isEnabled());
}

}  // namespace
}  // namespace kelmo::test
