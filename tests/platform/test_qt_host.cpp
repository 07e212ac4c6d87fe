/*
 * Runs the Qt host against real widgets: message boxes, file dialogs, the help window, the clock,
 * the settings path and the quit code. A modal call blocks its caller, so a test first arms a
 * timer with whenModal, then makes the call; the timer fires inside the modal event loop, where
 * the handler records what it sees, acts as the user and closes the widget. The checks follow once
 * the call has returned. The fixture supplies a temporary current folder with three files and a
 * watchdog that closes a modal window left open.
 */
#include <functional>

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

#include "platform/HelpWindow.h"
#include "platform/QtHost.h"

namespace kelmo {
namespace {

// Calls `handle` once with the first modal widget of type W that shows up.
// Handlers record what they see and always close the widget; the checks come
// after the modal call has returned, so a failed check cannot leave it open.
// The returned timer may be deleted to call the watch off.
template <typename W>
QPointer<QTimer> whenModal(std::function<void(W*)> handle) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, handle] {
    // The cast gives null while no modal widget is up or one of another type is in front, and the
    // timer simply tries again 10 ms later. That lets a watch for a message box be armed while a
    // plain dialog is already open.
    if (auto* widget = qobject_cast<W*>(QApplication::activeModalWidget())) {
      // Stopped before the handler runs, because a handler may process events itself; a live timer
      // would then call it again for the same widget. Once the deferred deletion has taken place,
      // the QPointer held by the caller reads null.
      timer->stop();
      timer->deleteLater();
      handle(widget);
    }
  });
  timer->start();
  return timer;
}

// Lets the file system model fill the listing, then returns the names in it.
QStringList listedNames(QFileDialog* dialog, const QString& expected) {
  // "listView" is the object name inside Qt's own widget dialog; a native dialog has no such
  // child, and the result is then an empty list.
  auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
  QStringList names;
  QElapsedTimer waited;
  waited.start();
  // The model reads the folder in the background and reports through events, so the listing is
  // read afresh after each round of events until the expected name is there. The limit of 5 s is
  // shorter than the watchdog's 8 s interval, so a missing name normally shows up as a failed
  // check on the list.
  do {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    names.clear();
    if (!view) break;
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < view->model()->rowCount(root); ++row) {
      names << view->model()->index(row, 0, root).data().toString();
    }
  } while (!names.contains(expected) && waited.elapsed() < 5000);
  return names;
}

// Replaces whatever the name box held, including a preset wildcard.
void typeName(QFileDialog* dialog, const QString& name) {
  if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) edit->setText(name);
}

// Enter in the name box, as the user confirms a name.
void pressEnter(QFileDialog* dialog) {
  if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
    // The event goes straight to the name box, so neither focus nor an active window is needed.
    // sendEvent returns after the event was handled, which lets a handler check at once whether
    // the dialog is still visible.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
  }
}

// Last step of a handler: if Enter did not close the dialog, rejecting it lets the blocked call
// return, and the test fails on its result instead of hanging.
void closeIfOpen(QDialog* dialog) {
  if (dialog->isVisible()) dialog->reject();
}

// Shared by the tests of the host. Relative names and dialogs start from the temporary current
// folder, which is set before each test and left again after it.
class QtHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    saved_ = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    // Two names match *.ani and one matches *.bmp, so a listing shows whether a filter was
    // applied. The existing pic.bmp is also what a save can replace.
    for (const char* name : {"a.ani", "b.ani", "pic.bmp"}) {
      QFile file(dir_.filePath(QString::fromLatin1(name)));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("x");
    }
    // Closes anything a failing test leaves open, so the suite ends on its own.
    watchdog_.setInterval(8000);
    // The timer repeats, so if closing one window uncovers another, that one is closed 8 s later.
    // The flag makes TearDown fail the test even when its own checks passed.
    QObject::connect(&watchdog_, &QTimer::timeout, [this] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        watchdogFired_ = true;
        modal->close();
      }
    });
    watchdog_.start();
  }
  void TearDown() override {
    EXPECT_FALSE(watchdogFired_) << "a modal window had to be closed by force";
    QDir::setCurrent(saved_);
  }
  // File dialogs return absolute paths, so the expected names are built as absolute ones too.
  QString inDir(const QString& name) const { return QDir(dir_.path()).absoluteFilePath(name); }

  QtHost host_;
  QTemporaryDir dir_;
  QString saved_;
  QTimer watchdog_;
  bool watchdogFired_ = false;
};

