#include "app/AnimationEditorPage.h"

#include <algorithm>

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyleOptionHeader>
#include <QTableWidget>
#include <QToolButton>

#include "animation/AnimationTable.h"
#include "animation/CellValue.h"
#include "animation/TableColumns.h"
#include "app/AnimateGridDelegate.h"
#include "app/ButtonIcons.h"
#include "app/PageParts.h"

namespace kelmo {

namespace {

constexpr int kGridRowHeight = 18;

// The picture alone names nothing for a screen reader or a puzzled user, so
// each button carries its words as tooltip and accessible name.
QToolButton* makePictureButton(QWidget* parent, const char* name, FileButtonPicture picture, QRect place,
                               const QString& words) {
  auto* button = named(new QToolButton(parent), name);
  button->setToolTip(words);
  button->setAccessibleName(words);
  button->setIcon(fileButtonIcon(picture));
  button->setIconSize(QSize(22, 22));
  button->setToolButtonStyle(Qt::ToolButtonIconOnly);
  button->setGeometry(place);
  return button;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& text, QRect place) {
  auto* button = named(new QPushButton(text, parent), name);
  button->setGeometry(place);
  return button;
}

// The row headers serve only as handles for dragging rows: the number
// column already numbers the rows, so the handles carry no text.
class RowHandleHeader : public QHeaderView {
 public:
  explicit RowHandleHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {}

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
    if (!rect.isValid()) return;
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = rect;
    option.section = logicalIndex;
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
  }
};

}  // namespace

AnimationEditorPage::AnimationEditorPage(AnimationTable& table, QWidget* parent)
    : QWidget(parent), table_(table) {
  setObjectName(QStringLiteral("RegisterPage2"));
  box_ = named(new QGroupBox(QStringLiteral("Animation File Editor"), this), "GroupBoxAnimateEdit");
  box_->setGeometry(13, 32, 620, 344);

  fileName_ = named(new QLineEdit(box_), "AnimateFileName");
  fileName_->setReadOnly(true);
  fileName_->setGeometry(12, 24, 347, 24);
  new_ = makePictureButton(box_, "btnAnimateFileNew", FileButtonPicture::New, {12, 52, 33, 33},
                           QStringLiteral("New animation table"));
  load_ = makePictureButton(box_, "btnAnimateFileLoad", FileButtonPicture::Open, {45, 52, 33, 33},
                            QStringLiteral("Load animation file"));
  save_ = makePictureButton(box_, "btnAnimateFileSave", FileButtonPicture::Save, {78, 52, 33, 33},
                            QStringLiteral("Save animation file"));
  addLine_ = makeButton(box_, "btnAddLine", QStringLiteral("Add Line"), {12, 106, 136, 24});
  insertLine_ = makeButton(box_, "btnInsertLine", QStringLiteral("Insert Line"), {12, 132, 136, 24});
  deleteLine_ = makeButton(box_, "btnDeleteLine", QStringLiteral("Delete Line"), {12, 158, 136, 24});
  flightPath_ = named(new QCheckBox(QStringLiteral("Align with flight path"), box_), "cbFlightpathAlign");
  flightPath_->setGeometry(174, 160, 190, 20);
  flightPath_->setChecked(true);

  preview_ = named(new QLabel(QStringLiteral("[Preview]"), box_), "PreviewPanel");
  preview_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  preview_->setAlignment(Qt::AlignCenter);
  preview_->setGeometry(372, 24, 236, 158);

  // Table row 0, the titles, is the horizontal header: blank until a
  // table is made or loaded. The number column's cells are not editable
  // (the grid's item delegate sees to that).
  grid_ = named(new QTableWidget(1, kAnimationColumns, box_), "AnimateGrid");
  grid_->setGeometry(12, 206, 595, 131);
  for (int c = 0; c < kAnimationColumns; ++c) grid_->setHorizontalHeaderItem(c, new QTableWidgetItem);
  grid_->setVerticalHeader(new RowHandleHeader(grid_));
  QHeaderView* rows = grid_->verticalHeader();
  rows->setFixedWidth(14);
  rows->setMinimumSectionSize(1);
  rows->setDefaultSectionSize(kGridRowHeight);
  rows->setSectionResizeMode(QHeaderView::Fixed);
  grid_->horizontalHeader()->setDefaultSectionSize(71);
  grid_->setTabKeyNavigation(true);
  grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
  grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);

  grid_->setItemDelegate(new AnimateGridDelegate(
      [this](int row, int column, const QString& text) { emit cellEdited(column, row + 1, text); }, grid_));
  // Whatever changes a cell's text (typing, Esc, the view's own commit)
  // changes the table; the table's own writes come back unchanged.
  connect(grid_, &QTableWidget::itemChanged, this,
          [this](QTableWidgetItem* cell) { table_.setText(cell->column(), cell->row() + 1, cell->text()); });
  connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int column, int, int) {
    if (row >= 0) emit cellSelected(column, row + 1);
  });

  // Rows are dragged by their header. The header's visual order is put back
  // and the table's row moves instead, so the table's rows are always the
  // order the user sees.
  rows->setSectionsMovable(true);
  connect(rows, &QHeaderView::sectionMoved, this, [this, rows](int, int oldVisual, int newVisual) {
    {
      const QSignalBlocker quiet(rows);
      rows->moveSection(newVisual, oldVisual);
    }
    table_.moveRow(oldVisual + 1, newVisual + 1);
    showRows(std::min(oldVisual, newVisual) + 1, std::max(oldVisual, newVisual) + 1);
  });
}

