// The view driver without a window: which pictures each animation choice
// draws, what it reads once and what anew for every frame, and stopping.
#include "animation/ViewDriver.h"

#include <vector>

#include <gtest/gtest.h>

#include "TableRows.h"

namespace kelmo {
namespace {

using test::At;
using test::TableRows;

// A window whose values the test changes from inside stopAfterFrame, as the
// handlers run between frames change the controls.
struct ScriptedWindow {
  ViewAngles angles{0, 0, 0, 100};
  Increments steps{0, 0, 10};
  int frames = 4;
  TableRows table{At(0, 0, 0), At(100, 0, 0), At(200, 0, 0), At(300, 0, 0)};
  bool align = false;
  int stopAfter = -1;  // frames drawn before stopAfterFrame answers true; -1 never
  std::function<void(int drawn)> between;

  struct Drawn {
    Pose pose;
    bool fresh;
  };
  std::vector<Drawn> drawn;
  int stopQuestions = 0;

  ViewDriverWindow window() {
    ViewDriverWindow w;
    w.angles = [this] { return angles; };
    w.increments = [this] { return steps; };
    w.incrementFrames = [this] { return frames; };
    w.table = [this]() -> const CellSource& { return table; };
    w.alignWithFlightPath = [this] { return align; };
    w.draw = [this](const Pose& pose, bool fresh) { drawn.push_back({pose, fresh}); };
    w.stopAfterFrame = [this] {
      ++stopQuestions;
      if (between) between(static_cast<int>(drawn.size()));
      return static_cast<int>(drawn.size()) == stopAfter;
    };
    return w;
  }
};

TEST(ViewDriver, StillDrawsOnePictureAndAsksNothingAfterIt) {
  ScriptedWindow w;
  w.angles = {5, 10, 20, 150};
  EXPECT_TRUE(driveView(AnimationChoice::Still, w.window()));
  ASSERT_EQ(w.drawn.size(), 1u);
  EXPECT_EQ(w.drawn[0].pose, stillPose(w.angles));
  EXPECT_FALSE(w.drawn[0].fresh);
  EXPECT_EQ(w.stopQuestions, 0);
}

TEST(ViewDriver, NoChoiceDrawsNothing) {
  ScriptedWindow w;
  EXPECT_TRUE(driveView(AnimationChoice::NoneChecked, w.window()));
  EXPECT_TRUE(w.drawn.empty());
  EXPECT_EQ(w.stopQuestions, 0);
}

// The steps and the frame count hold from the start; the angles follow a
// change made between frames.
TEST(ViewDriver, IncrementsTakeStepsOnceAndAnglesForEveryFrame) {
  ScriptedWindow w;
  w.between = [&](int drawn) {
    if (drawn != 2) return;
    w.angles.yaw = 90;
    w.steps = {1, 1, 1};
    w.frames = 2;
  };
  EXPECT_TRUE(driveView(AnimationChoice::Increments, w.window()));
  ASSERT_EQ(w.drawn.size(), 4u);
  const Increments steps{0, 0, 10};
  EXPECT_EQ(w.drawn[1].pose, incrementPose({0, 0, 0, 100}, steps, 1));
  EXPECT_EQ(w.drawn[2].pose, incrementPose({0, 0, 90, 100}, steps, 2));
  EXPECT_EQ(w.drawn[3].pose, incrementPose({0, 0, 90, 100}, steps, 3));
  for (const auto& d : w.drawn) EXPECT_FALSE(d.fresh);
  EXPECT_EQ(w.stopQuestions, 4);
}

TEST(ViewDriver, TableDrawsEachRowOnAFreshSurfaceAndReadsTheTableAnew) {
  ScriptedWindow w;
  w.between = [&](int drawn) {
    if (drawn != 1) return;
    w.align = true;  // the flight-path choice changes between frames
    // and the rows, which grow by one
    w.table = TableRows{At(0, 0, 0), At(0, 50, 0), At(0, 100, 0), At(0, 150, 0), At(0, 200, 0)};
  };
  EXPECT_TRUE(driveView(AnimationChoice::Table, w.window()));
  // Four frames, as the table had at the start.
  ASSERT_EQ(w.drawn.size(), 4u);
  const TableRows before{At(0, 0, 0), At(100, 0, 0), At(200, 0, 0), At(300, 0, 0)};
  EXPECT_EQ(w.drawn[0].pose, tablePose(before, 0, false));
  for (int k = 1; k < 4; ++k) EXPECT_EQ(w.drawn[std::size_t(k)].pose, tablePose(w.table, k, true)) << k;
  for (const auto& d : w.drawn) EXPECT_TRUE(d.fresh);
}

TEST(ViewDriver, StopAfterAFrameEndsEitherAnimation) {
  for (const AnimationChoice choice : {AnimationChoice::Increments, AnimationChoice::Table}) {
    ScriptedWindow w;
    w.stopAfter = 2;
    EXPECT_FALSE(driveView(choice, w.window()));
    EXPECT_EQ(w.drawn.size(), 2u);
    EXPECT_EQ(w.stopQuestions, 2);
  }
}

}  // namespace
}  // namespace kelmo
