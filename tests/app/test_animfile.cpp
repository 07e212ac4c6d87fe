// Loading and saving animation files through the window: the dialogs, the
// messages, the table, the flags and the file on disk.
#include <sys/resource.h>
#include <csignal>

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>

#include "animation/CellValue.h"
#include "settings/DialogCaptions.h"
#include "support/KelmoWindowTest.h"
#include "support/WindowAccess.h"

namespace kelmo::test {
namespace {

// The English wording is spelled out here instead of being taken from the caption tables, so a
// changed caption fails the tests. The language tests also use these strings as texts that must
// not appear.
const QString kTooFew = QStringLiteral("Animation file contains too few valid data sets!");
const QString kReadError = QStringLiteral("Error reading data from animation file!");
const QString kNotFound = QStringLiteral("File not found.");
const QString kOverwrite = QStringLiteral("Filename already exists. Overwrite?");

class AnimationFileTest : public KelmoWindowTest {
 protected:
  // The order matters: the base class sets up the directory and the host, the model file is
  // written into that directory, and only then are the windows created. NewAnimation leaves a
  // table with one data row as the common starting point.
  void SetUp() override {
    KelmoWindowTest::SetUp();
    writeModel();
    createWindows();
    main().NewAnimation();
  }

  // The answer is queued before the click because the dialog is served while the click is still
  // running. If a question is expected before the dialog, its answer must be queued in
  // host.messageAnswers as well.
  void load(const QString& name) {
    host.openAnswers.push_back(path(name));
    main().btnAnimateFileLoadClick();
  }
  // Returns what SaveAnimationFile reports. When the target already exists, the test must also
  // queue an answer to the overwrite question.
  bool save(const QString& name) {
    host.saveAnswers.push_back(path(name));
    return main().SaveAnimationFile();
  }

  // Data rows as "x y z roll pitch yaw zoom" cell texts joined by blanks.
  std::vector<QString> tableRows() {
    std::vector<QString> rows;
    for (int r = 1; r < WindowAccess::gridRowCount(main()); ++r) {
      QStringList cells;
      for (int c = 1; c <= 7; ++c) cells << WindowAccess::cellText(main(), c, r);
      rows.push_back(cells.join(QLatin1Char(' ')));
    }
    return rows;
  }
  // Column 0 holds the row numbers, which tableRows leaves out.
  std::vector<QString> numbers() {
    std::vector<QString> texts;
    for (int r = 1; r < WindowAccess::gridRowCount(main()); ++r)
      texts.push_back(WindowAccess::cellText(main(), 0, r));
    return texts;
  }

  // Searches from the newest event backwards and returns null if there is none of that kind. The
  // pointer leads into host.events, so use it before further actions add events or the list is
  // cleared.
  const ScriptedHost::Event* lastOf(ScriptedHost::Kind kind) {
    for (auto it = host.events.rbegin(); it != host.events.rend(); ++it) {
      if (it->kind == kind) return &*it;
    }
    return nullptr;
  }
};

TEST_F(AnimationFileTest, NewAnimationIsSavedAsExactlyTwoLines) {
  main().editor().cbFlightpathAlign()->setChecked(true);
  ASSERT_TRUE(save(QStringLiteral("new.ani")));

  // Seven fields, each 9 characters wide and separated by one blank, make 7 * 9 + 6 = 69
  // characters. The last field is the zoom, which the file stores as a hundredth of the table's
  // value, so a zoom of 1 is written as 0.01000.
  const QByteArray dataLine = QByteArray("    0.000 ").repeated(6) + "  0.01000";
  EXPECT_EQ(dataLine.size(), 69);
  EXPECT_EQ(readFile(QStringLiteral("new.ani")), "# FLIGHTPATHALIGN yes\r\n" + dataLine + "\r\n");
  EXPECT_TRUE(main().FAnimationSaved);
  EXPECT_EQ(main().editor().AnimateFileName()->text(), path(QStringLiteral("new.ani")));

  const ScriptedHost::Event* dialog = lastOf(ScriptedHost::Kind::SaveFile);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->request.fileName, QStringLiteral("*.ani"));
  EXPECT_EQ(dialog->request.filter, QStringLiteral("Bitmap (*.bmp)|*.bmp"));
  EXPECT_EQ(host.count(ScriptedHost::Kind::Message), 0);  // a new name asks nothing
}

TEST_F(AnimationFileTest, SavedTableComesBackRoundedWithItsFlag) {
  // The count includes the title row, so 4 means three data rows. Three is also enough for a load
  // to succeed, whereas two are reported as too few.
  WindowAccess::setGridRowCount(main(), 4);
  // The second and third rows mix odd input with rounding: 1e2 and a leading blank are read as
  // numbers, while abc, an empty cell and 1,5 count as 0. 359.9996 rounds up to 360.000 and 0.0006
  // to 0.001.
  const std::vector<std::vector<QString>> cells = {{"1", "2", "3", "10", "20", "30", "1.5"},
                                                   {"-0.1234", "1e2", " 7", "abc", "", "359.9996", "0.25"},
                                                   {"0.0006", "-2.5", "0", "1,5", "45", "-90", "3"}};
  for (int r = 1; r <= 3; ++r) {
    for (int c = 1; c <= 7; ++c)
      WindowAccess::setCellText(main(), c, r,
                                cells[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)]);
  }
  main().editor().cbFlightpathAlign()->setChecked(false);
  ASSERT_TRUE(save(QStringLiteral("trip.ani")));
  // The file lists the angles in the reverse of the table's order: roll 10, pitch 20 and yaw 30
  // are written as 30, 20, 10. The zoom of 1.5 becomes 0.01500; its five decimals keep the three
  // that the table shows.
  EXPECT_TRUE(readFile(QStringLiteral("trip.ani"))
                  .contains("    1.000     2.000     3.000    30.000    20.000    10.000   0.01500\r\n"));

