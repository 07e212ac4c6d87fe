// The frame-delay dialog: it starts from the stored value, and its result is
// stored at once, after OK and Cancel alike.
#include <QLineEdit>

#include "support/KelmoWindowTest.h"

namespace kelmo::test {
namespace {

// Drives the frame-delay dialog through a scripted host and compares what it shows, what the main
// window holds and what the settings file says afterwards. The first test runs once per table row;
// the others cover the source of the opening value, a restart and the layout. A test calls start()
// first, since the windows are created there from the file just written. It then queues a script,
// which gets the open dialog when the command runs and returns the dialog's result code.
struct DelayCase {
  const char* name;
  const char* stored;  // "FrameDelay" in the file; nullptr: no key
  int shown;           // what the dialog opens with
  const char* typed;   // what the user leaves in the field
  int result;          // the dialog's result code
  int expected;        // FFrameDelay and the file afterwards
};

class FrameDelayTest : public KelmoWindowTest, public ::testing::WithParamInterface<DelayCase> {
 protected:
  // SaveOnExit=0 rules out a save at exit as the way a new delay reaches the file. With nullptr
  // the FrameDelay line is left out altogether, which differs from an empty value.
  void start(const char* stored) {
    writeModel();
    QByteArray ini = "[Options]\nSaveOnExit=0\n";
    if (stored != nullptr) ini += QByteArray("FrameDelay=") + stored + '\n';
    writeSettings(ini);
    createWindows();
  }
  TBtnRightDlg& dialog() { return *windows.frameDelayDialog; }
  // Text set on the spin box's inner line edit is not filtered as keystrokes are, so a case can
  // leave "" or "99999" there; setValue() would clamp the number first.
  static QLineEdit* field(TBtnRightDlg& d) { return d.SpinFrameDelay->findChild<QLineEdit*>(); }
};

TEST_P(FrameDelayTest, StoresTheResultAtOnce) {
  const DelayCase& c = GetParam();
  start(c.stored);
  // No case expects -999, so a script that never ran fails the comparison below.
  int shown = -999;
  host.dialogScripts.push_back([&](QDialog& d) {
    auto& dlg = static_cast<TBtnRightDlg&>(d);
    // Read before the typing, which may change the value.
    shown = dlg.SpinFrameDelay->value();
    field(dlg)->setText(QString::fromLatin1(c.typed));
    return c.result;
  });
  main().menus().SetFrameDelay1()->trigger();
  ASSERT_EQ(host.count(ScriptedHost::Kind::Dialog), 1);
  EXPECT_EQ(host.events.back().dialogName, QStringLiteral("BtnRightDlg"));
  EXPECT_EQ(shown, c.shown);
  EXPECT_EQ(main().FFrameDelay, c.expected);
  // The fallback "missing" matches no number, so the key has to exist, also where the file had
  // none.
  EXPECT_EQ(settings().read("Options", "FrameDelay", "missing"), QString::number(c.expected));
  EXPECT_EQ(settings().read("Options", "SaveOnExit", "?"), QStringLiteral("0"));  // only the one key
}

// Limits apply on the way in and on the way out. "-50" opens as 0, and Cancel drops the typed 300
// but still stores 0 over the -50. "99999" accepted from a start of 5 ends as 32000, the top of
// the range.
INSTANTIATE_TEST_SUITE_P(
    Uses, FrameDelayTest,
    ::testing::Values(DelayCase{"OkTakesTheEntry", "250", 250, "300", QDialog::Accepted, 300},
                      DelayCase{"CancelRestoresTheStoredValue", "250", 250, "300", QDialog::Rejected, 250},
                      DelayCase{"NegativeShowsAsZeroEvenAfterCancel", "-50", 0, "300", QDialog::Rejected, 0},
                      DelayCase{"TooLargeIsLimited", "32767", 32000, "32000", QDialog::Rejected, 32000},
                      DelayCase{"MissingKeyStartsAtZero", nullptr, 0, "40", QDialog::Accepted, 40},
                      DelayCase{"NonNumberStartsAtZero", "abc", 0, "0", QDialog::Rejected, 0},
                      DelayCase{"EmptiedFieldGivesZero", "250", 250, "", QDialog::Accepted, 0},
                      DelayCase{"EntryAboveTheRangeIsLimited", "5", 5, "99999", QDialog::Accepted, 32000}),
    [](const ::testing::TestParamInfo<DelayCase>& info) { return std::string(info.param.name); });

TEST_F(FrameDelayTest, StartValueComesFromTheFileNotTheField) {
  start("120");
  // Makes memory (9) and file (120) disagree, so the dialog's 120 can only have come from the
  // file. Cancel then puts 120 over the 9.
  main().FFrameDelay = 9;
  int shown = -1;
  host.dialogScripts.push_back([&](QDialog& d) {
    shown = static_cast<TBtnRightDlg&>(d).SpinFrameDelay->value();
    return int(QDialog::Rejected);
  });
  main().SetFrameDelay1Click();
  EXPECT_EQ(shown, 120);
  EXPECT_EQ(main().FFrameDelay, 120);
}

TEST_F(FrameDelayTest, ChosenDelaySurvivesARestartWithoutSaveOnExit) {
  start("0");
  host.dialogScripts.push_back([](QDialog& d) {
    static_cast<TBtnRightDlg&>(d).SpinFrameDelay->setValue(75);
    return int(QDialog::Accepted);
  });
  main().SetFrameDelay1Click();
  main().MenueDateiBeendenClick();
  // The old set gives way to an empty one before the new windows are created, so 75 has to come
  // back from the settings file.
  windows = KelmoWindows{};
  createWindows();
  EXPECT_EQ(main().FFrameDelay, 75);
}

TEST_F(FrameDelayTest, DialogDesign) {
  start(nullptr);
  TBtnRightDlg& d = dialog();
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Edit Frame Delay"));
  EXPECT_EQ(d.size(), QSize(388, 179));
  // Equal minimum and maximum sizes mean the user cannot resize the dialog.
  EXPECT_EQ(d.minimumSize(), d.maximumSize());
  EXPECT_EQ(d.DlgFrameDelay->text(), QStringLiteral("Edit Frame Delay"));
  EXPECT_TRUE(d.DlgFrameDelay->font().bold());
  EXPECT_EQ(
      d.Explanation->text(),
      QStringLiteral("On very fast and powerful  computers, it may become necessary to slow down animations "
                     "by inserting a delay time between successive frames. Please enter a suitable delay "
                     "time (in milliseconds) for your system:"));
  EXPECT_TRUE(d.Explanation->wordWrap());
  EXPECT_EQ(d.DlgFrameDelay->pos(), QPoint(24, 24));
  EXPECT_EQ(d.Explanation->geometry(), QRect(24, 56, 253, 52));
  EXPECT_EQ(d.Explanation->font().pixelSize(), 11);
  // 253 and 52 are the label's own width and height from the geometry above; wrapped text needing
  // more than 52 would be cut off.
  EXPECT_LE(d.Explanation->heightForWidth(253), 52) << "the whole explanation shows";
  EXPECT_LE(d.DlgFrameDelay->geometry().bottom(), d.Explanation->y()) << "the heading clears the text";
  EXPECT_EQ(d.FrameDelayLabel->text(), QStringLiteral("Frame Delay [ms]:"));
  EXPECT_EQ(d.SpinFrameDelay->minimum(), 0);
  EXPECT_EQ(d.SpinFrameDelay->maximum(), 32000);
  EXPECT_EQ(d.SpinFrameDelay->singleStep(), 5);
  EXPECT_EQ(d.SpinFrameDelay->geometry(), QRect(152, 128, 121, 22));
  EXPECT_TRUE(d.OKBtn->isDefault());
  EXPECT_EQ(d.OKBtn->geometry(), QRect(300, 8, 77, 27));
  EXPECT_EQ(d.CancelBtn->geometry(), QRect(300, 40, 77, 27));

  // open() returns at once, unlike exec(), so the test itself can check the focus and click the
  // buttons. The same dialog is opened again after Cancel and must then report Accepted.
  d.open();
  EXPECT_EQ(d.focusWidget(), d.OKBtn);
  d.CancelBtn->click();
  EXPECT_EQ(d.result(), QDialog::Rejected);
  d.open();
  d.OKBtn->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace kelmo::test
