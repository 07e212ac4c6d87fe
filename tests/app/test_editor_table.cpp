// The animation table editor: row operations, the saved/loaded flags through
// a table's life, the unsaved-animation question, row dragging, typing and
// the preview that follows the current cell.
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include "animation/CellValue.h"
#include "support/KelmoWindowTest.h"
#include "support/WindowAccess.h"

namespace kelmo::test {
namespace {

using Rows = std::vector<QString>;

class EditorTest : public KelmoWindowTest {
 protected:
  void SetUp() override {
    KelmoWindowTest::SetUp();
    writeModel();
    createWindows();
    main().editor().cbFlightpathAlign()->setChecked(false);
    main().NewAnimation();
    WindowAccess::selectPageQuietly(main(), 2);
  }

  // Row "A" holds "A1" .. "A7" in columns 1 to 7, so every column's move shows.
  void setRows(const Rows& labels) {
    WindowAccess::setGridRowCount(main(), static_cast<int>(labels.size()) + 1);
    for (std::size_t i = 0; i < labels.size(); ++i) {
      const int row = static_cast<int>(i) + 1;
      WindowAccess::setCellText(main(), 0, row, QString::number(row));
      for (int c = 1; c <= 7; ++c) WindowAccess::setCellText(main(), c, row, labels[i] + QString::number(c));
    }
  }

  Rows rows() {
    Rows labels;
    for (int r = 1; r < WindowAccess::gridRowCount(main()); ++r) {
      const QString first = WindowAccess::cellText(main(), 1, r);
      const QString label = first.left(first.size() - 1);
      for (int c = 2; c <= 7; ++c)
        EXPECT_EQ(WindowAccess::cellText(main(), c, r), label + QString::number(c)) << "row " << r;
      labels.push_back(label);
    }
    return labels;
  }

  Rows numbers() {
    Rows texts;
    for (int r = 1; r < WindowAccess::gridRowCount(main()); ++r)
      texts.push_back(WindowAccess::cellText(main(), 0, r));
    return texts;
  }

  QTableWidget& grid() { return *main().editor().AnimateGrid(); }

  // Data row r (1-based), column c, as a user's click does.
  void selectCell(int r, int c) { grid().setCurrentCell(r - 1, c); }
};

// ---- row operations ----

enum class Op { Insert, Add, Delete };

struct RowCase {
  const char* name;
  Rows before;
  int firstSelected;  // data rows firstSelected..lastSelected are selected
  int lastSelected;
  Op op;
  Rows after;
};

class RowOperationTest : public EditorTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(RowOperationTest, ChangesRowsAndMarksTheTableChanged) {
  const RowCase& c = GetParam();
  setRows(c.before);
  selectCell(c.lastSelected, 2);
  grid().setRangeSelected(QTableWidgetSelectionRange(c.firstSelected - 1, 1, c.lastSelected - 1, 3), true);
  ASSERT_TRUE(main().FAnimationSaved);

  switch (c.op) {
    case Op::Insert:
      main().btnInsertLineClick();
      break;
    case Op::Add:
      main().btnAddLineClick();
      break;
    case Op::Delete:
      main().btnDeleteLineClick();
      break;
  }

