/*
 * Checks a widget that paints a bitmap of its own: when that bitmap is made, how a copy between
 * two widgets is clipped, and what a paint shows. The first canvas() call fixes the bitmap's size,
 * so tests that need a particular size call resize() before it. Results of a copy are read back
 * through picture().
 */
#include "render/Bildflaeche.h"

#include <gtest/gtest.h>
#include <QPixmap>

namespace kelmo {
namespace {

TEST(BildflaecheTest, StartsAtHundredSquareAndMakesItsBitmapOnFirstUse) {
  QWidget panel;
  TBildflaeche surface(&panel);
  EXPECT_EQ(surface.size(), QSize(100, 100));
  EXPECT_EQ(surface.parentWidget(), &panel);
  EXPECT_FALSE(surface.hasCanvas());
  surface.resize(64, 40);
  QImage& canvas = surface.canvas();
  EXPECT_TRUE(surface.hasCanvas());
  EXPECT_EQ(canvas.size(), QSize(64, 40)) << "made at the size the control has then";
  EXPECT_EQ(canvas.format(), QImage::Format_RGB32);
  surface.resize(200, 200);
  EXPECT_EQ(surface.canvas().size(), QSize(64, 40)) << "a later resize keeps the bitmap";
  EXPECT_EQ(&surface.canvas(), &canvas);
}

TEST(BildflaecheTest, CopyIsClippedToBothBitmaps) {
  TBildflaeche source(nullptr), target(nullptr);
  source.resize(30, 20);
  target.resize(50, 10);
  source.canvas().fill(qRgb(255, 0, 0));
  // The bitmaps share 30 by 10 pixels, so (29, 9) is the last one copied; a copy one row or column
  // short would leave it green.
  source.canvas().setPixel(29, 9, qRgb(0, 0, 255));
  target.canvas().fill(qRgb(0, 255, 0));
  // The window's client size is larger than both bitmaps.
  target.copyFrom(source, 640, 480);
  EXPECT_EQ(target.picture().size(), QSize(50, 10));
  EXPECT_EQ(target.picture().pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(target.picture().pixel(29, 9), qRgb(0, 0, 255));
  EXPECT_EQ(target.picture().pixel(30, 0), qRgb(0, 255, 0)) << "beyond the source stays";
  // A smaller rectangle copies only that much.
  target.canvas().fill(qRgb(0, 255, 0));
  target.copyFrom(source, 5, 3);
  // (4, 2) is the last pixel of a 5 by 3 copy; its right and lower neighbours must stay green.
  EXPECT_EQ(target.picture().pixel(4, 2), qRgb(255, 0, 0));
  EXPECT_EQ(target.picture().pixel(5, 2), qRgb(0, 255, 0));
  EXPECT_EQ(target.picture().pixel(4, 3), qRgb(0, 255, 0));
}

TEST(BildflaecheTest, CopyFromASurfaceWithoutBitmapChangesNothing) {
  TBildflaeche source(nullptr), target(nullptr);
  // Never resized, the target is 100 by 100, so (50, 50) lies inside it.
  target.canvas().fill(qRgb(1, 2, 3));
  target.copyFrom(source, 100, 100);
  // Being copied from must not make the source's bitmap, as canvas() would.
  EXPECT_FALSE(source.hasCanvas());
  EXPECT_EQ(target.picture().pixel(50, 50), qRgb(1, 2, 3));
}

TEST(BildflaecheTest, PaintsItsPicture) {
  TBildflaeche surface(nullptr);
  surface.resize(20, 10);
  surface.canvas().fill(qRgb(0, 0, 0));
  surface.canvas().setPixel(7, 3, qRgb(255, 255, 0));
  const QImage shown = surface.grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), QSize(20, 10));
  EXPECT_EQ(shown.pixel(7, 3), qRgb(255, 255, 0));
  EXPECT_EQ(shown.pixel(8, 3), qRgb(0, 0, 0));
}

}  // namespace
}  // namespace kelmo
