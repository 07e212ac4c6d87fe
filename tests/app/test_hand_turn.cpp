// Turning by hand on the view page: drags, the wheel and keys on the picture
// change the settings page's spin controls at once and draw the new pose;
// drag pictures are coalesced and skip the PostScript file until the
// release; nothing reacts while an animation runs; on a scaled screen the
// picture has the screen's own pixels.
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include "app/ViewHandTurn.h"
#include "render/Bildflaeche.h"
#include "support/KelmoWindowTest.h"
#include "support/WindowAccess.h"

namespace kelmo {

void PrintTo(const ViewAngles& p, std::ostream* os) {
  *os << "roll " << p.roll << " pitch " << p.pitch << " yaw " << p.yaw << " zoom " << p.zoomPercent;
}

namespace test {
namespace {

class HandTurnTest : public KelmoWindowTest {
 protected:
  void SetUp() override {
    KelmoWindowTest::SetUp();
    writeModel();
    createWindows();
    showMain();
    setSpins({0, -10, 140, 100});
    main().Register->setCurrentIndex(1);  // the view page draws the start pose
    watchFrames();
  }

  void setSpins(const ViewAngles& p) {
    main().adjustments().Rollen()->setValue(p.roll);
    main().adjustments().Stampfen()->setValue(p.pitch);
    main().adjustments().Gieren()->setValue(p.yaw);
    main().adjustments().Zoom()->setValue(p.zoomPercent);
  }
  ViewAngles spins() {
    return {main().adjustments().Rollen()->value(), main().adjustments().Stampfen()->value(),
            main().adjustments().Gieren()->value(), main().adjustments().Zoom()->value()};
  }

  QWidget* picture() { return main().viewing().Panel1(); }
  int width() { return picture()->contentsRect().width(); }
  QPoint centre() { return picture()->contentsRect().center(); }

  // Press, `steps` moves along the way, release; no event processing between.
  void drag(Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint motion, int steps = 4) {
    const QPoint from = centre();
    QTest::mousePress(picture(), button, mods, from);
    for (int i = 1; i <= steps; ++i) QTest::mouseMove(picture(), from + motion * i / steps);
    QTest::mouseRelease(picture(), button, mods, from + motion);
  }

