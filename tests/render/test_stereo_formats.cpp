// The stereo formats on the bundled model, pixel for pixel against pictures
// of modes that have references of their own: the red-green anaglyph's
// channels and the flat picture of each eye at each size.
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

#include "HiddenLineScenes.h"
#include "RenderTestSupport.h"
#include "model/ModelFile.h"
#include "parallel/ThreadPool.h"
#include "render/BandedRenderer.h"
#include "render/ViewRender.h"

namespace kelmo {
namespace {

using namespace kelmo::test;

const TObjectDataList& BundledModel() {
  static const TObjectDataList model = [] {
    TObjectDataList list;
    const auto loaded = loadModelFromFile(KELMO_SOURCE_DIR "/data/Kelmo.dat", list);
    EXPECT_TRUE(loaded.has_value());
    return list;
  }();
  return model;
}

constexpr double kYaw = 320, kPitch = -10, kRoll = 15;

DisplayOptions FormatOptions(DisplayModeId format, bool reversed = false, double eyeAngle = 3.0) {
  DisplayOptions o;
  o.dimIndex = 1;
  o.brilleIndex = 1;  // the glasses type a chosen format overrides
  o.perspIndex = 0;
  o.stereoFormat = format;
  o.reverseEyes = reversed;
  o.eyeAngle = eyeAngle;
  return o;
}

DisplayOptions RedGreen(double eyeAngle = 3.0) {
  DisplayOptions o = FormatOptions(DisplayModeId::RedGreen, false, eyeAngle);
  o.stereoFormat.reset();
  return o;
}

DisplayOptions FlatView() {
  DisplayOptions o;
  o.dimIndex = 0;
  o.perspIndex = 0;
  return o;
}

QImage Picture(const TObjectDataList& model, const DisplayOptions& options, int width, int height,
               double yaw = kYaw, double pitch = kPitch, double roll = kRoll) {
  RenderRequest r;
  r.model = &model;
  r.options = options;
  r.pose.Yaw = yaw;
  r.pose.Pitch = pitch;
  r.pose.Roll = roll;
  r.pose.Zoom = 1.2;
  r.screenWidth = 1920;
  r.screenHeight = 1080;
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(0xff123456u);
  EXPECT_TRUE(renderPicture(image, r, nullptr));
  return image;
}

// The flat picture of one eye: the pose's yaw moved by half the eye angle.
QImage EyePicture(int eye, int width, int height, double eyeAngle = 3.0) {
  return Picture(BundledModel(), FlatView(), width, height, kYaw + (eye == 1 ? -0.5 : 0.5) * eyeAngle);
}

// Pixels that differ, as "(x,y)" of the first few, for the failure message.
std::string Differences(const QImage& actual, const std::function<QRgb(int, int)>& expected) {
  std::string out;
  int count = 0;
  for (int y = 0; y < actual.height(); ++y)
    for (int x = 0; x < actual.width(); ++x)
      if (actual.pixel(x, y) != expected(x, y) && count++ < 5)
        out += "(" + std::to_string(x) + "," + std::to_string(y) + ") ";
  return count == 0 ? std::string() : std::to_string(count) + " pixels differ: " + out;
}

bool Lit(QRgb pixel, QRgb channel) { return (pixel & channel & 0xffffffu) != 0; }

TEST(StereoFormatTest, ModelHasLinesInThePicture) {
  const QImage flat = EyePicture(1, 160, 90);
  EXPECT_GT(PixelsOf(flat, kBlack).size(), 300u) << "the comparisons below need a picture with lines";
}

// Each colour anaglyph: the red-green picture's red channel is the left eye,
// its green channel the right; the format paints the same pixels in its pens.
TEST(StereoFormatTest, AnaglyphsAreTheRedGreenChannelsInTheirColours) {
  const struct {
    DisplayModeId format;
    QRgb left, right;
  } cases[] = {
      {DisplayModeId::RedCyan, 0xffff0000u, 0xff00ffffu},
      {DisplayModeId::GreenMagenta, 0xff00ff00u, 0xffff00ffu},
      {DisplayModeId::YellowBlue, 0xffffff00u, 0xff0000ffu},
  };
  const QImage redGreen = Picture(BundledModel(), RedGreen(), 203, 117);
  for (const auto& c : cases) {
    for (const bool reversed : {false, true}) {
      SCOPED_TRACE(std::string(displayModeRow(c.format).name) + (reversed ? " reversed" : ""));
      const QImage picture = Picture(BundledModel(), FormatOptions(c.format, reversed), 203, 117);
      const QRgb leftPen = reversed ? c.right : c.left, rightPen = reversed ? c.left : c.right;
      EXPECT_EQ(Differences(picture,
                            [&](int x, int y) {
                              const QRgb rg = redGreen.pixel(x, y);
                              return kBlack | (Lit(rg, kRed) ? leftPen : 0) |
                                     (Lit(rg, kGreen) ? rightPen : 0);
                            }),
                "");
    }
  }
}

// Side by side and top-bottom, full size: each half is the eye's flat picture
// of the half's size; odd sizes give the first half the smaller part.
TEST(StereoFormatTest, PairHalvesAreFlatPicturesOfTheHalfSize) {
  const struct {
    DisplayModeId format;
    bool across;
  } cases[] = {{DisplayModeId::SideBySide, true}, {DisplayModeId::TopBottom, false}};
  constexpr int kWidth = 241, kHeight = 135;
  for (const auto& c : cases) {
    for (const bool reversed : {false, true}) {
      SCOPED_TRACE(std::string(displayModeRow(c.format).name) + (reversed ? " reversed" : ""));
      const QImage picture = Picture(BundledModel(), FormatOptions(c.format, reversed), kWidth, kHeight);
      const int firstW = c.across ? kWidth / 2 : kWidth, firstH = c.across ? kHeight : kHeight / 2;
      const int secondW = c.across ? kWidth - firstW : kWidth,
                secondH = c.across ? kHeight : kHeight - firstH;
      const QImage first = EyePicture(reversed ? 2 : 1, firstW, firstH);
      const QImage second = EyePicture(reversed ? 1 : 2, secondW, secondH);
      EXPECT_EQ(Differences(picture,
                            [&](int x, int y) {
                              if (x < firstW && y < firstH) return first.pixel(x, y);
                              return second.pixel(c.across ? x - firstW : x, c.across ? y : y - firstH);
                            }),
                "");
    }
  }
}

// Rows, columns, checkerboard: every pixel from one of the two eyes' flat
// pictures of the whole size, by the parity of y, x or x + y.
TEST(StereoFormatTest, InterleavedPixelsComeFromTheEyesFlatPictures) {
  const struct {
    DisplayModeId format;
    int (*parity)(int x, int y);
  } cases[] = {
      {DisplayModeId::Rows, [](int, int y) { return y % 2; }},
      {DisplayModeId::Columns, [](int x, int) { return x % 2; }},
      {DisplayModeId::Checkerboard, [](int x, int y) { return (x + y) % 2; }},
  };
  constexpr int kWidth = 161, kHeight = 91;
  const QImage left = EyePicture(1, kWidth, kHeight), right = EyePicture(2, kWidth, kHeight);
  for (const auto& c : cases) {
    for (const bool reversed : {false, true}) {
      SCOPED_TRACE(std::string(displayModeRow(c.format).name) + (reversed ? " reversed" : ""));
      const QImage picture = Picture(BundledModel(), FormatOptions(c.format, reversed), kWidth, kHeight);
      EXPECT_EQ(Differences(picture,
                            [&](int x, int y) {
                              const bool leftEye = (c.parity(x, y) == 0) != reversed;
                              return (leftEye ? left : right).pixel(x, y);
                            }),
                "");
    }
  }
}

// The eye angle moves each eye by half of it: the red-green picture's
// channels are the flat pictures at those yaws, and at 0 the two are one.
TEST(StereoFormatTest, EyeAngleSetsTheYawOfEachEye) {
  for (const double eyeAngle : {0.0, 1.5, 3.0, 10.0}) {
    SCOPED_TRACE(eyeAngle);
    const QImage picture = Picture(BundledModel(), RedGreen(eyeAngle), 160, 90);
    const QImage left = EyePicture(1, 160, 90, eyeAngle), right = EyePicture(2, 160, 90, eyeAngle);
    EXPECT_EQ(Differences(picture,
                          [&](int x, int y) {
                            return kBlack | (left.pixel(x, y) == kBlack ? kRed : 0) |
                                   (right.pixel(x, y) == kBlack ? kGreen : 0);
                          }),
              "");
  }
  const QImage same = Picture(BundledModel(), FormatOptions(DisplayModeId::SideBySide, false, 0.0), 240, 90);
  EXPECT_EQ(same.copy(0, 0, 120, 90), same.copy(120, 0, 120, 90)) << "eye angle 0: two equal pictures";
  EXPECT_NE(Picture(BundledModel(), FormatOptions(DisplayModeId::SideBySide), 240, 90).copy(0, 0, 120, 90),
            Picture(BundledModel(), FormatOptions(DisplayModeId::SideBySide), 240, 90).copy(120, 0, 120, 90));
}

// The columns or rows that hold a dark pixel.
struct Extent {
  int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
};
Extent DarkExtent(const QImage& image, int x0, int y0, int width, int height) {
  Extent e;
  for (int y = y0; y < y0 + height; ++y)
    for (int x = x0; x < x0 + width; ++x)
      if (image.pixel(x, y) != kWhite) {
        e.left = std::min(e.left, x - x0), e.right = std::max(e.right, x - x0);
        e.top = std::min(e.top, y - y0), e.bottom = std::max(e.bottom, y - y0);
      }
  return e;
}

// The squeezed formats hold the whole output's picture at half the scale
// across (or down) in each half, the other direction unchanged.
TEST(StereoFormatTest, SqueezedHalvesHoldTheWholePictureAtHalfScale) {
  constexpr int kWidth = 320, kHeight = 180;
  for (const bool across : {true, false}) {
    const DisplayModeId format = across ? DisplayModeId::SideBySideHalf : DisplayModeId::TopBottomHalf;
    SCOPED_TRACE(displayModeRow(format).name);
    const QImage picture = Picture(BundledModel(), FormatOptions(format), kWidth, kHeight);
    for (const int eye : {1, 2}) {
      const Extent whole = DarkExtent(EyePicture(eye, kWidth, kHeight), 0, 0, kWidth, kHeight);
      const int x0 = across && eye == 2 ? kWidth / 2 : 0, y0 = !across && eye == 2 ? kHeight / 2 : 0;
      const Extent half =
          DarkExtent(picture, x0, y0, across ? kWidth / 2 : kWidth, across ? kHeight : kHeight / 2);
      if (across) {
        EXPECT_NEAR(half.left, whole.left / 2.0, 1);
        EXPECT_NEAR(half.right, whole.right / 2.0, 1);
        EXPECT_NEAR(half.top, whole.top, 1);
        EXPECT_NEAR(half.bottom, whole.bottom, 1);
      } else {
        EXPECT_NEAR(half.top, whole.top / 2.0, 1);
        EXPECT_NEAR(half.bottom, whole.bottom / 2.0, 1);
        EXPECT_NEAR(half.left, whole.left, 1);
        EXPECT_NEAR(half.right, whole.right, 1);
      }
    }
  }
}

// Exactly: with pitch and roll 0 the vertical view coordinate is the model's
// z, so a picture squeezed down is the flat picture of the model with z
// halved on a surface of half the height (the same scale: the surface's
// width sets it). At the rest pose with eye angle 0 the horizontal one is -y.
TEST(StereoFormatTest, SqueezedHalvesAreTheFlatPicturesOfAHalvedModel) {
  const auto halved = [](bool across) {
    TObjectDataList list;
    const TObjectDataList& model = BundledModel();
    for (std::size_t i = 0; i < model.Count(); ++i) {
      TModelPoint p = model[i];
      if (!p.isPenUp()) (across ? p.Y : p.Z) *= 0.5;
      list.Add(p);
    }
    return list;
  };
  {
    const TObjectDataList model = halved(false);
    const QImage picture =
        Picture(BundledModel(), FormatOptions(DisplayModeId::TopBottomHalf), 200, 400, kYaw, 0, 0);
    EXPECT_EQ(picture.copy(0, 0, 200, 200), Picture(model, FlatView(), 200, 200, kYaw - 1.5, 0, 0));
    EXPECT_EQ(picture.copy(0, 200, 200, 200), Picture(model, FlatView(), 200, 200, kYaw + 1.5, 0, 0));
  }
  {
    const TObjectDataList model = halved(true);
    const QImage picture =
        Picture(BundledModel(), FormatOptions(DisplayModeId::SideBySideHalf, false, 0.0), 400, 100, 0, 0, 0);
    const QImage flat = Picture(model, FlatView(), 200, 100, 0, 0, 0);
    EXPECT_EQ(picture.copy(0, 0, 200, 100), flat);
    EXPECT_EQ(picture.copy(200, 0, 200, 100), flat);
  }
}

// kelmo.ps of a stereo format is the page of every pair: the left eye on the
// upper half, the right eye on the lower, black, whatever the format places
// where, and however it is reversed.
TEST(StereoFormatTest, PostScriptPageIsThePairOfTheGlassesModes) {
  const QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const auto page = [&](const DisplayOptions& options) {
    ViewRequest view;
    view.options = options;
    view.pose.Yaw = kYaw;
    view.pose.Zoom = 1;
    view.postScript = true;
    view.picture = {96, 54};
    view.screen = {1920, 1080};
    QImage image(96, 54, QImage::Format_RGB32);
    const QString path = dir.filePath(QStringLiteral("kelmo.ps"));
    EXPECT_TRUE(renderView(image, view, BundledModel(), nullptr, path));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  };
  const QByteArray redGreen = page(RedGreen(2.0));
  EXPECT_NE(redGreen, page(RedGreen())) << "the eye angle reaches the page";
  for (const ModeCase& mode : EveryStereoFormat()) {
    SCOPED_TRACE(mode.name);
    DisplayOptions options = mode.options;
    options.perspIndex = 0;
    options.eyeAngle = 2.0;
    EXPECT_EQ(page(options), redGreen);
  }
}

// With hidden lines the formats place the eyes' pictures of a mesh just the
// same: each half, or each woven pixel, from the flat picture drawn through
// the faces.
TEST(StereoFormatTest, PicturesThroughTheFacesArePlacedLikeAnyOther) {
  const Scene scene = CubeScene();
  const TObjectDataList model = SceneModel(scene);
  const ModelFaces faces = SceneFaces(scene);
  const auto draw = [&](DisplayOptions options, int width, int height, double yaw) {
    options.hiddenLines = true;
    RenderRequest r;
    r.model = &model;
    r.faces = &faces;
    r.options = options;
    r.pose = scene.pose;
    r.pose.Yaw = yaw;
    r.screenWidth = 1920;
    r.screenHeight = 1080;
    QImage image(width, height, QImage::Format_RGB32);
    EXPECT_TRUE(renderPicture(image, r, nullptr));
    return image;
  };
  const double yaw = scene.pose.Yaw;
  const QImage sideBySide = draw(FormatOptions(DisplayModeId::SideBySide), 240, 120, yaw);
  const QImage left = draw(FlatView(), 120, 120, yaw - 1.5), right = draw(FlatView(), 120, 120, yaw + 1.5);
  EXPECT_GT(PixelsOf(left, kBlack).size(), 50u);
  EXPECT_EQ(sideBySide.copy(0, 0, 120, 120), left);
  EXPECT_EQ(sideBySide.copy(120, 0, 120, 120), right);
  const QImage rows = draw(FormatOptions(DisplayModeId::Rows, true), 120, 120, yaw);
  EXPECT_EQ(Differences(rows, [&](int x, int y) { return (y % 2 == 0 ? right : left).pixel(x, y); }), "");
}

// The banded drawing gives the one-thread walk's pixels in every format.
TEST(StereoFormatTest, BandedDrawingMatchesTheWalkInEveryFormat) {
  ThreadPool pool(4);
  for (const ModeCase& mode : EveryStereoFormat()) {
    SCOPED_TRACE(mode.name);
    RenderRequest r;
    r.model = &BundledModel();
    r.options = mode.options;
    r.pose.Yaw = kYaw;
    r.pose.Pitch = kPitch;
    r.pose.Zoom = 1.2;
    r.screenWidth = 1920;
    r.screenHeight = 1080;
    QImage serial(191, 107, QImage::Format_RGB32), banded(191, 107, QImage::Format_RGB32);
    RenderPictureSerial(serial, r);
    RenderPictureBanded(banded, r, pool, BandLayout{512, 8});
    EXPECT_EQ(serial, banded);
  }
}

}  // namespace
}  // namespace kelmo
