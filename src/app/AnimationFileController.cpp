/*
 * Moves the animation table between memory and a file the user picks, and guards unsaved changes
 * on the way. Starting a new table and loading one both begin with askSave, which may itself run
 * save and stops them when it returns false. A load parses the bytes, fills the table, shows it
 * and then sets the loaded and saved flags that the next askSave reads; a save turns the key
 * frames into bytes and writes them.
 */
#include "app/AnimationFileController.h"

#include <QFile>
#include <QFileInfo>

#include "animation/AnimationFile.h"
#include "animation/AnimationTable.h"
#include "animation/CellValue.h"
#include "app/AdjustmentsPage.h"
#include "app/AnimationEditorPage.h"
#include "app/MessageCaption.h"
#include "app/ProblemText.h"
#include "fileio/ReadFile.h"
#include "fileio/SafeFile.h"
#include "settings/DialogCaptions.h"
#include "settings/FileProblemText.h"

namespace kelmo {

AnimationFileController::AnimationFileController(Host& host, Window window)
    : host_(host), w_(std::move(window)) {}

bool AnimationFileController::askSave() {
  // The question comes up only for a table that is both loaded and changed.
  if (!w_.table.loaded || w_.table.saved) return true;
  const MessageAnswer answer = host_.messageBox(dialogCaptionsFor(w_.language()).animationNotSaved,
                                                QString::fromLatin1(kMessageCaption),
                                                MessageButtons::YesNoCancel, MessageIcon::Question);
  switch (answer) {
    case MessageAnswer::Yes:
      // A Yes whose save wrote nothing must not let the caller discard the table.
      return save();
    case MessageAnswer::No:
      return true;
    default:
      return false;
  }
}

void AnimationFileController::startNew() {
  if (!askSave()) return;
  w_.table.begin();
  w_.editor.showRows(0, 1);
  w_.editor.showFileName();
}

void AnimationFileController::load() {
  const QString caption = QString::fromLatin1(kMessageCaption);
  if (!askSave()) return;

  w_.openDialog.fileName = QStringLiteral("*.ani");
  const std::optional<QString> name = host_.openFileName(w_.openDialog);
  if (!name) {
    host_.beep();
    // A cancelled dialog leads on to a new table, not back to the old one; startNew runs its own
    // askSave first.
    startNew();
    return;
  }

  w_.table.fileName = *name;
  w_.editor.showFileName();
  const DialogCaptions& texts = dialogCaptionsFor(w_.language());
  const auto tell = [&](const AnimationFileProblem& problem) {
    host_.messageBox(animationFileProblemText(problem, texts), caption, MessageButtons::Ok,
                     MessageIcon::Exclamation);
  };
  using Code = AnimationFileProblem::Code;
  FileContent bytes = readWholeFile(QFile::encodeName(*name).toStdString());
  if (bytes.status == ReadStatus::TooLarge || bytes.status == ReadStatus::OutOfMemory) {
    tell(AnimationFileProblem(Code::CannotRead, *name, std::move(bytes)));
    return;
  }
  // Every other failed read is told as not found, whatever its status was.
  if (!bytes.ok()) {
    tell(AnimationFileProblem(Code::NotFound));
    return;
  }

  const AnimationFileContent content = parseAnimationFile(bytes.bytes);
  // When the file gives no alignment, the check box keeps its present state.
  if (content.flightPathAlign) w_.editor.setFlightPathAligned(*content.flightPathAlign);
  const TableFill fill = fillTable(w_.table, content);
  w_.editor.showRows(0, w_.table.rowCount() - 1);
  // Each unreadable data set gets its own message, so three of them bring three boxes in a row.
  // The grid already shows the new rows by then.
  for (int i = 0; i < fill.unreadableBeforeFull; ++i) tell(AnimationFileProblem(Code::BadDataSet));
  if (fill.full) tell(AnimationFileProblem(Code::TooManyDataSets, {}, {}, kMaxAnimationRows));

  // Three rows are the least that count as an animation. With two, the rows stay in the grid, but
  // the table is marked as not loaded and the choice of the file animation is taken back.
  if (fill.rows < 3) {
    tell(AnimationFileProblem(Code::TooFewDataSets));
    w_.table.loaded = false;
    w_.table.saved = true;
    w_.adjustments.setFileAnimationChosen(false);
  } else {
    // Flags first: checking the choice runs the window's handler of it,
    // which must find the animation loaded.
    w_.table.loaded = true;
    w_.table.saved = true;
    w_.adjustments.setFileAnimationChosen(true);
  }
}

bool AnimationFileController::save() {
  const QString caption = QString::fromLatin1(kMessageCaption);
  w_.saveDialog.fileName = QStringLiteral("*.ani");
  const std::optional<QString> name = host_.saveFileName(w_.saveDialog);
  if (!name) return false;

  // Any answer but Yes leaves the table's file name and the file on disk as they were.
  if (QFileInfo::exists(*name) &&
      host_.messageBox(dialogCaptionsFor(w_.language()).animationFileExists, caption, MessageButtons::YesNo,
                       MessageIcon::Question) != MessageAnswer::Yes) {
    return false;
  }
  w_.table.fileName = *name;
  w_.editor.showFileName();

  const std::string bytes = formatAnimationFile(w_.editor.flightPathAligned(), w_.table.keyFrames());

  // The user picked the name: a link there is followed, as everywhere.
  FileProblem problem;
  if (!writeFileSafely(QFile::encodeName(*name).toStdString(), bytes, LinkPolicy::Follow, problem)) {
    host_.messageBox(fileProblemText(problem, w_.language()), caption, MessageButtons::Ok,
                     MessageIcon::Exclamation);
    return false;
  }
  // Set only once the write has succeeded; after a failure the flag stays as it was and askSave
  // passes the false on, which keeps its caller from replacing the table.
  w_.table.saved = true;
  return true;
}

}  // namespace kelmo