  EXPECT_EQ(rows(), c.after);
  Rows expectedNumbers;
  for (std::size_t i = 1; i <= c.after.size(); ++i) expectedNumbers.push_back(QString::number(i));
  EXPECT_EQ(numbers(), expectedNumbers);
  EXPECT_FALSE(main().FAnimationSaved);
  EXPECT_TRUE(main().FAnimationLoaded);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RowOperationTest,
    ::testing::Values(RowCase{"InsertMiddle", {"A", "B", "C"}, 2, 2, Op::Insert, {"A", "B", "B", "C"}},
                      RowCase{"InsertFirst", {"A", "B", "C"}, 1, 1, Op::Insert, {"A", "A", "B", "C"}},
                      RowCase{"InsertLast", {"A", "B", "C"}, 3, 3, Op::Insert, {"A", "B", "C", "C"}},
                      RowCase{"InsertTopOfRange", {"A", "B", "C"}, 2, 3, Op::Insert, {"A", "B", "B", "C"}},
                      RowCase{"AddCopiesLast", {"A", "B"}, 1, 1, Op::Add, {"A", "B", "B"}},
                      RowCase{"AddToOneRow", {"A"}, 1, 1, Op::Add, {"A", "A"}},
                      RowCase{"DeleteMiddle", {"A", "B", "C"}, 2, 2, Op::Delete, {"A", "C"}},
                      RowCase{"DeleteLast", {"A", "B", "C"}, 3, 3, Op::Delete, {"A", "B"}},
                      RowCase{"DeleteFirst", {"A", "B", "C"}, 1, 1, Op::Delete, {"B", "C"}},
                      RowCase{"DeleteTopOfRange", {"A", "B", "C", "D"}, 2, 4, Op::Delete, {"A", "C", "D"}},
                      RowCase{"DeleteOnlyRow", {"A"}, 1, 1, Op::Delete, {"A"}}),
    [](const ::testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

TEST_F(EditorTest, AddLineScrollsTheLastRowToTheTop) {
  Rows eight;
  for (char c = 'A'; c <= 'H'; ++c) eight.push_back(QString(QChar::fromLatin1(c)));
  setRows(eight);
  showMain();
  grid().scrollToTop();
  main().btnAddLineClick();

  EXPECT_EQ(rows().size(), 9u);
  EXPECT_EQ(grid().currentRow(), 7);  // the number cell of row 8 is current and selected
  EXPECT_EQ(grid().currentColumn(), 0);
  // Row 8 at the top as far as the grid scrolls: rows 8 and the new 9 are in view.
  const int top = grid().rowAt(0);
  EXPECT_GT(top, 0);
  EXPECT_LE(top, 7);
  EXPECT_TRUE(grid().viewport()->rect().contains(grid().visualItemRect(grid().item(8, 1))));

  setRows({"A", "B", "C"});
  grid().scrollToBottom();
  main().btnAddLineClick();
  EXPECT_EQ(grid().rowAt(0), 0);
}

TEST_F(EditorTest, RowOperationsStopAtTheSixteenBitRowLimit) {
  WindowAccess::setGridRowCount(main(), kMaxAnimationRows);  // one row short of the limit
  WindowAccess::setCellText(main(), 7, kMaxAnimationRows - 1, QStringLiteral("last"));
  main().btnAddLineClick();
  ASSERT_EQ(WindowAccess::gridRowCount(main()) - 1, kMaxAnimationRows);
  EXPECT_EQ(WindowAccess::cellText(main(), 7, kMaxAnimationRows), QStringLiteral("last"));
  EXPECT_EQ(WindowAccess::cellText(main(), 0, kMaxAnimationRows), QString::number(kMaxAnimationRows));

  main().btnAddLineClick();
  main().btnInsertLineClick();
  EXPECT_EQ(WindowAccess::gridRowCount(main()) - 1, kMaxAnimationRows);
  main().btnDeleteLineClick();
  EXPECT_EQ(WindowAccess::gridRowCount(main()) - 1, kMaxAnimationRows - 1);
}

TEST_F(EditorTest, DraggingARowMovesItsCellsWithTheNumberAndIsNoChange) {
  setRows({"A", "B", "C", "D"});
  QHeaderView* header = grid().verticalHeader();
  header->moveSection(0, 2);  // drag row A below C

  EXPECT_EQ(rows(), (Rows{"B", "C", "A", "D"}));
  EXPECT_EQ(numbers(), (Rows{"2", "3", "1", "4"}));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(header->visualIndex(i), i);
  EXPECT_TRUE(main().FAnimationSaved);

  header->moveSection(3, 0);  // row D up to the top
  EXPECT_EQ(rows(), (Rows{"D", "B", "C", "A"}));
  EXPECT_EQ(numbers(), (Rows{"4", "2", "3", "1"}));
  // The table reads the moved rows in their new order.
  EXPECT_EQ(WindowAccess::cellText(main(), 1, 1), QStringLiteral("D1"));
}

TEST_F(EditorTest, NumberColumnIsNotEditable) {
  setRows({"A", "B"});
  showMain();
  grid().setCurrentCell(0, 0);
  grid().editItem(grid().item(0, 0));
  EXPECT_EQ(grid().viewport()->findChild<QLineEdit*>(), nullptr);
  grid().setCurrentCell(0, 3);
  grid().editItem(grid().item(0, 3));
  EXPECT_NE(grid().viewport()->findChild<QLineEdit*>(), nullptr);
}

// ---- a table's life ----

TEST_F(EditorTest, NewAnimationMakesTheDefaultTable) {
  setRows({"A", "B", "C"});
  main().editor().AnimateFileName()->setText(QStringLiteral("old.ani"));
  main().FAnimationSaved = true;
  main().NewAnimation();

  const Rows titles{"No.", "x", "y", "z", "Roll", "Pitch", "Yaw", "Zoom"};
  for (int c = 0; c < 8; ++c)
    EXPECT_EQ(WindowAccess::cellText(main(), c, 0), titles[static_cast<std::size_t>(c)]);
  EXPECT_EQ(WindowAccess::gridRowCount(main()), 2);
  EXPECT_EQ(WindowAccess::cellText(main(), 0, 1), QStringLiteral("1"));
  for (int c = 1; c <= 6; ++c) EXPECT_EQ(WindowAccess::cellText(main(), c, 1), QStringLiteral("0.000"));
  EXPECT_EQ(WindowAccess::cellText(main(), 7, 1), QStringLiteral("1.000"));
  EXPECT_TRUE(main().editor().AnimateFileName()->text().isEmpty());
  EXPECT_FALSE(main().editor().cbFlightpathAlign()->isChecked());  // left as it was
  EXPECT_EQ(host.count(ScriptedHost::Kind::Message), 0);
}

// One step of a table's life: what the user does, the answers scripted for
// it, and the flags and questions afterwards.
struct LifeStep {
  const char* what;
  std::function<void(THauptformular&)> action;
  std::vector<MessageAnswer> answers;
  std::vector<std::optional<QString>> saveNames;
  bool loaded;
  bool saved;
  int questions;      // unsaved-animation questions asked by this step
  QString firstCell;  // cell (1, 1) afterwards
};

TEST_F(EditorTest, FlagsAndQuestionFollowTheTablesLife) {
  const QString saved = path(QStringLiteral("saved.ani"));
  auto edit = [](THauptformular& w) {
    WindowAccess::setCellText(w, 1, 1, QStringLiteral("5"));
    w.AnimateGridSetEditText(1, 1, QStringLiteral("5"));
  };
  const std::vector<LifeStep> steps = {
      {"typing", edit, {}, {}, true, false, 0, "5"},
      {"new, Cancel",
       [](THauptformular& w) { w.NewAnimation(); },
       {MessageAnswer::Cancel},
       {},
       true,
       false,
       1,
       "5"},
      {"new, Yes, save cancelled",
       [](THauptformular& w) { w.NewAnimation(); },
       {MessageAnswer::Yes},
       {std::nullopt},
       true,
       false,
       1,
       "5"},
      {"new, Yes, saved",
       [](THauptformular& w) { w.NewAnimation(); },
       {MessageAnswer::Yes},
       {saved},
       true,
       true,
       1,
       "0.000"},
      {"insert", [](THauptformular& w) { w.btnInsertLineClick(); }, {}, {}, true, false, 0, "0.000"},
      {"new, No",
       [](THauptformular& w) { w.NewAnimation(); },
       {MessageAnswer::No},
       {},
       true,
       true,
       1,
       "0.000"},
      {"delete", [](THauptformular& w) { w.btnDeleteLineClick(); }, {}, {}, true, false, 0, "0.000"},
      {"save button",
       [](THauptformular& w) { w.btnAnimateFileSaveClick(); },
       {MessageAnswer::Yes},
       {saved},
       true,
       true,
       0,
       "0.000"},
      {"new when saved", [](THauptformular& w) { w.NewAnimation(); }, {}, {}, true, true, 0, "0.000"},
  };
  for (const LifeStep& step : steps) {
    SCOPED_TRACE(step.what);
    host.messageAnswers.assign(step.answers.begin(), step.answers.end());
    host.saveAnswers.assign(step.saveNames.begin(), step.saveNames.end());
    host.events.clear();
    step.action(main());

    int questions = 0;
    for (const ScriptedHost::Event& e : host.events) {
      if (e.kind == ScriptedHost::Kind::Message &&
          e.text == QStringLiteral("Current animation is not saved. Save before proceding?")) {
        ++questions;
        EXPECT_EQ(e.caption, QStringLiteral("KELMO - kELMO"));
        EXPECT_EQ(e.buttons, MessageButtons::YesNoCancel);
        EXPECT_EQ(e.icon, MessageIcon::Question);
      }
    }
    EXPECT_EQ(questions, step.questions);
    EXPECT_EQ(main().FAnimationLoaded, step.loaded);
    EXPECT_EQ(main().FAnimationSaved, step.saved);
    EXPECT_EQ(WindowAccess::cellText(main(), 1, 1), step.firstCell);
    EXPECT_TRUE(host.messageAnswers.empty());
    EXPECT_TRUE(host.saveAnswers.empty());
  }
}

TEST_F(EditorTest, EditsAfterAFailedLoadAreNeverAskedAbout) {
  writeFile(QStringLiteral("short.ani"), "# FLIGHTPATHALIGN no\r\n1 2 3 4 5 6 0.01\r\n");
  host.openAnswers.push_back(path(QStringLiteral("short.ani")));
  main().btnAnimateFileLoadClick();
  ASSERT_FALSE(main().FAnimationLoaded);
  ASSERT_TRUE(main().FAnimationSaved);

  main().AnimateGridSetEditText(1, 1, QStringLiteral("9"));
  EXPECT_FALSE(main().FAnimationSaved);
  host.events.clear();
  main().NewAnimation();
  EXPECT_EQ(host.count(ScriptedHost::Kind::Message), 0);
  EXPECT_TRUE(main().FAnimationLoaded);
}

TEST_F(EditorTest, LoadButtonEmptiesTheNameBoxBeforeTheQuestion) {
  main().editor().AnimateFileName()->setText(QStringLiteral("old.ani"));
  setRows({"A", "B"});
  main().FAnimationSaved = false;
  host.messageAnswers.push_back(MessageAnswer::Cancel);
  main().btnAnimateFileLoadClick();

  EXPECT_TRUE(main().editor().AnimateFileName()->text().isEmpty());
  EXPECT_EQ(rows(), (Rows{"A", "B"}));
  EXPECT_EQ(host.count(ScriptedHost::Kind::OpenFile), 0);
}

TEST_F(EditorTest, LoadFromFileChoiceLoadsOnlyWhileNoAnimationIsLoaded) {
  main().adjustments().AnimateByFile()->setChecked(true);
  EXPECT_EQ(host.count(ScriptedHost::Kind::OpenFile), 0);

  main().adjustments().AnimateNone()->setChecked(true);
  main().FAnimationLoaded = false;
  host.openAnswers.push_back(std::nullopt);
  main().adjustments().AnimateByFile()->click();
  EXPECT_EQ(host.count(ScriptedHost::Kind::OpenFile), 1);
}

// ---- preview ----

class PreviewTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    // Rows 1..5 with yaw 10..50 tell the previews apart.
    WindowAccess::setGridRowCount(main(), 6);
    for (int r = 1; r <= 5; ++r) {
      WindowAccess::setCellText(main(), 0, r, QString::number(r));
      for (int c = 1; c <= 5; ++c) WindowAccess::setCellText(main(), c, r, QStringLiteral("0.000"));
      WindowAccess::setCellText(main(), 6, r, cellTextFor(10.0 * r));
      WindowAccess::setCellText(main(), 7, r, QStringLiteral("1.000"));
    }
    watchFrames();
  }
};

TEST_F(PreviewTest, SelectingACellPreviewsItsRow) {
  selectCell(3, 2);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].target, main().editor().PreviewPanel());
  EXPECT_DOUBLE_EQ(frames[0].pose.Yaw, 210);

