/*
 * Takes a model file from its name to the current model. A file the user opens is read by a
 * background job, while a 20 ms timer runs watchRead() to show, feed and close the progress
 * window; a start model is read on the calling thread. Both ways end in finish(), which puts the
 * model in place or shows why not. The file's origin decides which reader is used, which messages
 * appear and whether the title, the recent list and the view follow.
 */
#include "app/ModelOpenController.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

#include "app/DocumentFolder.h"
#include "app/MainMenus.h"
#include "app/MessageCaption.h"
#include "app/ProblemText.h"
#include "model/mesh/MeshFormats.h"
#include "parallel/BackgroundJob.h"
#include "platform/Host.h"
#include "settings/DialogCaptions.h"
#include "settings/FileProblemText.h"
#include "settings/RecentModels.h"

namespace kelmo {

// A read that takes longer than this gets a progress window.
inline constexpr double kModelProgressDelay = 0.5;

ModelOpenController::ModelOpenController(Host& host, CurrentModel& model, MainMenus& menus, Window window,
                                         QObject* parent)
    : QObject(parent), host_(host), model_(model), menus_(menus), window_(std::move(window)) {
  read_ = new BackgroundJob(this);
  ticker_ = new QTimer(this);
  ticker_->setInterval(20);
  connect(ticker_, &QTimer::timeout, this, &ModelOpenController::watchRead);
  recentModels_ = readRecentModels(host_.recentModelsPath());
  menus_.showRecentModels(recentModels_);
}

// A read still running stops at its next look at the flag (a mesh reader is
// killed); its thread goes before the members it was given.
ModelOpenController::~ModelOpenController() { delete read_; }

QString ModelOpenController::dialogFolder() const {
  return documentFolder(opened_, host_.startFolder(),
                        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation), QDir::homePath());
}

std::optional<QString> ModelOpenController::askForFile(const QString& folder) {
  const DialogCaptions& texts = dialogCaptionsFor(window_.language());
  const std::string filter =
      modelFileFilter(texts.allModelFiles.toStdString(), texts.ownModelFormat.toStdString());
  std::optional<QString> file = host_.openFileName(
      FileDialogRequest{QString(), QString::fromStdString(filter), texts.openModelTitle, folder});
  // An empty name counts as a cancelled dialog, so a caller gets either a name with text in it or
  // nothing.
  if (file && file->isEmpty()) return std::nullopt;
  return file;
}

void ModelOpenController::open(const QString& path) {
  cancel();  // the newest open wins
  // The reader gets the name in the file system's byte encoding; `path` stays a QString for
  // messages, the title and the recent list.
  const std::string file = QFile::encodeName(path).toStdString();
  readStart_ = host_.monotonicSeconds();
  readFraction_ = 0;
  readName_ = QFileInfo(path).fileName();
  // The read's thread reaches the window only through deliveries, which
  // stop with the job or the window.
  read_->run<OpenedModel>(
      [this, opener = reader, file, path](const JobControl& job) {
        // -1 differs from a first report of 0, so that one is delivered too. Reports of 0, 0 and
        // 0.5 make two deliveries: an unchanged fraction is not sent again.
        double said = -1;
        return readModel(opener, file, path, Origin::User, [this, &job, &said](double fraction) {
          if (fraction != said) {
            said = fraction;
            job.deliver([this, fraction] { readFraction_ = fraction; });
          }
          // False asks the reader to stop; this is how cancel() reaches a read under way.
          return !job.cancelled();
        });
      },
      [this, file, path](OpenedModel opened) {
        // Stops the ticker and closes the progress window before finish(), whose message boxes
        // would otherwise open with both still active.
        cancel();
        finish(std::move(opened), file, path, Origin::User);
      });
  ticker_->start();
}

// Runs on the job's thread for open() and on the caller's for openAtStart(), so it is static and
// works from its arguments alone. A replaced `reader` serves the user's files only; start models
// go to openModel() in any case.
OpenedModel ModelOpenController::readModel(const Reader& opener, const std::string& file,
                                           const QString& shown, Origin origin,
                                           const LoadProgress& progress) {
  if (opener && origin == Origin::User) return opener(file, shown.toStdString(), progress);
  OpenOptions options;
  // The settings' model is always in our own format, whatever its name.
  options.ownFormatOnly = origin == Origin::SettingsAtStart;
  return openModel(file, shown.toStdString(), progress, options);
}

