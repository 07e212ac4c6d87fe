// Putting the captions of one language on the menus, the first two tabs and
// the settings page (which sets its own), and the view page's hint.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>

#include "app/AdjustmentsPage.h"
#include "app/Kelmo1.h"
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
  adjustmentsPage_->applyCaptions(c);
  PSDatei->setText(c.psDatei);
  Panel1->setToolTip(c.viewHint);
  applyStereoFormatLanguage(c);
}

void THauptformular::MenueOptionenDeutschClick() { ApplyLanguage(QStringLiteral("Deutsch")); }
void THauptformular::MenueOptionenEnglishClick() { ApplyLanguage(QStringLiteral("English")); }
void THauptformular::MenueOptionenSpanishClick() { ApplyLanguage(QStringLiteral("Spanish")); }

}  // namespace kelmo
