// Opening a model while the program runs: the File menu's Open Model and
// Recent Models, files dropped on the window, and the model the window
// starts with. A file opened while the program runs is read as a background
// job while the window keeps working; a long read shows a progress window
// whose Cancel keeps the model shown so far.
#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>

#include "app/Kelmo1.h"
#include "app/MainMenus.h"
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

void THauptformular::openModelFile(const QString& path) {
  if (exitDone_) return;
  if (drawing_) {
    // The animation ends at its next frame; DrawView opens the file then.
    FStopRequested = true;
    pendingOpen_ = path;
    return;
  }
  endModelRead();  // the newest open wins
  const std::string file = QFile::encodeName(path).toStdString();
  modelReadStart_ = host_.monotonicSeconds();
  modelReadFraction_ = 0;
  modelReadName_ = QFileInfo(path).fileName();
  // The read's thread reaches the window only through deliveries, which
  // stop with the job or the window.
  modelRead_->run<OpenedModel>(
      [this, opener = modelOpener, file, path](const JobControl& job) {
        double said = -1;
        return readModel(opener, file, path, ModelOrigin::User, [this, &job, &said](double fraction) {
          if (fraction != said) {
            said = fraction;
            job.deliver([this, fraction] { modelReadFraction_ = fraction; });
          }
          return !job.cancelled();
        });
      },
      [this, file, path](OpenedModel opened) {
        endModelRead();
        finishOpen(std::move(opened), file, path, ModelOrigin::User);
      });
  modelReadTicker_->start();
}

OpenedModel THauptformular::readModel(const ModelOpener& opener, const std::string& file,
                                      const QString& shown, ModelOrigin origin,
                                      const LoadProgress& progress) {
  if (opener && origin == ModelOrigin::User) return opener(file, shown.toStdString(), progress);
  OpenOptions options;
  // The settings' model is always in our own format, whatever its name.
  options.ownFormatOnly = origin == ModelOrigin::SettingsAtStart;
  return openModel(file, shown.toStdString(), progress, options);
}

void THauptformular::watchModelRead() {
  if (!modelRead_->running()) {
    endModelRead();
    return;
  }
  if (!modelReadProgress_ && host_.monotonicSeconds() - modelReadStart_ >= kModelProgressDelay) {
    const DialogCaptions& texts = dialogCaptionsFor(language_);
    modelReadProgress_ = host_.showProgress(texts.readingModel.arg(modelReadName_),
                                            QString::fromLatin1(kMessageCaption), texts.cancelButton);
  }
  if (!modelReadProgress_) return;
  modelReadProgress_->setFraction(modelReadFraction_);
  if (modelReadProgress_->cancelled()) endModelRead();  // the model shown stays
}

void THauptformular::endModelRead() {
  modelRead_->cancel();
  modelReadTicker_->stop();
  modelReadProgress_.reset();
}

bool THauptformular::openStartModel(ModelOrigin origin) {
  // The settings' name is the file's bytes as the settings file holds them;
  // one from the command line is in the system's encoding.
  const bool settings = origin == ModelOrigin::SettingsAtStart;
  const std::string file =
      settings ? FDataFilePath.toStdString() : QFile::encodeName(startModel_).toStdString();
  const QString shown = settings ? FDataFileName : startModel_;
  return finishOpen(readModel(modelOpener, file, shown, origin, {}), file, shown, origin);
}

bool THauptformular::finishOpen(OpenedModel opened, const std::string& file, const QString& shown,
                                ModelOrigin origin) {
  using Failure = OpenedModel::Failure;
  const QString caption = QString::fromLatin1(kMessageCaption);
  if (opened.status == OpenedModel::Status::Cancelled) return false;
  if (opened.status == OpenedModel::Status::Failed && origin == ModelOrigin::SettingsAtStart) {
    // The settings' model keeps its own messages. A file that cannot be read
    // leaves no model; the points before a bad token stay.
    if (opened.failure == Failure::InvalidNumber) {
      model_.replace(std::move(opened.pointsBeforeBadToken), file);
    } else if (opened.failure != Failure::OutOfMemory) {
      model_.replace(TObjectDataList());
    }
    host_.messageBox(StartModelFailureText(opened, shown, dialogCaptionsFor(language_)), caption,
                     MessageButtons::Ok, MessageIcon::Stop);
    return false;
  }
  if (opened.status == OpenedModel::Status::Failed) {
    host_.messageBox(OpenFailureText(opened, shown, dialogCaptionsFor(language_)), caption,
                     MessageButtons::Ok, MessageIcon::Stop);
    return false;
  }
  model_.replace(std::move(opened.points), file, std::move(opened.faces));
  if (origin == ModelOrigin::SettingsAtStart) return true;
  openedModel_ = shown;  // the title and the dialogs' folder follow it
  if (origin == ModelOrigin::User) showTitle();
  if (opened.leftOut.any())
    host_.messageBox(LeftOutText(opened, shown, dialogCaptionsFor(language_)), caption, MessageButtons::Ok,
                     MessageIcon::Exclamation);
  if (origin == ModelOrigin::CommandLineAtStart) return true;

  recentModels_ = withRecentModel(recentModels_, QFileInfo(shown).absoluteFilePath());
  menus_->showRecentModels(recentModels_);
  FileProblem problem;
  if (!writeRecentModels(host_.recentModelsPath(), recentModels_, problem)) {
    host_.messageBox(FileProblemText(problem, language_), caption, MessageButtons::Ok,
                     MessageIcon::Exclamation);
  }

  // The new model is shown on the view page, drawn at once.
  if (Register->currentIndex() == 1) {
    DrawView();
  } else {
    Register->setCurrentIndex(1);
  }
  return true;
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