  selectCell(3, 5);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_DOUBLE_EQ(frames[1].pose.Yaw, 210);
  EXPECT_EQ(main().Register->currentIndex(), 2);
}

TEST_F(PreviewTest, PreviewOnTheViewPageDrawsIntoTheViewPanel) {
  WindowAccess::selectPageQuietly(main(), 1);
  main().AnimateGridSelectCell(0, 2);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].target, main().viewing().Panel1());
  EXPECT_EQ(main().Register->currentIndex(), 1);
}

TEST_F(PreviewTest, PreviewFromTheSettingsPageShowsTheEditorPage) {
  WindowAccess::selectPageQuietly(main(), 0);
  main().AnimateGridSelectCell(0, 2);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].target, main().editor().PreviewPanel());
  EXPECT_EQ(main().Register->currentIndex(), 2);
  EXPECT_EQ(host.count(ScriptedHost::Kind::OpenFile), 0);
}

TEST_F(PreviewTest, DeletingTheLastOfFiveRowsPreviewsRowFour) {
  selectCell(5, 3);
  frames.clear();
  main().btnDeleteLineClick();

  EXPECT_EQ(WindowAccess::gridRowCount(main()), 5);
  EXPECT_EQ(grid().currentRow(), 3);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_DOUBLE_EQ(frames[0].pose.Yaw, 220);
}

