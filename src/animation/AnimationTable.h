#pragma once
// The animation editor's table as a value: the cell texts (row 0 the column
// titles, data rows 1..N; column 0 the row numbers, then x, y, z, Roll,
// Pitch, Yaw, Zoom), whether it is loaded and saved, and its file. The texts are the
// store: a cell keeps what was typed, and its number is read by the cell
// rule (CellValue) whenever a pose or a file needs it. The window's grid
// shows this value and hands every edit back to it.
#include <array>
#include <vector>

#include <QString>

#include "animation/AnimationFile.h"
#include "animation/FlightPath.h"
#include "animation/TableColumns.h"

namespace kelmo {

class AnimationTable : public CellSource {
 public:
  // One data row of empty cells and empty titles: the table before one is begun.
  AnimationTable();

  bool loaded = false;  // a table has been begun or read
  bool saved = false;   // nothing has changed since it was begun, read or written
  QString fileName;     // the file last picked to load from or save to; "" for a new table

  // Titles included: data rows are 1..rowCount() - 1.
  int rowCount() const { return static_cast<int>(rows_.size()); }
  // "" outside the table.
  const QString& text(int column, int row) const;
  // Ignored outside the table.
  void setText(int column, int row, const QString& text);
  // Keeps at least one and at most kMaxAnimationRows data rows; added rows are empty.
  void setRowCount(int rows);

  int dataRowCount() const override { return rowCount() - 1; }
  double cellValue(int column, int row) const override;

  // The column titles in row 0.
  void setTitles();
  // A new table: titles and one row at the origin with zoom 1, no file name;
  // loaded and saved.
  void begin();
  // A copy of data row `selected` goes in before it; the rows below move down
  // with their values while the number cells stay, and the new last row is
  // numbered. false (and nothing changes) when the table is full.
  bool insertRow(int selected);
  // Data row `selected` goes; the values below move up and the last row (with
  // its number) is dropped, except that the only row stays as it is.
  void deleteRow(int selected);
  // Data row `from`, number cell included, moves to `to`; the rows between
  // close up.
  void moveRow(int from, int to);

  // Data row `row` numbered `row` and holding the key frame in the texts the
  // program writes (three decimals).
  void setKeyFrame(int row, const KeyFrame& frame);
  // Every data row through the cell rule.
  std::vector<KeyFrame> keyFrames() const;

 private:
  using Row = std::array<QString, kAnimationColumns>;
  std::vector<Row> rows_;
};

// What filling a table from a file's content found.
struct TableFill {
  int rows = 0;                  // valid data sets now in the table's data rows
  int unreadable = 0;            // data sets that could not be read, in the whole file
  int unreadableBeforeFull = 0;  // of those, the ones met before the table was full
  bool full = false;             // more valid data sets than the table holds; the rest are left out
};

// The titles, then every valid data set as a data row (the table grows one
// row per set, so a file without one keeps the rows the table had).
TableFill fillTable(AnimationTable& table, const AnimationFileContent& content);

}  // namespace kelmo
