#pragma once
// Captions of the three interface languages.
#include <optional>

#include <QString>

#include "core/DisplayModes.h"

namespace kelmo {

enum class Language { Deutsch, English, Spanish };

// Exact, case-sensitive names "Deutsch", "English", "Spanish"; else nullopt.
std::optional<Language> languageFromName(const QString& name);

struct Captions {
  QString menueDatei, menueDateiSpeichern, menueDateiBeenden;
  QString menueDateiExportBild, menueDateiExportAnimation;
  QString menueDateiOeffnen, menueDateiZuletzt;  // open a model, recent models
  QString menueAnsicht, menueAnsichtZeichnen;
  QString hiddenLines, depthCue;  // the view menu's drawing choices
  QString menueOptionen, menueOptionenDeutsch, menueOptionenEnglish, menueOptionenSpanish;
  QString page0, page1;
  QString radioGrpDim, dimItem0, dimItem1;
  QString radioGrpPersp, perspItem0, perspItem1;
  QString radioGrpBrille, brilleItem0, brilleItem1, brilleItem2;
  QString groupBoxOrientierung, rollLabel, stampfLabel, gierLabel;
  QString animateNone, animateByInkr, animateByFile;
  QString rollinkrLabel, stampfinkrLabel, gierinkrLabel, bildAnzahlLabel;
  QString groupBoxSkalierung, zoomLabel;
  QString psDatei;
  QString viewHint;  // the view page's picture, as its tooltip
  // The stereo format menu; its formats' items are captioned in the display
  // mode table (core/DisplayModes.h).
  QString menuStereoFormat, formatAsGlasses, eyeAngleItem, reverseEyesItem;
};

const Captions& captionsFor(Language language);

// The menu caption of a stereo format (a row of core/DisplayModes.h).
QString formatItemCaption(const DisplayModeRow& row, Language language);

}  // namespace kelmo