TEST_F(PreviewTest, InsertAndAddRaiseNoPreview) {
  selectCell(2, 1);
  frames.clear();
  main().btnInsertLineClick();
  main().btnAddLineClick();
  EXPECT_TRUE(frames.empty());
}

TEST_F(PreviewTest, TypingIntoAZoomCellPreviewsEveryKeystroke) {
  showMain();
  selectCell(2, 7);
  grid().editItem(grid().item(1, 7));
  auto* editor = grid().viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  frames.clear();
  for (const char key : std::string("2.5x")) {
    const QString text(QChar::fromLatin1(key));
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QApplication::sendEvent(editor, &press);
  }

  ASSERT_EQ(frames.size(), 4u);
  EXPECT_DOUBLE_EQ(frames[0].pose.Zoom, 2);
  EXPECT_DOUBLE_EQ(frames[1].pose.Zoom, 2);  // "2." reads as 2
  EXPECT_DOUBLE_EQ(frames[2].pose.Zoom, 2.5);
  EXPECT_DOUBLE_EQ(frames[3].pose.Zoom, 0);                         // "2.5x" is no number
  for (const Frame& f : frames) EXPECT_DOUBLE_EQ(f.pose.Yaw, 200);  // row 2's own yaw
  EXPECT_EQ(WindowAccess::cellText(main(), 7, 2), QStringLiteral("2.5x"));
  EXPECT_FALSE(main().FAnimationSaved);
  EXPECT_EQ(editor->text(), QStringLiteral("2.5x"));
}