  void turnWheel(int angleDelta) {
    const QPointF at = centre();
    QWheelEvent event(at, picture()->mapToGlobal(at), QPoint(), QPoint(0, angleDelta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(picture(), &event);
  }

  static Pose stillPose(const ViewAngles& p) {
    return Pose{0, 0, 0, p.yaw + 180.0, double(p.pitch), -double(p.roll), p.zoomPercent / 100.0};
  }
};

void expectPose(const Pose& actual, const Pose& expected) {
  EXPECT_DOUBLE_EQ(actual.Yaw, expected.Yaw);
  EXPECT_DOUBLE_EQ(actual.Pitch, expected.Pitch);
  EXPECT_DOUBLE_EQ(actual.Roll, expected.Roll);
  EXPECT_DOUBLE_EQ(actual.Zoom, expected.Zoom);
  EXPECT_DOUBLE_EQ(actual.X + actual.Y + actual.Z, 0);
}

TEST_F(HandTurnTest, DragsTurnTheSpinControlsAndTheFinalPictureShowsThem) {
  ASSERT_GE(width(), 360);
  const int w = width();
  struct Case {
    const char* what;
    Qt::MouseButton button;
    Qt::KeyboardModifiers mods;
    QPoint motion;
    ViewAngles start, expected;
  };
  const Case cases[] = {
      {"drag right a quarter",
       Qt::LeftButton,
       Qt::NoModifier,
       {w / 4, 0},
       {0, -10, 140, 100},
       {0, -10, 230, 100}},
      {"drag left a half",
       Qt::LeftButton,
       Qt::NoModifier,
       {-w / 2, 0},
       {0, -10, 140, 100},
       {0, -10, -40, 100}},
      {"drag down a quarter",
       Qt::LeftButton,
       Qt::NoModifier,
       {0, w / 4},
       {0, -10, 140, 100},
       {0, 80, 140, 100}},
      {"roll drag, right button",
       Qt::RightButton,
       Qt::NoModifier,
       {w / 4, 30},
       {0, -10, 140, 100},
       {-90, -10, 140, 100}},
      {"roll drag, Shift",
       Qt::LeftButton,
       Qt::ShiftModifier,
       {-w / 4, 0},
       {10, -10, 140, 100},
       {100, -10, 140, 100}},
      {"wrap past 360", Qt::LeftButton, Qt::NoModifier, {w / 4, 0}, {0, -10, 300, 100}, {0, -10, 30, 100}},
      {"wrap past -360",
       Qt::LeftButton,
       Qt::NoModifier,
       {0, -w / 2},
       {0, -300, 140, 100},
       {0, -120, 140, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setSpins(c.start);
    frames.clear();
    drag(c.button, c.mods, c.motion);
    EXPECT_EQ(spins(), c.expected);
    // The release draws the final pose once, as the draw command would.
    ASSERT_EQ(frames.size(), 1u);
    expectPose(frames.back().pose, stillPose(c.expected));
    processEvents();  // the coalesced drag pictures were dropped by the release
    EXPECT_EQ(frames.size(), 1u);
  }
  // The spin controls themselves still stop at their ends.
  main().adjustments().Gieren()->setValue(360);
  main().adjustments().Gieren()->stepUp();
  EXPECT_EQ(main().adjustments().Gieren()->value(), 360);
}

TEST_F(HandTurnTest, DragPicturesAreCoalescedToTheLatestPose) {
  const QPoint from = centre();
  QTest::mousePress(picture(), Qt::LeftButton, Qt::NoModifier, from);
  for (int i = 1; i <= 30; ++i) QTest::mouseMove(picture(), from + QPoint(i * 4, 0));
  // The spin controls follow every event at once...
  EXPECT_EQ(main().adjustments().Gieren()->value(), 140 + int(std::lround(120.0 * 360 / width())));
  EXPECT_TRUE(frames.empty());
  // ...and one turn of the event loop draws the latest pose once.
  processEvents();
  ASSERT_EQ(frames.size(), 1u);
  expectPose(frames[0].pose, stillPose(spins()));
  EXPECT_EQ(main().FDisplaySurface->picture(), main().FDrawSurface->picture());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  processEvents();
  EXPECT_EQ(frames.size(), 1u);  // nothing new, nothing drawn

  QTest::mouseMove(picture(), from + QPoint(200, 0));
  processEvents();
  ASSERT_EQ(frames.size(), 2u);
  QTest::mouseRelease(picture(), Qt::LeftButton, Qt::NoModifier, from + QPoint(200, 0));
  ASSERT_EQ(frames.size(), 3u);
  expectPose(frames[2].pose, stillPose(spins()));

  // A click without motion turns nothing and draws nothing.
  QTest::mouseClick(picture(), Qt::LeftButton, Qt::NoModifier, from);
  processEvents();
  EXPECT_EQ(frames.size(), 3u);
}

int InkedPixels(const QImage& picture) {
  int inked = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) inked += picture.pixel(x, y) != picture.pixel(0, 0);
  return inked;
}

// A model too big for the drag's time draws part of itself while the drag
// runs; the release draws all of it, exactly the draw command's picture.
TEST_F(HandTurnTest, ASlowModelDragsPartOfItselfAndTheReleaseDrawsItWhole) {
  DragPreview& preview = WindowAccess::dragPreview(main());
  preview = DragPreview(1e-6);  // every picture far over time: drags draw the first polyline alone
  main().MenueAnsichtZeichnenClick();
  ASSERT_GT(preview.stride(), 1u);
  const QPoint from = centre();
  QTest::mousePress(picture(), Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(picture(), from + QPoint(60, 20));
  processEvents();
  const QImage dragged = main().FDisplaySurface->picture();
  QTest::mouseRelease(picture(), Qt::LeftButton, Qt::NoModifier, from + QPoint(60, 20));
  const QImage released = main().FDisplaySurface->picture();
  main().MenueAnsichtZeichnenClick();
  EXPECT_EQ(released, main().FDisplaySurface->picture()) << "the release draws the whole model";
  EXPECT_GT(InkedPixels(dragged), 0);
  EXPECT_LT(InkedPixels(dragged), InkedPixels(released));
}

// With hidden lines, a drag picture judges by rougher faces; the release
// draws the exact picture all the same.
TEST_F(HandTurnTest, AMeshWithHiddenLinesDragsRoughlyAndTheReleaseDrawsItExactly) {
  host.openAnswers.push_back(QStringLiteral(KELMO_TEST_DATA_DIR "/mesh/cube.obj"));
  main().menus().MenueDateiOeffnen()->trigger();
  WindowAccess::finishModelRead(main());
  ASSERT_FALSE(WindowAccess::currentModel(main()).faces().empty());
  main().menus().MenuHiddenLines()->trigger();
  main().Register->setCurrentIndex(1);
  DragPreview& preview = WindowAccess::dragPreview(main());
  preview = DragPreview(1e-6);
  main().MenueAnsichtZeichnenClick();
  ASSERT_GT(preview.stride(), 1u);
  const QPoint from = centre();
  QTest::mousePress(picture(), Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(picture(), from + QPoint(60, 20));
  processEvents();
  EXPECT_GT(InkedPixels(main().FDisplaySurface->picture()), 0);
  QTest::mouseRelease(picture(), Qt::LeftButton, Qt::NoModifier, from + QPoint(60, 20));
  const QImage released = main().FDisplaySurface->picture();
  main().MenueAnsichtZeichnenClick();
  EXPECT_EQ(released, main().FDisplaySurface->picture()) << "the release draws the exact picture";
  EXPECT_GT(InkedPixels(released), 0);
}

TEST_F(HandTurnTest, PostScriptIsWrittenOnceAtTheReleaseWithTheFinalPose) {
  main().PSDateiClick();
  main().MenueAnsichtZeichnenClick();
  const QString ps = QStringLiteral("kelmo.ps");
  ASSERT_TRUE(QFile::remove(path(ps)));
  frames.clear();

  const QPoint from = centre();
  QTest::mousePress(picture(), Qt::LeftButton, Qt::NoModifier, from);
  for (int i = 1; i <= 5; ++i) {
    QTest::mouseMove(picture(), from + QPoint(i * 20, i * 5));
    processEvents();
  }
  EXPECT_EQ(frames.size(), 5u);
  EXPECT_FALSE(fileExists(ps));  // no intermediate picture wrote the file
  QTest::mouseRelease(picture(), Qt::LeftButton, Qt::NoModifier, from + QPoint(100, 25));
  EXPECT_EQ(frames.size(), 6u);
  const QByteArray atRelease = readFile(ps);
  ASSERT_FALSE(atRelease.isEmpty());

  // The draw command at the same spin values writes the same file.
  ASSERT_TRUE(QFile::remove(path(ps)));
  main().MenueAnsichtZeichnenClick();
  EXPECT_EQ(readFile(ps), atRelease);
  expectPose(frames.back().pose, frames[5].pose);
}

TEST_F(HandTurnTest, WheelStepsTheZoomInItsRange) {
  struct Case {
    int startZoom;
    std::vector<int> deltas;
    int expected;
  };
  const Case cases[] = {{100, {120}, 105},      {100, {-120, -120}, 90}, {100, {40, 40, 40}, 105},
                        {298, {120, 120}, 300}, {3, {-120}, 1},          {100, {240}, 110}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.startZoom);
    main().adjustments().Zoom()->setValue(c.startZoom);
    frames.clear();
    for (int d : c.deltas) turnWheel(d);
    EXPECT_EQ(main().adjustments().Zoom()->value(), c.expected);
    processEvents();
    ASSERT_EQ(frames.size(), 1u);  // one picture however many notches came at once
    EXPECT_DOUBLE_EQ(frames[0].pose.Zoom, c.expected / 100.0);
  }
}

TEST_F(HandTurnTest, KeysOnThePictureTurnByTheIncrementsAndHomeGoesBack) {
  const ViewAngles opened = spins();
  QTest::mouseClick(picture(), Qt::LeftButton, Qt::NoModifier, centre());
  ASSERT_EQ(QApplication::focusWidget(), picture());
  main().adjustments().GierInkr()->setText(QStringLiteral("7.2"));
  main().adjustments().StampfInkr()->setText(QStringLiteral("0"));
  main().adjustments().RollInkr()->setText(QStringLiteral("-12"));
  struct Case {
    Qt::Key key;
    ViewAngles expected;
  };
  const Case cases[] = {
      {Qt::Key_Right, {0, -10, 147, 100}},     {Qt::Key_Right, {0, -10, 154, 100}},
      {Qt::Key_Up, {0, -15, 154, 100}},        {Qt::Key_Down, {0, -10, 154, 100}},
      {Qt::Key_PageDown, {12, -10, 154, 100}}, {Qt::Key_Plus, {12, -10, 154, 105}},
      {Qt::Key_Minus, {12, -10, 154, 100}},    {Qt::Key_Minus, {12, -10, 154, 95}},
      {Qt::Key_Left, {12, -10, 147, 95}},      {Qt::Key_Home, opened},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    frames.clear();
    QTest::keyClick(picture(), c.key);
    EXPECT_EQ(spins(), c.expected);
    processEvents();
    ASSERT_EQ(frames.size(), 1u);
    expectPose(frames[0].pose, stillPose(c.expected));
  }
  // Home is the pose of the latest opening of the view page.
  setSpins({5, 6, 7, 80});
  main().Register->setCurrentIndex(0);
  main().Register->setCurrentIndex(1);
  QTest::keyClick(picture(), Qt::Key_Right);
  QTest::keyClick(picture(), Qt::Key_Home);
  EXPECT_EQ(spins(), (ViewAngles{5, 6, 7, 80}));
}

TEST_F(HandTurnTest, NothingReactsWhileAnAnimationRuns) {
  main().adjustments().AnimateByInkr()->setChecked(true);
  main().adjustments().RollInkr()->setText(QStringLiteral("7.2"));
  main().adjustments().StampfInkr()->setText(QStringLiteral("0"));
  main().adjustments().GierInkr()->setText(QStringLiteral("7.2"));
  main().adjustments().BildAnzahl()->setValue(6);
  main().PSDateiClick();
  frames.clear();
  ViewAngles during;
  bool handled = false;
  // Runs inside the animation's message processing after its first frame.
  QTimer::singleShot(0, &main(), [&] {
    drag(Qt::LeftButton, Qt::NoModifier, {100, 50}, 2);
    drag(Qt::RightButton, Qt::NoModifier, {100, 0}, 2);
    turnWheel(240);
    QTest::keyClick(picture(), Qt::Key_Right);
    during = spins();
    handled = true;
  });
  main().MenueAnsichtZeichnenClick();
  ASSERT_TRUE(handled);
  EXPECT_EQ(during, (ViewAngles{0, -10, 140, 100}));
  EXPECT_EQ(spins(), (ViewAngles{0, -10, 140, 100}));
  // The frames are the increment animation's and nothing else.
  ASSERT_EQ(frames.size(), 6u);
  for (std::size_t k = 0; k < frames.size(); ++k) {
    expectPose(frames[k].pose, Pose{0, 0, 0, 320 + 7.2 * double(k), -10, -7.2 * double(k), 1});
  }
  processEvents();
  EXPECT_EQ(frames.size(), 6u);
}

// Run once as it is and once under QT_SCALE_FACTOR=2 (a second test entry).
TEST_F(HandTurnTest, PictureHasTheScreensOwnPixels) {
  const qreal ratio = picture()->devicePixelRatioF();
  const QByteArray scale = qgetenv("QT_SCALE_FACTOR");
  EXPECT_DOUBLE_EQ(ratio, scale.isEmpty() ? 1.0 : scale.toDouble());
  const QSize logical = picture()->contentsRect().size();
  const QSize pixels(qCeil(logical.width() * ratio), qCeil(logical.height() * ratio));
  drag(Qt::LeftButton, Qt::NoModifier, {40, 0});
  ASSERT_NE(main().FDrawSurface, nullptr);
  const QImage& drawn = main().FDrawSurface->picture();
  EXPECT_EQ(drawn.size(), pixels);
  EXPECT_EQ(main().FDisplaySurface->picture(), drawn);
  // On screen it is shown one to one, not enlarged.
  const QImage onScreen = main().FDisplaySurface->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(onScreen.size(), pixels);
  EXPECT_EQ(onScreen, drawn.convertToFormat(QImage::Format_RGB32));

  // The saved bitmap is that picture, pixel for pixel.
  host.saveAnswers.push_back(path(QStringLiteral("saved.bmp")));
  main().MenueDateiSpeichernClick();
  QImage saved(path(QStringLiteral("saved.bmp")));
  ASSERT_FALSE(saved.isNull());
  EXPECT_EQ(saved.size(), pixels);
  EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), drawn.convertToFormat(QImage::Format_RGB32));
}

}  // namespace
}  // namespace test
}  // namespace kelmo
