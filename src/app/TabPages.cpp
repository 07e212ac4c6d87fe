/*
 * Decides what a change of tab page sets off. A user's pick reaches RegisterClick by the page
 * change signal, by a click on the tab already current, or by the shortcut filter; selectQuietly()
 * shuts off the first with programChange_. The page numbers are fixed throughout: 0 settings, 1
 * view, 2 animation editor. The remaining methods lay out the pages and tell where a picture goes
 * and how large it is.
 */
#include "app/TabPages.h"

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QShortcutEvent>
#include <QTabBar>
#include <QTabWidget>

#include "animation/PoseSequence.h"
#include "app/AdjustmentsPage.h"
#include "app/AnimationEditorPage.h"
#include "app/Kelmo1.h"
#include "app/MainMenus.h"
#include "app/ViewingPage.h"
#include "settings/LanguageTable.h"

namespace kelmo {

namespace {
constexpr int kMinimumWidth = 640;
constexpr int kMinimumHeight = 520;
}  // namespace

TabPages::TabPages(THauptformular& window) : QObject(&window), window_(window) {
  QTabWidget* tabs = window_.Register;
  connect(tabs, &QTabWidget::currentChanged, this, [this] {
    if (!programChange_) window_.RegisterClick();
  });
  // A click on the current tab changes no page, so currentChanged stays silent and the case is
  // caught here. tabBarClicked comes before the switch, while currentIndex() still names the old
  // page, so a click on another tab fails the comparison and runs RegisterClick once only. The
  // index is -1 beside the tabs.
  connect(tabs, &QTabWidget::tabBarClicked, this, [this, tabs](int index) {
    if (index >= 0 && index == tabs->currentIndex()) window_.RegisterClick();
  });
  tabs->tabBar()->installEventFilter(this);  // the current tab's mnemonic
}

void TabPages::picked() {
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
      if (!window_.FAnimationLoaded) window_.LoadAnimationFile();
      savePicture->setEnabled(false);
      break;
    default:
      break;
  }
}

void TabPages::selectQuietly(int index) {
  // The former value is put back rather than false, so a nested call leaves the outer call's guard
  // in place.
  const bool outer = programChange_;
  programChange_ = true;
  window_.Register->setCurrentIndex(index);
  programChange_ = outer;
}

// Setting the index already shown would emit nothing, hence the direct call; in the other case the
// page change signal leads to RegisterClick.
void TabPages::showViewPage() {
  if (window_.Register->currentIndex() == 1) {
    window_.DrawView();
  } else {
    window_.Register->setCurrentIndex(1);
  }
}

QSize TabPages::pictureSize() const {
  // The frame takes its width on both sides: 2 pixels turn a page of 800 by 600 into 796 by 596.
  const int frame = 2 * window_.viewing().Panel1()->frameWidth();
  return window_.Register->currentWidget()->size() - QSize(frame, frame);
}

void TabPages::resized() {
  const int page = window_.Register->currentIndex();
  const Pose still = stillPose(window_.viewAngles());
  // FSuppressRedraw holds back the two pages that draw; the settings page is laid out regardless.
  if (page == 1 && !window_.FSuppressRedraw) {
    window_.drawPicture(window_.viewing().Panel1(), still);
  } else if (page == 2 && !window_.FSuppressRedraw) {
    window_.ArrangeControls();
    window_.drawPicture(window_.editor().PreviewPanel(), still);
  } else if (page == 0) {
    window_.ArrangeControls();
  }
}

void TabPages::arrange() {
  // Each direction is corrected by itself: 600 by 700 becomes 640 by 700.
  if (window_.width() < kMinimumWidth) window_.resize(kMinimumWidth, window_.height());
  if (window_.height() < kMinimumHeight) window_.resize(window_.width(), kMinimumHeight);
  const QTabWidget* tabs = window_.Register;
  window_.adjustments().arrange(tabs->width());
  window_.editor().arrange(tabs->width(), tabs->height());
}

void TabPages::applyCaptions(const Captions& captions) {
  window_.Register->setTabText(0, captions.page0);
  window_.Register->setTabText(1, captions.page1);
  window_.adjustments().applyCaptions(captions);
  window_.viewing().Panel1()->setToolTip(captions.viewHint);
}

QWidget* TabPages::pictureTarget() const {
  return window_.Register->currentIndex() == 1 ? static_cast<QWidget*>(window_.viewing().Panel1())
                                               : static_cast<QWidget*>(window_.editor().PreviewPanel());
}

bool TabPages::eventFilter(QObject* watched, QEvent* event) {
  // The tab bar ignores the mnemonic (Alt+W) of the tab already shown; here
  // it picks that tab like a click.
  if (event->type() == QEvent::Shortcut && watched == window_.Register->tabBar()) {
    QTabWidget* tabs = window_.Register;
    const QKeySequence key = static_cast<QShortcutEvent*>(event)->key();
    const int current = tabs->currentIndex();
    // The mnemonic of another tab falls through to the tab bar, whose page change then arrives by
    // the signal.
    if (current >= 0 && tabs->isTabEnabled(current) &&
        QKeySequence::mnemonic(tabs->tabText(current)) == key) {
      window_.RegisterClick();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace kelmo
