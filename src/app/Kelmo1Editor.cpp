// The animation table editor. The table itself is table_ (an AnimationTable:
// titles as row 0, data rows 1..N); the QTableWidget shows it, with the
// titles in its horizontal header and data row r in its row r - 1, and hands
// every edit back. Everything here speaks in table rows.
#include <algorithm>

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include "animation/CellValue.h"
#include "animation/FlightPath.h"
#include "animation/TableColumns.h"
#include "app/AnimateGridDelegate.h"
#include "app/Kelmo1.h"

namespace kelmo {

void THauptformular::connectEditorHandlers() {
  AnimateGrid->setItemDelegate(new AnimateGridDelegate(
      [this](int row, int column, const QString& text) { AnimateGridSetEditText(column, row + 1, text); },
      AnimateGrid));
  // Whatever changes a cell's text (typing, Esc, the view's own commit)
  // changes the table; the table's own writes come back unchanged.
  connect(AnimateGrid, &QTableWidget::itemChanged, this,
          [this](QTableWidgetItem* cell) { table_.setText(cell->column(), cell->row() + 1, cell->text()); });
  connect(AnimateGrid, &QTableWidget::currentCellChanged, this, [this](int row, int column, int, int) {
    if (row >= 0) AnimateGridSelectCell(column, row + 1);
  });

  // Rows are dragged by their header. The header's visual order is put back
  // and the table's row moves instead, so the table's rows are always the
  // order the user sees.
  QHeaderView* rows = AnimateGrid->verticalHeader();
  rows->setSectionsMovable(true);
  connect(rows, &QHeaderView::sectionMoved, this, [this, rows](int, int oldVisual, int newVisual) {
    {
      const QSignalBlocker quiet(rows);
      rows->moveSection(newVisual, oldVisual);
    }
    table_.moveRow(oldVisual + 1, newVisual + 1);
    showRows(std::min(oldVisual, newVisual) + 1, std::max(oldVisual, newVisual) + 1);
  });

  connect(btnAnimateFileNew, &QToolButton::clicked, this, [this] { btnAnimateFileNewClick(); });
  connect(btnAnimateFileLoad, &QToolButton::clicked, this, [this] { btnAnimateFileLoadClick(); });
  connect(btnAnimateFileSave, &QToolButton::clicked, this, [this] { btnAnimateFileSaveClick(); });
  connect(btnAddLine, &QPushButton::clicked, this, [this] { btnAddLineClick(); });
  connect(btnInsertLine, &QPushButton::clicked, this, [this] { btnInsertLineClick(); });
  connect(btnDeleteLine, &QPushButton::clicked, this, [this] { btnDeleteLineClick(); });
  // The choice's handler also runs when the program checks the button
  // checks the button (the animation load relies on it).
  connect(AnimateByFile, &QRadioButton::toggled, this, [this](bool checked) {
    if (checked) AnimateByFileClick();
  });
}

// ---- the grid shows the table ----

void THauptformular::showCell(int column, int row) {
  const QString& text = table_.text(column, row);
  if (row == 0) {
    QTableWidgetItem* title = AnimateGrid->horizontalHeaderItem(column);
    if (title != nullptr) {
      title->setText(text);
    } else {
      AnimateGrid->setHorizontalHeaderItem(column, new QTableWidgetItem(text));
    }
    return;
  }
  QTableWidgetItem* cell = AnimateGrid->item(row - 1, column);
  if (cell != nullptr) {
    cell->setText(text);
    return;
  }
  if (text.isEmpty()) return;  // an empty cell needs no item
  cell = new QTableWidgetItem(text);
  if (column == 0) cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
  AnimateGrid->setItem(row - 1, column, cell);
}

void THauptformular::showRows(int first, int last) {
  AnimateGrid->setRowCount(table_.dataRowCount());
  last = std::min(last, table_.rowCount() - 1);
  for (int r = std::max(first, 0); r <= last; ++r) {
    for (int c = 0; c < kAnimationColumns; ++c) showCell(c, r);
  }
}

void THauptformular::showFileName() { AnimateFileName->setText(table_.fileName); }

Pose THauptformular::PoseFromTable(int row) const {
  return kelmo::PoseFromTable(table_, row, cbFlightpathAlign->isChecked());
}

// ---- the life cycle of a table ----

bool THauptformular::AskSaveAnimation() {
  if (!FAnimationLoaded || FAnimationSaved) return true;
  const MessageAnswer answer = host_.messageBox(
      QStringLiteral("Current animation is not saved. Save before proceding?"),
      QString::fromLatin1(kMessageCaption), MessageButtons::YesNoCancel, MessageIcon::Question);
  switch (answer) {
    case MessageAnswer::Yes:
      // A Yes whose save wrote nothing must not let the caller discard the table.
      return SaveAnimationFile();
    case MessageAnswer::No:
      return true;
    default:
      return false;
  }
}

void THauptformular::NewAnimation() {
  if (!AskSaveAnimation()) return;
  table_.begin();
  showRows(0, 1);
  showFileName();
}

void THauptformular::btnAnimateFileNewClick() { NewAnimation(); }

void THauptformular::btnAnimateFileLoadClick() {
  table_.fileName.clear();
  showFileName();
  LoadAnimationFile();
}

void THauptformular::btnAnimateFileSaveClick() { SaveAnimationFile(); }

void THauptformular::AnimateByFileClick() {
  if (!FAnimationLoaded) LoadAnimationFile();
}

// ---- rows ----

namespace {

int selectedDataRow(const QTableWidget& grid) {
  const QList<QTableWidgetSelectionRange> ranges = grid.selectedRanges();
  int top = -1;
  for (const QTableWidgetSelectionRange& range : ranges) {
    if (top < 0 || range.topRow() < top) top = range.topRow();
  }
  if (top < 0) top = grid.currentRow();
  // Some cell is always taken as selected: the first data cell at start.
  return std::clamp(top, 0, std::max(grid.rowCount() - 1, 0)) + 1;
}

}  // namespace

void THauptformular::btnInsertLineClick() {
  if (table_.dataRowCount() + 1 > kMaxAnimationRows) return;
  const int selected = selectedDataRow(*AnimateGrid);
  table_.insertRow(selected);
  showRows(selected, table_.rowCount() - 1);
  FAnimationSaved = false;
}

void THauptformular::btnAddLineClick() {
  const int n = table_.dataRowCount();
  if (n + 1 > kMaxAnimationRows) return;
  {
    // The number cell is made current for Insert's sake; it is no cell the
    // user picked, so it previews nothing.
    const QSignalBlocker quiet(AnimateGrid);
    AnimateGrid->setCurrentCell(n - 1, 0, QItemSelectionModel::ClearAndSelect);
  }
  btnInsertLineClick();
  // Row N goes to the top, as far as the grid scrolls; done after the insert
  // so that the grid's scroll limit lets the new row come into view too.
  AnimateGrid->doItemsLayout();  // the scroll range with the new row, now rather than later
  QTableWidgetItem* first = AnimateGrid->item(n > 4 ? n - 1 : 0, 0);
  if (first != nullptr) AnimateGrid->scrollToItem(first, QAbstractItemView::PositionAtTop);
}

void THauptformular::btnDeleteLineClick() {
  const int selected = selectedDataRow(*AnimateGrid);
  table_.deleteRow(selected);
  showRows(selected, table_.rowCount() - 1);
  FAnimationSaved = false;
}

// ---- editing and preview ----

void THauptformular::AnimateGridSetEditText(int column, int row, const QString& /*text*/) {
  FAnimationSaved = false;
  AnimateGridSelectCell(column, row);
}

void THauptformular::AnimateGridSelectCell(int /*column*/, int row) {
  const int dataRow = static_cast<qint16>(row);
  const Pose pose = PoseFromTable(dataRow);
  QWidget* target = pictureTarget();
  RecreateDisplaySurface(target);
  RenderView(target, pose);
  PresentPicture();
}

}  // namespace kelmo
