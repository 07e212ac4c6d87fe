#pragma once
#include <cstddef>

#include <QByteArray>
#include <QString>

class QUrl;

namespace kelmo {

// Our pages and their pictures are a few kilobytes; a huge file is no help
// page and would keep the viewer busy for many seconds.
inline constexpr std::size_t kLargestHelpFile = std::size_t{16} << 20;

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

// The bytes of a picture or style sheet that a page in `pageFolder` names:
// only a regular file below kLargestHelpFile, in the page's folder or one of
// the help folders (links resolved first), so a page cannot make the viewer
// read a device, a FIFO or a file elsewhere. Empty otherwise, which shows as
// a missing picture.
QByteArray loadHelpResource(const QString& pageFolder, const QUrl& url);

}  // namespace kelmo
