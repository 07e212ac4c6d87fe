#include "app/ExportDialog.h"

#include <cmath>
#include <span>

#include <QComboBox>
#include <QDialogButtonBox>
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

#include "export/FramePattern.h"

namespace kelmo {
namespace {

struct KindEntry {
  const char* caption;
  const char* extension;
};

constexpr KindEntry kPictureKinds[] = {
    {"PNG picture", "png"}, {"SVG drawing", "svg"}, {"PDF document", "pdf"}};
constexpr KindEntry kAnimationKinds[] = {{"Numbered PNG pictures", "png"},
                                         {"MP4 video (H.264)", "mp4"},
                                         {"WebM video (VP9)", "webm"},
                                         {"GIF animation", "gif"}};

std::span<const KindEntry> KindsOf(TExportDialog::Purpose purpose) {
  if (purpose == TExportDialog::Purpose::Picture) return kPictureKinds;
  return kAnimationKinds;
}

constexpr int kMaxSide = 8192;

}  // namespace

QString WithKindExtension(TExportDialog::Purpose purpose, int kind, const QString& fileName) {
  const auto kinds = KindsOf(purpose);
  if (kind < 0 || kind >= static_cast<int>(kinds.size())) return fileName;
  const QString extension = QLatin1String(kinds[static_cast<std::size_t>(kind)].extension);
  const QFileInfo info(fileName);
  QString stem = fileName.left(fileName.size() - (info.suffix().isEmpty() ? 0 : info.suffix().size() + 1));
  if (stem.isEmpty())
    stem =
        purpose == TExportDialog::Purpose::Picture ? QStringLiteral("picture") : QStringLiteral("animation");
  const bool frames = purpose == TExportDialog::Purpose::Animation && kind == 0;
  if (frames && !LooksLikeFramePattern(stem)) stem += QStringLiteral("-{frame:4}");
  if (!frames && LooksLikeFramePattern(stem)) {
    // A video is one file: the placeholder and what joins it go.
    stem.remove(QRegularExpression(QStringLiteral("-?\\{frame(:\\d+)?\\}")));
    if (stem.isEmpty()) stem = QStringLiteral("animation");
  }
  return stem + QLatin1Char('.') + extension;
}

TExportDialog::TExportDialog(Purpose purpose, std::function<std::optional<QString>(const QString&)> browse,
                             QWidget* parent)
    : QDialog(parent), purpose_(purpose), browse_(std::move(browse)) {
  const bool picture = purpose == Purpose::Picture;
  setObjectName(picture ? QStringLiteral("ExportPictureDialog") : QStringLiteral("ExportAnimationDialog"));
  setWindowTitle(picture ? QStringLiteral("Export Picture") : QStringLiteral("Export Animation"));

  FileName = new QLineEdit(this);
  FileName->setObjectName(QStringLiteral("FileName"));
  FileName->setMinimumWidth(320);
  Browse = new QPushButton(QStringLiteral("&Browse..."), this);
  Browse->setObjectName(QStringLiteral("Browse"));
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(FileName, 1);
  fileRow->addWidget(Browse);

  Kind = new QComboBox(this);
  Kind->setObjectName(QStringLiteral("Kind"));
  for (const KindEntry& k : KindsOf(purpose)) Kind->addItem(QLatin1String(k.caption));

  auto spin = [this](const char* name, int low, int high) {
    auto* s = new QSpinBox(this);
    s->setObjectName(QLatin1String(name));
    s->setRange(low, high);
    return s;
  };
  PictureWidth = spin("PictureWidth", 1, kMaxSide);
  PictureHeight = spin("PictureHeight", 1, kMaxSide);
  auto* sizeRow = new QHBoxLayout;
  sizeRow->addWidget(PictureWidth);
  sizeRow->addWidget(new QLabel(QStringLiteral("x"), this));
  sizeRow->addWidget(PictureHeight);
  sizeRow->addStretch(1);

  auto* form = new QFormLayout(this);
  form->addRow(picture ? QStringLiteral("&File:") : QStringLiteral("&File or pattern:"), fileRow);
  form->addRow(QStringLiteral("&Kind:"), Kind);
  form->addRow(QStringLiteral("&Size (pixels):"), sizeRow);
  if (!picture) {
    FramesPerSecond = spin("FramesPerSecond", 1, 240);
    FramesPerSecond->setValue(25);
    form->addRow(QStringLiteral("Frames per &second:"), FramesPerSecond);
    form->addRow(new QLabel(QStringLiteral("Numbered pictures: {frame} in the name is the frame number,\n"
                                           "{frame:4} the number with four digits."),
                            this));
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  form->addRow(buttons);

  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(Kind, &QComboBox::activated, this, &TExportDialog::kindChosen);
  connect(Browse, &QPushButton::clicked, this, [this] {
    if (!browse_) return;
    if (const auto name = browse_(FileName->text())) FileName->setText(*name);
  });
}

void TExportDialog::kindChosen(int index) {
  FileName->setText(WithKindExtension(purpose_, index, FileName->text()));
}

void TExportDialog::setValues(const QString& fileName, QSize size, int fps) {
  FileName->setText(fileName);
  PictureWidth->setValue(size.width());
  PictureHeight->setValue(size.height());
  if (FramesPerSecond != nullptr) FramesPerSecond->setValue(fps);
  const QString suffix = QFileInfo(fileName).suffix().toLower();
  const auto kinds = KindsOf(purpose_);
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const bool frames = purpose_ == Purpose::Animation && i == 0;
    if (suffix == QLatin1String(kinds[i].extension) && frames == LooksLikeFramePattern(fileName)) {
      Kind->setCurrentIndex(static_cast<int>(i));
      break;
    }
  }
}

QString TExportDialog::fileName() const { return FileName->text().trimmed(); }

QSize TExportDialog::pictureSize() const { return {PictureWidth->value(), PictureHeight->value()}; }

int TExportDialog::fps() const { return FramesPerSecond != nullptr ? FramesPerSecond->value() : 25; }

TExportProgressDialog::TExportProgressDialog(int total, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ExportProgress"));
  setWindowTitle(QStringLiteral("Export Animation"));
  setWindowModality(Qt::WindowModal);
  Status = new QLabel(QStringLiteral("Frame 0 of %1").arg(total), this);
  Status->setMinimumWidth(280);
  Bar = new QProgressBar(this);
  Bar->setRange(0, total);
  Bar->setValue(0);
  Cancel = new QPushButton(QStringLiteral("Cancel"), this);
  Cancel->setObjectName(QStringLiteral("Cancel"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Status);
  layout->addWidget(Bar);
  layout->addWidget(Cancel, 0, Qt::AlignRight);
  connect(Cancel, &QPushButton::clicked, this, &TExportProgressDialog::canceled);
}

void TExportProgressDialog::showProgress(int done, int total, double secondsLeft) {
  const int s = static_cast<int>(std::lround(secondsLeft));
  const QString left = s >= 60
                           ? QStringLiteral("%1 min %2 s").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'))
                           : QStringLiteral("%1 s").arg(s);
  Status->setText(QStringLiteral("Frame %1 of %2, about %3 left").arg(done).arg(total).arg(left));
  Bar->setValue(done);
}

void TExportProgressDialog::reject() { emit canceled(); }

}  // namespace kelmo
