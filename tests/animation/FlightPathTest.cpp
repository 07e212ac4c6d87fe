/*
 * Checks how a table row becomes a pose. FlightPathAngles derives heading and climb in degrees
 * from the positions around a row, and PoseFromTable converts the row's own columns and adds those
 * angles when alignment is on. The first group tests the angles alone, so the pose tests can rely
 * on simple steps with known directions.
 */
#include "animation/FlightPath.h"

#include <cmath>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

#include "TableRows.h"

namespace kelmo {
namespace {

using test::At;
using test::TableRows;

// Absolute, in degrees. Doubles near 390, the largest angle here, lie about 6e-14 apart, which
// leaves room for a few rounding steps.
constexpr double kTolerance = 1e-12;

struct AngleCase {
  std::string name;
  TableRows table;
  // Counts from 1, so the last row's number equals the table size.
  int row;
  // 0 points along negative y, 90 along positive x, 180 along positive y and -90 along negative x.
  double heading;
  double climb;
};

void PrintTo(const AngleCase& c, std::ostream* os) { *os << c.name; }

class FlightPathAnglesTest : public testing::TestWithParam<AngleCase> {};

TEST_P(FlightPathAnglesTest, HeadingAndClimb) {
  const AngleCase& c = GetParam();
  // Start values outside the valid range, so an output left unset fails the test. The call takes
  // climb before heading, the reverse of the order in AngleCase.
  double climb = -1000, heading = -1000;
  FlightPathAngles(c.table, c.row, climb, heading);
  EXPECT_NEAR(heading, c.heading, kTolerance);
  EXPECT_NEAR(climb, c.climb, kTolerance);
  // The range is half open, so a direction has one form: left is -90 and not 270, away to the left
  // is 225 and not -135.
  EXPECT_GE(heading, -90.0);
  EXPECT_LT(heading, 270.0);
}

const double kAtan34 = std::atan(0.75) * 180 / std::numbers::pi;  // 36.87 degrees

// An inner row steps from the row before to the row after, ignoring its own position. The step (3,
// -4, 5) covers 5 on the ground and 5 upwards, hence climb 45. In the extreme case the x
// difference, 2e308, exceeds the largest double, yet the expected angles follow from the ratio 2 :
// -1 : 1.
INSTANTIATE_TEST_SUITE_P(
    Motion, FlightPathAnglesTest,
    testing::Values(
        AngleCase{"RightFirstRow", {At(0, 0, 0), At(1, 0, 0)}, 1, 90, 0},
        AngleCase{"RightLastRow", {At(0, 0, 0), At(1, 0, 0)}, 2, 90, 0},
        AngleCase{"Left", {At(0, 0, 0), At(-1, 0, 0)}, 1, -90, 0},
        AngleCase{"TowardsViewer", {At(0, 0, 0), At(0, -1, 0)}, 1, 0, 0},
        AngleCase{"Away", {At(0, 0, 0), At(0, 1, 0)}, 1, 180, 0},
        AngleCase{"AwayLeftIs225Not135", {At(0, 0, 0), At(-1, 1, 0)}, 1, 225, 0},
        AngleCase{"AwayRight", {At(0, 0, 0), At(1, 1, 0)}, 1, 135, 0},
        AngleCase{"TowardsRight", {At(0, 0, 0), At(1, -1, 0)}, 1, 45, 0},
        AngleCase{"TowardsLeft", {At(0, 0, 0), At(-1, -1, 0)}, 1, -45, 0},
        AngleCase{"StraightUp", {At(0, 0, 0), At(0, 0, 1)}, 1, 90, 90},
        AngleCase{"StraightDown", {At(0, 0, 0), At(0, 0, -1)}, 1, 90, -90},
        AngleCase{"Climb45", {At(0, 0, 0), At(0, 1, 1)}, 1, 180, 45},
        AngleCase{"ClimbOverSlantedGround", {At(0, 0, 0), At(3, -4, 5)}, 1, kAtan34, 45},
        AngleCase{"DescentIsNegative", {At(0, 0, 0), At(0, -2, -2)}, 1, 0, -45},
        AngleCase{"InnerRowUsesNeighboursOnly", {At(0, 0, 0), At(5, 5, 5), At(0, -1, 0)}, 2, 0, 0},
        AngleCase{"FirstRowStepsToSecond", {At(0, 0, 0), At(0, -1, 0), At(1, -1, 0)}, 1, 0, 0},
        AngleCase{"LastRowStepsFromPrevious", {At(0, 0, 0), At(0, -1, 0), At(1, -1, 0)}, 3, 90, 0},
        AngleCase{"OneRow", {At(3, 4, 5)}, 1, 0, 0},
        AngleCase{"NoMotion", {At(2, 2, 2), At(2, 2, 2)}, 1, 0, 0},
        AngleCase{"InnerRowWithoutNeighbourMotion", {At(1, 1, 1), At(9, 9, 9), At(1, 1, 1)}, 2, 0, 0},
        AngleCase{"ScaleDoesNotMatter", {At(0, 0, 0), At(-1000, 1000, 0)}, 1, 225, 0},
        AngleCase{"ExtremePositionsStayFinite",
                  {At(-1e308, 0, 0), At(1e308, -1e308, 1e308)},
                  1,
                  std::atan(2.0) * 180 / std::numbers::pi,
                  std::atan(1 / std::sqrt(5.0)) * 180 / std::numbers::pi}),
    [](const testing::TestParamInfo<AngleCase>& info) { return info.param.name; });

// Positions are scaled by 1000 with x and y exchanged, yaw gains 180 (30 gives 210), and roll
// changes sign.
TEST(PoseFromTable, MapsTheRowWithoutAlignment) {
  const TableRows table{{1, 2, 3, 10, 20, 30, 1.5}, {9, 9, 9, 0, 0, 0, 1}};
  const Pose pose = PoseFromTable(table, 1, false);
  EXPECT_DOUBLE_EQ(pose.X, 2000);  // table y is depth
  EXPECT_DOUBLE_EQ(pose.Y, 1000);  // table x is horizontal
  EXPECT_DOUBLE_EQ(pose.Z, 3000);
  EXPECT_DOUBLE_EQ(pose.Yaw, 210);
  EXPECT_DOUBLE_EQ(pose.Pitch, 20);
  EXPECT_DOUBLE_EQ(pose.Roll, -10);
  EXPECT_DOUBLE_EQ(pose.Zoom, 1.5);
}

// Both rows see the same step (0, 1, 1), so heading is 180 and climb 45. Yaw becomes 390 and is
// not wrapped.
TEST(PoseFromTable, AlignmentAddsHeadingToYawAndClimbToPitch) {
  const TableRows table{{0, 0, 0, 10, 5, 30, 1}, {0, 1, 1, 10, 5, 30, 2}};
  for (const int row : {1, 2}) {
    const Pose aligned = PoseFromTable(table, row, true);
    EXPECT_NEAR(aligned.Yaw, 30 + 180 + 180, kTolerance) << row;
    EXPECT_NEAR(aligned.Pitch, 5 + 45, kTolerance) << row;
    EXPECT_DOUBLE_EQ(aligned.Roll, -10) << row;
    const Pose plain = PoseFromTable(table, row, false);
    EXPECT_DOUBLE_EQ(plain.Yaw, 210) << row;
    EXPECT_DOUBLE_EQ(plain.Pitch, 5) << row;
  }
  EXPECT_DOUBLE_EQ(PoseFromTable(table, 2, true).Zoom, 2);
}

// A single row has no neighbour to step to, so heading and climb are 0 and alignment changes
// nothing.
TEST(PoseFromTable, OneRowTableWithAlignmentKeepsTheRowsOwnAngles) {
  const TableRows table{{4, 5, 6, 10, 20, 30, 0.5}};
  const Pose pose = PoseFromTable(table, 1, true);
  EXPECT_DOUBLE_EQ(pose.Yaw, 210);
  EXPECT_DOUBLE_EQ(pose.Pitch, 20);
  EXPECT_DOUBLE_EQ(pose.Roll, -10);
  EXPECT_DOUBLE_EQ(pose.X, 5000);
  EXPECT_DOUBLE_EQ(pose.Y, 4000);
  EXPECT_DOUBLE_EQ(pose.Z, 6000);
  EXPECT_DOUBLE_EQ(pose.Zoom, 0.5);
}

}  // namespace
}  // namespace kelmo
