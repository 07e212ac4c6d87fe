/*
 * Builds the page's controls at fixed places, then lets the window caption them, spread them over
 * the tab's width and move settings in and out. The constructor fills c_, and every other method
 * relies on those pointers being set. The controls themselves are the only store: viewAngles and
 * increments read them at the moment of the call, so the view driver sees edits made between
 * frames. Settings travel through three lists of member pointers near the end, which showSettings
 * and recordSettings both walk.
 */
#include "app/AdjustmentsPage.h"

#include <initializer_list>
#include <string_view>

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include "app/PageParts.h"
#include "app/RadioGroup.h"
#include "model/NumberGrammar.h"
#include "settings/LanguageTable.h"
#include "settings/Settings.h"

namespace kelmo {

namespace {

// The place is relative to the parent, so a label in a group box is measured from that box's
// corner, not from the page's.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, QRect place) {
  auto* label = named(new QLabel(text, parent), name);
  label->setGeometry(place);
  return label;
}

// A setting's spin box: its range from the settings table, its start value
// from the settings' start state.
QSpinBox* makeSpin(QWidget* parent, const char* name, int SettingsValues::*setting, int step, QRect place) {
  auto* spin = named(new QSpinBox(parent), name);
  const SettingRange range = settingRange(setting);
  // The range must come before the value: a spin box starts with 0 to 99 and cuts any value set
  // outside its current range, so a start value of 100 would become 99.
  spin->setRange(range.low, range.high);
  spin->setSingleStep(step);
  spin->setValue(SettingsValues{}.*setting);
  spin->setGeometry(place);
  return spin;
}

QLineEdit* makeEdit(QWidget* parent, const char* name, const QString& text, QRect place) {
  auto* edit = named(new QLineEdit(text, parent), name);
  edit->setGeometry(place);
  return edit;
}

double numberText(const QLineEdit* edit) {
  // The bytes need a name of their own because the string_view only points into them and they must
  // outlive the call that reads it.
  const QByteArray bytes = edit->text().toLatin1();
  return numberTextValue(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// These two change one direction and read the other back from the widget, so the horizontal and
// vertical placing can be done in separate steps.
void setLeftWidth(QWidget* w, int left, int width) { w->setGeometry(left, w->y(), width, w->height()); }
void setTopHeight(QWidget* w, int top, int height) { w->setGeometry(w->x(), top, w->width(), height); }

// A group box's Left and Width, then its inner edits' Left and Width as
// percentages of its new width, then its Top and Height.
void arrangeGroup(QGroupBox* box, int W, int left, int width, int top, int height,
                  std::initializer_list<QWidget*> inner, int innerLeft, int innerWidth) {
  setLeftWidth(box, scaled(left, W), scaled(width, W));
  // Read only after the box has its new width; taken earlier, the inner edits would be sized for
  // the old one. Their left edges count from the box, so they scale with G and not with W.
  const int G = box->width();
  for (QWidget* w : inner) setLeftWidth(w, scaled(innerLeft, G), scaled(innerWidth, G));
  setTopHeight(box, top, height);
}

}  // namespace

AdjustmentsPage::AdjustmentsPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("RegisterPage0"));
  // Items are addressed by position from 0 in the order given here. applyCaptions and the index
  // settings use the same numbers, so reordering the items would change what a stored index means.
  c_.RadioGrpDim =
      named(new RadioGroup(QStringLiteral("&Dimensionen"),
                           {QStringLiteral("&2-dimensional"), QStringLiteral("&3-dimensional")}, this),
            "RadioGrpDim");
  c_.RadioGrpDim->setGeometry(13, 32, 158, 80);
  c_.RadioGrpPersp =
      named(new RadioGroup(QStringLiteral("&Perspektive"),
                           {QStringLiteral("Pro&jektion"), QStringLiteral("&Fluchtpunkt")}, this),
            "RadioGrpPersp");
  c_.RadioGrpPersp->setGeometry(13, 116, 158, 80);
  c_.RadioGrpBrille =
      named(new RadioGroup(QStringLiteral("&Brillentyp"),
                           {QStringLiteral("Pris&menbrille"), QStringLiteral("&Rot-Grün-Brille"),
                            QStringLiteral("Rot-&Blau-Brille")},
                           this),
            "RadioGrpBrille");
  c_.RadioGrpBrille->setGeometry(13, 200, 158, 105);

