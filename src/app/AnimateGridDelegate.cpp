/*
 * Opens a line editor over a grid cell, writes each typed text straight to the model and then
 * tells a callback. createEditor leaves the cell's position and starting text on the editor as
 * dynamic properties, and eventFilter reads them back on Esc, so each open editor carries its own
 * way back.
 */
#include "app/AnimateGridDelegate.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPersistentModelIndex>

namespace kelmo {

namespace {
constexpr int kMaxCellText = 255;
constexpr char kTextBeforeEditing[] = "textBeforeEditing";
constexpr char kCell[] = "cell";
}  // namespace

AnimateGridDelegate::AnimateGridDelegate(TextEdited onTextEdited, QObject* parent)
    : QStyledItemDelegate(parent), onTextEdited_(std::move(onTextEdited)) {}

QWidget* AnimateGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                                           const QModelIndex& index) const {
  if (index.column() == 0) return nullptr;
  auto* editor = new QLineEdit(parent);
  editor->setFrame(false);
  editor->setMaxLength(kMaxCellText);
  // A persistent index follows its cell when rows are inserted or removed while the editor is
  // open, and turns invalid once the cell is gone. A plain index could come to point at another
  // cell.
  const QPersistentModelIndex cell(index);
  editor->setProperty(kTextBeforeEditing, index.data(Qt::EditRole).toString());
  editor->setProperty(kCell, QVariant::fromValue(cell));
  QObject::connect(editor, &QLineEdit::textEdited, editor, [this, cell](const QString& text) {
    if (!cell.isValid()) return;
    auto* model = const_cast<QAbstractItemModel*>(cell.model());
    model->setData(cell, text, Qt::EditRole);
    if (onTextEdited_) onTextEdited_(cell.row(), cell.column(), text);
  });
  return editor;
}

void AnimateGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* line = qobject_cast<QLineEdit*>(editor);
  if (line != nullptr && line->text() == index.data(Qt::EditRole).toString()) return;
  QStyledItemDelegate::setEditorData(editor, index);
}

bool AnimateGridDelegate::eventFilter(QObject* object, QEvent* event) {
  auto* editor = qobject_cast<QLineEdit*>(object);
  if (editor != nullptr && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    const auto cell = editor->property(kCell).value<QPersistentModelIndex>();
    const QString before = editor->property(kTextBeforeEditing).toString();
    if (cell.isValid() && cell.data(Qt::EditRole).toString() != before) {
      auto* model = const_cast<QAbstractItemModel*>(cell.model());
      model->setData(cell, before, Qt::EditRole);
      if (onTextEdited_) onTextEdited_(cell.row(), cell.column(), before);
    }
  }
  // The base filter still gets the Esc and closes the editor without committing its text, so the
  // restored text stays in the cell.
  return QStyledItemDelegate::eventFilter(object, event);
}

}  // namespace kelmo
