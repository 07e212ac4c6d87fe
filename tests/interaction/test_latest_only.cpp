// Picture coalescing: one scheduled draw per burst, and it draws the latest.
#include <gtest/gtest.h>

#include "interaction/HandTurn.h"
#include "interaction/LatestOnly.h"

namespace kelmo {
namespace {

TEST(LatestOnlyTest, ABurstSchedulesOneDrawOfTheLatestValue) {
  LatestOnly<ViewAngles> pictures;
  int scheduled = 0;
  for (int yaw = 0; yaw < 50; ++yaw) scheduled += pictures.offer(ViewAngles{0, 0, yaw, 100}) ? 1 : 0;
  EXPECT_EQ(scheduled, 1);
  ASSERT_TRUE(pictures.waiting());
  EXPECT_EQ(pictures.take(), (ViewAngles{0, 0, 49, 100}));
  EXPECT_FALSE(pictures.take().has_value());  // a second turn of the loop draws nothing
}

TEST(LatestOnlyTest, AfterADrawTheNextOfferSchedulesAgainAndDropCancels) {
  LatestOnly<int> pictures;
  EXPECT_TRUE(pictures.offer(1));
  EXPECT_EQ(pictures.take(), 1);
  EXPECT_TRUE(pictures.offer(2));
  EXPECT_FALSE(pictures.offer(3));
  pictures.drop();
  EXPECT_FALSE(pictures.waiting());
  EXPECT_FALSE(pictures.take().has_value());
  EXPECT_TRUE(pictures.offer(4));
}

}  // namespace
}  // namespace kelmo
