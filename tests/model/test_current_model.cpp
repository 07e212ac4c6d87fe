/*
 * Checks that a replace swaps points and source text together, keeps the points object at one
 * address, and then calls the listeners in the order they were added.
 */
#include "model/CurrentModel.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kelmo {
namespace {

// Point i lies at x = i, so a count and one coordinate identify a model.
TObjectDataList PointsAlongX(int count) {
  TObjectDataList points;
  for (int i = 0; i < count; ++i) AddModelPoint(points, i, 0, 0);
  return points;
}

TEST(CurrentModel, StartsEmptyWithoutSource) {
  const CurrentModel model;
  EXPECT_TRUE(model.points().empty());
  EXPECT_TRUE(model.source().empty());
}

TEST(CurrentModel, ReplaceSwapsTheWholeModelBehindTheSameReference) {
  CurrentModel model;
  const TObjectDataList& shown = model.points();
  model.replace(PointsAlongX(3), "first.dat");
  ASSERT_EQ(shown.Count(), 3u);
  EXPECT_EQ(shown[2].X, 2);
  EXPECT_EQ(model.source(), "first.dat");

  // Without a second argument the source becomes empty; the old name must not linger.
  model.replace(PointsAlongX(1));
  EXPECT_EQ(&model.points(), &shown);
  EXPECT_EQ(shown.Count(), 1u) << "nothing of the old model is kept";
  EXPECT_TRUE(model.source().empty());
}

TEST(CurrentModel, ListenersRunInOrderAfterEachReplaceAndSeeTheNewModel) {
  CurrentModel model;
  std::vector<std::string> heard;
  model.onChanged(
      [&](const CurrentModel& m) { heard.push_back("a" + std::to_string(m.points().Count()) + m.source()); });
  model.onChanged(
      [&](const CurrentModel& m) { heard.push_back("b" + std::to_string(m.points().Count()) + m.source()); });
  model.replace(PointsAlongX(2), "x");
  model.replace(TObjectDataList{}, "y");
  // "a2x" reads as listener a, two points, source x.
  EXPECT_EQ(heard, (std::vector<std::string>{"a2x", "b2x", "a0y", "b0y"}));
}

}  // namespace
}  // namespace kelmo
