// The sizes the program is built for: a model of two million points, an
// animation of the table's 32 767 rows and a settings value of 10 000
// characters, each read whole (or cut where the format says) without a
// finding, and the point list no bigger than it needs to be.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "animation/AnimationFile.h"
#include "animation/CellValue.h"
#include "model/ModelFile.h"
#include "render/Renderer.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"
#include "support/ReliabilitySupport.h"

namespace kelmo::test {
namespace {

constexpr std::size_t kBigModelPoints = 2'000'000;
constexpr std::size_t kPointsPerPolyline = 1000;

// Point i of a coil around the x axis, of the size of the shipped model.
void coilPoint(std::size_t i, double& x, double& y, double& z) {
  const double t = static_cast<double>(i) * 0.01;
  x = -9000.0 + std::fmod(static_cast<double>(i) * 0.9, 18000.0);
  y = 4000.0 * std::cos(t);
  z = 4000.0 * std::sin(t);
}

// The model text: `points` records (a pen-up marker before every polyline
// counts as one), each written with `format`, and a final line end.
std::string modelText(std::size_t points, const char* format) {
  std::string text;
  char line[128];
  for (std::size_t i = 0; i < points; ++i) {
    double x, y, z;
    coilPoint(i, x, y, z);
    if (i % kPointsPerPolyline == 0) x = y = z = kPenUp;
    const int n = std::snprintf(line, sizeof line, format, x, y, z);
    text.append(line, static_cast<std::size_t>(n));
  }
  return text;
}

struct PictureCounts {
  std::size_t background = 0, red = 0, green = 0, other = 0;
};

PictureCounts countColours(const QImage& image, QRgb background) {
  PictureCounts counts;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = line[x] & 0xffffff;
      if (c == (background & 0xffffff)) {
        ++counts.background;
      } else {
        if (qRed(c) == 255) ++counts.red;
        if (qGreen(c) == 255) ++counts.green;
        if (qRed(c) != 255 && qGreen(c) != 255) ++counts.other;
      }
    }
  }
  return counts;
}

TEST(Limits, TwoMillionPointsLoadAndRenderFlatAndRedGreen) {
  const std::string text = modelText(kBigModelPoints, "%.1f %.1f %.1f\n");
  ASSERT_GT(text.size(), 30u << 20);  // about 40 MB, as the shipped model's lines are

  TObjectDataList list;
  const std::size_t heapBefore = heapInUse();
  const ModelLoadResult result = LoadModelFile(text, list);
  const std::size_t heapAfter = heapInUse();
  ASSERT_TRUE(result.ok) << "line " << result.line << ": " << result.token;
  // The final line end adds the all-zero record.
  ASSERT_EQ(list.Count(), kBigModelPoints + 1);
  double x, y, z;
  coilPoint(kBigModelPoints - 1, x, y, z);
  EXPECT_NEAR(list[kBigModelPoints - 1].X, x, 0.05);
  EXPECT_NEAR(list[kBigModelPoints - 1].Z, z, 0.05);
  EXPECT_TRUE(list[kBigModelPoints - kPointsPerPolyline].isPenUp());
  EXPECT_LE(heapAfter - heapBefore, 32 * list.Count())
      << "bytes per point: " << double(heapAfter - heapBefore) / double(list.Count());

  RenderRequest request;
  request.model = &list;
  request.pose = Pose{0, 0, 0, 320, -10, 0, 1};
  request.screenWidth = 1024;
  request.screenHeight = 768;
  request.options.perspIndex = 1;

  QImage flat(640, 480, QImage::Format_RGB32);
  request.options.dimIndex = 0;
  ASSERT_TRUE(renderPicture(flat, request, nullptr));
  const PictureCounts f = countColours(flat, qRgb(255, 255, 255));
  EXPECT_GT(f.other, 1000u) << "the coil draws black lines on white";
  EXPECT_GT(f.background, 1000u);

  QImage pair(640, 480, QImage::Format_RGB32);
  request.options.dimIndex = 1;
  request.options.brilleIndex = 1;
  ASSERT_TRUE(renderPicture(pair, request, nullptr));
  const PictureCounts p = countColours(pair, qRgb(0, 0, 0));
  EXPECT_GT(p.red, 1000u);
  EXPECT_GT(p.green, 1000u);
  EXPECT_GT(p.background, 1000u);
}

