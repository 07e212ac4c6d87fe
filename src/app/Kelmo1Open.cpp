// The window's side of opening models: the File menu's Open Model, files
// dropped on the window, a file opened while an animation runs, and what a
// model in place changes in the window (ModelOpenController does the rest).
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTabWidget>
#include <QUrl>

#include "app/Kelmo1.h"
#include "app/ModelOpenController.h"
#include "app/ProgramLifecycle.h"
#include "app/ViewRunner.h"
#include "model/mesh/MeshFormats.h"
#include "settings/DialogCaptions.h"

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

void THauptformular::MenueDateiOeffnenClick() {
  const DialogCaptions& texts = dialogCaptionsFor(language_);
  const std::string filter =
      modelFileFilter(texts.allModelFiles.toStdString(), texts.ownModelFormat.toStdString());
  const std::optional<QString> file = host_.openFileName(
      FileDialogRequest{QString(), QString::fromStdString(filter), texts.openModelTitle, dialogFolder()});
  if (file && !file->isEmpty()) openModelFile(*file);
}

void THauptformular::openModelFile(const QString& path) {
  if (life_->ended()) return;
  if (views_->openAfterDrawing(path)) return;
  opener_->open(path);
}

void THauptformular::buildModelOpening() {
  using Origin = ModelOpenController::Origin;
  ModelOpenController::Window window{
      .language = [this] { return language_; },
      .named =
          [this](const QString& shown, Origin origin) {
            openedModel_ = shown;  // the title and the dialogs' folder follow it
            if (origin == Origin::User) showTitle();
          },
      // The new model is shown on the view page, drawn at once.
      .show =
          [this] {
            if (Register->currentIndex() == 1) {
              DrawView();
            } else {
              Register->setCurrentIndex(1);
            }
          },
  };
  opener_ = std::make_unique<ModelOpenController>(host_, model_, *menus_, std::move(window), this);
}

void THauptformular::dragEnterEvent(QDragEnterEvent* event) {
  if (!droppedFile(event->mimeData()).isEmpty()) {
    event->acceptProposedAction();
    return;
  }
  QMainWindow::dragEnterEvent(event);
}

void THauptformular::dropEvent(QDropEvent* event) {
  const QString file = droppedFile(event->mimeData());
  if (file.isEmpty()) {
    QMainWindow::dropEvent(event);
    return;
  }
  event->acceptProposedAction();
  // Opened after the drop has finished, so the source's drag ends first.
  QMetaObject::invokeMethod(
      this, [this, file] { openModelFile(file); }, Qt::QueuedConnection);
}

}  // namespace kelmo
