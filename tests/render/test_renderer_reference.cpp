// Whole pictures against the reference renderer of RenderTestSupport, written
// from the drawing rules alone (its own line drawer, picture frame and table
// of modes). Random models reach far outside the surface, so the renderer's
// clipping must set exactly the pixels the full line sets.
#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "render/Renderer.h"

namespace kelmo {
namespace {

using namespace kelmo::test;

TEST(RendererReference, RandomModelsInEveryModeMatchTheReference) {
  const std::vector<ModeCase> modes = EveryDisplayMode();
  std::mt19937 random(20261222);
  std::uniform_real_distribution<double> coordinate(-26000, 26000);
  std::uniform_real_distribution<double> angle(-360, 360);
  std::uniform_real_distribution<double> offset(-8000, 8000);
  std::uniform_real_distribution<double> zoom(0.2, 3.0);
  std::uniform_int_distribution<int> length(0, 80);
  std::uniform_int_distribution<int> side(1, 130);
  std::bernoulli_distribution marker(0.15);

  constexpr int kModels = 60;
  int differing = 0;
  for (int n = 0; n < kModels; ++n) {
    TObjectDataList model;
    const int points = length(random);
    for (int p = 0; p < points; ++p) {
      if (marker(random)) {
        model.Add(Marker());
      } else {
        model.Add(TModelPoint{coordinate(random), coordinate(random), coordinate(random)});
      }
    }
    const int width = side(random);
    const int height = side(random);
    for (ModeCase m : modes) {
      for (const int persp : {0, 1}) {
        m.options.perspIndex = persp;
        RenderRequest request = Request(model, m.options, zoom(random));
        request.pose.Yaw = angle(random);
        request.pose.Pitch = angle(random);
        request.pose.Roll = angle(random);
        request.pose.X = offset(random);
        request.pose.Y = offset(random);
        request.pose.Z = offset(random);
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(0xff123456u);
        ASSERT_TRUE(renderPicture(image, request, nullptr));
        const QImage want = ReferencePicture(request, width, height);
        if (image != want && ++differing <= 5) {
          ADD_FAILURE() << "model " << n << " (" << points << " entries), " << m.name
                        << (persp == 1 ? ", parallel" : ", vanishing point") << ", surface " << width << " x "
                        << height;
        }
      }
    }
  }
  EXPECT_EQ(differing, 0);
}

// The reference itself, on lines whose pixels are known by hand, so a
// mistake in it cannot hide one in the renderer.
TEST(RendererReference, ReferenceLineSetsTheTextbookPixels) {
  struct Case {
    int x0, y0, x1, y1;
    std::vector<std::pair<int, int>> pixels;
  };
  const Case cases[] = {
      {0, 0, 4, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
      {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},  // halves step away from the start
      {3, 3, 0, 0, {{3, 3}, {2, 2}, {1, 1}}},
      {1, 0, 1, 3, {{1, 0}, {1, 1}, {1, 2}}},
      {2, 2, 2, 2, {}},
      {-3, 1, 2, 1, {{0, 1}, {1, 1}}},  // starts outside: only the pixels inside
  };
  for (const Case& c : cases) {
    QImage image(6, 6, QImage::Format_RGB32);
    image.fill(kWhite);
    ReferenceLine(image, c.x0, c.y0, c.x1, c.y1, kBlack, false);
    std::set<std::pair<int, int>> want(c.pixels.begin(), c.pixels.end());
    EXPECT_EQ(PixelsOf(image, kBlack), want) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
  }
}

}  // namespace
}  // namespace kelmo