// The list's memory follows the point count whatever the file's number
// style: no reserve guess from the file size may leave it half empty.
TEST(Limits, PointListHoldsAtMost32BytesPerPointForEveryNumberStyle) {
  struct Style {
    const char* name;
    const char* format;
  };
  const Style styles[] = {
      {"whole numbers", "%.0f %.0f %.0f\n"},    {"one decimal", "%.1f %.1f %.1f\n"},
      {"full precision", "%.9f %.9f %.9f\r\n"}, {"one record per line, padded", "%14.4f%14.4f%14.4f\n"},
      {"all on one line", "%.2f %.2f %.2f "},
  };
  constexpr std::size_t kPoints = 300'000;
  for (const Style& style : styles) {
    SCOPED_TRACE(style.name);
    const std::string text = modelText(kPoints, style.format);
    TObjectDataList list;
    const std::size_t heapBefore = heapInUse();
    ASSERT_TRUE(LoadModelFile(text, list).ok);
    const std::size_t used = heapInUse() - heapBefore;
    ASSERT_EQ(list.Count(), kPoints + 1);
    EXPECT_LE(used, 32 * list.Count()) << double(text.size()) / double(kPoints) << " bytes of text and "
                                       << double(used) / double(list.Count()) << " bytes of list per point";
  }
}

// A bad token stops the reading; the points before it stay, and so must no
// more memory than they need.
TEST(Limits, PointListStopsAtABadTokenWithoutTheRoomForTheRest) {
  std::string text =
      modelText(1000, "%.1f %.1f %.1f\n") + "1,5 2 3\n" + modelText(300'000, "%.1f %.1f %.1f\n");
  TObjectDataList list;
  const std::size_t heapBefore = heapInUse();
  const ModelLoadResult result = LoadModelFile(text, list);
  const std::size_t used = heapInUse() - heapBefore;
  ASSERT_FALSE(result.ok);
  EXPECT_EQ(result.line, 1001u);
  EXPECT_EQ(result.token, "1,5");
  ASSERT_EQ(list.Count(), 1000u);
  EXPECT_LE(used, 32 * list.Count());
}

KeyFrame frameFor(int row) {
  KeyFrame f;
  f.x = row * 0.5;
  f.y = -row * 0.25;
  f.z = row % 100;
  f.roll = row % 360;
  f.pitch = -(row % 90);
  f.yaw = (row * 7) % 720;
  f.zoom = 0.5 + (row % 10) * 0.25;
  return f;
}

TEST(Limits, AnimationOfTheFullTableParsesEveryRow) {
  std::vector<KeyFrame> frames;
  for (int r = 1; r <= kMaxAnimationRows; ++r) frames.push_back(frameFor(r));
  const std::string text = formatAnimationFile(false, frames);

  const AnimationFileContent content = parseAnimationFile(text);
  ASSERT_EQ(content.items.size(), std::size_t(kMaxAnimationRows));
  EXPECT_EQ(content.validCount(), kMaxAnimationRows);
  EXPECT_EQ(content.flightPathAlign, false);
  for (int r : {1, 2, 16384, kMaxAnimationRows - 1, kMaxAnimationRows}) {
    SCOPED_TRACE(r);
    const KeyFrame& got = content.items[std::size_t(r - 1)].frame;
    const KeyFrame want = frameFor(r);
    EXPECT_DOUBLE_EQ(got.x, want.x);
    EXPECT_DOUBLE_EQ(got.y, want.y);
    EXPECT_DOUBLE_EQ(got.yaw, want.yaw);
    EXPECT_DOUBLE_EQ(got.roll, want.roll);
    EXPECT_NEAR(got.zoom, want.zoom, 1e-9);
  }
}

TEST(Limits, SettingsValueOfTenThousandCharactersReadsBackCutTo254) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QString longTitle;
  for (int i = 0; i < 10'000; ++i) longTitle.append(QChar(u'a' + i % 26));

  // Written by the program and read back.
  IniFile written(dir.filePath(QStringLiteral("written.ini")));
  ASSERT_TRUE(written.write(QStringLiteral("Datafile"), QStringLiteral("MainTitle"), longTitle));
  EXPECT_EQ(written.read(QStringLiteral("Datafile"), QStringLiteral("MainTitle"), QString()),
            longTitle.left(254));

  // Written by hand, with a key after it that must still be found.
  const QString handPath = dir.filePath(QStringLiteral("hand.ini"));
  {
    QFile file(handPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Datafile]\r\nMainTitle=" + longTitle.toLatin1() + "\r\nFilename=" + QByteArray(10'000, 'f') +
               "\r\n[Display]\r\nFrames=77\r\n");
  }
  const SettingsValues values = readSettings(IniFile(handPath), SettingsValues{});
  EXPECT_EQ(values.mainTitle, longTitle.left(254));
  EXPECT_EQ(values.dataFileName, QString(254, u'f'));
  EXPECT_EQ(values.frames, 77);
}

}  // namespace
}  // namespace kelmo::test
