// Long animations with a user busy between the frames: the window is
// resized, the display choices change, table cells are edited, rows added,
// deleted, inserted and dragged, and now and then a page switch stops the
// run, which is then started again. Meant for the sanitizer build: nothing
// may be found, and the heap must be no bigger after the run than after a
// warm-up.
#include <cstdio>

#include <QHeaderView>
#include <QTimer>

#include "animation/AnimationFile.h"
#include "support/KelmoWindowTest.h"
#include "support/ReliabilitySupport.h"
#include "support/WindowAccess.h"

namespace kelmo::test {
namespace {

constexpr int kIncrementFrames = 720;
constexpr int kTableRows = 500;
constexpr int kStopEvery = 150;  // frames between two page switches by the user
constexpr std::size_t kHeapSlack = 2u << 20;

// A model with enough lines that a picture is real work.
QByteArray coilModel() {
  QByteArray text;
  for (int i = 0; i < 400; ++i) {
    if (i % 50 == 0) text += "99999 99999 99999\n";
    text += QByteArray::number(-8000 + i * 40) + ' ' + QByteArray::number((i * 37) % 4000 - 2000) + ' ' +
            QByteArray::number((i * 53) % 4000 - 2000) + '\n';
  }
  return text;
}

std::string flightFile(int rows) {
  std::vector<KeyFrame> frames;
  for (int r = 0; r < rows; ++r) {
    KeyFrame f;
    f.x = (r % 40) * 0.2 - 4;
    f.y = (r % 25) * 0.3 - 3;
    f.z = (r % 10) * 0.1;
    f.roll = r * 3 % 360;
    f.pitch = r % 60 - 30;
    f.yaw = r * 7 % 360;
    f.zoom = 0.5 + (r % 8) * 0.25;
    frames.push_back(f);
  }
  return formatAnimationFile(true, frames);
}

class LongRun : public KelmoWindowTest {
 protected:
  void SetUp() override {
    KelmoWindowTest::SetUp();
    writeModel(coilModel());
    writeSettings("[Options]\nFrameDelay=0\n");
    const std::string ani = flightFile(kTableRows);
    writeFile(QStringLiteral("tour.ani"), QByteArray(ani.data(), qsizetype(ani.size())));
    createWindows();
    showMain();
    host.openAnswers.push_back(path(QStringLiteral("tour.ani")));
    main().btnAnimateFileLoadClick();
    ASSERT_EQ(WindowAccess::gridRowCount(main()) - 1, kTableRows);
    ASSERT_TRUE(main().FAnimationLoaded);
    main().adjustments().BildAnzahl()->setValue(kIncrementFrames);

    // Every animation frame schedules one user action for the message
    // processing that follows it; pictures drawn by those actions do not.
    main().renderObserver = [this](QWidget*, const Pose&) {
      ++drawn_;
      if (inAction_) return;
      const long k = ++animationFrames_;
      QTimer::singleShot(0, &main(), [this, k] {
        inAction_ = true;
        userAction(k);
        inAction_ = false;
      });
    };
  }

  // Draws at least `frames` pictures in the chosen mode, restarting the
  // run each time a page switch (or its end) has stopped it.
  void play(QRadioButton* mode, long frames) {
    mode->setChecked(true);
    const long until = drawn_ + frames;
    for (int restarts = 0; drawn_ < until; ++restarts) {
      ASSERT_LT(restarts, 100) << "the runs stopped drawing";
      ++restarts_;
      if (main().Register->currentIndex() == 1)
        main().MenueAnsichtZeichnenClick();
      else
        main().Register->setCurrentIndex(1);  // the user's pick starts the run
      processEvents();
      EXPECT_TRUE(main().menus().MenueAnsicht()->menuAction()->isEnabled())
          << "menus left disabled after a run";
    }
  }

