// File > Export Picture and File > Export Animation in the window: what the
// Viewing page shows, written at a chosen size, with progress and Cancel.
#include <algorithm>

#include <QComboBox>
#include <QDir>
#include <QPushButton>

#include "app/ExportDialog.h"
#include "export/ExportJob.h"
#include "render/Bildflaeche.h"
#include "render/ViewRender.h"
#include "support/KelmoWindowTest.h"
#include "support/WindowAccess.h"

namespace kelmo::test {
namespace {

// Each test queues the answers it expects to need (dialog scripts, message answers), then calls
// the menu handler, and afterwards reads the host's event list and the test folder. The answers
// must be queued before the handler runs, because the handler does not return until its dialogs
// are over. SetUp only puts the model file in place. A test calls start() itself, before it
// touches main().
class ExportTest : public KelmoWindowTest {
 protected:
  void SetUp() override {
    KelmoWindowTest::SetUp();
    writeModel(kDeepModel);
  }

  void start() {
    createWindows();
    showMain();
  }

  // Answers the next export dialog with this file, size and frame rate.
  void scriptDialog(const QString& file, QSize size = {}, int fps = 25) {
    // The script runs later, inside the menu handler, when this function's parameters are gone, so
    // it captures them by value.
    host.dialogScripts.push_back([=](QDialog& dialog) {
      auto& d = dynamic_cast<ExportDialog&>(dialog);
      d.FileName->setText(file);
      // A default QSize is -1 by -1 and not valid, so without a size argument the width and height
      // stay as the dialog offered them.
      if (size.isValid()) {
        d.PictureWidth->setValue(size.width());
        d.PictureHeight->setValue(size.height());
      }
      // The frame rate box may be absent. The check lets one script answer both the picture and
      // the animation dialog.
      if (d.FramesPerSecond != nullptr) d.FramesPerSecond->setValue(fps);
      return int(QDialog::Accepted);
    });
  }

  // Selects the increment animation with `frames` pictures: 12 here means 12 frames drawn on the
  // Viewing page and 12 files from a frame-wise export. Call it before the Viewing page is
  // selected if that page is to run the animation.
  void chooseIncrements(int frames) {
    main().adjustments().AnimateByInkr()->setChecked(true);
    main().adjustments().RollInkr()->setText(QStringLiteral("5"));
    main().adjustments().StampfInkr()->setText(QStringLiteral("0"));
    main().adjustments().GierInkr()->setText(QStringLiteral("30"));
    main().adjustments().BildAnzahl()->setValue(frames);
  }

  // Hidden entries and folders are listed too, so a temporary file left by an export shows up as a
  // difference. Sorting by name lets two listings be compared with ==. Subfolders are not
  // searched.
  QStringList entries() const {
    return QDir(path(QString()))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  }

