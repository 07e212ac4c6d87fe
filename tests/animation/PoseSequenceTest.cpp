/*
 * Checks how view angles, per-frame increments and table rows become the poses an animation draws.
 * The single-frame functions are pinned to literal numbers first, and the sequence functions are
 * then compared with them frame by frame, so an error in the basic conversion shows up in the
 * earlier tests. Frames count from 0, while table rows and columns count from 1.
 */
#include "animation/PoseSequence.h"

#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TableRows.h"

namespace kelmo {
namespace {

using test::TableRows;

// EXPECT_DOUBLE_EQ accepts a difference of up to 4 units in the last place and treats 0 and -0 as
// equal, so a negated zero roll still matches 0. Tests that depend on the last bit compare with
// EXPECT_EQ instead.
void ExpectSamePose(const Pose& actual, const Pose& expected) {
  EXPECT_DOUBLE_EQ(actual.X, expected.X);
  EXPECT_DOUBLE_EQ(actual.Y, expected.Y);
  EXPECT_DOUBLE_EQ(actual.Z, expected.Z);
  EXPECT_DOUBLE_EQ(actual.Yaw, expected.Yaw);
  EXPECT_DOUBLE_EQ(actual.Pitch, expected.Pitch);
  EXPECT_DOUBLE_EQ(actual.Roll, expected.Roll);
  EXPECT_DOUBLE_EQ(actual.Zoom, expected.Zoom);
}

TEST(StillPose, TurnsTheYawHalfRoundNegatesTheRollAndScalesTheZoom) {
  struct Case {
    ViewAngles angles;
    Pose expected;
  };
  // Yaw gains 180 without being wrapped: 140 gives 320, -180 gives 0 and 360 gives 540. Zoom goes
  // from percent to a factor, so 250 becomes 2.5.
  const Case cases[] = {
      {{0, -10, 140, 100}, {0, 0, 0, 320, -10, 0, 1}},
      {{30, 45, -180, 250}, {0, 0, 0, 0, 45, -30, 2.5}},
      {{-90, 0, 360, 1}, {0, 0, 0, 540, 0, 90, 0.01}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "yaw " << c.angles.yaw << " zoom " << c.angles.zoomPercent);
    ExpectSamePose(stillPose(c.angles), c.expected);
  }
}

TEST(IncrementFrameCount, AllZeroIncrementsDrawOneFrameOtherwiseTheFrameCount) {
  struct Case {
    Increments increments;
    int frames;
    int expected;
  };
  // The all-zero test comes before the frame count, so {0, 0, 0} gives 1 even for 0 frames. With a
  // nonzero increment the count is used as it stands, except that -4 is raised to 0.
  const Case cases[] = {
      {{0, 0, 0}, 50, 1},  {{0, 0, 0}, 0, 1},     {{0, 0, 7.2}, 50, 50}, {{-1, 0, 0}, 3, 3},
      {{0, 0.5, 0}, 1, 1}, {{7.2, 0, 7.2}, 0, 0}, {{1, 1, 1}, -4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.increments.roll << " " << c.increments.pitch << " "
                                    << c.increments.yaw << " x" << c.frames);
    EXPECT_EQ(incrementFrameCount(c.increments, c.frames), c.expected);
  }
}

TEST(IncrementPose, EachFrameAddsTheIncrementsOnceMore) {
  const ViewAngles start{0, -10, 140, 100};
  const Increments steps{7.2, 0, 7.2};
  ExpectSamePose(incrementPose(start, steps, 0), stillPose(start));
  // Yaw is 140 + 180 + 2 * 7.2 = 334.4. The roll is negated after its increments are added, which
  // gives -(0 + 2 * 7.2) = -14.4.
  ExpectSamePose(incrementPose(start, steps, 2), Pose{0, 0, 0, 334.4, -10, -14.4, 1});
  ExpectSamePose(incrementPose(start, steps, 49), Pose{0, 0, 0, 672.8, -10, -352.8, 1});
  // The pitch advances too, and a negative increment turns the other way.
  ExpectSamePose(incrementPose(ViewAngles{10, 5, 0, 50}, Increments{-2, 3, -1}, 4),
                 Pose{0, 0, 0, 176, 17, -2, 0.5});
}

TEST(IncrementPose, MultipliesTheStepRatherThanAddingItUp) {
  // Frame j is start + step * j; adding the step frame after frame drifts in
  // the last bits (320 + 7.2 + 7.2 + 7.2 is not 320 + 7.2 * 3).
  const Pose pose = incrementPose(ViewAngles{-1, 2, 140, 100}, Increments{0.7, 1.1, 7.2}, 3);
  double added = 320;
  for (int k = 0; k < 3; ++k) added += 7.2;
  // Proves that the two ways of computing really differ for these numbers; if they agreed, the
  // exact comparisons below could not tell them apart.
  ASSERT_NE(added, 320 + 7.2 * 3);
  // Exact equality is intended, because the tolerance of EXPECT_DOUBLE_EQ could hide the drift
  // this test looks for.
  EXPECT_EQ(pose.Yaw, 320 + 7.2 * 3);
  EXPECT_EQ(pose.Pitch, 2 + 1.1 * 3);
  EXPECT_EQ(pose.Roll, 1 - 0.7 * 3);
}

TEST(IncrementPoses, IsTheFrameByFrameSequence) {
  const ViewAngles start{3, -10, 140, 120};
  struct Case {
    Increments increments;
    int frames;
    std::size_t expected;
  };
  const Case cases[] = {{{7.2, 0, 7.2}, 50, 50}, {{0, 0, 0}, 50, 1}, {{0, 1, 0}, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "frames " << c.frames);
    const std::vector<Pose> poses = incrementPoses(start, c.increments, c.frames);
    // Fatal on purpose: with a wrong length, such as an empty sequence, the loop below could pass
    // without comparing the expected frames.
    ASSERT_EQ(poses.size(), c.expected);
    for (std::size_t k = 0; k < poses.size(); ++k) {
      EXPECT_EQ(poses[k], incrementPose(start, c.increments, static_cast<int>(k))) << "frame " << k;
    }
  }
}

TEST(TablePoses, OneFramePerRowInRowOrderWithOrWithoutAlignment) {
  const TableRows table{{0, 0, 0, 10, 5, 30, 1}, {0, 1, 1, 0, 0, 0, 2}, {1, 1, 1, 0, 0, 90, 0.5}};
  for (const bool align : {false, true}) {
    SCOPED_TRACE(align ? "aligned" : "plain");
    ASSERT_EQ(tableFrameCount(table), 3);
    const std::vector<Pose> poses = tablePoses(table, align);
    ASSERT_EQ(poses.size(), 3u);
    for (int k = 0; k < 3; ++k) {
      // Frame k comes from table row k + 1, because rows are numbered from 1.
      EXPECT_EQ(poses[k], PoseFromTable(table, k + 1, align)) << "frame " << k;
      EXPECT_EQ(tablePose(table, k, align), poses[k]) << "frame " << k;
    }
  }
  // Alignment changes what is drawn: the first row heads away and climbs.
  EXPECT_NEAR(tablePoses(table, true)[0].Yaw, 30 + 180 + 180, 1e-12);
  EXPECT_DOUBLE_EQ(tablePoses(table, false)[0].Yaw, 210);
  // Coordinates are scaled by 1000, so 1 becomes 1000, and the yaw of 90 is turned to 270. The
  // zoom is already a factor here and stays 0.5.
  ExpectSamePose(tablePoses(table, false)[2], Pose{1000, 1000, 1000, 270, 0, 0, 0.5});
}

// Reports no rows and has no usable number in its cells, so an empty result has to follow from the
// row count alone.
class NoRows : public CellSource {
 public:
  int dataRowCount() const override { return 0; }
  double cellValue(int, int) const override { return std::numeric_limits<double>::quiet_NaN(); }
};

TEST(TablePoses, ATableWithoutRowsHasNoFrames) {
  EXPECT_EQ(tableFrameCount(NoRows()), 0);
  EXPECT_TRUE(tablePoses(NoRows(), true).empty());
}

}  // namespace
}  // namespace kelmo