  c_.GroupBoxOrientierung =
      named(new QGroupBox(QStringLiteral("&Orientierung"), this), "GroupBoxOrientierung");
  c_.GroupBoxOrientierung->setGeometry(178, 32, 224, 140);
  c_.RollLabel =
      makeLabel(c_.GroupBoxOrientierung, "RollLabel", QStringLiteral("Rollwinkel:"), {10, 28, 98, 22});
  c_.StampfLabel =
      makeLabel(c_.GroupBoxOrientierung, "StampfLabel", QStringLiteral("Stampfwinkel:"), {10, 64, 98, 22});
  c_.GierLabel =
      makeLabel(c_.GroupBoxOrientierung, "GierLabel", QStringLiteral("Gierwinkel:"), {10, 100, 98, 22});
  c_.Rollen = makeSpin(c_.GroupBoxOrientierung, "Rollen", &SettingsValues::angleRoll, 5, {112, 28, 101, 24});
  c_.Stampfen =
      makeSpin(c_.GroupBoxOrientierung, "Stampfen", &SettingsValues::anglePitch, 5, {112, 64, 101, 24});
  c_.Gieren = makeSpin(c_.GroupBoxOrientierung, "Gieren", &SettingsValues::angleYaw, 5, {112, 100, 101, 24});
  // The buddy takes the focus when the label's shortcut letter, the one after '&', is pressed.
  // These labels start without one, but a caption set later can bring it.
  c_.RollLabel->setBuddy(c_.Rollen);
  c_.StampfLabel->setBuddy(c_.Stampfen);
  c_.GierLabel->setBuddy(c_.Gieren);

  c_.GroupBoxSkalierung =
      named(new QGroupBox(QStringLiteral("Größenskalierung"), this), "GroupBoxSkalierung");
  c_.GroupBoxSkalierung->setGeometry(178, 184, 224, 65);
  c_.ZoomLabel =
      makeLabel(c_.GroupBoxSkalierung, "ZoomLabel", QStringLiteral("&Zoomfaktor:"), {10, 28, 98, 22});
  c_.Zoom = makeSpin(c_.GroupBoxSkalierung, "Zoom", &SettingsValues::zoom, 5, {112, 28, 101, 24});
  c_.ZoomLabel->setBuddy(c_.Zoom);

  for (QWidget* group : std::initializer_list<QWidget*>{c_.RadioGrpDim, c_.RadioGrpPersp, c_.RadioGrpBrille,
                                                        c_.GroupBoxOrientierung, c_.GroupBoxSkalierung})
    group->setProperty(kHelpContext, 102);

  // The three animation choices are the group box's children and so form
  // one exclusive set.
  c_.GroupBoxAnimate = named(new QGroupBox(QStringLiteral("Animation"), this), "GroupBoxAnimate");
  c_.GroupBoxAnimate->setGeometry(409, 32, 224, 273);
  c_.AnimateNone = named(new QRadioButton(QStringLiteral("no Animation"), c_.GroupBoxAnimate), "AnimateNone");
  c_.AnimateNone->setGeometry(10, 24, 200, 22);
  c_.AnimateNone->setChecked(true);
  c_.AnimateByInkr =
      named(new QRadioButton(QStringLiteral("Increment by"), c_.GroupBoxAnimate), "AnimateByInkr");
  c_.AnimateByInkr->setGeometry(10, 50, 200, 22);
  c_.RollinkrLabel =
      makeLabel(c_.GroupBoxAnimate, "RollinkrLabel", QStringLiteral("Rollwinkel:"), {28, 78, 104, 22});
  c_.StampfinkrLabel =
      makeLabel(c_.GroupBoxAnimate, "StampfinkrLabel", QStringLiteral("Stampfwinkel:"), {28, 108, 104, 22});
  c_.GierinkrLabel =
      makeLabel(c_.GroupBoxAnimate, "GierinkrLabel", QStringLiteral("Gierwinkel:"), {28, 138, 104, 22});
  c_.BildAnzahlLabel =
      makeLabel(c_.GroupBoxAnimate, "BildAnzahlLabel", QStringLiteral("Anzahl Bilder:"), {28, 168, 104, 22});
  // These are free text fields, unlike the spin boxes: nothing is refused while typing, and the
  // text becomes a number only in increments.
  c_.RollInkr = makeEdit(c_.GroupBoxAnimate, "RollInkr", SettingsValues{}.incrRoll, {134, 78, 78, 24});
  c_.StampfInkr = makeEdit(c_.GroupBoxAnimate, "StampfInkr", SettingsValues{}.incrPitch, {134, 108, 78, 24});
  c_.GierInkr = makeEdit(c_.GroupBoxAnimate, "GierInkr", SettingsValues{}.incrYaw, {134, 138, 78, 24});
  c_.BildAnzahl = makeSpin(c_.GroupBoxAnimate, "BildAnzahl", &SettingsValues::frames, 1, {134, 168, 78, 24});
  c_.RollinkrLabel->setBuddy(c_.RollInkr);
  c_.StampfinkrLabel->setBuddy(c_.StampfInkr);
  c_.GierinkrLabel->setBuddy(c_.GierInkr);
  c_.BildAnzahlLabel->setBuddy(c_.BildAnzahl);
  c_.AnimateByFile =
      named(new QRadioButton(QStringLiteral("load from file"), c_.GroupBoxAnimate), "AnimateByFile");
  c_.AnimateByFile->setGeometry(10, 206, 200, 22);
}