// ---- message boxes ----

enum class Press { Enter, Escape, Yes, No, Cancel };

// One row of the table: the buttons and icon asked for, the user's action, the answer expected
// from the host, and the icon and buttons that Qt must show for it.
struct MessageCase {
  MessageButtons buttons;
  MessageIcon icon;
  Press press;
  MessageAnswer expected;
  QMessageBox::Icon qtIcon;
  QMessageBox::StandardButtons qtButtons;
};

// Found by GoogleTest through the namespace of the type and used to print a failing row. The enums
// are scoped and have no stream output of their own, hence the casts to int.
void PrintTo(const MessageCase& c, std::ostream* os) {
  *os << "buttons " << int(c.buttons) << ", icon " << int(c.icon) << ", press " << int(c.press);
}

// Adds the parameter to the existing fixture, so the box tests also get its folder and watchdog.
class QtHostMessageTest : public QtHostTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(QtHostMessageTest, ShowsTheBoxAndReturnsTheButtonPressed) {
  struct Seen {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    // Starts as true, the value the test rejects, so the check cannot pass if the handler never
    // ran.
    bool owned = true;
  } seen;
  const Press press = GetParam().press;
  whenModal<QMessageBox>([&seen, press](QMessageBox* box) {
    seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
            box->parentWidget() != nullptr};
    // The key is sent to the box itself, not to a button, so it tests what the box does with Enter
    // and Escape by default.
    auto key = [box](int k) {
      QKeyEvent event(QEvent::KeyPress, k, Qt::NoModifier);
      QApplication::sendEvent(box, &event);
    };
    auto click = [box](QMessageBox::StandardButton b) {
      // A button that the box does not have gives null; nothing is clicked, and the box is closed
      // further down with a result that fits no button.
      if (QAbstractButton* button = box->button(b)) button->click();
    };
    switch (press) {
      case Press::Enter:
        key(Qt::Key_Return);
        break;
      case Press::Escape:
        key(Qt::Key_Escape);
        break;
      case Press::Yes:
        click(QMessageBox::Yes);
        break;
      case Press::No:
        click(QMessageBox::No);
        break;
      case Press::Cancel:
        click(QMessageBox::Cancel);
        break;
    }
    if (box->isVisible()) box->done(-1);  // the press did nothing: the check below fails
  });

  // Blocks until the handler has closed the box, so the recorded values are complete when the
  // checks below read them.
  const MessageAnswer answer = host_.messageBox("Filename already exists. Overwrite?", "KELMO - kELMO",
                                                GetParam().buttons, GetParam().icon);
  EXPECT_EQ(answer, GetParam().expected);
  EXPECT_EQ(seen.title, "KELMO - kELMO");
  EXPECT_EQ(seen.text, "Filename already exists. Overwrite?");
  EXPECT_EQ(seen.icon, GetParam().qtIcon);
  EXPECT_EQ(seen.buttons, GetParam().qtButtons);
  EXPECT_FALSE(seen.owned) << "message boxes have no owner window";
}

// A single button is an enum value, while joined buttons are already a flag set; the conversion
// gives all three constants the same type as the table's field.
constexpr auto kOk = QMessageBox::StandardButtons(QMessageBox::Ok);
constexpr auto kYesNo = QMessageBox::Yes | QMessageBox::No;
constexpr auto kYesNoCancel = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;

