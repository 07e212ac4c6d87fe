// Opening a model while the program runs: the File menu's Open Model and
// Recent Models, and files dropped on the window. The file is read on a
// thread of its own while the window keeps repainting; a long read shows a
// progress window whose Cancel keeps the model shown so far.
#include <chrono>
#include <mutex>

#include <QAction>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QTabWidget>
#include <QUrl>

#include "app/Kelmo1.h"
#include "app/ModelLoadJob.h"
#include "app/ProblemText.h"
#include "model/mesh/MeshFormats.h"
#include "settings/FileProblemText.h"
#include "settings/RecentModels.h"

namespace kelmo {

// A read that takes longer than this gets a progress window.
inline constexpr double kModelProgressDelay = 0.5;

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

void THauptformular::rebuildRecentMenu() {
  MenueDateiZuletzt->clear();
  for (int i = 0; i < recentModels_.size(); ++i) {
    const QString path = recentModels_[i];
    // "&1 ship.obj" with the folder as the tooltip; && keeps an & in a name.
    QString caption = QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName());
    caption.replace(QStringLiteral("&"), QStringLiteral("&&")).replace(0, 2, QStringLiteral("&"));
    QAction* item = MenueDateiZuletzt->addAction(caption);
    item->setObjectName(QStringLiteral("MenueDateiZuletzt%1").arg(i + 1));
    item->setToolTip(path);
    connect(item, &QAction::triggered, this, [this, path] { openModelFile(path); });
  }
  MenueDateiZuletzt->setEnabled(!recentModels_.isEmpty());
}

void THauptformular::openModelFile(const QString& path) {
  if (loading_ || exitDone_) return;  // one read at a time
  if (drawing_) {
    // The animation ends at its next frame; DrawView opens the file then.
    FStopRequested = true;
    pendingOpen_ = path;
    return;
  }
  loading_ = true;
  if (loadThread_.joinable()) loadThread_.join();  // a cancelled read that has ended by now
  auto job = std::make_shared<ModelLoadJob>();
  loadJob_ = job;
  const std::string file = QFile::encodeName(path).toStdString();
  const std::string shown = path.toStdString();
  ModelOpener opener = modelOpener ? modelOpener : ModelOpener(openModel);
  loadThread_ = std::thread([job, file, shown, opener] {
    OpenedModel result = opener(file, shown, [&job](double fraction) {
      job->fraction = fraction;
      return !job->cancel.load();
    });
    const std::lock_guard lock(job->mutex);
    job->result = std::move(result);
    job->done = true;
    job->finished.notify_all();
  });

  const double start = host_.monotonicSeconds();
  std::unique_ptr<ProgressDialog> progress;
  bool cancelled = false;
  for (;;) {
    {
      std::unique_lock lock(job->mutex);
      if (job->finished.wait_for(lock, std::chrono::milliseconds(20), [&] { return job->done; })) break;
    }
    if (!progress && host_.monotonicSeconds() - start >= kModelProgressDelay) {
      const DialogCaptions& texts = dialogCaptionsFor(language_);
      progress = host_.showProgress(texts.readingModel.arg(QFileInfo(path).fileName()),
                                    QString::fromLatin1(kMessageCaption), texts.cancelButton);
    }
    if (progress) {
      progress->setFraction(job->fraction);
      if (progress->cancelled()) cancelled = true;
    }
    if (!cancelled) QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (exitDone_) cancelled = true;
    if (cancelled) {
      job->cancel = true;  // the thread stops at its next progress report and is joined later
      break;
    }
  }
  progress.reset();
  loading_ = false;
  if (cancelled) return;
  finishOpen(std::move(job->result), path);
}

void THauptformular::finishOpen(OpenedModel opened, const QString& path) {
  if (opened.status == OpenedModel::Status::Cancelled) return;
  if (opened.status == OpenedModel::Status::Failed) {
    host_.messageBox(OpenFailureText(opened, path, dialogCaptionsFor(language_)),
                     QString::fromLatin1(kMessageCaption), MessageButtons::Ok, MessageIcon::Stop);
    return;
  }
  model_.replace(std::move(opened.points), QFile::encodeName(path).toStdString(), std::move(opened.faces));
  openedModel_ = path;
  showTitle();
  if (opened.leftOut.any()) {
    host_.messageBox(LeftOutText(opened, path, dialogCaptionsFor(language_)),
                     QString::fromLatin1(kMessageCaption), MessageButtons::Ok, MessageIcon::Exclamation);
  }

  recentModels_ = withRecentModel(recentModels_, QFileInfo(path).absoluteFilePath());
  rebuildRecentMenu();
  FileProblem problem;
  if (!writeRecentModels(host_.recentModelsPath(), recentModels_, problem)) {
    host_.messageBox(FileProblemText(problem, language_), QString::fromLatin1(kMessageCaption),
                     MessageButtons::Ok, MessageIcon::Exclamation);
  }

  // The new model is shown on the view page, drawn at once.
  if (Register->currentIndex() == 1) {
    DrawView();
  } else {
    Register->setCurrentIndex(1);
  }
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