// The values go in by position as roll, pitch, yaw, zoom; two of them swapped would still compile.
ViewAngles AdjustmentsPage::viewAngles() const {
  return ViewAngles{c_.Rollen->value(), c_.Stampfen->value(), c_.Gieren->value(), c_.Zoom->value()};
}

Increments AdjustmentsPage::increments() const {
  return Increments{numberText(c_.RollInkr), numberText(c_.StampfInkr), numberText(c_.GierInkr)};
}

void AdjustmentsPage::applyCaptions(const Captions& captions) {
  c_.RadioGrpDim->setTitle(captions.radioGrpDim);
  c_.RadioGrpDim->setItemText(0, captions.dimItem0);
  c_.RadioGrpDim->setItemText(1, captions.dimItem1);
  c_.RadioGrpPersp->setTitle(captions.radioGrpPersp);
  c_.RadioGrpPersp->setItemText(0, captions.perspItem0);
  c_.RadioGrpPersp->setItemText(1, captions.perspItem1);
  c_.RadioGrpBrille->setTitle(captions.radioGrpBrille);
  c_.RadioGrpBrille->setItemText(0, captions.brilleItem0);
  c_.RadioGrpBrille->setItemText(1, captions.brilleItem1);
  c_.RadioGrpBrille->setItemText(2, captions.brilleItem2);
  c_.GroupBoxOrientierung->setTitle(captions.groupBoxOrientierung);
  c_.RollLabel->setText(captions.rollLabel);
  c_.StampfLabel->setText(captions.stampfLabel);
  c_.GierLabel->setText(captions.gierLabel);
  c_.AnimateNone->setText(captions.animateNone);
  c_.AnimateByInkr->setText(captions.animateByInkr);
  c_.AnimateByFile->setText(captions.animateByFile);
  c_.RollinkrLabel->setText(captions.rollinkrLabel);
  c_.StampfinkrLabel->setText(captions.stampfinkrLabel);
  c_.GierinkrLabel->setText(captions.gierinkrLabel);
  c_.BildAnzahlLabel->setText(captions.bildAnzahlLabel);
  c_.GroupBoxSkalierung->setTitle(captions.groupBoxSkalierung);
  c_.ZoomLabel->setText(captions.zoomLabel);
}

