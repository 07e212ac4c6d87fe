/*
 * Watches a window's events and passes the first local file dropped on it to the function given at
 * construction. Drags and drops without a local file go on to the window's own handling.
 */
#include "app/ModelDrop.h"

#include <utility>

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace kelmo {

namespace {

// The first local file among the dropped ones, or empty.
QString droppedFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return {};
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) return url.toLocalFile();
  }
  return {};
}

}  // namespace

ModelDrop::ModelDrop(QWidget& window, std::function<void(const QString& path)> open)
    : QObject(&window), open_(std::move(open)) {
  // Qt delivers no drag or drop events to a widget that does not accept drops, so the filter would
  // see none without this.
  window.setAcceptDrops(true);
  window.installEventFilter(this);
}

bool ModelDrop::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::DragEnter) {
    auto* enter = static_cast<QDragEnterEvent*>(event);
    if (droppedFile(enter->mimeData()).isEmpty()) return false;
    enter->acceptProposedAction();
    return true;
  }
  if (event->type() == QEvent::Drop) {
    auto* drop = static_cast<QDropEvent*>(event);
    const QString file = droppedFile(drop->mimeData());
    if (file.isEmpty()) return false;
    drop->acceptProposedAction();
    // Queued so that the drop event finishes before the file is opened.
    QMetaObject::invokeMethod(
        this, [this, file] { open_(file); }, Qt::QueuedConnection);
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace kelmo
