// Placing the controls after a size change, the minimum size on the settings
// and editor pages, and the redraw of the picture.
#include <QHeaderView>

#include "support/KelmoWindowTest.h"
#include "support/WindowAccess.h"

namespace kelmo::test {
namespace {

// Being -1, it also means that an expected coordinate of -1 cannot be stated in a Place.
constexpr int kAny = -1;  // a value the rule leaves alone

// The order is left, width, top, height, not the x, y, width, height of QRect. Positions are
// relative to the parent widget, so Rollen at 112 is counted from the edge of its group box.
struct Place {
  const char* control;
  int left, width, top, height;
};

class LayoutTest : public KelmoWindowTest {
 protected:
  void SetUp() override {
    KelmoWindowTest::SetUp();
    writeModel();
    createWindows();
    showMain();
    main().resize(720, 600);  // above the minimum size
    processEvents();
  }

  // Lays out for tab pages of W x H, as after a size change that made it so.
  void arrangeFor(int W, int H) {
    // Only the tab control is resized; the window keeps its own size. That gives exact page sizes,
    // independent of the menu bar and frame.
    main().Register->resize(W, H);
    main().ArrangeControls();
  }

  // Controls are found by object name. A missing one ends this helper through ASSERT, leaving the
  // remaining places unchecked, but the calling test carries on.
  void expectPlaces(const std::vector<Place>& places) {
    for (const Place& p : places) {
      auto* w = main().findChild<QWidget*>(QString::fromLatin1(p.control));
      ASSERT_NE(w, nullptr) << p.control;
      const QRect g = w->geometry();
      if (p.left != kAny) {
        EXPECT_EQ(g.x(), p.left) << p.control << " left";
      }
      if (p.width != kAny) {
        EXPECT_EQ(g.width(), p.width) << p.control << " width";
      }
      if (p.top != kAny) {
        EXPECT_EQ(g.y(), p.top) << p.control << " top";
      }
      if (p.height != kAny) {
        EXPECT_EQ(g.height(), p.height) << p.control << " height";
      }
    }
  }

  // Converts the controls to the pose the renderer should receive: yaw is turned by 180 degrees,
  // roll changes its sign and zoom goes from percent to a factor. With Gieren 45, Stampfen -30,
  // Rollen 20 and Zoom 150 this gives yaw 225, pitch -30, roll -20 and zoom 1.5.
  Pose settingsPose() {
    Pose p;
    p.Yaw = main().adjustments().Gieren()->value() + 180;
    p.Pitch = main().adjustments().Stampfen()->value();
    p.Roll = -main().adjustments().Rollen()->value();
    p.Zoom = main().adjustments().Zoom()->value() / 100.0;
    return p;
  }

