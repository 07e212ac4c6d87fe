#pragma once
// Drawing what the Adjustments page chose (one still picture or an
// animation) on the page pictures go to, with the frame delay between
// frames; the menus are off while it runs, and a model opened meanwhile is
// read once it has stopped.
#include <functional>
#include <optional>
#include <vector>

#include <QString>

#include "core/Pose.h"

class QWidget;

namespace kelmo {

class AdjustmentsPage;
class AnimationEditorPage;
class CellSource;
class Host;
class MainMenus;

class ViewRunner {
 public:
  // What the drawing reads and how it draws; all outlive the runner.
  struct Window {
    const AdjustmentsPage& adjustments;
    const AnimationEditorPage& editor;
    const MainMenus& menus;
    const CellSource& table;
    bool& stopRequested;  // set by a page switch or a close request between frames
    const int& frameDelay;
    std::function<QWidget*()> pictureTarget;
    std::function<void(QWidget* target)> recreateSurface;
    std::function<void(QWidget* target, const Pose& pose)> render;
    std::function<void()> present;
    std::function<void(const QString& path)> openModel;
  };
  ViewRunner(Host& host, Window window);

  void draw();
  void waitFrameDelay(double delayMs) const;
  void setMenusEnabled(bool enabled) const;
  // While a drawing runs: stops it and keeps `path` to open once it has
  // ended; true then. false when nothing is drawing.
  bool openAfterDrawing(const QString& path);
  // The animation the Adjustments page chose, as an export takes it: the
  // increments' frames, or the table's when `tableLoaded`; none else.
  std::optional<std::vector<Pose>> chosenAnimation(bool tableLoaded) const;

 private:
  void drawFrames();

  Host& host_;
  Window window_;
  bool drawing_ = false;  // an animation may be between frames
  QString pendingOpen_;
};

}  // namespace kelmo