  // Images of different formats never compare equal, and a PNG may load in another format than the
  // one the tests draw in, so everything is brought to RGB32. A missing or unreadable file gives a
  // null image, which fails the comparison with a drawn one.
  QImage picture(const QString& name) const {
    return QImage(path(name)).convertToFormat(QImage::Format_RGB32);
  }
};

TEST_F(ExportTest, TheItemsComeFirstInTheFileMenuWithAcceleratorsOfTheirOwn) {
  start();
  const struct {
    const char* language;
    const char* picture;
    const char* animation;
  } cases[] = {{"English", "Export &Picture...", "Export &Animation..."},
               {"Deutsch", "Bild &exportieren...", "&Animation exportieren..."},
               {"Spanish", "Exportar &imagen...", "Exportar &animación..."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    main().ApplyLanguage(QString::fromUtf8(c.language));
    const QList<QAction*> items = main().menus().MenueDatei()->actions();
    // After the items that open models, before saving and exiting.
    const qsizetype first = items.indexOf(main().menus().MenueDateiExportBild());
    // indexOf gives -1 for a missing item. Both checks must stop the test, since items[first] to
    // items[first + 2] are read next.
    ASSERT_GE(first, 0);
    ASSERT_GE(items.size(), first + 3);
    EXPECT_EQ(items[first + 1], main().menus().MenueDateiExportAnimation());
    EXPECT_EQ(items[first + 2], main().menus().MenueDateiSpeichern());
    EXPECT_EQ(items[first]->text(), QString::fromUtf8(c.picture));
    EXPECT_EQ(items[first + 1]->text(), QString::fromUtf8(c.animation));
    QSet<QChar> keys;
    for (QAction* item : items) {
      if (item->isSeparator()) continue;
      const qsizetype amp = item->text().indexOf(QLatin1Char('&'));
      ASSERT_GE(amp, 0) << item->text().toStdString();
      // The accelerator is the character after the ampersand: in "Bild &exportieren..." the
      // ampersand is at 5 and the key at 6 is 'e'. Lower case makes "&E" and "&e" count as the
      // same key.
      const QChar key = item->text().at(amp + 1).toLower();
      EXPECT_FALSE(keys.contains(key)) << "accelerator clash on " << item->text().toStdString();
      keys.insert(key);
    }
  }
}

TEST_F(ExportTest, AnExportedPictureOfTheViewIsTheScreenPicture) {
  start();
  main().Register->setCurrentIndex(1);
  ASSERT_NE(main().FDrawSurface, nullptr);
  // Copied before the export, so the file is compared with what the page showed when the command
  // was given.
  const QImage screen = main().FDrawSurface->picture();
  scriptDialog(path(QStringLiteral("view.png")));  // the dialog offers the view's size
  host.messageAnswers.push_back(MessageAnswer::Ok);
  main().MenueDateiExportBildClick();
  EXPECT_EQ(host.messageTexts(),
            std::vector<QString>{
                QStringLiteral("The picture was written to \"%1\".").arg(path(QStringLiteral("view.png")))});
  EXPECT_EQ(host.events.back().icon, MessageIcon::Information);
  EXPECT_EQ(picture(QStringLiteral("view.png")), screen);

  // Another size is drawn afresh at that size, not scaled.
  scriptDialog(path(QStringLiteral("big.png")), QSize(900, 700));
  host.messageAnswers.push_back(MessageAnswer::Ok);
  main().MenueDateiExportBildClick();
  // The expected picture takes the window's own request for the still pose and changes only the
  // size. A screen picture stretched to 900 by 700 would differ from it.
  ViewRequest view =
      WindowAccess::viewRequest(main(), main().viewing().Panel1(), stillPose(main().viewAngles()));
  view.picture = PictureSize{900, 700};
  QImage expected(900, 700, QImage::Format_RGB32);
  renderView(expected, view, WindowAccess::currentModel(main()).points(), nullptr);
  EXPECT_EQ(picture(QStringLiteral("big.png")), expected);
}

// Before the Viewing page was ever shown its picture has no size yet; the
// dialog still offers the size that picture gets.
TEST_F(ExportTest, FromAnotherPageTheDialogOffersTheViewPicturesSize) {
  start();
  QSize offered;
  host.dialogScripts.push_back([&](QDialog& dialog) {
    const auto& d = dynamic_cast<ExportDialog&>(dialog);
    offered = QSize(d.PictureWidth->value(), d.PictureHeight->value());
    return int(QDialog::Rejected);
  });
  main().MenueDateiExportBildClick();
  // The page is shown only after the dialog has been read. Shown earlier, it would already have
  // its size and the case under test would be gone.
  main().Register->setCurrentIndex(1);
  EXPECT_EQ(offered, main().viewing().Panel1()->contentsRect().size());
  // Guards against both sizes agreeing only because both are empty or tiny.
  EXPECT_GT(offered.width(), 200);
  EXPECT_EQ(entries(), QStringList{QStringLiteral("Kelmo.dat")}) << "a cancelled dialog writes nothing";
}

TEST_F(ExportTest, AnExportedAnimationHoldsTheFramesTheViewingPageDraws) {
  start();
  chooseIncrements(12);
  watchFrames();
  // Selecting the page runs the whole animation before returning, so the increments and
  // watchFrames() have to come first. The surface then holds the last frame, which is compared
  // with f12.png at the end.
  main().Register->setCurrentIndex(1);
  ASSERT_EQ(frames.size(), 12U);
  const QImage lastShown = main().FDrawSurface->picture();

  scriptDialog(path(QStringLiteral("f{frame:2}.png")), main().viewing().Panel1()->contentsRect().size());
  int reported = 0;
  // The observer receives the job before its first report, which is the moment to connect. The
  // captured locals stay valid because the export finishes inside the menu call below.
  WindowAccess::exportObserver(main()) = [&](ExportJob& job) {
    QObject::connect(&job, &ExportJob::progressed, [&](int done, int total, double) {
      EXPECT_EQ(total, 12);
      EXPECT_EQ(done, reported + 1) << "reports come in order";
      reported = done;
    });
  };
  host.messageAnswers.push_back(MessageAnswer::Ok);
  main().MenueDateiExportAnimationClick();
  EXPECT_EQ(host.messageTexts(), std::vector<QString>{QStringLiteral("The animation was written to \"%1\".")
                                                          .arg(path(QStringLiteral("f{frame:2}.png")))});
  EXPECT_EQ(reported, 12);
  for (int k = 1; k <= 12; ++k) {
    SCOPED_TRACE(k);
    const QString name = QStringLiteral("f%1.png").arg(k, 2, 10, QLatin1Char('0'));
    // File numbers start at 1 and the recorded frames at 0: f03.png is compared with the pose in
    // frames[2].
    ViewRequest view =
        WindowAccess::viewRequest(main(), main().viewing().Panel1(), frames[std::size_t(k - 1)].pose);
    view.postScript = false;
    QImage expected(view.picture.width, view.picture.height, QImage::Format_RGB32);
    renderView(expected, view, WindowAccess::currentModel(main()).points(), nullptr);
    EXPECT_EQ(picture(name), expected);
  }
  EXPECT_EQ(picture(QStringLiteral("f12.png")), lastShown);
}

TEST_F(ExportTest, CancelInTheProgressDialogLeavesNothingAndSaysSo) {
  start();
  // With 720 frames at 1280 by 720 there is plenty left to write when the first report clicks
  // Cancel.
  chooseIncrements(720);
  const QStringList before = entries();
  scriptDialog(path(QStringLiteral("clip.mp4")), QSize(1280, 720));
  WindowAccess::exportObserver(main()) = [&](ExportJob& job) {
    QObject::connect(&job, &ExportJob::progressed, [&](int, int, double) {
      // The progress window is looked up at every report, as it is created during the export and
      // may be gone again after the first click.
      if (auto* progress = main().findChild<ExportProgressDialog*>(QStringLiteral("ExportProgress")))
        progress->Cancel->click();
    });
  };
  host.messageAnswers.push_back(MessageAnswer::Ok);
  main().MenueDateiExportAnimationClick();
  ASSERT_EQ(host.count(ScriptedHost::Kind::Message), 1);
  EXPECT_TRUE(host.messageTexts().front().contains(QStringLiteral("cancelled")))
      << host.messageTexts().front().toStdString();
  EXPECT_EQ(entries(), before);
}

// The animation's progress window is one the host shows, and it is up
// while the frames are written.
TEST_F(ExportTest, TheAnimationsProgressWindowIsShownByTheHost) {
  start();
  chooseIncrements(3);
  scriptDialog(path(QStringLiteral("f{frame}.png")), QSize(32, 24));
  int shownAtReport = 0;
  WindowAccess::exportObserver(main()) = [&](ExportJob& job) {
    QObject::connect(&job, &ExportJob::progressed, [&](int, int, double) {
      auto* progress = main().findChild<ExportProgressDialog*>(QStringLiteral("ExportProgress"));
      // Counted once per report, so three frames must give exactly three; a window that appears
      // late or closes early lowers the count.
      if (progress != nullptr && progress->isVisible()) ++shownAtReport;
    });
  };
  host.messageAnswers.push_back(MessageAnswer::Ok);
  main().MenueDateiExportAnimationClick();
  ASSERT_EQ(host.count(ScriptedHost::Kind::Window), 1);
  const auto shown = std::find_if(host.events.begin(), host.events.end(),
                                  [](const auto& e) { return e.kind == ScriptedHost::Kind::Window; });
  EXPECT_EQ(shown->dialogName, QStringLiteral("ExportProgress"));
  EXPECT_EQ(shownAtReport, 3);
  EXPECT_EQ(host.events.back().kind, ScriptedHost::Kind::Message) << "the message comes after it";
  // The window must also be gone as a child of the main window, not merely hidden, or the next
  // lookup by name could find the old one.
  EXPECT_EQ(main().findChild<ExportProgressDialog*>(QStringLiteral("ExportProgress")), nullptr);
}

// A picture is written off the GUI thread: the window keeps running its
// events, a long export shows its progress window, and Cancel there leaves
// no file behind.
TEST_F(ExportTest, APictureExportShowsProgressAndCancelLeavesNothing) {
  start();
  const QStringList before = entries();
  const QString file = path(QStringLiteral("poster.png"));
  scriptDialog(file, QSize(6000, 6000));
  host.clockStep = 1.0;          // every look at the clock is a second later
  host.cancelProgressAfter = 0;  // Cancel at the first look
  host.messageAnswers.push_back(MessageAnswer::Ok);
  main().MenueDateiExportBildClick();

  ASSERT_EQ(host.count(ScriptedHost::Kind::Progress), 1);
  const auto progress = std::find_if(host.events.begin(), host.events.end(),
                                     [](const auto& e) { return e.kind == ScriptedHost::Kind::Progress; });
  EXPECT_EQ(progress->text, QStringLiteral("Writing \"%1\"...").arg(file));
  // Back at zero: the progress window that was opened has also been closed, even though the export
  // was cancelled.
  EXPECT_EQ(host.progressOpen, 0);
  EXPECT_EQ(host.messageTexts(),
            std::vector<QString>{
                QStringLiteral("The export to \"%1\" was cancelled; nothing was written.").arg(file)});
  EXPECT_EQ(host.events.back().icon, MessageIcon::Information);
  EXPECT_EQ(entries(), before);
}

TEST_F(ExportTest, AnExportThatCannotRunSaysWhyAndWritesNothing) {
  start();
  const QStringList before = entries();
  const struct {
    const char* name;
    bool picture;
    bool increments;
    QString file;
    const char* says;
  } cases[] = {
      {"picture into a missing folder", true, false, path(QStringLiteral("no/x.png")), "does not exist"},
      {"animation into a missing folder", false, true, path(QStringLiteral("no/x.gif")), "does not exist"},
      {"no animation chosen", false, false, path(QStringLiteral("x.gif")), "Choose an animation"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host.events.clear();
    host.messageAnswers.push_back(MessageAnswer::Ok);
    // The choice outlasts a case: the second one selects increments, and the third needs none
    // selected.
    main().adjustments().AnimateNone()->setChecked(true);
    if (c.increments) chooseIncrements(12);
    // With no animation chosen the message comes without a dialog. A script queued for that case
    // would stay unused, so none is.
    const bool dialog = c.increments || c.picture;
    if (dialog) scriptDialog(c.file, QSize(64, 48));
    // After the message the dialog comes back with what was typed.
    QString shownAgain;
    if (dialog) {
      // Second answer in the queue: the first accepts the bad name, this one notes what the
      // reopened dialog shows and rejects it, which ends the export.
      host.dialogScripts.push_back([&shownAgain](QDialog& d) {
        shownAgain = dynamic_cast<ExportDialog&>(d).FileName->text();
        return int(QDialog::Rejected);
      });
    }
    if (c.picture) {
      main().MenueDateiExportBildClick();
    } else {
      main().MenueDateiExportAnimationClick();
    }
    ASSERT_EQ(host.count(ScriptedHost::Kind::Message), 1);
    EXPECT_TRUE(host.messageTexts().front().contains(QLatin1String(c.says)))
        << host.messageTexts().front().toStdString();
    EXPECT_EQ(shownAgain, dialog ? c.file : QString());
    EXPECT_EQ(entries(), before);
  }
  EXPECT_EQ(host.unscripted, 0);
}

TEST(ExportDialogTest, PickingAKindPutsItsExtensionOnTheName) {
  using P = ExportDialog::Purpose;
  // Kinds are list positions: for pictures 0 is png, 1 svg, 2 pdf; for animations 0 is numbered
  // png frames, 1 mp4, 3 gif. Numbered frames need a frame field, so "/tmp/turn.mp4" becomes
  // "/tmp/turn-{frame:4}.png", and going back to mp4 takes the "-{frame:4}" out again. A name that
  // already has a field, such as "f{frame}.png", is kept, and an empty name becomes "picture.png".
  const struct {
    P purpose;
    int kind;
    const char* name;
    const char* result;
  } cases[] = {
      {P::Picture, 1, "/tmp/ship.png", "/tmp/ship.svg"},
      {P::Picture, 2, "ship", "ship.pdf"},
      {P::Picture, 0, "", "picture.png"},
      {P::Animation, 0, "/tmp/turn.mp4", "/tmp/turn-{frame:4}.png"},
      {P::Animation, 0, "f{frame}.png", "f{frame}.png"},
      {P::Animation, 1, "/tmp/turn-{frame:4}.png", "/tmp/turn.mp4"},
      {P::Animation, 3, "turn.webm", "turn.gif"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WithKindExtension(c.purpose, c.kind, QString::fromUtf8(c.name)), QString::fromUtf8(c.result));
  }
}

}  // namespace
}  // namespace kelmo::test
