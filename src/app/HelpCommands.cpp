/*
 * Shows the help file through the host: a menu command sets the application's help file and opens
 * it at its contents, while F1 uses whichever file was set last, with a context number searched
 * from the focused control outward.
 */
#include "app/HelpCommands.h"

#include <QApplication>
#include <QShortcut>
#include <QVariant>
#include <QWidget>

#include "app/Application.h"
#include "app/PageParts.h"
#include "platform/Host.h"

namespace kelmo {

namespace {
constexpr int kContentsContext = 100;
}

void showHelpContents(Host& host, const QString& helpFile) {
  setApplicationHelpFile(helpFile);
  host.showHelp(applicationHelpFile(), kContentsContext);
}

void bindHelpKey(QWidget& window, Host& host) {
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), &window);
  help->setObjectName(QStringLiteral("HelpShortcut"));
  help->setContext(Qt::WindowShortcut);
  QObject::connect(help, &QShortcut::activated, &window, [&window, &host] {
    QWidget* widget = QApplication::focusWidget();
    // With no focus, or focus in another window, the search starts at this window.
    if (widget == nullptr || widget->window() != &window) widget = &window;
    // The nearest context wins; if no widget up the chain carries one, F1 shows nothing.
    for (; widget != nullptr; widget = widget->parentWidget()) {
      const QVariant context = widget->property(kHelpContext);
      if (context.isValid()) {
        host.showHelp(applicationHelpFile(), context.toInt());
        return;
      }
    }
  });
}

}  // namespace kelmo