  void userAction(long k) {
    THauptformular& w = main();
    const int rows = WindowAccess::gridRowCount(w) - 1;
    const int row = 1 + int(k * 13 % rows);
    const int column = 1 + int(k % 7);
    if (k % kStopEvery == 0) {
      w.Register->setCurrentIndex(k / kStopEvery % 2 == 0 ? 0 : 2);  // stops the run
      return;
    }
    switch (k % 8) {
      case 0:
        w.resize(640 + int(k * 37 % 400), 480 + int(k * 53 % 300));
        break;
      case 1: {
        // Typed text, good or not: a number, a comma, letters, nothing, too big.
        static const char* const texts[] = {"12.5", "1,5", "abc", "", "1e400", "-0.25", "  7"};
        const QString text = QString::fromLatin1(texts[k % 7]);
        WindowAccess::setCellText(w, column, row, text);
        w.AnimateGridSetEditText(column, row, text);
        break;
      }
      case 2:
        w.editor().AnimateGrid()->setCurrentCell(row - 1, column);
        break;
      case 3:
        w.adjustments().RadioGrpDim()->setItemIndex(int(k / 8 % 2));
        w.adjustments().RadioGrpBrille()->setItemIndex(int(k / 16 % 3));
        w.adjustments().RadioGrpPersp()->setItemIndex(int(k / 24 % 2));
        w.MenuReverseRGClick();
        break;
      case 4:
        // Rows come and go in pairs, so the table stays near its size.
        if (k / 8 % 2 == 0) {
          w.editor().btnAddLine()->click();
          w.editor().btnInsertLine()->click();
        } else {
          w.editor().btnDeleteLine()->click();
          w.editor().btnDeleteLine()->click();
        }
        break;
      case 5:
        w.adjustments().Gieren()->setValue(int(k % 721) - 360);
        w.adjustments().Zoom()->setValue(20 + int(k % 280));
        break;
      case 6:
        w.editor().AnimateGrid()->verticalHeader()->moveSection(int(k % rows), int(k * 7 % rows));
        break;
      default:
        break;
    }
  }

  long drawn_ = 0;
  long restarts_ = 0;
  long animationFrames_ = 0;
  bool inAction_ = false;
};

TEST_F(LongRun, AnimationsWithAUserBusyBetweenFramesKeepTheHeapFlat) {
  // Warm-up: every path once, so caches are filled before the heap is read.
  main().adjustments().BildAnzahl()->setValue(60);
  play(main().adjustments().AnimateByInkr(), 60);
  play(main().adjustments().AnimateByFile(), 60);
  main().adjustments().BildAnzahl()->setValue(kIncrementFrames);
  processEvents();
  const std::size_t heapAfterWarmUp = heapInUse();

  const long before = drawn_;
  play(main().adjustments().AnimateByInkr(), kIncrementFrames);
  const long incrementDrawn = drawn_ - before;
  play(main().adjustments().AnimateByFile(), kTableRows);
  const long tableDrawn = drawn_ - before - incrementDrawn;
  processEvents();
  const std::size_t heapAfterRun = heapInUse();

  std::printf("%ld increment and %ld table pictures, %ld restarts; heap %+.1f KiB after the run\n",
              incrementDrawn, tableDrawn, restarts_, (double(heapAfterRun) - double(heapAfterWarmUp)) / 1024);
  EXPECT_GE(incrementDrawn, kIncrementFrames);
  EXPECT_GE(tableDrawn, kTableRows);
  EXPECT_EQ(host.count(ScriptedHost::Kind::Message), 0);
  EXPECT_EQ(host.unscripted, 0);
  EXPECT_LE(heapAfterRun, heapAfterWarmUp + kHeapSlack)
      << "the heap grew by " << (double(heapAfterRun) - double(heapAfterWarmUp)) / 1024 << " KiB over "
      << incrementDrawn + tableDrawn << " pictures";
  // The table is still whole and usable.
  EXPECT_GT(WindowAccess::gridRowCount(main()) - 1, kTableRows / 2);
  EXPECT_EQ(WindowAccess::cellText(main(), 0, 1), QStringLiteral("1"));
}

}  // namespace
}  // namespace kelmo::test
