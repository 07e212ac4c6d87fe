#pragma once
// Files dropped on the window: the first local one among them is opened once
// the drop has finished (so the source's drag ends first); a drag of
// anything else is refused.
#include <functional>

#include <QObject>
#include <QString>

class QWidget;

namespace kelmo {

class ModelDrop : public QObject {
 public:
  ModelDrop(QWidget& window, std::function<void(const QString& path)> open);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void(const QString& path)> open_;
};

}  // namespace kelmo
