#pragma once
// The help commands and the help key. The current help file is the
// application's and stays as the last command set it.
#include <QString>

class QWidget;

namespace kelmo {

class Host;

// Shows the contents of `helpFile`, which becomes the current help file.
void showHelpContents(Host& host, const QString& helpFile);
// F1 in `window` shows the current help file at the focused control's
// context, or the nearest one its parents carry.
void bindHelpKey(QWidget& window, Host& host);

}  // namespace kelmo