// Enter on a Yes/No box must answer Yes, which makes Yes the default button. Escape takes the
// mildest answer the box offers: Ok if that is the only one, No for Yes/No, and Cancel where there
// is a Cancel button.
INSTANTIATE_TEST_SUITE_P(
    Boxes, QtHostMessageTest,
    ::testing::Values(MessageCase{MessageButtons::Ok, MessageIcon::Stop, Press::Enter, MessageAnswer::Ok,
                                  QMessageBox::Critical, kOk},
                      MessageCase{MessageButtons::Ok, MessageIcon::Exclamation, Press::Escape,
                                  MessageAnswer::Ok, QMessageBox::Warning, kOk},
                      MessageCase{MessageButtons::Ok, MessageIcon::Information, Press::Enter,
                                  MessageAnswer::Ok, QMessageBox::Information, kOk},
                      MessageCase{MessageButtons::YesNo, MessageIcon::Question, Press::Enter,
                                  MessageAnswer::Yes, QMessageBox::Question, kYesNo},
                      MessageCase{MessageButtons::YesNo, MessageIcon::Question, Press::No, MessageAnswer::No,
                                  QMessageBox::Question, kYesNo},
                      MessageCase{MessageButtons::YesNo, MessageIcon::Question, Press::Escape,
                                  MessageAnswer::No, QMessageBox::Question, kYesNo},
                      MessageCase{MessageButtons::YesNoCancel, MessageIcon::Question, Press::Yes,
                                  MessageAnswer::Yes, QMessageBox::Question, kYesNoCancel},
                      MessageCase{MessageButtons::YesNoCancel, MessageIcon::Question, Press::No,
                                  MessageAnswer::No, QMessageBox::Question, kYesNoCancel},
                      MessageCase{MessageButtons::YesNoCancel, MessageIcon::Question, Press::Cancel,
                                  MessageAnswer::Cancel, QMessageBox::Question, kYesNoCancel},
                      MessageCase{MessageButtons::YesNoCancel, MessageIcon::Question, Press::Escape,
                                  MessageAnswer::Cancel, QMessageBox::Question, kYesNoCancel}));

// A box opens over the window it belongs to: the modal dialog shown at the
// time, else the owner window while that is shown, else on its own (before
// the main window is first shown).
TEST_F(QtHostTest, BoxesAndFileDialogsOpenOverTheWindowTheyBelongTo) {
  QWidget owner;
  owner.resize(300, 200);
  host_.setOwnerWindow(&owner);
  // Declared after its parent on purpose of order: locals are destroyed in reverse, so the dialog
  // leaves the owner before the owner deletes its children. The other way round, the owner would
  // delete an object on the stack.
  QDialog dialog(&owner);
  enum class Shown { Nothing, Owner, OwnerAndDialog };
  const struct {
    const char* name;
    Shown shown;
    QWidget* expected;
  } cases[] = {{"owner hidden", Shown::Nothing, nullptr},
               {"owner shown", Shown::Owner, &owner},
               {"a modal dialog over the owner", Shown::OwnerAndDialog, &dialog}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    owner.setVisible(c.shown != Shown::Nothing);
    QWidget* boxParent = &owner;  // overwritten by what the box sees
    QWidget* fileParent = &owner;
    // Opens a message box and then a file dialog, and notes the parent of each. The watch is armed
    // before each call because the call does not return until its window is closed.
    auto ask = [&] {
      whenModal<QMessageBox>([&boxParent](QMessageBox* box) {
        boxParent = box->parentWidget();
        box->done(QMessageBox::Ok);
      });
      host_.messageBox("text", "caption", MessageButtons::Ok, MessageIcon::Information);
      whenModal<QFileDialog>([&fileParent](QFileDialog* files) {
        fileParent = files->parentWidget();
        files->reject();
      });
      host_.openFileName({"*.ani", "", ""});
    };
    if (c.shown == Shown::OwnerAndDialog) {
      // exec() blocks, so the questions have to be asked from inside its loop. A timer of 0 ms
      // fires once that loop runs, when the dialog is already the active modal widget; rejecting
      // it afterwards ends exec() and lets the case go on.
      QTimer::singleShot(0, &dialog, [&] {
        ask();
        dialog.reject();
      });
      dialog.exec();
    } else {
      ask();
    }
    EXPECT_EQ(boxParent, c.expected);
    EXPECT_EQ(fileParent, c.expected);
  }
  owner.hide();
}

// ---- file dialogs ----

