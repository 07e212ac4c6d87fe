// Putting the captions of one language on the menus, the first two tabs and
// the settings page (which sets its own), and the view page's hint.
#include <QLabel>
#include <QTabWidget>

#include "app/AdjustmentsPage.h"
#include "app/Kelmo1.h"
#include "app/MainMenus.h"
#include "settings/LanguageTable.h"

namespace kelmo {

void THauptformular::ApplyLanguage(const QString& language) {
  const std::optional<Language> chosen = languageFromName(language);
  if (!chosen) return;  // an unknown name changes nothing, check marks included
  language_ = *chosen;

  menus_->applyCaptions(*chosen);
  const Captions& c = captionsFor(*chosen);
  Register->setTabText(0, c.page0);
  Register->setTabText(1, c.page1);
  adjustmentsPage_->applyCaptions(c);
  viewingPage_->Panel1()->setToolTip(c.viewHint);
}

void THauptformular::MenueOptionenDeutschClick() { ApplyLanguage(QStringLiteral("Deutsch")); }
void THauptformular::MenueOptionenEnglishClick() { ApplyLanguage(QStringLiteral("English")); }
void THauptformular::MenueOptionenSpanishClick() { ApplyLanguage(QStringLiteral("Spanish")); }

}  // namespace kelmo
