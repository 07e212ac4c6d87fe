// The animation table editor. The table's rows are numbered with the titles
// as row 0 and data rows 1..N; the QTableWidget keeps the titles in its
// horizontal header and data row r in its row r - 1. Everything here speaks
// in table rows.
#include <algorithm>
#include <array>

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
#include "app/GridCells.h"
#include "app/Kelmo1.h"

namespace kelmo {

namespace {

constexpr int kColumns = kAnimationColumns;

}  // namespace

void THauptformular::connectEditorHandlers() {
  AnimateGrid->setItemDelegate(new AnimateGridDelegate(
      [this](int row, int column, const QString& text) { AnimateGridSetEditText(column, row + 1, text); },
      AnimateGrid));
  connect(AnimateGrid, &QTableWidget::currentCellChanged, this, [this](int row, int column, int, int) {
    if (row >= 0) AnimateGridSelectCell(column, row + 1);
  });

  // Rows are dragged by their header. The header's visual order is put back
  // and the row's cells move instead, so the table's rows are always the
  // order the user sees.
  QHeaderView* rows = AnimateGrid->verticalHeader();
  rows->setSectionsMovable(true);
  connect(rows, &QHeaderView::sectionMoved, this, [this, rows](int, int oldVisual, int newVisual) {
    {
      const QSignalBlocker quiet(rows);
      rows->moveSection(newVisual, oldVisual);
    }
    std::array<QTableWidgetItem*, kColumns> moving{};
    for (int c = 0; c < kColumns; ++c) moving[c] = AnimateGrid->takeItem(oldVisual, c);
    const int step = newVisual > oldVisual ? 1 : -1;
    for (int r = oldVisual; r != newVisual; r += step) {
      for (int c = 0; c < kColumns; ++c) AnimateGrid->setItem(r, c, AnimateGrid->takeItem(r + step, c));
    }
    for (int c = 0; c < kColumns; ++c) AnimateGrid->setItem(newVisual, c, moving[c]);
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

// ---- the grid in table rows ----

int THauptformular::gridRowCount() const { return AnimateGrid->rowCount() + 1; }

QString THauptformular::cellText(int column, int row) const {
  if (column < 0 || column >= AnimateGrid->columnCount() || row < 0) return {};
  if (row == 0) {
    const QTableWidgetItem* title = AnimateGrid->horizontalHeaderItem(column);
    return title != nullptr ? title->text() : QString();
  }
  const QTableWidgetItem* cell = AnimateGrid->item(row - 1, column);
  return cell != nullptr ? cell->text() : QString();
}

void THauptformular::setCellText(int column, int row, const QString& text) {
  if (column < 0 || column >= AnimateGrid->columnCount() || row < 0) return;
  if (row == 0) {
    QTableWidgetItem* title = AnimateGrid->horizontalHeaderItem(column);
    if (title != nullptr) {
      title->setText(text);
    } else {
      AnimateGrid->setHorizontalHeaderItem(column, new QTableWidgetItem(text));
    }
    return;
  }
  if (row - 1 >= AnimateGrid->rowCount()) return;
  QTableWidgetItem* cell = AnimateGrid->item(row - 1, column);
  if (cell != nullptr) {
    cell->setText(text);
    return;
  }
  cell = new QTableWidgetItem(text);
  if (column == 0) cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
  AnimateGrid->setItem(row - 1, column, cell);
}

void THauptformular::setGridRowCount(int rows) {
  // The table keeps at least one data row.
  AnimateGrid->setRowCount(std::clamp(rows - 1, 1, kMaxAnimationRows));
}

double THauptformular::CellValue(int column, int row) const {
  return kelmo::CellValue(cellText(column, row));
}

Pose THauptformular::PoseFromTable(int row) const {
  return kelmo::PoseFromTable(GridCells(*this), row, cbFlightpathAlign->isChecked());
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
  for (int c = 0; c < kColumns; ++c) setCellText(c, 0, QString::fromLatin1(kAnimationColumnTitles[c]));
  setCellText(0, 1, QStringLiteral("1"));
  for (int c = 1; c <= 6; ++c) setCellText(c, 1, QStringLiteral("0.000"));
  setCellText(7, 1, QStringLiteral("1.000"));
  setGridRowCount(2);
  AnimateFileName->setText(QString());
  FAnimationSaved = true;
  FAnimationLoaded = true;
}

void THauptformular::btnAnimateFileNewClick() { NewAnimation(); }

void THauptformular::btnAnimateFileLoadClick() {
  AnimateFileName->setText(QString());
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
  const int n = gridRowCount() - 1;
  if (n + 1 > kMaxAnimationRows) return;
  const int selected = selectedDataRow(*AnimateGrid);
  setGridRowCount(n + 2);
  setCellText(0, n + 1, QString::number(n + 1));
  for (int r = n + 1; r >= selected + 1; --r) {
    for (int c = 1; c < kColumns; ++c) setCellText(c, r, cellText(c, r - 1));
  }
  FAnimationSaved = false;
}

void THauptformular::btnAddLineClick() {
  const int n = gridRowCount() - 1;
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
  const int n = gridRowCount() - 1;
  const int selected = selectedDataRow(*AnimateGrid);
  for (int r = selected; r <= n - 1; ++r) {
    for (int c = 1; c < kColumns; ++c) setCellText(c, r, cellText(c, r + 1));
  }
  if (n > 1) setGridRowCount(n);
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
  QWidget* target = Register->currentIndex() == 1 ? static_cast<QWidget*>(Panel1) : PreviewPanel;
  RecreateDisplaySurface(target);
  RenderView(target, pose);
  PresentPicture();
}

}  // namespace kelmo
