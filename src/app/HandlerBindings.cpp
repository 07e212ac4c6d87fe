#include "app/HandlerBindings.h"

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
  auto bindCheckable = [&w](QAction* action, Handler handler) {
    QObject::connect(action, &QAction::triggered, &w, [&w, action, handler] {
      action->setChecked(!action->isChecked());
      (w.*handler)();
    });
  };

  bind(menus.MenueDateiOeffnen(), &THauptformular::MenueDateiOeffnenClick);
  bind(menus.MenueDateiExportBild(), &THauptformular::MenueDateiExportBildClick);
  bind(menus.MenueDateiExportAnimation(), &THauptformular::MenueDateiExportAnimationClick);
  bind(menus.MenueDateiSpeichern(), &THauptformular::MenueDateiSpeichernClick);
  bind(menus.MenueDateiBeenden(), &THauptformular::MenueDateiBeendenClick);
  bindCheckable(menus.MenuHiddenLines(), &THauptformular::MenuHiddenLinesClick);
  bindCheckable(menus.MenuDepthCue(), &THauptformular::MenuDepthCueClick);
  bind(menus.MenueAnsichtZeichnen(), &THauptformular::MenueAnsichtZeichnenClick);
  bindCheckable(menus.PSDatei(), &THauptformular::PSDateiClick);
  bindCheckable(menus.MenueOptionenEnglish(), &THauptformular::MenueOptionenEnglishClick);
  bindCheckable(menus.MenueOptionenDeutsch(), &THauptformular::MenueOptionenDeutschClick);
  bindCheckable(menus.MenueOptionenSpanish(), &THauptformular::MenueOptionenSpanishClick);
  bindCheckable(menus.MenuReverseRG(), &THauptformular::MenuReverseRGClick);
  bindCheckable(menus.MenuReverseRB(), &THauptformular::MenuReverseRBClick);
  bindCheckable(menus.MenuReversePr(), &THauptformular::MenuReversePrClick);
  bind(menus.SetFrameDelay1(), &THauptformular::SetFrameDelay1Click);
  bindCheckable(menus.MenuSaveonExit(), &THauptformular::MenuSaveonExitClick);
  bind(menus.MenuHelpUsage(), &THauptformular::MenuHelpUsageClick);
  bind(menus.HelponData1(), &THauptformular::HelponData1Click);
  for (QAction* item : menus.formatItems())
    QObject::connect(item, &QAction::triggered, &w, [&w, item] { w.MenuFormatClick(item); });
  bind(menus.MenuEyeAngle(), &THauptformular::MenuEyeAngleClick);
  bindCheckable(menus.MenuReverseEyes(), &THauptformular::MenuReverseEyesClick);
}

void bindEditor(THauptformular& w, const AnimationEditorPage& page) {
  QObject::connect(
      &page, &AnimationEditorPage::cellEdited, &w,
      [&w](int column, int row, const QString& text) { w.AnimateGridSetEditText(column, row, text); });
  QObject::connect(&page, &AnimationEditorPage::cellSelected, &w,
                   [&w](int column, int row) { w.AnimateGridSelectCell(column, row); });
  QObject::connect(page.btnAnimateFileNew(), &QToolButton::clicked, &w, [&w] { w.btnAnimateFileNewClick(); });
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
  // The choice's handler also runs when the program checks the button
  // (the animation load relies on it).
  QObject::connect(page.AnimateByFile(), &QRadioButton::toggled, &w, [&w](bool checked) {
    if (checked) w.AnimateByFileClick();
  });
}

}  // namespace

void bindHandlers(THauptformular& window) {
  bindMenus(window, window.menus());
  bindAdjustments(window, window.adjustments());
  bindEditor(window, window.editor());
}

}  // namespace kelmo
