#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "fileio/ReadFile.h"
#include "model/ModelFile.h"

namespace kelmo {
namespace {

// The model we ship: it must load cleanly and fill the picture without
// leaving it at any orientation. 26000 units span the picture height at
// zoom 1, so no coordinate may stray beyond half of that.
class ShippedModel : public ::testing::Test {
 protected:
  void SetUp() override {
    FileContent bytes = readWholeFile(KELMO_SOURCE_DIR "/data/Kelmo.dat");
    ASSERT_TRUE(bytes.ok());
    bytes_ = std::move(bytes.bytes);
    result_ = LoadModelFile(bytes_, list_);
  }

  std::string bytes_;
  TObjectDataList list_;
  ModelLoadResult result_;
};

TEST_F(ShippedModel, LoadsWithoutABadToken) {
  EXPECT_TRUE(result_.ok) << "line " << result_.line << ": " << result_.token;
  EXPECT_EQ(bytes_.find('\x1a'), std::string::npos);
  ASSERT_FALSE(bytes_.empty());
  EXPECT_EQ(bytes_.back(), '\n');
}

TEST_F(ShippedModel, StartsWithPenUpAndEndsWithTheUndrawnZeroRecord) {
  ASSERT_GE(list_.Count(), 2u);
  // The pen starts at the surface's corner: without a marker first, a stray
  // line would run from there to the first point.
  EXPECT_TRUE(list_[0].isPenUp());
  const TModelPoint& last = list_[list_.Count() - 1];
  EXPECT_EQ(last.X, 0);
  EXPECT_EQ(last.Y, 0);
  EXPECT_EQ(last.Z, 0);
}

TEST_F(ShippedModel, HasManyPolylinesOfRealPoints) {
  std::size_t markers = 0;
  std::size_t points = 0;
  std::size_t shortestRun = list_.Count();
  std::size_t run = 0;
  for (std::size_t i = 0; i + 1 < list_.Count(); ++i) {  // the last record is never drawn
    if (list_[i].isPenUp()) {
      if (i > 0) shortestRun = std::min(shortestRun, run);
      ++markers;
      run = 0;
      // Two markers in a row would make the second one a drawn point.
      EXPECT_FALSE(list_[i + 1].isPenUp()) << "record " << i + 1;
    } else {
      ++points;
      ++run;
    }
  }
  EXPECT_GE(points, 3000u);
  EXPECT_GE(markers, 150u);
  EXPECT_GE(shortestRun, 2u) << "a polyline of a single point draws nothing";
}

TEST_F(ShippedModel, FillsThePictureWithoutLeavingIt) {
  double lo[3] = {0, 0, 0};
  double hi[3] = {0, 0, 0};
  double maxRadius = 0;
  for (std::size_t i = 0; i < list_.Count(); ++i) {
    const TModelPoint& p = list_[i];
    if (p.isPenUp()) continue;
    const double c[3] = {p.X, p.Y, p.Z};
    for (int a = 0; a < 3; ++a) {
      ASSERT_TRUE(std::isfinite(c[a]));
      ASSERT_LE(std::abs(c[a]), 13000.0) << "record " << i;
      lo[a] = std::min(lo[a], c[a]);
      hi[a] = std::max(hi[a], c[a]);
    }
    maxRadius = std::max(maxRadius, std::sqrt(p.X * p.X + p.Y * p.Y + p.Z * p.Z));
  }
  const double longest = std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]});
  EXPECT_GE(longest, 20000.0);
  EXPECT_LE(longest, 24000.0);
  // Centred: turning about the origin keeps it on the picture.
  for (int a = 0; a < 3; ++a) EXPECT_LE(std::abs(hi[a] + lo[a]) / 2, 1500.0) << "axis " << a;
  EXPECT_LE(maxRadius, 13000.0);
  // The length axis is x: the hull points away from the viewer at zero angles.
  EXPECT_EQ(longest, hi[0] - lo[0]);
}

}  // namespace
}  // namespace kelmo
