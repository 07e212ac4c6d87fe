#pragma once
// A captioned group of radio items with one selection index, -1 for none.
#include <QGroupBox>
#include <QList>

class QButtonGroup;
class QRadioButton;

namespace kelmo {

class RadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  RadioGroup(const QString& caption, const QStringList& items, QWidget* parent);

  int itemIndex() const;
  // Out-of-range indices are limited to -1 .. count-1.
  void setItemIndex(int index);
  int count() const { return int(buttons_.size()); }
  void setItemText(int index, const QString& text);
  QString itemText(int index) const;
  QRadioButton* item(int index) const { return buttons_.value(index); }

 signals:
  void clicked();  // the user picked an item

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void placeItems();
  QButtonGroup* group_;
  QList<QRadioButton*> buttons_;
};

}  // namespace kelmo
