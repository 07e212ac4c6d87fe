#pragma once
// The dialog of File > Export Picture and File > Export Animation: the file
// (typed or picked), its kind, the picture size and, for an animation, the
// frame rate. Picking a kind puts its extension on the name, and typing or
// browsing to a name picks the kind of its extension; the name's extension
// is what counts in the end.
#include <functional>
#include <optional>

#include <QDialog>
#include <QSize>
#include <QString>

#include "core/DisplayModeId.h"
#include "settings/LanguageTable.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace kelmo {

struct DialogCaptions;

class ExportDialog : public QDialog {
  Q_OBJECT
 public:
  enum class Purpose { Picture, Animation };
  // `browse` asks for a file name, starting from the one typed so far; the
  // texts come from `captions`.
  // `language` names the stereo formats offered.
  ExportDialog(Purpose purpose, const DialogCaptions& captions,
               std::function<std::optional<QString>(const QString&)> browse, QWidget* parent = nullptr,
               Language language = Language::English);

  QLineEdit* FileName = nullptr;
  QPushButton* Browse = nullptr;
  QComboBox* Kind = nullptr;
  QSpinBox* PictureWidth = nullptr;
  QSpinBox* PictureHeight = nullptr;
  QSpinBox* FramesPerSecond = nullptr;  // animations only
  QComboBox* StereoFormat = nullptr;    // as the view shows (the first item), or a format of its own

  void setValues(const QString& fileName, QSize size, int fps);
  QString fileName() const;
  // The name to write: fileName() taken in `folder` when it names none, with
  // the chosen kind's extension when it has none of the kinds'.
  QString targetName(const QString& folder) const;
  QSize pictureSize() const;
  int fps() const;
  // The format picked for the file; none: what the view shows.
  std::optional<DisplayModeId> stereoFormat() const;

 private:
  void kindChosen(int index);
  void kindOfName(const QString& name);  // picks the kind of the name's extension

  Purpose purpose_;
  std::function<std::optional<QString>(const QString&)> browse_;
};

// Frame i of N, the time left and Cancel while an animation is written. It
// is window-modal but, unlike QProgressDialog, never runs the event loop
// from inside an update, so progress reports arrive in order.
class ExportProgressDialog : public QDialog {
  Q_OBJECT
 public:
  ExportProgressDialog(int total, const DialogCaptions& captions, QWidget* parent = nullptr);

  QLabel* Status = nullptr;
  QProgressBar* Bar = nullptr;
  QPushButton* Cancel = nullptr;

  void showProgress(int done, int total, double secondsLeft);

 signals:
  void canceled();

 protected:
  void reject() override;  // Esc and the close button mean Cancel

 private:
  QString frameOfTimeLeft_;
};

// The name with the extension of `kind` (index into the kind list of the
// purpose): "{frame:4}.png" is added for numbered frames when the name has
// no placeholder yet.
QString WithKindExtension(ExportDialog::Purpose purpose, int kind, const QString& fileName);

}  // namespace kelmo
