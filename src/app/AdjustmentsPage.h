#pragma once
// The Adjustments page: dimensions, perspective, glasses, orientation, zoom
// and the animation choice with its increments. It builds and places its
// own controls and reads the pose and the increments off them; the window
// reads and writes the rest through controls(), under the controls' names.
#include <QWidget>

#include "animation/PoseSequence.h"
#include "core/Pose.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace kelmo {

class TRadioGroup;
struct Captions;

class AdjustmentsPage : public QWidget {
  Q_OBJECT

 public:
  explicit AdjustmentsPage(QWidget* parent = nullptr);

  // Orientation and zoom as the spin boxes hold them.
  ViewAngles viewAngles() const;
  // The increment animation's edits, read by the number rule.
  Increments increments() const;
  // The captions of one language on the page's controls.
  void applyCaptions(const Captions& captions);
  // Places the controls for tab pages of width W.
  void arrange(int W);

  struct Controls {
    TRadioGroup* RadioGrpDim = nullptr;
    TRadioGroup* RadioGrpPersp = nullptr;
    TRadioGroup* RadioGrpBrille = nullptr;
    QGroupBox* GroupBoxOrientierung = nullptr;
    QLabel* RollLabel = nullptr;
    QLabel* StampfLabel = nullptr;
    QLabel* GierLabel = nullptr;
    QSpinBox* Rollen = nullptr;
    QSpinBox* Stampfen = nullptr;
    QSpinBox* Gieren = nullptr;
    QGroupBox* GroupBoxSkalierung = nullptr;
    QLabel* ZoomLabel = nullptr;
    QSpinBox* Zoom = nullptr;
    QGroupBox* GroupBoxAnimate = nullptr;
    QRadioButton* AnimateNone = nullptr;
    QRadioButton* AnimateByInkr = nullptr;
    QRadioButton* AnimateByFile = nullptr;
    QLabel* RollinkrLabel = nullptr;
    QLabel* StampfinkrLabel = nullptr;
    QLabel* GierinkrLabel = nullptr;
    QLabel* BildAnzahlLabel = nullptr;
    QLineEdit* RollInkr = nullptr;
    QLineEdit* StampfInkr = nullptr;
    QLineEdit* GierInkr = nullptr;
    QSpinBox* BildAnzahl = nullptr;
  };
  const Controls& controls() const { return c_; }

 private:
  Controls c_;
};

}  // namespace kelmo
