/*
 * Builds the export form, keeps its file name and its kind list in step, and shows how far a
 * running animation export has come. A table of kinds for each purpose drives both directions: a
 * row's index is its index in the combo box, and its extension is what is put on a name or
 * recognised in one. The caller fills the form with setValues, runs it, and then reads targetName
 * and the other getters. The progress window only displays reports and passes on the wish to
 * cancel; whoever owns the export hides it.
 */
#include "app/ExportDialog.h"

#include <algorithm>
#include <cmath>
#include <span>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/DisplayModes.h"
#include "export/AnimationExport.h"
#include "export/FramePattern.h"
#include "settings/DialogCaptions.h"

namespace kelmo {
namespace {

// A row of the kind list. The caption is a pointer to member, so one constant table serves the
// captions of whichever language is passed in; the extension is lower case and without its dot, as
// the suffix comparisons expect.
struct KindEntry {
  QString DialogCaptions::*caption;
  const char* extension;
};

constexpr KindEntry kPictureKinds[] = {
    {&DialogCaptions::kindPng, "png"}, {&DialogCaptions::kindSvg, "svg"}, {&DialogCaptions::kindPdf, "pdf"}};
// Numbered frames must stay first: WithKindExtension and kindOfName know them by index 0.
constexpr KindEntry kAnimationKinds[] = {{&DialogCaptions::kindFrames, "png"},
                                         {&DialogCaptions::kindMp4, "mp4"},
                                         {&DialogCaptions::kindWebm, "webm"},
                                         {&DialogCaptions::kindGif, "gif"}};

std::span<const KindEntry> KindsOf(ExportDialog::Purpose purpose) {
  if (purpose == ExportDialog::Purpose::Picture) return kPictureKinds;
  return kAnimationKinds;
}

}  // namespace

QString WithKindExtension(ExportDialog::Purpose purpose, int kind, const QString& fileName) {
  const auto kinds = KindsOf(purpose);
  // An index of -1, a combo box with nothing chosen, leaves the name alone.
  if (kind < 0 || kind >= static_cast<int>(kinds.size())) return fileName;
  const QString extension = QLatin1String(kinds[static_cast<std::size_t>(kind)].extension);
  const QFileInfo info(fileName);
  // The last suffix goes together with its dot: "walk.mp4" loses 4 characters and leaves "walk",
  // while "walk" loses none.
  QString stem = fileName.left(fileName.size() - (info.suffix().isEmpty() ? 0 : info.suffix().size() + 1));
  // An empty name, or one that is just ".png", leaves no stem to build on.
  if (stem.isEmpty())
    stem =
        purpose == ExportDialog::Purpose::Picture ? QStringLiteral("picture") : QStringLiteral("animation");
  const bool frames = purpose == ExportDialog::Purpose::Animation && kind == 0;
  // From "walk.mp4" the frames kind makes "walk-{frame:4}.png"; going back to MP4 takes the
  // placeholder and its hyphen off again and gives "walk.mp4".
  if (frames && !looksLikeFramePattern(stem)) stem += QStringLiteral("-{frame:4}");
  if (!frames && looksLikeFramePattern(stem)) {
    // A video is one file: the placeholder and what joins it go.
    stem.remove(QRegularExpression(QStringLiteral("-?\\{frame(:\\d+)?\\}")));
    // The name was nothing but the placeholder, such as "{frame:4}.png".
    if (stem.isEmpty()) stem = QStringLiteral("animation");
  }
  return stem + QLatin1Char('.') + extension;
}

ExportDialog::ExportDialog(Purpose purpose, const DialogCaptions& captions,
                           std::function<std::optional<QString>(const QString&)> browse, QWidget* parent,
                           Language language)
    : QDialog(parent), purpose_(purpose), browse_(std::move(browse)) {
  const bool picture = purpose == Purpose::Picture;
  setObjectName(picture ? QStringLiteral("ExportPictureDialog") : QStringLiteral("ExportAnimationDialog"));
  setWindowTitle(picture ? captions.exportPictureTitle : captions.exportAnimationTitle);

  FileName = new QLineEdit(this);
  FileName->setObjectName(QStringLiteral("FileName"));
  FileName->setMinimumWidth(320);
  Browse = new QPushButton(captions.browseButton, this);
  Browse->setObjectName(QStringLiteral("Browse"));
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(FileName, 1);
  fileRow->addWidget(Browse);

  Kind = new QComboBox(this);
  Kind->setObjectName(QStringLiteral("Kind"));
  for (const KindEntry& k : KindsOf(purpose)) Kind->addItem(captions.*k.caption);

  auto spin = [this](const char* name, int low, int high) {
    auto* s = new QSpinBox(this);
    s->setObjectName(QLatin1String(name));
    s->setRange(low, high);
    return s;
  };
  PictureWidth = spin("PictureWidth", 1, kMaxPictureSide);
  PictureHeight = spin("PictureHeight", 1, kMaxPictureSide);
  auto* sizeRow = new QHBoxLayout;
  sizeRow->addWidget(PictureWidth);
  sizeRow->addWidget(new QLabel(QStringLiteral("x"), this));
  sizeRow->addWidget(PictureHeight);
  sizeRow->addStretch(1);

  // Each label's accelerator goes to its field, the first one of a row.
  auto label = [this](const QString& text, QWidget* field) {
    auto* l = new QLabel(text, this);
    l->setBuddy(field);
    return l;
  };
  auto* form = new QFormLayout(this);
  form->addRow(label(picture ? captions.fileLabel : captions.filePatternLabel, FileName), fileRow);
  form->addRow(label(captions.kindLabel, Kind), Kind);
  form->addRow(label(captions.sizeLabel, PictureWidth), sizeRow);
  // For a picture FramesPerSecond stays null, so every use of it outside this block has to check.
  if (!picture) {
    FramesPerSecond = spin("FramesPerSecond", 1, kMaxFramesPerSecond);
    FramesPerSecond->setValue(25);
    form->addRow(label(captions.framesPerSecondLabel, FramesPerSecond), FramesPerSecond);
  }
  StereoFormat = new QComboBox(this);
  StereoFormat->setObjectName(QStringLiteral("StereoFormat"));
  // This item carries no data; stereoFormat() knows it by its index 0.
  StereoFormat->addItem(captions.formatAsView);
  // The rows are filtered, so an item's index says nothing about its row; the id travels as the
  // item's data instead. The "&" that marks an accelerator would show as a plain character in a
  // combo box.
  for (const DisplayModeRow& row : kDisplayModes)
    if (isStereoFormat(row))
      StereoFormat->addItem(formatItemCaption(row, language).remove(QLatin1Char('&')),
                            static_cast<int>(row.id));
  form->addRow(label(captions.stereoFormatLabel, StereoFormat), StereoFormat);
  if (!picture) {
    auto* hint = new QLabel(captions.framePatternHint, this);
    hint->setObjectName(QStringLiteral("FramePatternHint"));
    form->addRow(hint);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(captions.okButton);
  buttons->button(QDialogButtonBox::Cancel)->setText(captions.cancelButton);
  form->addRow(buttons);

  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // activated and textEdited report what the user does, not setCurrentIndex or setText. So
  // kindChosen and kindOfName can each change the other's field without setting off a loop or
  // rewriting a name while it is typed.
  connect(Kind, &QComboBox::activated, this, &ExportDialog::kindChosen);
  connect(FileName, &QLineEdit::textEdited, this, &ExportDialog::kindOfName);
  connect(Browse, &QPushButton::clicked, this, [this] {
    if (!browse_) return;
    // No name means the user backed out, and the field keeps its text. setText does not emit
    // textEdited, so the kind has to be matched by hand.
    if (const auto name = browse_(FileName->text())) {
      FileName->setText(*name);
      kindOfName(*name);
    }
  });
}

void ExportDialog::kindChosen(int index) {
  FileName->setText(WithKindExtension(purpose_, index, FileName->text()));
}

// A name that fits no kind leaves the choice as it was, so a half-typed "walk.m" changes nothing.
// For an animation the placeholder must agree as well: "walk-{frame:4}.png" picks the frames, a
// plain "walk.png" picks nothing.
void ExportDialog::kindOfName(const QString& name) {
  const QString suffix = QFileInfo(name.trimmed()).suffix().toLower();
  const auto kinds = KindsOf(purpose_);
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const bool frames = purpose_ == Purpose::Animation && i == 0;
    if (suffix == QLatin1String(kinds[i].extension) && frames == looksLikeFramePattern(name)) {
      Kind->setCurrentIndex(static_cast<int>(i));
      break;
    }
  }
}

// The spin boxes pull values outside their ranges to the nearest limit. The kind follows the name
// here too, since setText alone would not update it.
void ExportDialog::setValues(const QString& fileName, QSize size, int fps) {
  FileName->setText(fileName);
  PictureWidth->setValue(size.width());
  PictureHeight->setValue(size.height());
  if (FramesPerSecond != nullptr) FramesPerSecond->setValue(fps);
  kindOfName(fileName);
}

QString ExportDialog::fileName() const { return FileName->text().trimmed(); }

QString ExportDialog::targetName(const QString& folder) const {
  QString name = fileName();
  // Has to come before the folder is joined on, which would turn an empty name into the folder's
  // own path; the caller takes an empty result as nothing to export.
  if (name.isEmpty()) return name;
  name = QDir(folder).absoluteFilePath(name);
  const QString suffix = QFileInfo(name).suffix().toLower();
  const auto kinds = KindsOf(purpose_);
  const bool known = std::any_of(kinds.begin(), kinds.end(), [&suffix](const KindEntry& k) {
    return suffix == QLatin1String(k.extension);
  });
  // An extension from the list wins over the chosen kind: "walk.gif" stays so even with MP4
  // chosen. Any other is replaced: "walk.mov" with MP4 becomes "walk.mp4".
  return known ? name : WithKindExtension(purpose_, Kind->currentIndex(), name);
}

QSize ExportDialog::pictureSize() const { return {PictureWidth->value(), PictureHeight->value()}; }

int ExportDialog::fps() const { return FramesPerSecond != nullptr ? FramesPerSecond->value() : 25; }

std::optional<DisplayModeId> ExportDialog::stereoFormat() const {
  if (StereoFormat->currentIndex() <= 0) return std::nullopt;
  return static_cast<DisplayModeId>(StereoFormat->currentData().toInt());
}

// The time-left caption is copied because each later report fills it in anew. The first text names
// no time, as no report has come yet.
ExportProgressDialog::ExportProgressDialog(int total, const DialogCaptions& captions, QWidget* parent)
    : QDialog(parent), frameOfTimeLeft_(captions.frameOfTimeLeft) {
  setObjectName(QStringLiteral("ExportProgress"));
  setWindowTitle(captions.exportAnimationTitle);
  setWindowModality(Qt::WindowModal);
  Status = new QLabel(captions.frameOf.arg(0).arg(total), this);
  Status->setMinimumWidth(280);
  Bar = new QProgressBar(this);
  Bar->setRange(0, total);
  Bar->setValue(0);
  Cancel = new QPushButton(captions.cancelButton, this);
  Cancel->setObjectName(QStringLiteral("Cancel"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Status);
  layout->addWidget(Bar);
  layout->addWidget(Cancel, 0, Qt::AlignRight);
  connect(Cancel, &QPushButton::clicked, this, &ExportProgressDialog::canceled);
}

void ExportProgressDialog::showProgress(int done, int total, double secondsLeft) {
  // Rounded before it is split, so the seconds never read 60: 59.6 becomes 60 and shows "1 min 00
  // s", 125.4 shows "2 min 05 s".
  const int s = static_cast<int>(std::lround(secondsLeft));
  const QString left = s >= 60
                           ? QStringLiteral("%1 min %2 s").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'))
                           : QStringLiteral("%1 s").arg(s);
  // Each arg() fills the lowest-numbered marker left, so this order has to match the caption's
  // numbering.
  Status->setText(frameOfTimeLeft_.arg(done).arg(total).arg(left));
  Bar->setValue(done);
}

// The base class is not called, so the window stays up until the export has really ended.
void ExportProgressDialog::reject() { emit canceled(); }

}  // namespace kelmo
