// The two help commands and the help key. The current help file is the
// application's and stays as the last command set it.
#include <QApplication>
#include <QVariant>

#include "app/Kelmo1.h"

namespace kelmo {

namespace {
constexpr int kContentsContext = 100;
}

void THauptformular::MenuHelpUsageClick() {
  setApplicationHelpFile(QStringLiteral("kelmovwr.hlp"));
  host_.showHelp(applicationHelpFile(), kContentsContext);
}

void THauptformular::HelponData1Click() {
  setApplicationHelpFile(FDataHelpFile);
  host_.showHelp(applicationHelpFile(), kContentsContext);
}

// The focused control's context, or the nearest one its parents carry.
void THauptformular::showHelpForFocus() {
  QWidget* widget = QApplication::focusWidget();
  if (widget == nullptr || widget->window() != this) widget = this;
  for (; widget != nullptr; widget = widget->parentWidget()) {
    const QVariant context = widget->property("helpContext");
    if (context.isValid()) {
      host_.showHelp(applicationHelpFile(), context.toInt());
      return;
    }
  }
}

}  // namespace kelmo