TEST_F(PreviewTest, EscPutsBackTheCellsTextAndPreviewsTheRestoredRow) {
  showMain();
  selectCell(2, 7);
  grid().editItem(grid().item(1, 7));
  auto* editor = grid().viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  frames.clear();
  QKeyEvent seven(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
  QApplication::sendEvent(editor, &seven);
  ASSERT_EQ(WindowAccess::cellText(main(), 7, 2), QStringLiteral("7"));
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(editor, &esc);
  processEvents();

  EXPECT_EQ(WindowAccess::cellText(main(), 7, 2), QStringLiteral("1.000"));
  EXPECT_EQ(grid().viewport()->findChild<QLineEdit*>(), nullptr) << "the editor closed";
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_DOUBLE_EQ(frames[0].pose.Zoom, 7);
  EXPECT_DOUBLE_EQ(frames[1].pose.Zoom, 1);
  EXPECT_DOUBLE_EQ(frames[1].pose.Yaw, 200);  // row 2 again
}

TEST_F(PreviewTest, EscWithoutAChangeLeavesTheCellAndDrawsNothing) {
  showMain();
  selectCell(3, 4);
  grid().editItem(grid().item(2, 4));
  auto* editor = grid().viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  frames.clear();
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(editor, &esc);
  processEvents();
  EXPECT_EQ(WindowAccess::cellText(main(), 4, 3), QStringLiteral("0.000"));
  EXPECT_TRUE(frames.empty());
  EXPECT_TRUE(main().FAnimationSaved);
}

TEST_F(PreviewTest, ProgramWrittenCellsRaiseNoPreview) {
  WindowAccess::setCellText(main(), 7, 2, QStringLiteral("3.000"));
  EXPECT_TRUE(frames.empty());
  EXPECT_TRUE(main().FAnimationSaved);
}

TEST_F(PreviewTest, AlignedPreviewTurnsAlongThePathOfTheNeighbours) {
  // Row 2 sits between (0,0,0) and (0,-1,0): heading 0 whatever its own place.
  WindowAccess::setCellText(main(), 1, 2, QStringLiteral("5"));
  WindowAccess::setCellText(main(), 2, 2, QStringLiteral("5"));
  WindowAccess::setCellText(main(), 2, 3, QStringLiteral("-1"));
  main().editor().cbFlightpathAlign()->setChecked(true);
  main().AnimateGridSelectCell(1, 2);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_DOUBLE_EQ(frames[0].pose.Yaw, 200);
  EXPECT_DOUBLE_EQ(frames[0].pose.Pitch, 0);
  EXPECT_DOUBLE_EQ(frames[0].pose.X, 5000);
  EXPECT_DOUBLE_EQ(frames[0].pose.Y, 5000);
}

}  // namespace
}  // namespace kelmo::test