  // Sets the flag, the rows and the animation choice to something other than what the load should
  // produce, so the checks below cannot pass on leftovers from before the save.
  main().editor().cbFlightpathAlign()->setChecked(true);
  main().NewAnimation();
  main().adjustments().AnimateNone()->setChecked(true);
  load(QStringLiteral("trip.ani"));

  EXPECT_EQ(tableRows(), (std::vector<QString>{"1.000 2.000 3.000 10.000 20.000 30.000 1.500",
                                               "-0.123 100.000 7.000 0.000 0.000 360.000 0.250",
                                               "0.001 -2.500 0.000 0.000 45.000 -90.000 3.000"}));
  EXPECT_EQ(numbers(), (std::vector<QString>{"1", "2", "3"}));
  EXPECT_FALSE(main().editor().cbFlightpathAlign()->isChecked());
  EXPECT_TRUE(main().FAnimationLoaded);
  EXPECT_TRUE(main().FAnimationSaved);
  EXPECT_TRUE(main().adjustments().AnimateByFile()->isChecked());
  EXPECT_EQ(main().editor().AnimateFileName()->text(), path(QStringLiteral("trip.ani")));
  EXPECT_EQ(host.count(ScriptedHost::Kind::Message), 0);
  EXPECT_EQ(host.count(ScriptedHost::Kind::OpenFile), 1);  // checking the choice loads nothing more
}

TEST_F(AnimationFileTest, TooFewDataSetsKeepTheRowsButLeaveNoAnimationChosen) {
  writeFile(QStringLiteral("two.ani"), "# FLIGHTPATHALIGN no\r\n1 2 3 4 5 6 0.01\r\n7 8 9 10 11 12 0.02\r\n");
  // Chosen beforehand so that the load itself has to clear it. Afterwards none of the three
  // choices is checked, not even the one for no animation.
  main().adjustments().AnimateByFile()->setChecked(true);
  load(QStringLiteral("two.ani"));

  EXPECT_EQ(host.messageTexts(), (std::vector<QString>{kTooFew}));
  EXPECT_EQ(host.events.back().icon, MessageIcon::Exclamation);
  // The angles 4 5 6 in the file appear as 6 5 4 in the table, and the zoom of 0.01 as 1.000,
  // although the load is reported as failed.
  EXPECT_EQ(tableRows(), (std::vector<QString>{"1.000 2.000 3.000 6.000 5.000 4.000 1.000",
                                               "7.000 8.000 9.000 12.000 11.000 10.000 2.000"}));
  EXPECT_FALSE(main().FAnimationLoaded);
  EXPECT_TRUE(main().FAnimationSaved);
  EXPECT_FALSE(main().adjustments().AnimateByFile()->isChecked());
  EXPECT_FALSE(main().adjustments().AnimateNone()->isChecked());
  EXPECT_FALSE(main().adjustments().AnimateByInkr()->isChecked());
}

