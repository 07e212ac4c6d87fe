// Putting the captions of one language on the menus, the first two tabs and
// the settings page, and the view page's hint.
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>

#include "app/Kelmo1.h"
#include "app/RadioGroup.h"
#include "settings/LanguageTable.h"

namespace kelmo {

void THauptformular::ApplyLanguage(const QString& language) {
  const std::optional<Language> chosen = languageFromName(language);
  if (!chosen) return;  // an unknown name changes nothing, check marks included
  language_ = *chosen;

  MenueOptionenDeutsch->setChecked(*chosen == Language::Deutsch);
  MenueOptionenEnglish->setChecked(*chosen == Language::English);
  MenueOptionenSpanish->setChecked(*chosen == Language::Spanish);

  const Captions& c = captionsFor(*chosen);
  MenueDatei->setTitle(c.menueDatei);
  MenueDateiExportBild->setText(c.menueDateiExportBild);
  MenueDateiExportAnimation->setText(c.menueDateiExportAnimation);
  MenueDateiSpeichern->setText(c.menueDateiSpeichern);
  MenueDateiBeenden->setText(c.menueDateiBeenden);
  MenueDateiOeffnen->setText(c.menueDateiOeffnen);
  MenueDateiZuletzt->setTitle(c.menueDateiZuletzt);
  MenueAnsicht->setTitle(c.menueAnsicht);
  MenueAnsichtZeichnen->setText(c.menueAnsichtZeichnen);
  MenuHiddenLines->setText(c.hiddenLines);
  MenuDepthCue->setText(c.depthCue);
  MenueOptionen->setTitle(c.menueOptionen);
  MenueOptionenDeutsch->setText(c.menueOptionenDeutsch);
  MenueOptionenEnglish->setText(c.menueOptionenEnglish);
  MenueOptionenSpanish->setText(c.menueOptionenSpanish);
  Register->setTabText(0, c.page0);
  Register->setTabText(1, c.page1);
  RadioGrpDim->setTitle(c.radioGrpDim);
  RadioGrpDim->setItemText(0, c.dimItem0);
  RadioGrpDim->setItemText(1, c.dimItem1);
  RadioGrpPersp->setTitle(c.radioGrpPersp);
  RadioGrpPersp->setItemText(0, c.perspItem0);
  RadioGrpPersp->setItemText(1, c.perspItem1);
  RadioGrpBrille->setTitle(c.radioGrpBrille);
  RadioGrpBrille->setItemText(0, c.brilleItem0);
  RadioGrpBrille->setItemText(1, c.brilleItem1);
  RadioGrpBrille->setItemText(2, c.brilleItem2);
  GroupBoxOrientierung->setTitle(c.groupBoxOrientierung);
  RollLabel->setText(c.rollLabel);
  StampfLabel->setText(c.stampfLabel);
  GierLabel->setText(c.gierLabel);
  AnimateNone->setText(c.animateNone);
  AnimateByInkr->setText(c.animateByInkr);
  AnimateByFile->setText(c.animateByFile);
  RollinkrLabel->setText(c.rollinkrLabel);
  StampfinkrLabel->setText(c.stampfinkrLabel);
  GierinkrLabel->setText(c.gierinkrLabel);
  BildAnzahlLabel->setText(c.bildAnzahlLabel);
  GroupBoxSkalierung->setTitle(c.groupBoxSkalierung);
  ZoomLabel->setText(c.zoomLabel);
  PSDatei->setText(c.psDatei);
  Panel1->setToolTip(c.viewHint);
}

void THauptformular::MenueOptionenDeutschClick() { ApplyLanguage(QStringLiteral("Deutsch")); }
void THauptformular::MenueOptionenEnglishClick() { ApplyLanguage(QStringLiteral("English")); }
void THauptformular::MenueOptionenSpanishClick() { ApplyLanguage(QStringLiteral("Spanish")); }

}  // namespace kelmo
