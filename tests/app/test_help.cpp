// The two help commands and the help key.
#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>

#include "support/KelmoWindowTest.h"

namespace kelmo::test {
namespace {

using Kind = ScriptedHost::Kind;

// Checks which help file and context number reach the host, from the menu commands and from F1.
// Both commands open their file at context 100 and make it the application's current help file. F1
// takes its file from there and its context from the focused control, so the same control gives a
// different file after a command. The scripted host records each request, and the tests read the
// latest one back.
class HelpTest : public KelmoWindowTest {
 protected:
  void start(const QByteArray& ini = {}) {
    writeModel();
    if (!ini.isEmpty()) writeSettings(ini);
    createWindows();
  }
  // Searches from the newest event backwards and passes over other kinds. Without a help event it
  // returns an empty name and 0, which no test expects.
  std::pair<QString, int> lastHelp() const {
    for (auto it = host.events.rbegin(); it != host.events.rend(); ++it)
      if (it->kind == Kind::Help) return {it->text, it->context};
    return {};
  }
  // F1 as the keyboard delivers it to the focused control.
  void pressF1(QWidget* focus) {
    // The window is activated and the focus change processed first, so the control really has the
    // focus when the key arrives.
    activateMain();
    focus->setFocus();
    processEvents();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(focus, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(focus, &release);
  }
};

TEST_F(HelpTest, CommandsOpenTheirFileAtContents) {
  start();
  main().menus().MenuHelpUsage()->trigger();
  EXPECT_EQ(lastHelp(), std::make_pair(QStringLiteral("kelmovwr.hlp"), 100));
  EXPECT_EQ(applicationHelpFile(), QStringLiteral("kelmovwr.hlp"));
  main().menus().HelponData1()->trigger();
  EXPECT_EQ(lastHelp(), std::make_pair(QStringLiteral("Kelmo.hlp"), 100));
  EXPECT_EQ(applicationHelpFile(), QStringLiteral("Kelmo.hlp"));
  EXPECT_EQ(host.count(Kind::Help), 2);
}

TEST_F(HelpTest, DataHelpFileIsUsedExactlyAsRead) {
  // The parent folder and the space show that the name is passed on without being resolved, quoted
  // or trimmed.
  start("[Datafile]\nHelpFile=../docs/Ship Data.hlp\n");
  main().HelponData1Click();
  EXPECT_EQ(lastHelp(), std::make_pair(QStringLiteral("../docs/Ship Data.hlp"), 100));
}

TEST_F(HelpTest, HelpKeyShowsTheFocusedControlsContextOfTheCurrentFile) {
  start();
  struct Case {
    QWidget* focus;
    int context;
  };
  THauptformular& w = main();
  const Case cases[] = {{w.adjustments().RadioGrpDim()->item(0), 102},
                        {w.adjustments().RadioGrpBrille()->item(2), 102},
                        {w.adjustments().Rollen(), 102},
                        {w.adjustments().Zoom(), 102},
                        {w.adjustments().RollInkr(), 100},
                        {w.adjustments().AnimateNone(), 100}};
  for (const Case& c : cases) {
    pressF1(c.focus);
    // No command has run yet, so this is the starting file name; the comparison is case-sensitive
    // and tells it from Kelmo.hlp.
    EXPECT_EQ(lastHelp(), std::make_pair(QStringLiteral("KELMO.HLP"), c.context))
        << c.focus->objectName().toStdString();
  }
  w.MenuHelpUsageClick();
  pressF1(w.adjustments().RadioGrpPersp()->item(1));
  EXPECT_EQ(lastHelp(), std::make_pair(QStringLiteral("kelmovwr.hlp"), 102));
  pressF1(w.adjustments().RollInkr());
  EXPECT_EQ(lastHelp(), std::make_pair(QStringLiteral("kelmovwr.hlp"), 100));
  // Six table rows give one event each; the usage command and the two key presses after it add
  // three, nine in all. A key press that asked for help twice would show here.
  EXPECT_EQ(host.count(Kind::Help), int(std::size(cases)) + 3);
}

}  // namespace
}  // namespace kelmo::test