TEST_F(QtHostTest, OpenDialogPreselectsTheWildcardListsMatchesAndTakesAnyName) {
  // Reads the dialog as it first opens, then types a name that SetUp did not create. The listing
  // must be read before Enter is pressed, since the dialog is gone after that.
  struct Seen {
    QString nameBox, folder, nameFilter;
    QStringList listed;
    bool widgetDialog = false, openMode = false;
  } seen;
  whenModal<QFileDialog>([&seen](QFileDialog* dialog) {
    seen.nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
    seen.folder = dialog->directory().absolutePath();
    seen.nameFilter = dialog->selectedNameFilter();
    seen.widgetDialog = dialog->testOption(QFileDialog::DontUseNativeDialog);
    seen.openMode = dialog->acceptMode() == QFileDialog::AcceptOpen;
    seen.listed = listedNames(dialog, QStringLiteral("a.ani"));
    typeName(dialog, QStringLiteral("missing.ani"));
    pressEnter(dialog);
    closeIfOpen(dialog);
  });

  // The request holds the preset name, the filter list, the title and, as an optional fourth
  // value, the folder to start in. With an empty filter list the preset wildcard itself becomes
  // the filter.
  const std::optional<QString> chosen = host_.openFileName({"*.ani", "", ""});
  EXPECT_EQ(chosen, inDir("missing.ani")) << "a name that does not exist is accepted";
  EXPECT_EQ(seen.nameBox, "*.ani");
  EXPECT_EQ(seen.folder, QDir(dir_.path()).absolutePath()) << "starts in the current folder";
  EXPECT_EQ(seen.nameFilter, "*.ani");
  EXPECT_TRUE(seen.widgetDialog);
  EXPECT_TRUE(seen.openMode);
  EXPECT_TRUE(seen.listed.contains("a.ani")) << seen.listed.join(' ').toStdString();
  EXPECT_TRUE(seen.listed.contains("b.ani"));
  EXPECT_FALSE(seen.listed.contains("pic.bmp"));
}

// A name without a folder is looked for in the request's folder; a name
// with one starts there.
TEST_F(QtHostTest, DialogStartsInTheRequestedFolderUnlessTheNameHasOne) {
  ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("own/more")));
  const QString own = inDir("own");
  // In the last row both a folder and a full name are given. The name wins: own/more/x.bmp starts
  // the dialog in own/more although the request says own. The file x.bmp need not exist for that.
  const struct {
    QString name, folder, expected;
  } cases[] = {{"*.ani", own, own},
               {"*.ani", "", QDir(dir_.path()).absolutePath()},
               {inDir("own/more/x.bmp"), own, inDir("own/more")}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.toStdString() + " in " + c.folder.toStdString());
    QString seen;
    whenModal<QFileDialog>([&seen](QFileDialog* dialog) {
      seen = dialog->directory().absolutePath();
      dialog->reject();
    });
    // The handler rejects the dialog after noting its folder, so no name comes back in any of the
    // cases.
    EXPECT_EQ(host_.saveFileName({c.name, "", "", c.folder}), std::nullopt);
    EXPECT_EQ(seen, c.expected);
  }
}

// Goes through two confirmations in one dialog: a wildcard, which must only change the filter, and
// then a real name, which must close it.
TEST_F(QtHostTest, TypedWildcardFiltersTheListingInsteadOfClosing) {
  struct Seen {
    bool stayedOpen = false;
    QString nameFilter;
    QStringList listed;
  } seen;
  whenModal<QFileDialog>([&seen](QFileDialog* dialog) {
    typeName(dialog, QStringLiteral("*.bmp"));
    pressEnter(dialog);
    // Read before the second name is typed, as that one closes the dialog. The filter has to
    // change from *.ani to *.bmp at the same time.
    seen.stayedOpen = dialog->isVisible();
    seen.nameFilter = dialog->selectedNameFilter();
    // Waits for a name that the first filter had hidden, so the list is read after the new filter
    // took effect.
    seen.listed = listedNames(dialog, QStringLiteral("pic.bmp"));
    typeName(dialog, QStringLiteral("pic.bmp"));
    pressEnter(dialog);
    closeIfOpen(dialog);
  });

  EXPECT_EQ(host_.openFileName({"*.ani", "", ""}), inDir("pic.bmp"));
  EXPECT_TRUE(seen.stayedOpen);
  EXPECT_EQ(seen.nameFilter, "*.bmp");
  EXPECT_TRUE(seen.listed.contains("pic.bmp")) << seen.listed.join(' ').toStdString();
  EXPECT_FALSE(seen.listed.contains("a.ani"));
}