void ModelOpenController::watchRead() {
  // A read that has ended needs no more ticks; cancel() also takes down a progress window still
  // up.
  if (!read_->running()) {
    cancel();
    return;
  }
  // With a start at 10.0 s, the first tick at or after 10.5 s makes the window; later ticks find
  // progress_ set and only update it.
  if (!progress_ && host_.monotonicSeconds() - readStart_ >= kModelProgressDelay) {
    const DialogCaptions& texts = dialogCaptionsFor(window_.language());
    progress_ = host_.showProgress(texts.readingModel.arg(readName_), QString::fromLatin1(kMessageCaption),
                                   texts.cancelButton);
  }
  if (!progress_) return;
  progress_->setFraction(readFraction_);
  // cancel() destroys progress_, so nothing after this line may use it.
  if (progress_->cancelled()) cancel();  // the model shown stays
}

void ModelOpenController::cancel() {
  read_->cancel();
  ticker_->stop();
  progress_.reset();
}

bool ModelOpenController::openAtStart(Origin origin, const std::string& file, const QString& shown) {
  return finish(readModel(reader, file, shown, origin, {}), file, shown, origin);
}

// The order matters: failures return early, the model is replaced before anything names it, and
// the window is shown last, after the messages about left-out parts and the recent list.
bool ModelOpenController::finish(OpenedModel opened, const std::string& file, const QString& shown,
                                 Origin origin) {
  using Failure = OpenedModel::Failure;
  const QString caption = QString::fromLatin1(kMessageCaption);
  // No message here: the model shown stays as it is.
  if (opened.status == OpenedModel::Status::Cancelled) return false;
  if (opened.status == OpenedModel::Status::Failed && origin == Origin::SettingsAtStart) {
    // The settings' model keeps its own messages. A file that cannot be read
    // leaves no model; the points before a bad token stay.
    if (opened.failure == Failure::InvalidNumber) {
      model_.replace(std::move(opened.pointsBeforeBadToken), file);
    } else if (opened.failure != Failure::OutOfMemory) {
      // Every failure except a bad number or lack of memory ends here with an empty model; after
      // lack of memory the current model is not touched.
      model_.replace(TObjectDataList());
    }
    host_.messageBox(startModelFailureText(opened, shown, dialogCaptionsFor(window_.language())), caption,
                     MessageButtons::Ok, MessageIcon::Stop);
    return false;
  }
  if (opened.status == OpenedModel::Status::Failed) {
    host_.messageBox(openFailureText(opened, shown, dialogCaptionsFor(window_.language())), caption,
                     MessageButtons::Ok, MessageIcon::Stop);
    return false;
  }
  // Moves points and faces out of `opened`; the code below may still read its other fields, such
  // as leftOut.
  model_.replace(std::move(opened.points), file, std::move(opened.faces));
  if (origin == Origin::SettingsAtStart) return true;
  // Set on success only, so after a failed open dialogFolder() still follows the earlier file. The
  // settings' model returned above and leaves it empty.
  opened_ = shown;
  if (origin == Origin::User) window_.renamed();
  if (opened.leftOut.any())
    host_.messageBox(leftOutText(opened, shown, dialogCaptionsFor(window_.language())), caption,
                     MessageButtons::Ok, MessageIcon::Exclamation);
  if (origin == Origin::CommandLineAtStart) return true;

  // The absolute path keeps the entry valid when the program later runs from another working
  // folder.
  recentModels_ = withRecentModel(recentModels_, QFileInfo(shown).absoluteFilePath());
  menus_.showRecentModels(recentModels_);
  FileProblem problem;
  // The menu already shows the new list, and the model is in place: failing to store the list
  // brings a message, but the open still succeeds.
  if (!writeRecentModels(host_.recentModelsPath(), recentModels_, problem)) {
    host_.messageBox(fileProblemText(problem, window_.language()), caption, MessageButtons::Ok,
                     MessageIcon::Exclamation);
  }

  window_.show();
  return true;
}

}  // namespace kelmo