TEST_F(AnimationFileTest, FlagLineAloneKeepsThePreviousRowsUnderNewTitles) {
  // Marks the title cell and a data cell, to show that the load rewrites the first and leaves the
  // second. Writing cells this way does not clear FAnimationSaved, so no question about unsaved
  // data precedes the expected message.
  WindowAccess::setCellText(main(), 0, 0, QStringLiteral("old"));
  WindowAccess::setCellText(main(), 1, 1, QStringLiteral("kept"));
  main().editor().cbFlightpathAlign()->setChecked(true);
  writeFile(QStringLiteral("flag.ani"), "# FLIGHTPATHALIGN no\r\n");
  load(QStringLiteral("flag.ani"));

  EXPECT_EQ(host.messageTexts(), (std::vector<QString>{kTooFew}));
  EXPECT_EQ(WindowAccess::cellText(main(), 0, 0), QStringLiteral("No."));
  EXPECT_EQ(WindowAccess::cellText(main(), 1, 1), QStringLiteral("kept"));
  EXPECT_FALSE(main().editor().cbFlightpathAlign()->isChecked());
}

TEST_F(AnimationFileTest, UnreadableDataSetIsReportedAndDroppedAlone) {
  // Four data sets, so that three remain once the one with the letter is dropped. That is enough
  // for the animation to count as loaded, and the read error stays the only message.
  writeFile(QStringLiteral("letter.ani"),
            "# FLIGHTPATHALIGN yes\r\n"
            "1 0 0 0 0 0 0.01\r\n"
            "2 0 x 0 0 0 0.01\r\n"
            "3 0 0 0 0 0 0.01\r\n"
            "4 0 0 0 0 0 0.01\r\n");
  load(QStringLiteral("letter.ani"));

  ASSERT_EQ(host.messageTexts(), (std::vector<QString>{kReadError}));
  EXPECT_EQ(host.events.back().icon, MessageIcon::Exclamation);
  std::vector<QString> xs;
  for (int r = 1; r < WindowAccess::gridRowCount(main()); ++r)
    xs.push_back(WindowAccess::cellText(main(), 1, r));
  EXPECT_EQ(xs, (std::vector<QString>{"1.000", "3.000", "4.000"}));
  // The rows are numbered anew after the drop, so the set that was fourth in the file becomes row
  // 3.
  EXPECT_EQ(numbers(), (std::vector<QString>{"1", "2", "3"}));
  EXPECT_TRUE(main().FAnimationLoaded);
  EXPECT_TRUE(main().editor().cbFlightpathAlign()->isChecked());
}

TEST_F(AnimationFileTest, DataSetsBeyondTheRowLimitAreReportedNotHidden) {
  QByteArray bytes = "# FLIGHTPATHALIGN no\r\n";
  // The x value of each set is its index from 0, so a row's content tells which set it came from.
  // The two extra sets are the ones that must not reach the table.
  for (int i = 0; i < kMaxAnimationRows + 2; ++i) bytes += QByteArray::number(i) + " 0 0 0 0 0 0.01\r\n";
  writeFile(QStringLiteral("huge.ani"), bytes);
  load(QStringLiteral("huge.ani"));

  const std::vector<QString> texts = host.messageTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_TRUE(texts[0].contains(QString::number(kMaxAnimationRows)));
  EXPECT_EQ(WindowAccess::gridRowCount(main()) - 1, kMaxAnimationRows);
  // Row n holds set n - 1, so the last row shows 32766 when the limit is 32767. The literal has to
  // change along with kMaxAnimationRows.
  EXPECT_EQ(WindowAccess::cellText(main(), 1, kMaxAnimationRows), QStringLiteral("32766.000"));
  EXPECT_TRUE(main().FAnimationLoaded);
}

TEST_F(AnimationFileTest, MissingFileLeavesTheTableAndShowsTheName) {
  WindowAccess::setCellText(main(), 1, 1, QStringLiteral("mine"));
  main().FAnimationSaved = false;
  main().FAnimationLoaded = false;  // asks nothing before the dialog
  load(QStringLiteral("nowhere.ani"));

  EXPECT_EQ(host.messageTexts(), (std::vector<QString>{kNotFound}));
  EXPECT_EQ(host.events.back().icon, MessageIcon::Exclamation);
  EXPECT_EQ(WindowAccess::cellText(main(), 1, 1), QStringLiteral("mine"));
  EXPECT_FALSE(main().FAnimationSaved);
  EXPECT_FALSE(main().FAnimationLoaded);
  // The name box takes the chosen name even though the file could not be read, while the table and
  // both flags stay as they were.
  EXPECT_EQ(main().editor().AnimateFileName()->text(), path(QStringLiteral("nowhere.ani")));
  const ScriptedHost::Event* dialog = lastOf(ScriptedHost::Kind::OpenFile);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->request.fileName, QStringLiteral("*.ani"));
}

