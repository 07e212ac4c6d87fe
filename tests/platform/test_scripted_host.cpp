/*
 * Checks the scripted host that tests use in place of a real user, clock and settings location.
 * The tests fill its public answer lists, make the calls a program would make, and then read back
 * the recorded events and the tally of unscripted calls. A question with no usable answer does not
 * block: it gets a harmless default and raises that tally. Time is a number moved by reads and
 * sleeps unless the real clock is switched on.
 */
#include <chrono>

#include <QDialog>
#include <QDir>
#include <QSpinBox>

#include <gtest/gtest.h>

#include "platform/ScriptedHost.h"

namespace kelmo {
namespace {

using Kind = ScriptedHost::Kind;

TEST(ScriptedHostTest, RecordsEveryCallInOrderWithItsDetails) {
  ScriptedHost host;
  host.messageAnswers = {MessageAnswer::Yes};
  host.openAnswers = {QStringLiteral("/tmp/a.ani")};
  host.saveAnswers = {std::nullopt};  // a scripted cancel

  EXPECT_EQ(host.messageBox("Overwrite?", "KELMO - kELMO", MessageButtons::YesNo, MessageIcon::Question),
            MessageAnswer::Yes);
  EXPECT_EQ(host.openFileName({"*.ani", "", ""}), QStringLiteral("/tmp/a.ani"));
  EXPECT_EQ(host.saveFileName({"*.bmp", "Bitmap (*.bmp)|*.bmp", ""}), std::nullopt);
  host.beep();
  host.showHelp("kelmovwr.hlp", 102);
  host.quit(3);

  // Six calls give five events, because quit is recorded in its own list. ASSERT ends the test on
  // a wrong size, before the indexing below could run past the end.
  ASSERT_EQ(host.events.size(), 5u);
  EXPECT_EQ(host.events[0].kind, Kind::Message);
  EXPECT_EQ(host.events[0].text, "Overwrite?");
  EXPECT_EQ(host.events[0].caption, "KELMO - kELMO");
  EXPECT_EQ(host.events[0].buttons, MessageButtons::YesNo);
  EXPECT_EQ(host.events[0].icon, MessageIcon::Question);
  EXPECT_EQ(host.events[1].kind, Kind::OpenFile);
  EXPECT_EQ(host.events[1].request.fileName, "*.ani");
  EXPECT_EQ(host.events[2].kind, Kind::SaveFile);
  EXPECT_EQ(host.events[2].request.filter, "Bitmap (*.bmp)|*.bmp");
  EXPECT_EQ(host.events[3].kind, Kind::Beep);
  EXPECT_EQ(host.events[4].kind, Kind::Help);
  EXPECT_EQ(host.events[4].text, "kelmovwr.hlp");
  EXPECT_EQ(host.events[4].context, 102);
  EXPECT_EQ(host.quits, std::vector<int>{3});
  // A scripted cancel counts as an answer, so the tally stays at 0 although the caller sees the
  // same nullopt that an empty list gives.
  EXPECT_EQ(host.unscripted, 0);
  EXPECT_TRUE(host.messageAnswers.empty());
  EXPECT_TRUE(host.saveAnswers.empty());
}

struct SafeAnswerCase {
  MessageButtons buttons;
  // The least committing answer the box offers: Cancel where there is one, else No, else Ok.
  MessageAnswer safe;
};

class ScriptedHostSafeAnswerTest : public ::testing::TestWithParam<SafeAnswerCase> {};

TEST_P(ScriptedHostSafeAnswerTest, UnscriptedQuestionGetsTheSafeAnswerAndIsCounted) {
  ScriptedHost host;
  EXPECT_EQ(host.messageBox("q", "c", GetParam().buttons, MessageIcon::Question), GetParam().safe);
  EXPECT_EQ(host.unscripted, 1);
}

TEST_P(ScriptedHostSafeAnswerTest, AnswerTheBoxDoesNotOfferCountsAsUnscripted) {
  ScriptedHost host;
  // Ok is offered only by an OK box, Cancel only by Yes/No/Cancel.
  const MessageAnswer impossible =
      GetParam().buttons == MessageButtons::Ok ? MessageAnswer::Yes : MessageAnswer::Ok;
  host.messageAnswers = {impossible, GetParam().safe};
  EXPECT_EQ(host.messageBox("q", "c", GetParam().buttons, MessageIcon::Question), GetParam().safe);
  EXPECT_EQ(host.unscripted, 1);
  // The result equals the second queued answer but did not come from it. For a Yes/No box the list
  // {Ok, No} loses Ok, the default No is returned, and the queued No stays for the next question.
  EXPECT_EQ(host.messageAnswers.size(), 1u) << "the wrong answer is used up";
}

INSTANTIATE_TEST_SUITE_P(Buttons, ScriptedHostSafeAnswerTest,
                         ::testing::Values(SafeAnswerCase{MessageButtons::Ok, MessageAnswer::Ok},
                                           SafeAnswerCase{MessageButtons::YesNo, MessageAnswer::No},
                                           SafeAnswerCase{MessageButtons::YesNoCancel,
                                                          MessageAnswer::Cancel}));

TEST(ScriptedHostTest, UnscriptedFileDialogsAndDialogsAreCancelled) {
  ScriptedHost host;
  QDialog dialog;
  EXPECT_EQ(host.openFileName({"*.ani", "", ""}), std::nullopt);
  EXPECT_EQ(host.saveFileName({"*.ani", "", ""}), std::nullopt);
  EXPECT_EQ(host.execDialog(dialog), QDialog::Rejected);
  // One for each of the three calls; a dialog without a script counts just like a file dialog
  // without an answer.
  EXPECT_EQ(host.unscripted, 3);
  EXPECT_EQ(host.count(Kind::OpenFile), 1);
  EXPECT_EQ(host.count(Kind::SaveFile), 1);
  EXPECT_EQ(host.count(Kind::Dialog), 1);
}

TEST(ScriptedHostTest, DialogScriptWorksOnTheDialogItself) {
  QDialog dialog;
  dialog.setObjectName(QStringLiteral("BtnRightDlg"));
  // The dialog owns the spin box and is declared before the host, so the pointer is still valid
  // for the check after execDialog.
  auto* spin = new QSpinBox(&dialog);
  spin->setObjectName(QStringLiteral("SpinFrameDelay"));
  // The range must come before the script runs: a QSpinBox stops at 99 by default and would clamp
  // 250.
  spin->setRange(0, 32000);

  ScriptedHost host;
  // The script stands in for the user. It finds the control by object name, and the number it
  // returns becomes the result of execDialog.
  host.dialogScripts.push_back([](QDialog& d) {
    d.findChild<QSpinBox*>(QStringLiteral("SpinFrameDelay"))->setValue(250);
    return int(QDialog::Accepted);
  });
  EXPECT_EQ(host.execDialog(dialog), QDialog::Accepted);
  EXPECT_EQ(spin->value(), 250);
  ASSERT_EQ(host.events.size(), 1u);
  EXPECT_EQ(host.events[0].dialogName, "BtnRightDlg");
  EXPECT_EQ(host.unscripted, 0);
}

TEST(ScriptedHostTest, FakeClockAdvancesPerReadAndBySleeps) {
  ScriptedHost host;
  host.clock = 10.0;
  host.clockStep = 0.5;
  EXPECT_DOUBLE_EQ(host.monotonicSeconds(), 10.0);
  EXPECT_DOUBLE_EQ(host.monotonicSeconds(), 10.5);
  host.sleepMilliseconds(250);
  host.sleepMilliseconds(0);
  // A read returns the clock first and steps it afterwards: 10.0 and 10.5 leave it at 11.0, and
  // the sleep of 250 ms adds 0.25. The sleep of 0 adds nothing but is still recorded.
  EXPECT_DOUBLE_EQ(host.monotonicSeconds(), 11.25);
  EXPECT_EQ(host.sleeps, (std::vector<int>{250, 0}));
}

TEST(ScriptedHostTest, RealClockFollowsTheSteadyClockAndReallySleeps) {
  ScriptedHost host;
  host.realClock = true;
  const double before = host.monotonicSeconds();
  const auto start = std::chrono::steady_clock::now();
  host.sleepMilliseconds(20);
  // Measured inside the two host readings, so the test checks the real pause and the host's own
  // clock separately.
  const auto slept = std::chrono::steady_clock::now() - start;
  const double after = host.monotonicSeconds();
  EXPECT_GE(slept, std::chrono::milliseconds(20));
  EXPECT_GE(after - before, 0.020);
  EXPECT_DOUBLE_EQ(host.clock, 1000.0) << "the fake clock stays untouched";
}

TEST(ScriptedHostTest, SettingsPathIsGivenOrUnderTheConfigHome) {
  const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", "/tmp/kelmo-config-test");
  ScriptedHost host;
  EXPECT_EQ(host.settingsFilePath(), "/tmp/kelmo-config-test/kelmo/Kelmo.ini");
  qunsetenv("XDG_CONFIG_HOME");
  // The same host now gives another path, so the environment is looked up at each call and not
  // kept from construction.
  EXPECT_EQ(host.settingsFilePath(), QDir::homePath() + "/.config/kelmo/Kelmo.ini");
  host.settingsPath = QStringLiteral("/somewhere/Kelmo.ini");
  // A given path is returned as it stands, with no folder or file name added.
  EXPECT_EQ(host.settingsFilePath(), "/somewhere/Kelmo.ini");
  qputenv("XDG_CONFIG_HOME", saved);
}

TEST(ScriptedHostTest, MessageTextsListsOnlyMessagesInOrder) {
  ScriptedHost host;
  host.messageBox("first", "c", MessageButtons::Ok, MessageIcon::Stop);
  // The beep between the two boxes shows that other events are left out without disturbing the
  // order.
  host.beep();
  host.messageBox("second", "c", MessageButtons::Ok, MessageIcon::Exclamation);
  EXPECT_EQ(host.messageTexts(), (std::vector<QString>{"first", "second"}));
  EXPECT_EQ(host.count(Kind::Message), 2);
  EXPECT_EQ(host.count(Kind::Beep), 1);
  EXPECT_EQ(host.count(Kind::Help), 0);
}

}  // namespace
}  // namespace kelmo