void AnimationEditorPage::showCell(int column, int row) {
  const QString& text = table_.text(column, row);
  if (row == 0) {
    QTableWidgetItem* title = grid_->horizontalHeaderItem(column);
    if (title != nullptr) {
      title->setText(text);
    } else {
      grid_->setHorizontalHeaderItem(column, new QTableWidgetItem(text));
    }
    return;
  }
  QTableWidgetItem* cell = grid_->item(row - 1, column);
  if (cell != nullptr) {
    cell->setText(text);
    return;
  }
  if (text.isEmpty()) return;  // an empty cell needs no item
  cell = new QTableWidgetItem(text);
  if (column == 0) cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
  grid_->setItem(row - 1, column, cell);
}

void AnimationEditorPage::showRows(int first, int last) {
  grid_->setRowCount(table_.dataRowCount());
  last = std::min(last, table_.rowCount() - 1);
  for (int r = std::max(first, 0); r <= last; ++r) {
    for (int c = 0; c < kAnimationColumns; ++c) showCell(c, r);
  }
}

void AnimationEditorPage::showFileName() { fileName_->setText(table_.fileName); }

bool AnimationEditorPage::flightPathAligned() const { return flightPath_->isChecked(); }

void AnimationEditorPage::setFlightPathAligned(bool aligned) { flightPath_->setChecked(aligned); }

int AnimationEditorPage::selectedDataRow() const {
  const QList<QTableWidgetSelectionRange> ranges = grid_->selectedRanges();
  int top = -1;
  for (const QTableWidgetSelectionRange& range : ranges) {
    if (top < 0 || range.topRow() < top) top = range.topRow();
  }
  if (top < 0) top = grid_->currentRow();
  // Some cell is always taken as selected: the first data cell at start.
  return std::clamp(top, 0, std::max(grid_->rowCount() - 1, 0)) + 1;
}

void AnimationEditorPage::selectLastRowQuietly() {
  // The number cell is made current for Insert's sake; it is no cell the
  // user picked, so it previews nothing.
  const QSignalBlocker quiet(grid_);
  grid_->setCurrentCell(table_.dataRowCount() - 1, 0, QItemSelectionModel::ClearAndSelect);
}

void AnimationEditorPage::scrollToAddedRow() {
  // Row N goes to the top, as far as the grid scrolls; done after the insert
  // so that the grid's scroll limit lets the new row come into view too.
  const int n = table_.dataRowCount() - 1;  // the rows before the one added
  grid_->doItemsLayout();                   // the scroll range with the new row, now rather than later
  QTableWidgetItem* first = grid_->item(n > 4 ? n - 1 : 0, 0);
  if (first != nullptr) grid_->scrollToItem(first, QAbstractItemView::PositionAtTop);
}

void AnimationEditorPage::insertLine() {
  if (table_.dataRowCount() + 1 > kMaxAnimationRows) return;
  const int selected = selectedDataRow();
  table_.insertRow(selected);
  showRows(selected, table_.rowCount() - 1);
  table_.saved = false;
}

void AnimationEditorPage::addLine() {
  if (table_.dataRowCount() + 1 > kMaxAnimationRows) return;
  selectLastRowQuietly();
  insertLine();
  scrollToAddedRow();
}

void AnimationEditorPage::deleteLine() {
  const int selected = selectedDataRow();
  table_.deleteRow(selected);
  showRows(selected, table_.rowCount() - 1);
  table_.saved = false;
}

void AnimationEditorPage::arrange(int W, int H) {
  setPlace(box_, scaled(2, W), scaled(94, W), 32, H - 130);
  const int E = box_->width();
  const int EH = box_->height();

  setPlace(grid_, scaled(2, E), scaled(96, E), scaled(60, EH), scaled(38, EH));
  const int columnWidth = layoutRound(double(grid_->width()) / grid_->columnCount() - 3);
  grid_->horizontalHeader()->setDefaultSectionSize(columnWidth);
  for (int c = 0; c < grid_->columnCount(); ++c) grid_->setColumnWidth(c, columnWidth);

  setPlace(preview_, scaled(60, E), scaled(38, E), 24, EH - grid_->y() + 20);
  setPlace(fileName_, scaled(2, E), scaled(56, E), 24, 24);

  const int buttonsLeft = scaled(2, E);
  const int fileButtonsTop = fileName_->y() + fileName_->height() + 4;
  setPlace(new_, buttonsLeft, 33, fileButtonsTop, 33);
  setPlace(load_, buttonsLeft + 33, 33, new_->y(), 33);
  setPlace(save_, buttonsLeft + 66, 33, load_->y(), 33);

  const int lineWidth = scaled(22, E);
  setPlace(deleteLine_, buttonsLeft, lineWidth, preview_->y() + preview_->height() - 24, 24);
  setPlace(insertLine_, buttonsLeft, lineWidth, deleteLine_->y() - 26, 24);
  setPlace(addLine_, buttonsLeft, lineWidth, insertLine_->y() - 26, 24);

  flightPath_->move(scaled(28, E), deleteLine_->y() + 2);
}

}  // namespace kelmo