// The window's language words the same failures: a German and a Spanish
// window say in their words what the English one says above.
TEST_F(AnimationFileTest, ReadingFailuresSpeakTheWindowsLanguage) {
  // Two data sets, one of them unreadable, leave a single row. One load therefore produces two
  // messages, first the bad data set and then the shortage.
  writeFile(QStringLiteral("short.ani"),
            "# FLIGHTPATHALIGN no\r\n"
            "1 0 0 0 0 0 0.01\r\n"
            "2 0 x 0 0 0 0.01\r\n");
  for (const auto& [name, language] :
       {std::pair{"Deutsch", Language::Deutsch}, {"Spanish", Language::Spanish}}) {
    SCOPED_TRACE(name);
    main().ApplyLanguage(QString::fromLatin1(name));
    // The events of the previous language must go, or messageTexts would return them too.
    host.events.clear();
    load(QStringLiteral("short.ani"));
    load(QStringLiteral("nowhere.ani"));
    const DialogCaptions& c = dialogCaptionsFor(language);
    const std::vector<QString> texts = host.messageTexts();
    EXPECT_EQ(texts, (std::vector<QString>{c.animationBadDataSet, c.animationTooFew, c.animationNotFound}));
    // Equality with the caption table would also hold if a language had been filled with the
    // English words, so the texts are compared with those as well.
    for (const QString& text : texts) {
      EXPECT_NE(text, kReadError);
      EXPECT_NE(text, kTooFew);
      EXPECT_NE(text, kNotFound);
    }
    EXPECT_FALSE(main().FAnimationLoaded);
  }
}

// The two questions of the table's files in a German and a Spanish window.
TEST_F(AnimationFileTest, QuestionsSpeakTheWindowsLanguage) {
  writeFile(QStringLiteral("taken.ani"), "# FLIGHTPATHALIGN no\r\n");
  for (const auto& [name, language] :
       {std::pair{"Deutsch", Language::Deutsch}, {"Spanish", Language::Spanish}}) {
    SCOPED_TRACE(name);
    main().ApplyLanguage(QString::fromLatin1(name));
    host.events.clear();
    host.messageAnswers.push_back(MessageAnswer::No);
    EXPECT_FALSE(save(QStringLiteral("taken.ani")));
    // An animation that is loaded but not saved makes NewAnimation ask; the flags are set directly
    // to get there without editing the table.
    main().FAnimationLoaded = true;
    main().FAnimationSaved = false;
    host.messageAnswers.push_back(MessageAnswer::Cancel);
    main().NewAnimation();
    const DialogCaptions& c = dialogCaptionsFor(language);
    EXPECT_EQ(host.messageTexts(), (std::vector<QString>{c.animationFileExists, c.animationNotSaved}));
    EXPECT_NE(c.animationFileExists, kOverwrite);
    EXPECT_FALSE(main().FAnimationSaved) << "Cancel keeps the table";
  }
}

TEST_F(AnimationFileTest, OverwriteQuestionGuardsAnExistingFile) {
  writeFile(QStringLiteral("old.ani"), "precious");
  main().editor().AnimateFileName()->setText(QStringLiteral("before"));
  main().FAnimationSaved = false;

  // Declining must leave the file, the name box and the saved flag untouched, so the name may only
  // be taken over once the question has been answered with Yes.
  host.messageAnswers.push_back(MessageAnswer::No);
  EXPECT_FALSE(save(QStringLiteral("old.ani")));
  EXPECT_EQ(readFile(QStringLiteral("old.ani")), "precious");
  EXPECT_EQ(main().editor().AnimateFileName()->text(), QStringLiteral("before"));
  EXPECT_FALSE(main().FAnimationSaved);
  ASSERT_EQ(host.messageTexts(), (std::vector<QString>{kOverwrite}));
  EXPECT_EQ(host.events.back().buttons, MessageButtons::YesNo);
  EXPECT_EQ(host.events.back().icon, MessageIcon::Question);

  host.messageAnswers.push_back(MessageAnswer::Yes);
  EXPECT_TRUE(save(QStringLiteral("old.ani")));
  EXPECT_TRUE(readFile(QStringLiteral("old.ani")).startsWith("# FLIGHTPATHALIGN"));
  EXPECT_TRUE(main().FAnimationSaved);
}

TEST_F(AnimationFileTest, CancelledSaveDialogChangesNothing) {
  main().FAnimationSaved = false;
  // An empty optional stands for a dialog closed without a choice.
  host.saveAnswers.push_back(std::nullopt);
  EXPECT_FALSE(main().SaveAnimationFile());
  EXPECT_FALSE(main().FAnimationSaved);
  EXPECT_TRUE(main().editor().AnimateFileName()->text().isEmpty());
}

