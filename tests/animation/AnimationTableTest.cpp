// The animation table as a value: its row operations, the flags a new table
// sets, and the cell texts as the one store the numbers come from.
#include "animation/AnimationTable.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TableRows.h"
#include "animation/CellValue.h"
#include "animation/PoseSequence.h"

namespace kelmo {
namespace {

using Labels = std::vector<std::string>;

// Row "A" holds "A1" .. "A7" in columns 1 to 7 and its number in column 0.
AnimationTable tableOf(const Labels& labels) {
  AnimationTable table;
  table.setRowCount(static_cast<int>(labels.size()) + 1);
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    table.setText(0, row, QString::number(row));
    for (int c = 1; c <= 7; ++c)
      table.setText(c, row, QString::fromStdString(labels[i]) + QString::number(c));
  }
  return table;
}

// The rows' labels, checking that every row's seven cells moved together.
Labels labelsOf(const AnimationTable& table) {
  Labels labels;
  for (int r = 1; r < table.rowCount(); ++r) {
    const QString& first = table.text(1, r);
    const QString label = first.left(first.size() - 1);
    for (int c = 2; c <= 7; ++c) EXPECT_EQ(table.text(c, r), label + QString::number(c)) << "row " << r;
    labels.push_back(label.toStdString());
  }
  return labels;
}

Labels numbersOf(const AnimationTable& table) {
  Labels numbers;
  for (int r = 1; r < table.rowCount(); ++r) numbers.push_back(table.text(0, r).toStdString());
  return numbers;
}

TEST(AnimationTable, StartsAsOneEmptyRowNeitherLoadedNorSaved) {
  const AnimationTable table;
  EXPECT_EQ(table.rowCount(), 2);
  for (int c = 0; c < kAnimationColumns; ++c) {
    EXPECT_EQ(table.text(c, 0), QString());
    EXPECT_EQ(table.text(c, 1), QString());
  }
  EXPECT_FALSE(table.loaded);
  EXPECT_FALSE(table.saved);
  // Outside the table there is nothing, and writing there changes nothing.
  AnimationTable copy = table;
  copy.setText(8, 1, QStringLiteral("x"));
  copy.setText(0, 2, QStringLiteral("x"));
  copy.setText(-1, 0, QStringLiteral("x"));
  EXPECT_EQ(copy.text(8, 1), QString());
  EXPECT_EQ(copy.text(0, 2), QString());
  EXPECT_EQ(copy.rowCount(), 2);
}

TEST(AnimationTable, BeginReplacesAnyTableByOneRowAtTheOrigin) {
  AnimationTable table = tableOf({"A", "B", "C"});
  table.fileName = QStringLiteral("old.ani");
  table.begin();
  ASSERT_EQ(table.rowCount(), 2);
  const char* const expected[] = {"1", "0.000", "0.000", "0.000", "0.000", "0.000", "0.000", "1.000"};
  for (int c = 0; c < kAnimationColumns; ++c) {
    EXPECT_EQ(table.text(c, 0), QString::fromLatin1(kAnimationColumnTitles[c]));
    EXPECT_EQ(table.text(c, 1), QString::fromLatin1(expected[c]));
  }
  EXPECT_TRUE(table.loaded);
  EXPECT_TRUE(table.saved);
  EXPECT_EQ(table.fileName, QString());
}

TEST(AnimationTable, RowCountKeepsOneDataRowAndTheSixteenBitLimit) {
  AnimationTable table;
  table.setRowCount(0);
  EXPECT_EQ(table.dataRowCount(), 1);
  table.setRowCount(kMaxAnimationRows + 10);
  EXPECT_EQ(table.dataRowCount(), kMaxAnimationRows);
  EXPECT_FALSE(table.insertRow(1));  // full: nothing changes
  EXPECT_EQ(table.dataRowCount(), kMaxAnimationRows);
}

enum class Op { Insert, Delete, Move };

struct RowCase {
  const char* name;
  Labels before;
  Op op;
  int row;  // the selected row, or the row moved
  int to;   // Move only
  Labels after;
  Labels numbers;
};

class AnimationTableRows : public ::testing::TestWithParam<RowCase> {};

TEST_P(AnimationTableRows, MoveValuesAndKeepTheNumberCellsWhereTheyBelong) {
  const RowCase& c = GetParam();
  AnimationTable table = tableOf(c.before);
  switch (c.op) {
    case Op::Insert:
      EXPECT_TRUE(table.insertRow(c.row));
      break;
    case Op::Delete:
      table.deleteRow(c.row);
      break;
    case Op::Move:
      table.moveRow(c.row, c.to);
      break;
  }
  EXPECT_EQ(labelsOf(table), c.after);
  EXPECT_EQ(numbersOf(table), c.numbers);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, AnimationTableRows,
    ::testing::Values(
        RowCase{"InsertFirst", {"A", "B", "C"}, Op::Insert, 1, 0, {"A", "A", "B", "C"}, {"1", "2", "3", "4"}},
        RowCase{"InsertLast", {"A", "B", "C"}, Op::Insert, 3, 0, {"A", "B", "C", "C"}, {"1", "2", "3", "4"}},
        RowCase{"DeleteMiddle", {"A", "B", "C"}, Op::Delete, 2, 0, {"A", "C"}, {"1", "2"}},
        RowCase{"DeleteLast", {"A", "B", "C"}, Op::Delete, 3, 0, {"A", "B"}, {"1", "2"}},
        RowCase{"DeleteOnlyRow", {"A"}, Op::Delete, 1, 0, {"A"}, {"1"}},
        // A dragged row takes its number along; the row operations after it
        // leave the numbers as they are and number only a new last row.
        RowCase{"MoveDown", {"A", "B", "C", "D"}, Op::Move, 1, 3, {"B", "C", "A", "D"}, {"2", "3", "1", "4"}},
        RowCase{"MoveUp", {"A", "B", "C", "D"}, Op::Move, 4, 2, {"A", "D", "B", "C"}, {"1", "4", "2", "3"}},
        RowCase{"MoveOutside", {"A", "B"}, Op::Move, 2, 5, {"A", "B"}, {"1", "2"}}),
    [](const ::testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

TEST(AnimationTable, InsertAfterADragNumbersOnlyTheNewRow) {
  AnimationTable table = tableOf({"A", "B", "C"});
  table.moveRow(3, 1);
  ASSERT_TRUE(table.insertRow(2));
  EXPECT_EQ(labelsOf(table), (Labels{"C", "A", "A", "B"}));
  EXPECT_EQ(numbersOf(table), (Labels{"3", "1", "2", "4"}));
}

TEST(AnimationTable, NumbersComeFromTheTextsByTheCellRule) {
  AnimationTable table;
  table.setRowCount(4);
  table.setKeyFrame(1,
                    KeyFrame{.x = 1.23456, .y = -2, .z = 0, .roll = 10, .pitch = 20, .yaw = 30, .zoom = 0.9});
  table.setKeyFrame(2, KeyFrame{});
  table.setKeyFrame(3, KeyFrame{.x = 5});
  EXPECT_EQ(table.text(0, 1), QStringLiteral("1"));
  EXPECT_EQ(table.text(1, 1), QStringLiteral("1.235"));  // what the program writes: three decimals
  EXPECT_EQ(table.text(7, 1), QStringLiteral("0.900"));
  // Typed texts stay as typed; what is no number counts as 0.
  table.setText(2, 2, QStringLiteral("  7"));
  table.setText(3, 2, QStringLiteral("1,5"));
  table.setText(4, 2, QStringLiteral("abc"));

  const std::vector<KeyFrame> frames = table.keyFrames();
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_DOUBLE_EQ(frames[0].x, 1.235);
  EXPECT_DOUBLE_EQ(frames[0].y, -2);
  EXPECT_DOUBLE_EQ(frames[0].yaw, 30);
  EXPECT_DOUBLE_EQ(frames[0].zoom, 0.9);
  EXPECT_DOUBLE_EQ(frames[1].y, 7);
  EXPECT_DOUBLE_EQ(frames[1].z, 0);
  EXPECT_DOUBLE_EQ(frames[1].roll, 0);
  EXPECT_EQ(table.text(3, 2), QStringLiteral("1,5"));

  // The pose rules read the same numbers, along the flight path too.
  const test::TableRows numbers{
      {1.235, -2, 0, 10, 20, 30, 0.9}, {0, 7, 0, 0, 0, 0, 1}, {5, 0, 0, 0, 0, 0, 1}};
  for (const bool align : {false, true}) EXPECT_EQ(tablePoses(table, align), tablePoses(numbers, align));
}

// A file's content as items: 'v' a valid data set (its x counts them), 'e' one
// that could not be read; '*' stands for enough valid sets to fill the table.
AnimationFileContent contentOf(const std::string& items) {
  AnimationFileContent content;
  int valid = 0;
  auto addValid = [&] { content.items.push_back({false, KeyFrame{.x = double(++valid)}}); };
  for (const char item : items) {
    if (item == 'e') content.items.push_back({true, {}});
    if (item == 'v') addValid();
    if (item == '*') {
      while (valid < kMaxAnimationRows) addValid();
    }
  }
  return content;
}

struct FillCase {
  const char* items;
  int rows, unreadable, unreadableBeforeFull;
  bool full;
};

class AnimationTableFill : public ::testing::TestWithParam<FillCase> {};

// The editor and the command line fill their tables through fillTable, so the
// counts decide both the editor's messages and the command line's warning.
TEST_P(AnimationTableFill, TakesTheValidSetsInOrderAndCountsTheRest) {
  const FillCase& c = GetParam();
  AnimationTable table;
  const TableFill fill = fillTable(table, contentOf(c.items));
  EXPECT_EQ(fill.rows, c.rows);
  EXPECT_EQ(fill.unreadable, c.unreadable);
  EXPECT_EQ(fill.unreadableBeforeFull, c.unreadableBeforeFull);
  EXPECT_EQ(fill.full, c.full);
  EXPECT_EQ(table.text(1, 0), QString::fromLatin1(kAnimationColumnTitles[1]));
  ASSERT_EQ(table.dataRowCount(), std::max(c.rows, 1));
  for (int r = 1; r <= c.rows; ++r) {
    EXPECT_EQ(table.text(0, r), QString::number(r));
    EXPECT_EQ(table.cellValue(1, r), r);  // the valid sets in file order, none skipped
  }
}

INSTANTIATE_TEST_SUITE_P(Contents, AnimationTableFill,
                         ::testing::Values(FillCase{"vvv", 3, 0, 0, false},
                                           FillCase{"evevve", 3, 3, 3, false}, FillCase{"ee", 0, 2, 2, false},
                                           FillCase{"e*", kMaxAnimationRows, 1, 1, false},
                                           FillCase{"e*vev", kMaxAnimationRows, 2, 1, true}));

TEST(AnimationTable, FillWithoutAValidSetKeepsTheRowsItHad) {
  AnimationTable table = tableOf({"A", "B"});
  const TableFill fill = fillTable(table, contentOf("e"));
  EXPECT_EQ(fill.rows, 0);
  EXPECT_EQ(labelsOf(table), (Labels{"A", "B"}));
  EXPECT_EQ(table.text(1, 0), QString::fromLatin1(kAnimationColumnTitles[1]));
}

}  // namespace
}  // namespace kelmo
