// Turning by hand: drag, wheel and key arithmetic on the spin controls'
// values, and the direction the picture moves for each.
#include <cstdint>
#include <limits>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "interaction/HandTurn.h"
#include "render/Projection.h"

namespace kelmo {

void PrintTo(const ViewAngles& p, std::ostream* os) {
  *os << "roll " << p.roll << " pitch " << p.pitch << " yaw " << p.yaw << " zoom " << p.zoomPercent;
}

namespace {

TEST(HandTurnTest, WrapAngleKeepsTheOrientationInsideTheControlRange) {
  struct Case {
    std::int64_t in;
    int out;
  };
  const Case cases[] = {{0, 0},      {359, 359}, {360, 360}, {361, 1},     {365, 5},
                        {719, 359},  {720, 360}, {721, 1},   {-360, -360}, {-361, -1},
                        {-370, -10}, {-721, -1}, {1085, 5},  {-1085, -5},  {3600001, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(wrapAngle(c.in), c.out) << c.in;
    EXPECT_EQ((wrapAngle(c.in) - c.in) % 360, 0) << c.in;
  }
}

TEST(HandTurnTest, DragAcrossTheWidthIsOneTurn) {
  const ViewAngles start{0, -10, 140, 100};
  struct Case {
    DragKind kind;
    std::int64_t dx, dy;
    int width;
    ViewAngles expected;
  };
  const Case cases[] = {
      {DragKind::Turn, 100, 0, 400, {0, -10, 230, 100}},    // a quarter of the width
      {DragKind::Turn, 400, 0, 400, {0, -10, 140, 100}},    // full width: 500 wraps to 140
      {DragKind::Turn, -400, 0, 400, {0, -10, -220, 100}},  // full width back
      {DragKind::Turn, 0, 100, 400, {0, 80, 140, 100}},     // vertical uses the width too
      {DragKind::Turn, 0, -200, 400, {0, -190, 140, 100}},
      {DragKind::Turn, 50, -50, 400, {0, -55, 185, 100}},  // both at once
      {DragKind::Turn, 1, 0, 400, {0, -10, 141, 100}},     // 0.9 degree rounds to 1
      {DragKind::Turn, -1, 0, 800, {0, -10, 140, 100}},    // 0.45 rounds to 0
      {DragKind::Turn, -3, 0, 1080, {0, -10, 139, 100}},   // -1.0 exactly
      {DragKind::Turn, 3, 0, 2160, {0, -10, 141, 100}},    // a half rounds away from zero
      {DragKind::Turn, -3, 0, 2160, {0, -10, 139, 100}},
      {DragKind::Roll, 100, 77, 400, {-90, -10, 140, 100}},  // roll from horizontal motion only
      {DragKind::Roll, -800, 0, 400, {360, -10, 140, 100}},  // two turns: 720 is 360
      {DragKind::Turn, 100, 100, 0, start},                  // no picture, no turn
      {DragKind::Turn, 100, 100, -5, start},
  };
  for (const Case& c : cases) {
    const ViewAngles got = dragPose(start, c.kind, c.dx, c.dy, c.width);
    EXPECT_EQ(got, c.expected) << c.dx << "," << c.dy << " on " << c.width;
  }
}

TEST(HandTurnTest, DragFromTheRangeEndsWrapsInsteadOfStopping) {
  // Yaw at the control's top: another 10 degrees right is 10, not a stop at 360.
  EXPECT_EQ(dragPose({0, 0, 360, 100}, DragKind::Turn, 10, 0, 360).yaw, 10);
  EXPECT_EQ(dragPose({0, -355, 0, 100}, DragKind::Turn, 0, -10, 360).pitch, -5);
  EXPECT_EQ(dragPose({360, 0, 0, 100}, DragKind::Roll, -20, 0, 360).roll, 20);
  // Absurd motion stays finite and in range.
  const std::int64_t huge = std::numeric_limits<std::int64_t>::max();
  const ViewAngles far = dragPose({0, 0, 0, 100}, DragKind::Turn, huge, -huge, 1);
  EXPECT_LE(far.yaw, 360);
  EXPECT_GE(far.yaw, -360);
  EXPECT_LE(far.pitch, 360);
  EXPECT_GE(far.pitch, -360);
}

// Screen position of a model point in the still picture of `pose` (the view
// page's arithmetic: yaw + 180, pitch, negated roll).
ProjectedPoint shown(const ViewAngles& pose, const TModelPoint& p) {
  const ViewMatrixEntries m = ViewMatrix(pose.yaw + 180.0, pose.pitch, -pose.roll);
  return ProjectPoint(m, 0, 0, 0, ProjectionMode::Parallel, PictureFrameValues{500, 500, 0.02}, p);
}

TEST(HandTurnTest, AtTheUsualStartPoseTheNearSideFollowsThePointer) {
  const ViewAngles start{0, -10, 140, 100};
  // The model's -x end is the one nearer the viewer at this pose.
  const TModelPoint nose{-10000, 0, 0};
  ASSERT_LT(shown(start, nose).d, 0);
  EXPECT_GT(shown(dragPose(start, DragKind::Turn, 20, 0, 720), nose).sx, shown(start, nose).sx);
  EXPECT_LT(shown(dragPose(start, DragKind::Turn, -20, 0, 720), nose).sx, shown(start, nose).sx);
  EXPECT_GT(shown(dragPose(start, DragKind::Turn, 0, 20, 720), nose).sy, shown(start, nose).sy);

  // A roll drag to the right turns clockwise: the right wing tip goes down.
  const TModelPoint rightTip{0, -10000, 0};
  ASSERT_GT(shown(start, rightTip).sx, 500);
  EXPECT_GT(shown(dragPose(start, DragKind::Roll, 20, 0, 720), rightTip).sy, shown(start, rightTip).sy);
  EXPECT_GT(shown(keyPose(start, HandKey::PageUp, {}, {}, start), rightTip).sy, shown(start, rightTip).sy);
}

TEST(HandTurnTest, WheelHandsOutWholeNotches) {
  struct Case {
    std::vector<int> deltas;
    std::vector<int> notches;
  };
  const Case cases[] = {
      {{120, 120, -120}, {1, 1, -1}},
      {{240}, {2}},
      {{40, 40, 40, 40}, {0, 0, 1, 0}},  // a fine wheel: three pieces are one notch
      {{-60, -60}, {0, -1}},
      {{100, -30, -100}, {0, 0, -1}},  // turning back drops what the other way left
      {{0, 119, 1}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    WheelNotches wheel;
    for (std::size_t i = 0; i < c.deltas.size(); ++i) EXPECT_EQ(wheel.add(c.deltas[i]), c.notches[i]) << i;
  }
  WheelNotches wheel;
  wheel.add(100);
  wheel.reset();
  EXPECT_EQ(wheel.add(20), 0);
}

TEST(HandTurnTest, ZoomStepsStayInTheControlRange) {
  const ZoomSteps steps;  // 1..300, step 5
  struct Case {
    int zoom, notches, expected;
  };
  const Case cases[] = {{100, 1, 105},       {100, -1, 95},        {100, 3, 115}, {298, 1, 300},
                        {300, 1, 300},       {4, -1, 1},           {1, -1, 1},    {1, 1, 6},
                        {100, 1000000, 300}, {100, -2000000000, 1}};
  for (const Case& c : cases) EXPECT_EQ(steppedZoom(c.zoom, c.notches, steps), c.expected) << c.zoom;
  EXPECT_EQ(steppedZoom(50, 1, ZoomSteps{10, 60, 20}), 60);
}

TEST(HandTurnTest, KeyStepComesFromTheIncrementAngle) {
  struct Case {
    double increment;
    int step;
  };
  const Case cases[] = {{7.2, 7},
                        {0, 5},
                        {0.4, 5},
                        {0.5, 1},
                        {-12, 12},
                        {360, 360},
                        {1000, 360},
                        {std::numeric_limits<double>::infinity(), 5},
                        {std::numeric_limits<double>::quiet_NaN(), 5}};
  for (const Case& c : cases) EXPECT_EQ(keyStep(c.increment), c.step) << c.increment;
}

TEST(HandTurnTest, KeysTurnLikeDragsInTheirDirection) {
  const ViewAngles now{10, -10, 140, 100};
  const ViewAngles home{0, 0, 0, 50};
  const KeySteps steps{3, 4, 7};
  struct Case {
    HandKey key;
    ViewAngles expected;
  };
  const Case cases[] = {
      {HandKey::Right, {10, -10, 147, 100}},
      {HandKey::Left, {10, -10, 133, 100}},
      {HandKey::Down, {10, -6, 140, 100}},
      {HandKey::Up, {10, -14, 140, 100}},
      {HandKey::PageUp, {7, -10, 140, 100}},
      {HandKey::PageDown, {13, -10, 140, 100}},
      {HandKey::ZoomIn, {10, -10, 140, 105}},
      {HandKey::ZoomOut, {10, -10, 140, 95}},
      {HandKey::Home, home},
  };
  for (const Case& c : cases) EXPECT_EQ(keyPose(now, c.key, steps, {}, home), c.expected) << int(c.key);
  // Keys wrap as drags do.
  EXPECT_EQ(keyPose({0, 0, 358, 100}, HandKey::Right, steps, {}, home).yaw, 5);
  EXPECT_EQ(keyPose({-358, 0, 0, 100}, HandKey::PageUp, steps, {}, home).roll, -1);
}

}  // namespace
}  // namespace kelmo
