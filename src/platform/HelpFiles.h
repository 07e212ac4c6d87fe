#pragma once
#include <QString>

namespace kelmo {

// Finds a help file: the name as it stands (relative to the current folder)
// first, then the installed data folder, then the data folder of the source
// tree for an uninstalled build. Letter case is tried as given, then folded,
// so "Kelmo.hlp" and "KELMO.HLP" both resolve. Empty when nothing is found.
QString resolveHelpFile(const QString& name);

// The HTML of one topic: the file's text and the anchor named by the context
// number; error() says in words what went wrong for a missing file or topic.
struct HelpTopic {
  QString path;
  QString html;
  QString anchor;
  QString error;
};
HelpTopic loadHelpTopic(const QString& helpFile, int context);

}  // namespace kelmo