TEST_F(AnimationFileTest, SaveIntoAMissingFolderReportsTheFileAndKeepsTheFlag) {
  main().FAnimationSaved = false;
  const QString target = path(QStringLiteral("no-such-folder/a.ani"));
  EXPECT_FALSE(save(QStringLiteral("no-such-folder/a.ani")));

  const std::vector<QString> texts = host.messageTexts();
  // The target does not exist, so no overwrite question comes first and the failure is the only
  // message.
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_TRUE(texts[0].contains(target)) << texts[0].toStdString();
  EXPECT_FALSE(main().FAnimationSaved);
  EXPECT_EQ(main().editor().AnimateFileName()->text(), target);  // the name box already shows it
  EXPECT_FALSE(QFile::exists(target));
}

// A write that fails half-way (the file size limit, which binds root too)
// must leave the old file as it was.
TEST_F(AnimationFileTest, FailedWriteKeepsTheOldFile) {
  writeFile(QStringLiteral("big.ani"), "old contents");
  // 199 data rows at 71 bytes a line, line end included, come to about 14000 bytes against a limit
  // of 1000, so the write is certain to break off part of the way through.
  WindowAccess::setGridRowCount(main(), 200);  // far more than the limit below
  main().FAnimationSaved = false;

  rlimit previous{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
  // Exceeding the limit raises SIGXFSZ, which ends the process by default. With the signal
  // ignored, the write fails with an error that the program can report.
  auto* previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = previous;
  // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
  // soft one again without special rights.
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  host.messageAnswers.push_back(MessageAnswer::Yes);  // overwrite
  const bool written = save(QStringLiteral("big.ani"));
  // The limit applies to the whole process, so it is lifted before the checks, which may write
  // output themselves; the result of the save is kept in written until then.
  setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_FALSE(written);
  EXPECT_EQ(readFile(QStringLiteral("big.ani")), "old contents");
  EXPECT_FALSE(main().FAnimationSaved);
  const std::vector<QString> texts = host.messageTexts();
  // The overwrite question is the first text and the failure the second, which is why the file
  // name is looked for at index 1.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_TRUE(texts[1].contains(path(QStringLiteral("big.ani")))) << texts[1].toStdString();
  // Nothing half-written is left beside it.
  EXPECT_EQ(QDir(path(QString())).entryList({QStringLiteral("big.ani*")}, QDir::Files),
            QStringList{QStringLiteral("big.ani")});
}

TEST_F(AnimationFileTest, YesToTheQuestionThenAFailedSaveKeepsTheTable) {
  WindowAccess::setCellText(main(), 1, 1, QStringLiteral("unsaved"));
  main().FAnimationSaved = false;
  // Yes leads from the question to the save dialog, whose answer points into a folder that does
  // not exist. NewAnimation must then give up, since clearing the table would lose rows that were
  // never written.
  host.messageAnswers.push_back(MessageAnswer::Yes);
  host.saveAnswers.push_back(path(QStringLiteral("no-such-folder/a.ani")));
  main().NewAnimation();

  EXPECT_EQ(WindowAccess::cellText(main(), 1, 1), QStringLiteral("unsaved"));
  EXPECT_FALSE(main().FAnimationSaved);
  EXPECT_EQ(host.messageTexts().size(), 2u);  // the question and the save failure
}

TEST_F(AnimationFileTest, CancelledOpenDialogBeepsAndAsksBeforeTheNewTable) {
  WindowAccess::setCellText(main(), 1, 1, QStringLiteral("unsaved"));
  main().FAnimationSaved = false;
  // The load's own question: No; then the dialog is cancelled, and the new
  // table finds the table still unsaved and asks again.
  host.messageAnswers = {MessageAnswer::No, MessageAnswer::No};
  host.openAnswers.push_back(std::nullopt);
  main().LoadAnimationFile();

  EXPECT_EQ(host.count(ScriptedHost::Kind::Beep), 1);
  EXPECT_EQ(host.count(ScriptedHost::Kind::Message), 2);
  // The default value in place of the marker shows that the second No let the new table replace
  // the unsaved one, which is also why the saved flag is set again.
  EXPECT_EQ(WindowAccess::cellText(main(), 1, 1), QStringLiteral("0.000"));
  EXPECT_TRUE(main().FAnimationSaved);
  EXPECT_EQ(host.unscripted, 0);
}

}  // namespace
}  // namespace kelmo::test
