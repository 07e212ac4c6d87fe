#pragma once
// The window's pictures: the request each picture makes of the controls,
// read anew for every picture; the hidden surface it is drawn on and the
// visible one it is shown on; and, while a drag runs, the part of a big
// model that fits the drag's time.
#include <functional>

#include <QString>

#include "core/DisplayOptions.h"
#include "core/Pose.h"
#include "core/ViewRequest.h"
#include "render/DragPreview.h"
#include "settings/LanguageTable.h"

class QWidget;

namespace kelmo {

class AdjustmentsPage;
class CurrentModel;
class Host;
struct FileDialogRequest;
class MainMenus;
class TBildflaeche;

class PictureController {
 public:
  // What the pictures read and the two surfaces, which the window holds
  // under their names; all outlive the controller.
  struct Window {
    QWidget& window;  // the copy to the visible surface is clipped to its area below the menu bar
    const AdjustmentsPage& adjustments;
    const MainMenus& menus;
    double& eyeAngle;
    TBildflaeche*& drawSurface;
    TBildflaeche*& displaySurface;
    std::function<Language()> language;
  };
  PictureController(Host& host, CurrentModel& model, Window window);

  DisplayOptions displayOptions() const;
  // The one place where the controls become a picture's request.
  ViewRequest viewRequest(QWidget* target, const Pose& pose) const;
  // The still picture's request: the Adjustments page's orientation and zoom.
  ViewRequest stillView(QWidget* target) const;
  // Draws `pose` on a fresh hidden surface over `target`; `dragPicture` is a
  // picture in the middle of a drag (no PostScript file, no busy cursor, a
  // big model in part). `viewPage`: target is the Viewing page's panel,
  // whose whole pictures tell the drag how long a picture takes.
  void render(QWidget* target, const Pose& pose, bool dragPicture, bool viewPage);
  void recreateDisplaySurface(QWidget* panel);
  // Copies the hidden picture to the visible surface.
  void present();
  // The eye angle dialog: OK keeps the angle entered (true), Cancel the one
  // before.
  bool askEyeAngle();
  // Saves the Viewing page's picture as a bitmap, asking for the file with
  // `dialog` (which keeps its file name) starting in `folder`. `viewShown`:
  // that page is up; elsewhere, or before its first picture, the command
  // is refused with a beep.
  void saveShownPicture(bool viewShown, FileDialogRequest& dialog, const QString& folder);

  DragPreview& dragPreview() { return dragPreview_; }

 private:
  Host& host_;
  CurrentModel& model_;
  Window w_;
  DragPreview dragPreview_;
};

}  // namespace kelmo