  // Reads the controls when called, so they must not change between the drawing and this check.
  // The position is expected at the origin.
  void expectSettingsPose(const Pose& pose) {
    const Pose want = settingsPose();
    EXPECT_EQ(pose.X, 0);
    EXPECT_EQ(pose.Y, 0);
    EXPECT_EQ(pose.Z, 0);
    EXPECT_EQ(pose.Yaw, want.Yaw);
    EXPECT_EQ(pose.Pitch, want.Pitch);
    EXPECT_EQ(pose.Roll, want.Roll);
    EXPECT_DOUBLE_EQ(pose.Zoom, want.Zoom);
  }
};

TEST_F(LayoutTest, TabPagesOf660By474) {
  // Taken before the layout, because its top and height are expected to stay as they were while
  // left and width follow the page.
  const QRect rollen = main().adjustments().Rollen()->geometry();
  main().editor().AnimateGrid()->setColumnWidth(3, 200);  // a dragged width is reset
  arrangeFor(660, 474);
  // Horizontal places are shares of the page width: 0.24 * 660 = 158.4 gives 158, 0.27 * 660 =
  // 178.2 gives 178 and 0.34 * 660 = 224.4 gives 224. The editor box is 130 lower than the page,
  // 474 - 130 = 344. The three file buttons touch each other: 12 + 33 = 45 and 45 + 33 = 78.
  expectPlaces({
      {"RadioGrpDim", 13, 158, 32, 80},
      {"RadioGrpPersp", 13, 158, 116, 80},
      {"RadioGrpBrille", 13, 158, 200, 105},
      {"GroupBoxOrientierung", 178, 224, 32, 140},
      {"Rollen", 112, 101, rollen.y(), rollen.height()},
      {"Stampfen", 112, 101, kAny, kAny},
      {"Gieren", 112, 101, kAny, kAny},
      {"GroupBoxSkalierung", 178, 224, 184, 65},
      {"Zoom", 112, 101, kAny, kAny},
      {"GroupBoxAnimate", 409, 224, 32, 273},
      {"RollInkr", 134, 78, kAny, kAny},
      {"StampfInkr", 134, 78, kAny, kAny},
      {"GierInkr", 134, 78, kAny, kAny},
      {"BildAnzahl", 134, 78, kAny, kAny},
      {"GroupBoxAnimateEdit", 13, 620, 32, 344},
      {"AnimateGrid", 12, 595, 206, 131},
      {"PreviewPanel", 372, 236, 24, 158},
      {"AnimateFileName", 12, 347, 24, 24},
      {"btnAnimateFileNew", 12, 33, 52, 33},
      {"btnAnimateFileLoad", 45, 33, 52, 33},
      {"btnAnimateFileSave", 78, 33, 52, 33},
      {"btnAddLine", 12, 136, 106, 24},
      {"btnInsertLine", 12, 136, 132, 24},
      {"btnDeleteLine", 12, 136, 158, 24},
      {"cbFlightpathAlign", 174, kAny, 160, kAny},
  });
  // Eight columns of 71 take up 568 of the grid's 595 pixels. Column 3, widened to 200 above, must
  // be back at 71 as well.
  for (int c = 0; c < 8; ++c) EXPECT_EQ(main().editor().AnimateGrid()->columnWidth(c), 71) << c;
  EXPECT_EQ(main().editor().AnimateGrid()->horizontalHeader()->defaultSectionSize(), 71);
}

// Halves go to the even neighbour: a box 225 wide puts its edits at 112.5.
// Products that are exact decimal halves (0.34 * 725 = 246.5, 0.27 * 1750 =
// 472.5, 0.35 * 650 = 227.5) are ties too, though not as doubles.
TEST_F(LayoutTest, HalvesRoundToEven) {
  struct Case {
    int W;
    int boxLeft, box, spinLeft, inkrLeft, inkrWidth;
  };
  // The spin boxes start at half the rounded box width, not half the exact one. For 668 the box is
  // 0.34 * 668 = 227.12, so 227, and its half 113.5 goes up to the even 114; for 662 the box is
  // 225 and 112.5 goes down to 112. For 1911 the edit width 0.35 * 650 = 227.5 becomes 228.
  for (const Case& c : {Case{660, 178, 224, 112, 134, 78}, Case{662, 179, 225, 112, 135, 79},
                        Case{668, 180, 227, 114, 136, 79}, Case{725, 196, 246, 123, 148, 86},
                        Case{1750, 472, 595, 298, 357, 208}, Case{1911, 516, 650, 325, 390, 228}}) {
    arrangeFor(c.W, 474);
    EXPECT_EQ(main().adjustments().GroupBoxOrientierung()->x(), c.boxLeft) << c.W;
    EXPECT_EQ(main().adjustments().GroupBoxOrientierung()->width(), c.box) << c.W;
    EXPECT_EQ(main().adjustments().GroupBoxAnimate()->width(), c.box) << c.W;
    EXPECT_EQ(main().adjustments().Rollen()->x(), c.spinLeft) << c.W;
    EXPECT_EQ(main().adjustments().Zoom()->x(), c.spinLeft) << c.W;
    EXPECT_EQ(main().adjustments().RollInkr()->x(), c.inkrLeft) << c.W;
    EXPECT_EQ(main().adjustments().RollInkr()->width(), c.inkrWidth) << c.W;
  }
}

// Here the layout is reached through a real resize of the window and not by calling
// ArrangeControls.
TEST_F(LayoutTest, WindowSizeChangesLayTheSettingsPageOut) {
  main().resize(1000, 700);
  processEvents();
  const int W = main().Register->width();
  EXPECT_EQ(W, 1000);
  // qRound takes halves away from zero, unlike the layout, but 0.24 * 1000 = 240 is no tie, so
  // both agree.
  EXPECT_EQ(main().adjustments().RadioGrpDim()->width(), qRound(0.24 * W));
  EXPECT_EQ(main().editor().GroupBoxAnimateEdit()->height(), main().Register->height() - 130);
}

// Width and height are raised to 640 and 520 independently: 800 x 300 becomes 800 x 520, and 600 x
// 700 becomes 640 x 700. The view page, number 1, has no minimum and keeps 500 x 400.
TEST_F(LayoutTest, SmallSizesSnapBackOnSettingsAndEditorPages) {
  struct Case {
    int page;
    QSize asked, expected;
  };
  for (const Case& c :
       {Case{0, {500, 400}, {640, 520}}, Case{0, {800, 300}, {800, 520}}, Case{0, {600, 700}, {640, 700}},
        Case{2, {500, 400}, {640, 520}}, Case{1, {500, 400}, {500, 400}}}) {
    WindowAccess::selectPageQuietly(main(), c.page);
    // Back above the minimum before each case, so that the asked size is a real change whatever
    // the case before left behind.
    main().resize(720, 600);
    processEvents();
    main().resize(c.asked);
    processEvents();
    EXPECT_EQ(main().size(), c.expected)
        << "page " << c.page << " asked " << c.asked.width() << "x" << c.asked.height();
  }
}

TEST_F(LayoutTest, ResizeOnTheViewPageDrawsOnePictureFromTheSettings) {
  main().adjustments().Rollen()->setValue(20);
  main().adjustments().Stampfen()->setValue(-30);
  main().adjustments().Gieren()->setValue(45);
  main().adjustments().Zoom()->setValue(150);
  WindowAccess::selectPageQuietly(main(), 1);
  processEvents();
  // Watching starts after the page change and its events have been dealt with, so the one frame
  // counted below belongs to the resize.
  watchFrames();
  main().resize(800, 640);
  processEvents();
  // An ASSERT, because the lines below read the first frame.
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].target, main().viewing().Panel1());
  expectSettingsPose(frames[0].pose);
  ASSERT_NE(main().FDisplaySurface, nullptr);
  EXPECT_EQ(main().viewing().Panel1()->size(), main().RegisterPage1->size());  // the panel fills its page
}