// Only left edges and widths follow W; tops and heights repeat the constructor's. The three
// columns take 2 to 26, 27 to 61 and 62 to 96 percent of W, so they never overlap. Inside the
// boxes the fields end at 95 percent of the box width, while the labels keep the places they were
// built with.
void AdjustmentsPage::arrange(int W) {
  setPlace(c_.RadioGrpDim, scaled(2, W), scaled(24, W), 32, 80);
  setPlace(c_.RadioGrpPersp, scaled(2, W), scaled(24, W), 116, 80);
  setPlace(c_.RadioGrpBrille, scaled(2, W), scaled(24, W), 200, 105);
  arrangeGroup(c_.GroupBoxOrientierung, W, 27, 34, 32, 140, {c_.Rollen, c_.Stampfen, c_.Gieren}, 50, 45);
  arrangeGroup(c_.GroupBoxSkalierung, W, 27, 34, 184, 65, {c_.Zoom}, 50, 45);
  arrangeGroup(c_.GroupBoxAnimate, W, 62, 34, 32, 273,
               {c_.RollInkr, c_.StampfInkr, c_.GierInkr, c_.BildAnzahl}, 60, 35);
}

// Checking the button unchecks its siblings by itself. With false only this button is cleared: if
// it was the checked one, no choice is left, and if another was checked, that one stays.
void AdjustmentsPage::setFileAnimationChosen(bool chosen) {
  QRadioButton* button = c_.AnimateByFile;
  if (chosen) {
    button->setChecked(true);
    return;
  }
  // An exclusive radio button refuses to be unchecked, so exclusivity is
  // lifted for the moment.
  QButtonGroup* group = button->group();
  const bool autoExclusive = button->autoExclusive();
  // The group is null when the buttons are exclusive only through their common parent, as the
  // constructor leaves them, so both kinds of exclusivity are handled.
  if (group != nullptr) group->setExclusive(false);
  button->setAutoExclusive(false);
  button->setChecked(false);
  button->setAutoExclusive(autoExclusive);
  if (group != nullptr) group->setExclusive(true);
}

// One list that both directions walk.
namespace {
// Each entry ties a settings field to its control through member pointers, so one new entry in a
// list below makes a setting both shown and recorded.
struct SpinSetting {
  int SettingsValues::*value;
  QSpinBox* AdjustmentsPage::Controls::*spin;
};
struct EditSetting {
  QString SettingsValues::*value;
  QLineEdit* AdjustmentsPage::Controls::*edit;
};
struct ChoiceSetting {
  int SettingsValues::*value;
  RadioGroup* AdjustmentsPage::Controls::*group;
};
using C = AdjustmentsPage::Controls;
using V = SettingsValues;
constexpr SpinSetting kSpins[] = {{&V::angleRoll, &C::Rollen},
                                  {&V::anglePitch, &C::Stampfen},
                                  {&V::angleYaw, &C::Gieren},
                                  {&V::zoom, &C::Zoom},
                                  {&V::frames, &C::BildAnzahl}};
// Kept as text, so an increment typed as "1.50" is recorded as "1.50" and not as a rounded number.
constexpr EditSetting kEdits[] = {
    {&V::incrRoll, &C::RollInkr}, {&V::incrPitch, &C::StampfInkr}, {&V::incrYaw, &C::GierInkr}};
constexpr ChoiceSetting kChoices[] = {{&V::dimIndex, &C::RadioGrpDim},
                                      {&V::perspIndex, &C::RadioGrpPersp},
                                      {&V::brilleIndex, &C::RadioGrpBrille}};
}  // namespace

// A number outside a spin box's range is cut to the nearest limit, and a later recordSettings
// writes that limit back. Controls change one after another, so a handler wired to one of them can
// run while later ones still show old values. The animation choice is in none of the lists and
// stays as it is.
void AdjustmentsPage::showSettings(const SettingsValues& values) {
  for (const SpinSetting& f : kSpins) (c_.*f.spin)->setValue(values.*f.value);
  for (const EditSetting& f : kEdits) (c_.*f.edit)->setText(values.*f.value);
  for (const ChoiceSetting& f : kChoices) (c_.*f.group)->setItemIndex(values.*f.value);
}

// Overwrites only the fields named in the lists; whatever else the caller's values hold is left
// alone, so several pages can fill the same object in turn.
void AdjustmentsPage::recordSettings(SettingsValues& values) const {
  for (const SpinSetting& f : kSpins) values.*f.value = (c_.*f.spin)->value();
  for (const EditSetting& f : kEdits) values.*f.value = (c_.*f.edit)->text();
  for (const ChoiceSetting& f : kChoices) values.*f.value = (c_.*f.group)->itemIndex();
}

}  // namespace kelmo
