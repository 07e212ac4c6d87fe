#include "app/HandlerBindings.h"

#include <functional>
#include <utility>

#include <QAction>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "app/AdjustmentsPage.h"
#include "app/AnimationEditorPage.h"
#include "app/Kelmo1.h"
#include "app/MainMenus.h"
#include "app/RadioGroup.h"

namespace kelmo {

namespace {

using Handler = void (THauptformular::*)();

void bindMenus(THauptformular& w, const MainMenus& menus) {
  auto bind = [&w](QAction* action, Handler handler) {
    QObject::connect(action, &QAction::triggered, &w, [&w, handler] { (w.*handler)(); });
  };
  // Each handler of a checkable item sets its own check mark, so Qt's toggle
  // is taken back first and one click stays one change.
  auto bindCheckable = [&w](QAction* action, const std::function<void()>& handler) {
    QObject::connect(action, &QAction::triggered, &w, [action, handler] {
      action->setChecked(!action->isChecked());
      handler();
    });
  };
  auto handler = [&w](Handler h) { return [&w, h] { (w.*h)(); }; };

  bind(menus.MenueDateiOeffnen(), &THauptformular::MenueDateiOeffnenClick);
  bind(menus.MenueDateiExportBild(), &THauptformular::MenueDateiExportBildClick);
  bind(menus.MenueDateiExportAnimation(), &THauptformular::MenueDateiExportAnimationClick);
  bind(menus.MenueDateiSpeichern(), &THauptformular::MenueDateiSpeichernClick);
  bind(menus.MenueDateiBeenden(), &THauptformular::MenueDateiBeendenClick);
  // The display choices whose check mark is all they change; the Viewing
  // page's still picture shows them at once.
  for (QAction* item : {menus.MenuHiddenLines(), menus.MenuDepthCue()}) {
    bindCheckable(item, [&w, item] {
      item->setChecked(!item->isChecked());
      w.redrawViewingPage();
    });
  }
  bind(menus.MenueAnsichtZeichnen(), &THauptformular::MenueAnsichtZeichnenClick);
  bindCheckable(menus.PSDatei(), handler(&THauptformular::PSDateiClick));
  // The languages, each item putting its own captions on; the settings
  // file names them so.
  const std::pair<QAction*, const char*> languages[] = {{menus.MenueOptionenEnglish(), "English"},
                                                        {menus.MenueOptionenDeutsch(), "Deutsch"},
                                                        {menus.MenueOptionenSpanish(), "Spanish"}};
  for (const auto& language : languages) {
    const char* name = language.second;
    bindCheckable(language.first, [&w, name] { w.ApplyLanguage(QString::fromLatin1(name)); });
  }
  bindCheckable(menus.MenuReverseRG(), handler(&THauptformular::MenuReverseRGClick));
  bindCheckable(menus.MenuReverseRB(), handler(&THauptformular::MenuReverseRBClick));
  bindCheckable(menus.MenuReversePr(), handler(&THauptformular::MenuReversePrClick));
  bind(menus.SetFrameDelay1(), &THauptformular::SetFrameDelay1Click);
  bindCheckable(menus.MenuSaveonExit(), handler(&THauptformular::MenuSaveonExitClick));
  bind(menus.MenuHelpUsage(), &THauptformular::MenuHelpUsageClick);
  bind(menus.HelponData1(), &THauptformular::HelponData1Click);
  // A stereo format is checked by its click (its group unchecks the
  // others) and shows on the Viewing page at once, as does reversing it.
  for (QAction* item : menus.formatItems()) {
    QObject::connect(item, &QAction::triggered, &w, [&w, item] {
      item->setChecked(true);
      w.redrawViewingPage();
    });
  }
  bind(menus.MenuEyeAngle(), &THauptformular::MenuEyeAngleClick);
  QAction* reverseEyes = menus.MenuReverseEyes();
  bindCheckable(reverseEyes, [&w, reverseEyes] {
    reverseEyes->setChecked(!reverseEyes->isChecked());
    w.redrawViewingPage();
  });
}

void bindEditor(THauptformular& w, const AnimationEditorPage& page) {
  QObject::connect(
      &page, &AnimationEditorPage::cellEdited, &w,
      [&w](int column, int row, const QString& text) { w.AnimateGridSetEditText(column, row, text); });
  QObject::connect(&page, &AnimationEditorPage::cellSelected, &w,
                   [&w](int column, int row) { w.AnimateGridSelectCell(column, row); });
  QObject::connect(page.btnAnimateFileNew(), &QToolButton::clicked, &w, [&w] { w.NewAnimation(); });
  QObject::connect(page.btnAnimateFileLoad(), &QToolButton::clicked, &w,
                   [&w] { w.btnAnimateFileLoadClick(); });
  QObject::connect(page.btnAnimateFileSave(), &QToolButton::clicked, &w,
                   [&w] { w.btnAnimateFileSaveClick(); });
  QObject::connect(page.btnAddLine(), &QPushButton::clicked, &w, [&w] { w.btnAddLineClick(); });
  QObject::connect(page.btnInsertLine(), &QPushButton::clicked, &w, [&w] { w.btnInsertLineClick(); });
  QObject::connect(page.btnDeleteLine(), &QPushButton::clicked, &w, [&w] { w.btnDeleteLineClick(); });
}

void bindAdjustments(THauptformular& w, const AdjustmentsPage& page) {
  QObject::connect(page.RadioGrpDim(), &RadioGroup::clicked, &w, [&w] { w.RadioGrpDimClick(); });
  // Choosing the animation by file reads the file when no table is loaded;
  // also when the program checks the button (the animation load relies on it).
  QObject::connect(page.AnimateByFile(), &QRadioButton::toggled, &w, [&w](bool checked) {
    if (checked && !w.FAnimationLoaded) w.LoadAnimationFile();
  });
}

}  // namespace

void bindHandlers(THauptformular& window) {
  bindMenus(window, window.menus());
  bindAdjustments(window, window.adjustments());
  bindEditor(window, window.editor());
}

}  // namespace kelmo
