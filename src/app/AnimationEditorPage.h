#pragma once
// The Edit Animation File page: the grid that shows the animation table, the
// file name, the file and line buttons, the flight-path choice and the
// preview. It owns its controls and keeps the grid in step with the table;
// what the buttons and edits mean is the window's business, told by signals.
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace kelmo {

class AnimationTable;

class AnimationEditorPage : public QWidget {
  Q_OBJECT

 public:
  // The page shows `table`, which outlives it; the grid's edits and row
  // drags change the table directly.
  explicit AnimationEditorPage(AnimationTable& table, QWidget* parent = nullptr);

  // The grid shows the table's rows first..last (and its row count).
  void showRows(int first, int last);
  void showFileName();
  bool flightPathAligned() const;
  void setFlightPathAligned(bool aligned);
  // The data row the line buttons act on: the top of the selection, else
  // the current row, else the first.
  int selectedDataRow() const;
  // The line buttons: an empty row before the selected one, one after the
  // last (scrolled into view near the top), the selected row removed. Each
  // marks the table changed; none goes past the table's row limit.
  void insertLine();
  void addLine();
  void deleteLine();
  // Places the controls for tab pages of width W and height H.
  void arrange(int W, int H);

  // The controls under their names, for the window to wire and tests to reach.
  QGroupBox* GroupBoxAnimateEdit() const { return box_; }
  QTableWidget* AnimateGrid() const { return grid_; }
  QToolButton* btnAnimateFileNew() const { return new_; }
  QToolButton* btnAnimateFileLoad() const { return load_; }
  QToolButton* btnAnimateFileSave() const { return save_; }
  QLineEdit* AnimateFileName() const { return fileName_; }
  QPushButton* btnAddLine() const { return addLine_; }
  QPushButton* btnInsertLine() const { return insertLine_; }
  QPushButton* btnDeleteLine() const { return deleteLine_; }
  QCheckBox* cbFlightpathAlign() const { return flightPath_; }
  QLabel* PreviewPanel() const { return preview_; }

 signals:
  // A cell's text changed by typing; data rows are table rows (1..N).
  void cellEdited(int column, int row, const QString& text);
  // The current cell moved to a data row.
  void cellSelected(int column, int row);

 private:
  void showCell(int column, int row);
  // Before Add Line: the last row's number cell made current, quietly.
  void selectLastRowQuietly();
  // After Add Line: the new row scrolled into view near the top.
  void scrollToAddedRow();

  AnimationTable& table_;
  QGroupBox* box_ = nullptr;
  QTableWidget* grid_ = nullptr;
  QToolButton* new_ = nullptr;
  QToolButton* load_ = nullptr;
  QToolButton* save_ = nullptr;
  QLineEdit* fileName_ = nullptr;
  QPushButton* addLine_ = nullptr;
  QPushButton* insertLine_ = nullptr;
  QPushButton* deleteLine_ = nullptr;
  QCheckBox* flightPath_ = nullptr;
  QLabel* preview_ = nullptr;
};

}  // namespace kelmo