TEST_F(QtHostTest, SaveDialogReplacesWithoutAskingAndAddsNoSuffix) {
  struct Seen {
    QStringList filters;
    QString nameFilter, title;
    bool saveMode = false;
    bool asked = false;
  } seen;
  // Kept outside the file dialog's handler because the watch must outlive it and be called off
  // after the save call. The QPointer turns null if the timer has deleted itself, and deleting
  // null does nothing.
  QPointer<QTimer> questionWatch;
  // Saves once under a typed name and returns what the host gives back, with the dialog's state
  // left in seen for the checks that follow.
  auto saveAs = [this, &seen, &questionWatch](const QString& preset, const QString& typed,
                                              const QString& title = {}) {
    whenModal<QFileDialog>([&seen, &questionWatch, typed](QFileDialog* dialog) {
      // Filters, title and mode are recorded before a name is typed, so they show how the host set
      // up the dialog and not what the typing changed.
      seen.filters = dialog->nameFilters();
      seen.title = dialog->windowTitle();
      seen.nameFilter = dialog->selectedNameFilter();
      seen.saveMode = dialog->acceptMode() == QFileDialog::AcceptSave;
      // Qt's own overwrite question would open inside accept(); answer it No.
      questionWatch = whenModal<QMessageBox>([&seen](QMessageBox* box) {
        seen.asked = true;
        box->done(QMessageBox::No);
      });
      typeName(dialog, typed);
      pressEnter(dialog);
      closeIfOpen(dialog);
    });
    std::optional<QString> chosen = host_.saveFileName({preset, "Bitmap (*.bmp)|*.bmp", title});
    // A watch left running would hold references to locals of this test and would answer the next
    // message box that opens.
    delete questionWatch.data();  // no question came: call the watch off
    return chosen;
  };

  // The file exists, so a dialog with Qt's own overwrite question turned on would ask here, and
  // the answer No would keep it from returning this name.
  EXPECT_EQ(saveAs("*.bmp", "pic.bmp"), inDir("pic.bmp"));
  EXPECT_FALSE(seen.asked) << "the program asks about replacing files itself";
  EXPECT_TRUE(seen.saveMode);
  EXPECT_EQ(seen.filters, QStringList{"Bitmap (*.bmp)"}) << "the preset wildcard is the filter's own";
  EXPECT_EQ(seen.nameFilter, "Bitmap (*.bmp)");
  EXPECT_EQ(seen.title, "Save As") << "a request without a title keeps the toolkit's";

  // An animation is saved through the same dialog: its wildcard comes first.
  EXPECT_EQ(saveAs("*.ani", "noext"), inDir("noext"));
  // The filter list has no *.ani entry, so the preset wildcard is put in front of it and selected.
  // The name "noext" came back without a suffix although that filter was active.
  EXPECT_EQ(seen.filters, (QStringList{"*.ani", "Bitmap (*.bmp)"}));
  EXPECT_EQ(seen.nameFilter, "*.ani");

  // A request's own title, in the language the window shows.
  EXPECT_EQ(saveAs("bild.bmp", "bild.bmp", QStringLiteral("Bild exportieren")), inDir("bild.bmp"));
  EXPECT_EQ(seen.title, "Bild exportieren");
}

TEST_F(QtHostTest, CancelledDialogGivesNoName) {
  whenModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
  EXPECT_EQ(host_.openFileName({"*.ani", "", ""}), std::nullopt);
  whenModal<QFileDialog>([](QFileDialog* dialog) {
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(dialog, &escape);
    // If Escape did nothing, the dialog is closed as accepted, so the check for no name can fail
    // instead of being met by accident. The cast is needed because done() is protected in
    // QFileDialog but public in QDialog; the virtual call still reaches the file dialog.
    if (dialog->isVisible()) static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
  });
  EXPECT_EQ(host_.saveFileName({"*.bmp", "Bitmap (*.bmp)|*.bmp", ""}), std::nullopt);
}

