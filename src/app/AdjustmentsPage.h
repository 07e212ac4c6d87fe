#pragma once
// The Adjustments page: dimensions, perspective, glasses, orientation, zoom
// and the animation choice with its increments. It builds and places its
// own controls, reads the pose and the increments off them and shows and
// records its part of the settings.
#include <QWidget>

#include "animation/PoseSequence.h"
#include "core/Pose.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace kelmo {

class RadioGroup;
struct Captions;
struct SettingsValues;

class AdjustmentsPage : public QWidget {
  Q_OBJECT

 public:
  // The controls, which the page keeps to itself.
  struct Controls {
    RadioGroup* RadioGrpDim = nullptr;
    RadioGroup* RadioGrpPersp = nullptr;
    RadioGroup* RadioGrpBrille = nullptr;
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

  explicit AdjustmentsPage(QWidget* parent = nullptr);

  // Orientation and zoom as the spin boxes hold them.
  ViewAngles viewAngles() const;
  // The increment animation's edits, read by the number rule.
  Increments increments() const;
  // The captions of one language on the page's controls.
  void applyCaptions(const Captions& captions);
  // Places the controls for tab pages of width W.
  void arrange(int W);
  // Checks the "by file" animation choice, or leaves no choice checked.
  void setFileAnimationChosen(bool chosen);
  // Its part of the settings: orientation, zoom, increments, the number of
  // pictures and the three choices; the controls' ranges limit what they show.
  void showSettings(const SettingsValues& values);
  void recordSettings(SettingsValues& values) const;

  // The controls under their names, for the window to wire and tests to reach.
  RadioGroup* RadioGrpDim() const { return c_.RadioGrpDim; }
  RadioGroup* RadioGrpPersp() const { return c_.RadioGrpPersp; }
  RadioGroup* RadioGrpBrille() const { return c_.RadioGrpBrille; }
  QGroupBox* GroupBoxOrientierung() const { return c_.GroupBoxOrientierung; }
  QLabel* RollLabel() const { return c_.RollLabel; }
  QLabel* StampfLabel() const { return c_.StampfLabel; }
  QLabel* GierLabel() const { return c_.GierLabel; }
  QSpinBox* Rollen() const { return c_.Rollen; }
  QSpinBox* Stampfen() const { return c_.Stampfen; }
  QSpinBox* Gieren() const { return c_.Gieren; }
  QGroupBox* GroupBoxSkalierung() const { return c_.GroupBoxSkalierung; }
  QLabel* ZoomLabel() const { return c_.ZoomLabel; }
  QSpinBox* Zoom() const { return c_.Zoom; }
  QGroupBox* GroupBoxAnimate() const { return c_.GroupBoxAnimate; }
  QRadioButton* AnimateNone() const { return c_.AnimateNone; }
  QRadioButton* AnimateByInkr() const { return c_.AnimateByInkr; }
  QRadioButton* AnimateByFile() const { return c_.AnimateByFile; }
  QLabel* RollinkrLabel() const { return c_.RollinkrLabel; }
  QLabel* StampfinkrLabel() const { return c_.StampfinkrLabel; }
  QLabel* GierinkrLabel() const { return c_.GierinkrLabel; }
  QLabel* BildAnzahlLabel() const { return c_.BildAnzahlLabel; }
  QLineEdit* RollInkr() const { return c_.RollInkr; }
  QLineEdit* StampfInkr() const { return c_.StampfInkr; }
  QLineEdit* GierInkr() const { return c_.GierInkr; }
  QSpinBox* BildAnzahl() const { return c_.BildAnzahl; }

 private:
  Controls c_;
};

}  // namespace kelmo