TEST_F(LayoutTest, ResizeOnTheEditorPageRedrawsThePreviewFromTheSettings) {
  main().NewAnimation();
  WindowAccess::setCellText(main(), 4, 1, QStringLiteral("77"));  // the table row is not what is drawn
  WindowAccess::selectPageQuietly(main(), 2);
  processEvents();
  watchFrames();
  main().resize(900, 640);
  processEvents();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].target, main().editor().PreviewPanel());
  expectSettingsPose(frames[0].pose);
  // 0.94 * 900 = 846, so the resize arranges the editor page as well as redrawing its preview.
  EXPECT_EQ(main().editor().GroupBoxAnimateEdit()->width(), qRound(0.94 * 900));
}

TEST_F(LayoutTest, SuppressedRedrawDrawsNothingButStillArrangesTheSettingsPage) {
  main().FSuppressRedraw = true;
  watchFrames();
  for (int page : {1, 2}) {
    WindowAccess::selectPageQuietly(main(), page);
    // Widened by 20 on each page, so that both pages see a real size change.
    main().resize(main().width() + 20, 600);
    processEvents();
  }
  EXPECT_TRUE(frames.empty());
  WindowAccess::selectPageQuietly(main(), 0);
  main().resize(1100, 600);
  processEvents();
  EXPECT_EQ(main().adjustments().RadioGrpDim()->x(), qRound(0.02 * 1100));
  // The minimum size is enforced even while redrawing is suppressed.
  main().resize(500, 400);
  processEvents();
  EXPECT_EQ(main().size(), QSize(640, 520));
}

}  // namespace
}  // namespace kelmo::test
