#pragma once
// File > Export Picture and File > Export Animation: the still picture of
// the Adjustments page, or the animation chosen there, drawn afresh at a
// chosen size into files, each as a background job behind a progress
// window with Cancel. The window says what is shown; the exports read it
// anew at each use.
#include <functional>
#include <optional>
#include <vector>

#include <QSize>
#include <QString>

#include "core/Pose.h"
#include "core/ViewRequest.h"
#include "export/AnimationExport.h"
#include "export/PictureExport.h"
#include "settings/LanguageTable.h"

class QWidget;

namespace kelmo {

class CurrentModel;
class ExportJob;
class Host;

class ExportController {
 public:
  struct Window {
    QWidget* parent;
    // The request of the Viewing page's still picture.
    std::function<ViewRequest()> stillView;
    // The size of the Viewing page's picture, also while another page is shown.
    std::function<QSize()> viewSize;
    // The poses of the animation chosen on the Adjustments page; none when
    // none is chosen.
    std::function<std::optional<std::vector<Pose>>()> chosenAnimation;
    std::function<QString()> folder;  // where the user's files are
    std::function<Language()> language;
  };
  ExportController(Host& host, const CurrentModel& model, Window window);

  void exportPicture();
  void exportAnimation();

  // Watches a running animation export (and may cancel it): called with the
  // job just before it starts.
  std::function<void(ExportJob& job)> observer;

 private:
  // A name the export dialog shows at first: what it showed last, a bare
  // name being taken in the folder where the user's files are.
  QString startName(const QString& remembered) const;
  // true when nothing of `output` (a file or a frame pattern of `frames`
  // pictures) is there yet, or the user said it may be replaced.
  bool mayReplace(const QString& output, int frames);
  // Writes the picture as a background job; one that takes a while gets a
  // progress window with Cancel.
  ExportOutcome runPictureExport(RenderRequest request, QSize size, const QString& path,
                                 PictureFormat format);
  // Writes the animation behind a progress window with Cancel.
  ExportOutcome runAnimationExport(AnimationExportRequest request);

  Host& host_;
  const CurrentModel& model_;
  Window window_;
  // What the export dialogs showed last, offered again on the next use.
  struct Choices {
    QString picture = QStringLiteral("picture.png");
    QString animation = QStringLiteral("animation.mp4");
    QSize animationSize{1280, 720};
    int fps = 25;
  } choices_;
};

}  // namespace kelmo
