// The window's side of File > Export Picture and File > Export Animation:
// what the exports read off the window (ExportController does the rest).
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include "animation/PoseSequence.h"
#include "app/ExportController.h"
#include "app/Kelmo1.h"
#include "app/PictureController.h"

namespace kelmo {

void THauptformular::buildExports() {
  ExportController::Window window{
      .parent = this,
      // The still picture the Viewing page draws, so an exported frame is
      // the frame the page shows.
      .stillView = [this] { return pictures_->viewRequest(viewingPage_->Panel1(), stillPose(viewAngles())); },
      // Every tab page gets the same area, so the current page tells the
      // picture's size even before the view page has first been shown (or
      // after the window was resized on another page).
      .viewSize =
          [this] {
            const int frame = 2 * viewingPage_->Panel1()->frameWidth();
            return Register->currentWidget()->size() - QSize(frame, frame);
          },
      .chosenAnimation = [this]() -> std::optional<std::vector<Pose>> {
        if (adjustmentsPage_->AnimateByInkr()->isChecked())
          return incrementPoses(viewAngles(), increments(), adjustmentsPage_->BildAnzahl()->value());
        if (adjustmentsPage_->AnimateByFile()->isChecked() && FAnimationLoaded)
          return tablePoses(table_, editorPage_->flightPathAligned());
        return std::nullopt;
      },
      .folder = [this] { return dialogFolder(); },
      .language = [this] { return language_; },
  };
  exports_ = std::make_unique<ExportController>(host_, model_, std::move(window));
}

void THauptformular::MenueDateiExportBildClick() { exports_->exportPicture(); }

void THauptformular::MenueDateiExportAnimationClick() { exports_->exportAnimation(); }

}  // namespace kelmo
