#pragma once
// The in-place editor of the animation table. Every keystroke reaches the
// cell and is reported at once (the preview follows the typing); QTableWidget
// would commit only when the editor closes, so this delegate writes each
// edited text through.
#include <functional>

#include <QStyledItemDelegate>

namespace kelmo {

class AnimateGridDelegate : public QStyledItemDelegate {
 public:
  // Called after the cell holds the new text; row and column of the widget.
  using TextEdited = std::function<void(int row, int column, const QString& text)>;

  AnimateGridDelegate(TextEdited onTextEdited, QObject* parent);

  // Column 0 holds the row numbers, which are labels and not editable.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  // The view hands each stored text back to the open editor; resetting the
  // same text would move the cursor to the end while the user types.
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;

 protected:
  // Esc puts back the text the cell had when editing began, since every
  // keystroke has already been stored, and reports it like an edit so the
  // preview shows the restored row.
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  TextEdited onTextEdited_;
};

}  // namespace kelmo
