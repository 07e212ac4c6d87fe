// What a drag draws of a big model: every k-th polyline, k following the
// time the pictures take.
#include "render/DragPreview.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kelmo {
namespace {

constexpr double M = kPenUp;

// Points are told apart by X; markers are written as 0 in the expectations.
TObjectDataList ModelOf(const std::vector<double>& xs) {
  TObjectDataList model;
  for (const double x : xs) model.Add(x == M ? TModelPoint{M, M, M} : TModelPoint{x, 2 * x, 3 * x});
  return model;
}

std::vector<double> Entries(const TObjectDataList& model) {
  std::vector<double> xs;
  for (std::size_t i = 0; i < model.Count(); ++i) {
    const TModelPoint& p = model[i];
    xs.push_back(p.isPenUp() ? 0 : p.X);
    if (!p.isPenUp()) {
      EXPECT_TRUE(p.Y == 2 * p.X && p.Z == 3 * p.X) << "point " << p.X << " kept whole";
    }
  }
  return xs;
}

TEST(DragPreviewTest, EveryKthPolylineKeepsThosePolylinesWhole) {
  // Polylines: [1 2] before any marker, [3 4 5], [6], [7 8] (after a run of
  // markers), [9] at the end without a closing marker.
  const TObjectDataList model = ModelOf({1, 2, M, 3, 4, 5, M, 6, M, M, M, 7, 8, M, 9});
  const struct {
    std::size_t k;
    std::vector<double> expected;
  } cases[] = {
      {1, {0, 1, 2, 0, 3, 4, 5, 0, 6, 0, 7, 8, 0, 9, 0}},
      {2, {0, 1, 2, 0, 6, 0, 9, 0}},
      {3, {0, 1, 2, 0, 7, 8, 0}},
      {4, {0, 1, 2, 0, 9, 0}},
      {50, {0, 1, 2, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(Entries(everyKthPolyline(model, c.k)), c.expected) << "k " << c.k;
  EXPECT_EQ(everyKthPolyline(ModelOf({M, M}), 2).Count(), 0u) << "markers alone give nothing";
  EXPECT_EQ(everyKthPolyline(TObjectDataList(), 3).Count(), 0u);
}

TEST(DragPreviewTest, StrideDoublesOrHalvesUntilTheBudgetFits) {
  const struct {
    std::size_t k;
    double ms;
    std::size_t expected;
  } cases[] = {
      {1, 10, 1}, {1, 44, 1},   {1, 46, 2}, {1, 4000, 128}, {128, 5, 32},
      {8, 30, 8}, {8, 11.5, 8}, {8, 11, 4}, {2, 1, 1},      {0, 100, 4},
  };
  for (const auto& c : cases)
    EXPECT_EQ(nextPreviewStride(c.k, c.ms, 30), c.expected) << "k " << c.k << " after " << c.ms << " ms";
}

TEST(DragPreviewTest, SubsetFollowsTheStrideAndIsMadeOncePerModel) {
  const TObjectDataList model = ModelOf({M, 1, 2, M, 3, M, 4, 5, M, 6, M});
  DragPreview preview(30);
  EXPECT_EQ(&preview.model(model), &model) << "a model drawn in time is drawn whole";
  preview.fullPictureTook(100);  // four times too slow
  ASSERT_EQ(preview.stride(), 4u);
  const TObjectDataList& subset = preview.model(model);
  EXPECT_EQ(Entries(subset), (std::vector<double>{0, 1, 2, 0}));
  EXPECT_EQ(&preview.model(model), &subset) << "made once";
  preview.dragPictureTook(100);  // still too slow at stride 4
  EXPECT_EQ(preview.stride(), 16u);
  preview.forget();
  EXPECT_EQ(preview.stride(), 1u);
  EXPECT_EQ(&preview.model(model), &model);
}

}  // namespace
}  // namespace kelmo
