/*
 * Separates page changes the user makes from those the program makes. The tab widget's two signals
 * and an event filter on its tab bar each cover one way of picking a page and call the window's
 * RegisterClick(); selectQuietly() mutes the change signal with a flag. picked() holds the work
 * that belongs to the page shown.
 */
#include "app/PageSwitcher.h"

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QShortcutEvent>
#include <QTabBar>
#include <QTabWidget>

#include "app/AnimationEditorPage.h"
#include "app/Kelmo1.h"
#include "app/MainMenus.h"
#include "app/ViewingPage.h"

namespace kelmo {

PageSwitcher::PageSwitcher(THauptformular& window) : QObject(&window), window_(window) {
  QTabWidget* tabs = window_.Register;
  connect(tabs, &QTabWidget::currentChanged, this, [this] {
    if (!programChange_) window_.RegisterClick();
  });
  connect(tabs, &QTabWidget::tabBarClicked, this, [this, tabs](int index) {
    // Clicking the tab already shown changes no index, so currentChanged stays silent and this
    // signal steps in. A click beside the tabs gives -1.
    if (index >= 0 && index == tabs->currentIndex()) window_.RegisterClick();
  });
  tabs->tabBar()->installEventFilter(this);  // the current tab's mnemonic
}

void PageSwitcher::picked() {
  window_.FStopRequested = true;
  QAction* savePicture = window_.menus().MenueDateiSpeichern();
  switch (window_.Register->currentIndex()) {
    case 0:
      savePicture->setEnabled(false);
      window_.ArrangeControls();
      break;
    case 1:
      savePicture->setEnabled(true);
      window_.DrawView();
      break;
    case 2:
      // The file is read on the first visit; later visits keep the loaded animation.
      if (!window_.FAnimationLoaded) window_.LoadAnimationFile();
      savePicture->setEnabled(false);
      break;
    default:
      break;
  }
}

void PageSwitcher::selectQuietly(int index) {
  // setCurrentIndex() emits its signal before it returns, so the flag covers it. Restoring the
  // outer value instead of false keeps a nested call from unmuting the one around it.
  const bool outer = programChange_;
  programChange_ = true;
  window_.Register->setCurrentIndex(index);
  programChange_ = outer;
}

QWidget* PageSwitcher::pictureTarget() const {
  return window_.Register->currentIndex() == 1 ? static_cast<QWidget*>(window_.viewing().Panel1())
                                               : static_cast<QWidget*>(window_.editor().PreviewPanel());
}

bool PageSwitcher::eventFilter(QObject* watched, QEvent* event) {
  // The tab bar ignores the mnemonic (Alt+W) of the tab already shown; here
  // it picks that tab like a click.
  if (event->type() == QEvent::Shortcut && watched == window_.Register->tabBar()) {
    QTabWidget* tabs = window_.Register;
    const QKeySequence key = static_cast<QShortcutEvent*>(event)->key();
    const int current = tabs->currentIndex();
    // A tab text of "&View" yields Alt+V. Returning true ends the event here; other shortcuts go
    // on to the tab bar.
    if (current >= 0 && tabs->isTabEnabled(current) &&
        QKeySequence::mnemonic(tabs->tabText(current)) == key) {
      window_.RegisterClick();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace kelmo
