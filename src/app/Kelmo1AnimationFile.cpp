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
#include "fileio/ReadFile.h"
#include "fileio/SafeFile.h"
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
  const FileContent bytes = readWholeFile(QFile::encodeName(*name).toStdString());
  if (bytes.status == ReadStatus::TooLarge || bytes.status == ReadStatus::OutOfMemory) {
    host_.messageBox(QStringLiteral("The animation file \"%1\" cannot be read: %2.")
                         .arg(*name, QString::fromLocal8Bit(bytes.reason())),
                     caption, MessageButtons::Ok, MessageIcon::Exclamation);
    return;
  }
  if (!bytes.ok()) {
    host_.messageBox(QStringLiteral("File not found."), caption, MessageButtons::Ok,
                     MessageIcon::Exclamation);
    return;
  }

  const AnimationFileContent content = parseAnimationFile(bytes.bytes);
  if (content.flightPathAlign) editorPage_->setFlightPathAligned(*content.flightPathAlign);
  const TableFill fill = fillTable(table_, content);
  editorPage_->showRows(0, table_.rowCount() - 1);
  for (int i = 0; i < fill.unreadableBeforeFull; ++i) {
    host_.messageBox(QStringLiteral("Error reading data from animation file!"), caption, MessageButtons::Ok,
                     MessageIcon::Exclamation);
  }
  if (fill.full) {
    host_.messageBox(
        QStringLiteral("Animation file holds more than %1 data sets; only the first %1 were read.")
            .arg(kMaxAnimationRows),
        caption, MessageButtons::Ok, MessageIcon::Exclamation);
  }

  if (fill.rows < 3) {
    host_.messageBox(QStringLiteral("Animation file contains too few valid data sets!"), caption,
                     MessageButtons::Ok, MessageIcon::Exclamation);
    FAnimationLoaded = false;
    FAnimationSaved = true;
    uncheckRadio(AnimateByFile);
  } else {
    // Flags first: checking the choice runs AnimateByFileClick, which must
    // find the animation loaded.
    FAnimationLoaded = true;
    FAnimationSaved = true;
    AnimateByFile->setChecked(true);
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
