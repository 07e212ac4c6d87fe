/*
 * Keeps each button's id in the group equal to its place in buttons_, so the checked id doubles as
 * the selection index. Only a user's click is passed on as clicked(); setItemIndex() changes the
 * selection silently. The rows are placed by hand, at construction and again on a resize.
 */
#include "app/RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>

#include <algorithm>

namespace kelmo {

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)) {
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i], this);
    group_->addButton(button, i);
    buttons_.append(button);
  }
  connect(group_, &QButtonGroup::buttonClicked, this, [this] { emit clicked(); });
  placeItems();
}

int RadioGroup::itemIndex() const { return group_->checkedId(); }

void RadioGroup::setItemIndex(int index) {
  // With no items the upper limit is -1 as well, so any index ends in the clearing branch.
  index = std::clamp(index, -1, count() - 1);
  if (index < 0) {
    // An exclusive group cannot uncheck its last button directly.
    group_->setExclusive(false);
    for (auto* b : buttons_) b->setChecked(false);
    group_->setExclusive(true);
    return;
  }
  buttons_[index]->setChecked(true);
}

void RadioGroup::setItemText(int index, const QString& text) {
  if (auto* b = buttons_.value(index)) b->setText(text);
}

QString RadioGroup::itemText(int index) const {
  auto* b = buttons_.value(index);
  return b ? b->text() : QString();
}

void RadioGroup::resizeEvent(QResizeEvent* event) {
  QGroupBox::resizeEvent(event);
  placeItems();
}

// Items share the inner height evenly.
void RadioGroup::placeItems() {
  const int top = 18;
  const int n = std::max(1, count());
  // At height 100, three items lie (100 - 18 - 4) / 3 = 26 apart, each button 22 high.
  const int rowHeight = std::max(16, (height() - top - 4) / n);
  for (int i = 0; i < count(); ++i)
    buttons_[i]->setGeometry(8, top + i * rowHeight, std::max(10, width() - 16), std::min(rowHeight, 22));
}

}  // namespace kelmo