// ---- the rest of the desktop ----

TEST_F(QtHostTest, ExecDialogRunsItModally) {
  QDialog dialog;
  // 42 is neither Accepted nor Rejected, so the test shows that the dialog's own result code is
  // passed through unchanged.
  whenModal<QDialog>([](QDialog* d) { d->done(42); });
  EXPECT_EQ(host_.execDialog(dialog), 42);
}

TEST_F(QtHostTest, ShowHelpOpensOneHelpWindowAtTheTopic) {
  EXPECT_EQ(host_.helpWindow(), nullptr) << "made only when help is asked for";
  host_.showHelp("kelmovwr.hlp", 106);
  HelpWindow* first = host_.helpWindow();
  ASSERT_NE(first, nullptr);
  QApplication::processEvents();
  EXPECT_TRUE(first->isVisible());
  EXPECT_TRUE(first->isWindow());
  EXPECT_EQ(first->currentContext(), 106);
  EXPECT_TRUE(first->errorText().isEmpty()) << first->errorText().toStdString();
  EXPECT_GT(first->browser()->verticalScrollBar()->value(), 0) << "scrolled once the window was shown";

  // Closing must only hide the window. The checks below go on using the same pointer, so the
  // window must not be deleted on close.
  first->close();
  host_.showHelp("KELMO.HLP", 102);
  EXPECT_EQ(host_.helpWindow(), first);
  EXPECT_TRUE(first->isVisible()) << "shown again after the user closed it";
  EXPECT_EQ(first->currentFile(), "KELMO.HLP");
  EXPECT_EQ(first->currentContext(), 102);
}

TEST_F(QtHostTest, ClockIsMonotonicAndSleepWaits) {
  double last = host_.monotonicSeconds();
  for (int i = 0; i < 1000; ++i) {
    const double now = host_.monotonicSeconds();
    // Equal readings are allowed, as two calls may fall within one step of the clock; going back
    // is not.
    ASSERT_GE(now, last);
    last = now;
  }
  const double before = host_.monotonicSeconds();
  host_.sleepMilliseconds(30);
  // One millisecond of slack below the 30 asked for allows for rounding in the clock and the
  // sleep.
  EXPECT_GE(host_.monotonicSeconds() - before, 0.029);
  host_.sleepMilliseconds(-5);  // a negative delay does not wait or fail
}

TEST_F(QtHostTest, DisplayAndSettingsPlaces) {
  // Qt's offscreen platform has a known screen size, so the exact value is checked there;
  // elsewhere the size is compared with the primary screen alone.
  if (QGuiApplication::platformName() == "offscreen") {
    EXPECT_EQ(host_.displaySize(), QSize(800, 800));
  }
  EXPECT_EQ(host_.displaySize(), QGuiApplication::primaryScreen()->size());
  const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
  // Stops the test here, since the expected path below is built from this folder.
  ASSERT_FALSE(configHome.isEmpty()) << "the test runner sets a private config folder";
  EXPECT_EQ(host_.settingsFilePath(), configHome + "/kelmo/Kelmo.ini");
}

TEST_F(QtHostTest, QuitEndsTheMessageLoopWithTheCode) {
  // QCoreApplication::exit() has no effect before the loop runs, so the host has to carry the
  // request over until exec() starts.
  host_.quit(5);  // asked before the loop runs, as File > Exit may be
  QTimer fallback;
  fallback.setSingleShot(true);
  // Ends the loop with -1 after 5 s if the quit request was lost, so the test fails instead of
  // hanging. The fixture's watchdog would not help, as it closes modal windows and does not end
  // this loop.
  QObject::connect(&fallback, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
  fallback.start(5000);
  EXPECT_EQ(QApplication::exec(), 5);
}

}  // namespace
}  // namespace kelmo
