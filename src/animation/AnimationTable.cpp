/*
 * Keeps the animation as cell texts in rows_, where row 0 holds the titles, so data row r is
 * rows_[r]. Edits, inserts, deletes and file fills go through setText and setRowCount, which hold
 * the bounds, while moveRow rotates whole rows. Numbers are made only on reading, by cellValue, on
 * which keyFrames is built. Apart from begin, no function here sets saved, loaded or fileName;
 * that is left to the caller.
 */
#include "animation/AnimationTable.h"

#include <algorithm>

#include "animation/CellValue.h"

namespace kelmo {

AnimationTable::AnimationTable() : rows_(2) {}

const QString& AnimationTable::text(int column, int row) const {
  static const QString kNone;
  if (column < 0 || column >= kAnimationColumns || row < 0 || row >= rowCount()) return kNone;
  return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void AnimationTable::setText(int column, int row, const QString& text) {
  if (column < 0 || column >= kAnimationColumns || row < 0 || row >= rowCount()) return;
  rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = text;
}

void AnimationTable::setRowCount(int rows) {
  // The count includes the title row: 0 still leaves one data row, and 40000 leaves 32767.
  const int dataRows = std::clamp(rows - 1, 1, kMaxAnimationRows);
  rows_.resize(static_cast<std::size_t>(dataRows) + 1);
}

double AnimationTable::cellValue(int column, int row) const { return CellValue(text(column, row)); }

void AnimationTable::setTitles() {
  for (int c = 0; c < kAnimationColumns; ++c) setText(c, 0, QString::fromLatin1(kAnimationColumnTitles[c]));
}

void AnimationTable::begin() {
  setTitles();
  setRowCount(2);
  setText(0, 1, QStringLiteral("1"));
  for (int c = 1; c <= 6; ++c) setText(c, 1, QStringLiteral("0.000"));
  setText(7, 1, QStringLiteral("1.000"));
  fileName.clear();
  saved = true;
  loaded = true;
}

bool AnimationTable::insertRow(int selected) {
  const int n = dataRowCount();
  if (n + 1 > kMaxAnimationRows) return false;
  setRowCount(n + 2);
  setText(0, n + 1, QString::number(n + 1));
  // Works from the bottom up so that no row is overwritten before it is copied. With 3 data rows
  // and selected 2, row 4 takes row 3 and row 3 takes row 2, which leaves rows 2 and 3 alike.
  for (int r = n + 1; r >= selected + 1; --r) {
    for (int c = 1; c < kAnimationColumns; ++c) setText(c, r, text(c, r - 1));
  }
  return true;
}

void AnimationTable::deleteRow(int selected) {
  const int n = dataRowCount();
  for (int r = selected; r <= n - 1; ++r) {
    for (int c = 1; c < kAnimationColumns; ++c) setText(c, r, text(c, r + 1));
  }
  if (n > 1) setRowCount(n);
}

void AnimationTable::moveRow(int from, int to) {
  const int n = dataRowCount();
  if (from < 1 || from > n || to < 1 || to > n || from == to) return;
  const auto first = rows_.begin() + from;
  const auto last = rows_.begin() + to;
  // Moving 2 to 4 turns rows 2 3 4 into 3 4 2; moving 4 to 2 turns them into 4 2 3.
  if (from < to) {
    std::rotate(first, first + 1, last + 1);
  } else {
    std::rotate(last, first, first + 1);
  }
}

void AnimationTable::setKeyFrame(int row, const KeyFrame& f) {
  setText(0, row, QString::number(row));
  const double values[] = {f.x, f.y, f.z, f.roll, f.pitch, f.yaw, f.zoom};
  for (int c = 1; c < kAnimationColumns; ++c) setText(c, row, cellTextFor(values[c - 1]));
}

std::vector<KeyFrame> AnimationTable::keyFrames() const {
  std::vector<KeyFrame> frames;
  frames.reserve(static_cast<std::size_t>(dataRowCount()));
  for (int r = 1; r <= dataRowCount(); ++r) {
    KeyFrame f;
    f.x = cellValue(1, r);
    f.y = cellValue(2, r);
    f.z = cellValue(3, r);
    f.roll = cellValue(4, r);
    f.pitch = cellValue(5, r);
    f.yaw = cellValue(6, r);
    f.zoom = cellValue(7, r);
    frames.push_back(f);
  }
  return frames;
}

TableFill fillTable(AnimationTable& table, const AnimationFileContent& content) {
  TableFill fill;
  table.setTitles();
  for (const AnimationFileItem& item : content.items) {
    if (item.readError) {
      ++fill.unreadable;
      if (!fill.full) ++fill.unreadableBeforeFull;
    } else if (fill.rows >= kMaxAnimationRows) {
      // Only a valid set beyond the limit gets here, so a file with exactly 32767 valid sets
      // leaves full false.
      fill.full = true;
    } else {
      ++fill.rows;
      // The first valid set cuts an older table down to one data row, which setKeyFrame then
      // overwrites.
      table.setRowCount(fill.rows + 1);
      table.setKeyFrame(fill.rows, item.frame);
    }
  }
  return fill;
}

}  // namespace kelmo
