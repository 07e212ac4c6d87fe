// Whole pictures against a reference renderer written here from the drawing
// rules alone: a textbook Bresenham that steps every pixel of the unclipped
// line and keeps those inside the image, the walk over the list with its
// pen-up markers, the pen carried from picture to picture, and the pens of
// each mode. Random models reach far outside the surface, so the
// renderer's clipping must set exactly the pixels the full line sets.
#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "render/Projection.h"
#include "render/Renderer.h"

namespace kelmo {
namespace {

using namespace kelmo::test;

void Plot(QImage& image, std::int64_t x, std::int64_t y, QRgb pen, bool merge) {
  if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return;
  auto* row = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
  row[x] = merge ? (row[x] | pen) : pen;
}

// From (x0, y0) towards (x1, y1), the end pixel left out; the minor axis
// steps once the accumulated error reaches half a pixel.
void ReferenceLine(QImage& image, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                   QRgb pen, bool merge) {
  const std::int64_t dx = x1 > x0 ? x1 - x0 : x0 - x1;
  const std::int64_t dy = y1 > y0 ? y1 - y0 : y0 - y1;
  const std::int64_t stepX = x1 >= x0 ? 1 : -1;
  const std::int64_t stepY = y1 >= y0 ? 1 : -1;
  const bool xMajor = dx >= dy;
  const std::int64_t major = xMajor ? dx : dy;
  const std::int64_t minor = xMajor ? dy : dx;
  std::int64_t x = x0;
  std::int64_t y = y0;
  std::int64_t error = 0;
  for (std::int64_t i = 0; i < major; ++i) {
    Plot(image, x, y, pen, merge);
    if (xMajor) {
      x += stepX;
    } else {
      y += stepY;
    }
    error += 2 * minor;
    if (error >= major) {
      error -= 2 * major;
      if (xMajor) {
        y += stepY;
      } else {
        x += stepX;
      }
    }
  }
}

QImage ReferencePicture(const RenderRequest& request, int width, int height) {
  const DisplayMode mode = displayModeFor(request.options);
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(mode.background);
  const TObjectDataList& list = *request.model;
  const std::size_t count = list.Count();
  const ProjectionMode projection =
      request.options.perspIndex == 1 ? ProjectionMode::Parallel : ProjectionMode::VanishingPoint;
  std::int64_t penX = 0;
  std::int64_t penY = 0;  // not reset between the pictures
  for (int i = 1; i <= mode.pictures; ++i) {
    const Pose& pose = request.pose;
    const double yaw = mode.pictures == 2 ? pose.Yaw + (i - 1.5) * 3 : pose.Yaw;
    const ViewMatrixEntries matrix = ViewMatrix(yaw, pose.Pitch, pose.Roll);
    const PictureFrameValues frame = PictureFrame(width, height, request.screenWidth, request.screenHeight,
                                                  mode.stacked, i, request.options.reversePr, pose.Zoom);
    const QRgb pen = i == 1 ? mode.pen1 : mode.pen2;
    const bool merge = i == 2 && mode.mergeSecond;
    std::size_t k = 0;
    while (count >= 2) {
      std::size_t entry = k++;
      bool move = false;
      const TModelPoint& taken = list[entry];
      if (taken.X == 99999 && taken.Y == 99999 && taken.Z == 99999) {
        entry = k++;
        move = true;
      }
      const ProjectedPoint p = ProjectPoint(matrix, pose.X, pose.Y, pose.Z, projection, frame, list[entry]);
      if (!move) ReferenceLine(image, penX, penY, p.px, p.py, pen, merge);
      penX = p.px;
      penY = p.py;
      if (k >= count - 1) break;
    }
  }
  return image;
}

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
