#pragma once
// Turning the model by hand on the view page: a drag across the picture
// turns it, the wheel zooms, keys do both while the picture has the focus.
// Every change goes straight into the settings page's spin controls, so the
// draw command, "Save on Exit" and the next page switch see the new pose.
//
// Pictures are coalesced: however many events arrive, at most one picture is
// drawn per turn of the event loop, for the latest pose. Pictures in the
// middle of a drag skip the PostScript file; the release draws once more as
// the draw command draws a still picture, so kelmo.ps holds the final pose.
// Wheel and key pictures are such full pictures at once. While a drawing run
// is active (an animation between its frames) nothing here reacts.
#include <QObject>
#include <QPoint>

#include "interaction/HandTurn.h"
#include "interaction/LatestOnly.h"

class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

namespace kelmo {

class THauptformular;

class ViewHandTurn : public QObject {
  Q_OBJECT
 public:
  explicit ViewHandTurn(THauptformular& window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool press(const QMouseEvent& event);
  bool move(const QMouseEvent& event);
  bool release(const QMouseEvent& event);
  bool wheel(const QWheelEvent& event);
  bool key(const QKeyEvent& event);

  ViewAngles spinAngles() const;
  bool turningAllowed() const;
  void setSpinAngles(const ViewAngles& pose);
  // Puts `pose` into the controls and asks for one picture of it; `full`
  // pictures are drawn as the draw command draws them.
  void show(const ViewAngles& pose, bool full);
  void drawWaiting();
  // One still picture on the view page: `full` as the draw command draws it,
  // otherwise one in the middle of a drag.
  void drawPicture(const ViewAngles& angles, bool full);

  THauptformular& window_;
  ViewAngles home_;
  LatestOnly<ViewAngles> waiting_;
  bool waitingFull_ = false;

  bool dragging_ = false;
  bool dragMoved_ = false;
  Qt::MouseButton dragButton_ = Qt::NoButton;
  DragKind dragKind_ = DragKind::Turn;
  QPoint pressPoint_;
  ViewAngles atPress_;
  WheelNotches wheel_;
};

}  // namespace kelmo
