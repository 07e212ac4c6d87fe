// Loading and saving the animation table as an ".ani" file.
#include <vector>

#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>

#include "animation/AnimationFile.h"
#include "animation/CellValue.h"
#include "animation/TableColumns.h"
#include "app/Kelmo1.h"
#include "fileio/ReadFile.h"
#include "fileio/SafeFile.h"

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

  AnimateFileName->setText(*name);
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
  if (content.flightPathAlign) cbFlightpathAlign->setChecked(*content.flightPathAlign);
  for (int c = 0; c < kAnimationColumns; ++c)
    setCellText(c, 0, QString::fromLatin1(kAnimationColumnTitles[c]));

  int n = 0;
  for (const AnimationFileItem& item : content.items) {
    if (item.readError) {
      host_.messageBox(QStringLiteral("Error reading data from animation file!"), caption, MessageButtons::Ok,
                       MessageIcon::Exclamation);
      continue;
    }
    if (n >= kMaxAnimationRows) {
      host_.messageBox(
          QStringLiteral("Animation file holds more than %1 data sets; only the first %1 were read.")
              .arg(kMaxAnimationRows),
          caption, MessageButtons::Ok, MessageIcon::Exclamation);
      break;
    }
    ++n;
    setGridRowCount(n + 1);
    setCellText(0, n, QString::number(n));
    const KeyFrame& f = item.frame;
    const double values[] = {f.x, f.y, f.z, f.roll, f.pitch, f.yaw, f.zoom};
    for (int c = 1; c <= 7; ++c) setCellText(c, n, cellTextFor(values[c - 1]));
  }

  if (n < 3) {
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
  AnimateFileName->setText(*name);

  std::vector<KeyFrame> frames;
  const int rows = gridRowCount() - 1;
  frames.reserve(static_cast<std::size_t>(std::max(rows, 0)));
  for (int r = 1; r <= rows; ++r) {
    KeyFrame f;
    f.x = CellValue(1, r);
    f.y = CellValue(2, r);
    f.z = CellValue(3, r);
    f.roll = CellValue(4, r);
    f.pitch = CellValue(5, r);
    f.yaw = CellValue(6, r);
    f.zoom = CellValue(7, r);
    frames.push_back(f);
  }
  const std::string bytes = formatAnimationFile(cbFlightpathAlign->isChecked(), frames);

  // The user picked the name: a link there is followed, as everywhere.
  std::string error;
  if (!writeFileSafely(QFile::encodeName(*name).toStdString(), bytes, LinkPolicy::Follow, &error)) {
    host_.messageBox(QString::fromLocal8Bit(error), caption, MessageButtons::Ok, MessageIcon::Exclamation);
    return false;
  }
  FAnimationSaved = true;
  return true;
}

}  // namespace kelmo
