// Loading and saving the animation table as an ".ani" file.
#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>

#include "animation/AnimationFile.h"
#include "animation/CellValue.h"
#include "app/AnimationEditorPage.h"
#include "app/Kelmo1.h"
#include "app/ProblemText.h"
#include "fileio/ReadFile.h"
#include "fileio/SafeFile.h"
#include "settings/DialogCaptions.h"
#include "settings/FileProblemText.h"

namespace kelmo {

namespace {

// An exclusive radio button refuses to be unchecked; a failed load leaves no
// animation mode chosen, so exclusivity is lifted for the moment.
void uncheckRadio(QRadioButton* button) {
  QButtonGroup* group = button->group();
  const bool autoExclusive = button->autoExclusive();
  if (group != nullptr) group->setExclusive(false);
  button->setAutoExclusive(false);
  button->setChecked(false);
  button->setAutoExclusive(autoExclusive);
  if (group != nullptr) group->setExclusive(true);
}

}  // namespace

void THauptformular::LoadAnimationFile() {
  const QString caption = QString::fromLatin1(kMessageCaption);
  if (!AskSaveAnimation()) return;

  OpenAnimateDialog.fileName = QStringLiteral("*.ani");
  const std::optional<QString> name = host_.openFileName(OpenAnimateDialog);
  if (!name) {
    host_.beep();
    NewAnimation();
    return;
  }

  table_.fileName = *name;
  editorPage_->showFileName();
  const DialogCaptions& texts = dialogCaptionsFor(language_);
  const auto tell = [&](const AnimationFileProblem& problem) {
    host_.messageBox(AnimationFileProblemText(problem, texts), caption, MessageButtons::Ok,
                     MessageIcon::Exclamation);
  };
  using Code = AnimationFileProblem::Code;
  FileContent bytes = readWholeFile(QFile::encodeName(*name).toStdString());
  if (bytes.status == ReadStatus::TooLarge || bytes.status == ReadStatus::OutOfMemory) {
    tell(AnimationFileProblem(Code::CannotRead, *name, std::move(bytes)));
    return;
  }
  if (!bytes.ok()) {
    tell(AnimationFileProblem(Code::NotFound));
    return;
  }

  const AnimationFileContent content = parseAnimationFile(bytes.bytes);
  if (content.flightPathAlign) editorPage_->setFlightPathAligned(*content.flightPathAlign);
  const TableFill fill = fillTable(table_, content);
  editorPage_->showRows(0, table_.rowCount() - 1);
  for (int i = 0; i < fill.unreadableBeforeFull; ++i) tell(AnimationFileProblem(Code::BadDataSet));
  if (fill.full) tell(AnimationFileProblem(Code::TooManyDataSets, {}, {}, kMaxAnimationRows));

  if (fill.rows < 3) {
    tell(AnimationFileProblem(Code::TooFewDataSets));
    FAnimationLoaded = false;
    FAnimationSaved = true;
    uncheckRadio(adjustmentsPage_->AnimateByFile());
  } else {
    // Flags first: checking the choice runs AnimateByFileClick, which must
    // find the animation loaded.
    FAnimationLoaded = true;
    FAnimationSaved = true;
    adjustmentsPage_->AnimateByFile()->setChecked(true);
  }
}

bool THauptformular::SaveAnimationFile() {
  const QString caption = QString::fromLatin1(kMessageCaption);
  SaveDialog1.fileName = QStringLiteral("*.ani");
  const std::optional<QString> name = host_.saveFileName(SaveDialog1);
  if (!name) return false;

  if (QFileInfo::exists(*name) &&
      host_.messageBox(QStringLiteral("Filename already exists. Overwrite?"), caption, MessageButtons::YesNo,
                       MessageIcon::Question) != MessageAnswer::Yes) {
    return false;
  }
  table_.fileName = *name;
  editorPage_->showFileName();

  const std::string bytes = formatAnimationFile(editorPage_->flightPathAligned(), table_.keyFrames());

  // The user picked the name: a link there is followed, as everywhere.
  FileProblem problem;
  if (!writeFileSafely(QFile::encodeName(*name).toStdString(), bytes, LinkPolicy::Follow, problem)) {
    host_.messageBox(FileProblemText(problem, language_), caption, MessageButtons::Ok,
                     MessageIcon::Exclamation);
    return false;
  }
  FAnimationSaved = true;
  return true;
}

}  // namespace kelmo
