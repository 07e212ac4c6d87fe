/*
 * Draws small models into images and compares them pixel by pixel with pictures built from listed
 * line segments. The drawing tests make a list of markers and points, wrap it with display options
 * in a request, run renderPicture and examine the image; one also reads the PostScript written
 * beside it. Together they fix how the pen walks the list, how the two pictures of a stereo pair
 * are placed or coloured, and what becomes of points without a projection or far off the surface.
 * Expected lines are given in pixels, with (40, 26) as the centre.
 */
#include "render/Renderer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

#include "RenderTestSupport.h"
#include "render/PostScriptWriter.h"

namespace kelmo {
namespace {

using namespace kelmo::test;

// Reports the first differing pixel rather than two whole images.
testing::AssertionResult SameImage(const QImage& got, const QImage& want) {
  // The size check comes first so that the loops read no pixel outside want. std::hex follows the
  // coordinates in the message, so they stay decimal and only the colours are printed in hex.
  if (got.size() != want.size()) return testing::AssertionFailure() << "size differs";
  for (int y = 0; y < got.height(); ++y)
    for (int x = 0; x < got.width(); ++x)
      if (got.pixel(x, y) != want.pixel(x, y))
        return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex
                                           << got.pixel(x, y) << ", expected " << want.pixel(x, y);
  return testing::AssertionSuccess();
}

QImage Render(const RenderRequest& request) {
  QImage image = Surface();
  // The null argument means that no PostScript is written; the black-on-black test passes a writer
  // there.
  EXPECT_TRUE(renderPicture(image, request, nullptr));
  return image;
}

TEST(DisplayModeTest, ModesAndPens) {
  // Reversing swaps the two pens and nothing else in the mode. Without glasses both pens equal the
  // black background, yet two merged pictures are still expected.
  const struct {
    const char* name;
    DisplayOptions options;
    DisplayMode mode;
  } cases[] = {
      {"flat", Flat(), {1, 1, kWhite, kBlack, kBlack, false}},
      {"flat ignores glasses",
       [] {
         auto o = Anaglyph(1);
         // dimIndex 0 selects the flat display, which must win over the glasses still set in these
         // options.
         o.dimIndex = 0;
         return o;
       }(),
       {1, 1, kWhite, kBlack, kBlack, false}},
      {"prism", Prism(), {2, 2, kWhite, kBlack, kBlack, false}},
      {"red-green", Anaglyph(1), {2, 1, kBlack, kRed, kGreen, true}},
      {"red-green reversed", Anaglyph(1, true), {2, 1, kBlack, kGreen, kRed, true}},
      {"red-blue", Anaglyph(2), {2, 1, kBlack, kRed, kBlue, true}},
      {"red-blue reversed", Anaglyph(2, true), {2, 1, kBlack, kBlue, kRed, true}},
      {"no glasses chosen", Anaglyph(-1), {2, 1, kBlack, kBlack, kBlack, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DisplayMode m = displayModeFor(c.options);
    EXPECT_EQ(m.pictures, c.mode.pictures);
    EXPECT_EQ(m.stacked, c.mode.stacked);
    EXPECT_EQ(m.background, c.mode.background);
    EXPECT_EQ(m.pen1, c.mode.pen1);
    // A single picture has no use for pen2, so its value is left open there.
    if (m.pictures == 2) {
      EXPECT_EQ(m.pen2, c.mode.pen2);
    }
    EXPECT_EQ(m.mergeSecond, c.mode.mergeSecond);
  }
}

TEST(RendererTest, FlatIsBlackOnWhiteAroundTheCentre) {
  // The closing marker matters, because the last entry of a list is not drawn and the line to (50,
  // 40) would be lost without it.
  const TObjectDataList model = ModelOf({Marker(), At(30, 26), At(50, 26), At(50, 40), Marker()});
  const QImage image = Render(Request(model, Flat()));
  EXPECT_TRUE(SameImage(image, Expected(kWhite, {{30, 26, 50, 26, kBlack}, {50, 26, 50, 40, kBlack}})));
  EXPECT_EQ(image.pixel(40, 26), kBlack) << "the model origin lands on the centre";
  EXPECT_EQ(image.pixel(50, 40), kWhite) << "the last pixel of a polyline is not set";
}

// The pen starts at pixel (0, 0). A point draws a line from the pen and moves it there, a marker
// turns the next entry into a move without a line, whatever that entry is, and the last entry is
// skipped. So {A, B, Marker} draws from the corner to A and on to B, while {Marker, A, B} draws
// nothing.
struct WalkCase {
  std::string name;
  std::vector<TModelPoint> points;
  std::vector<Segment> drawn;
};

class RendererWalkTest : public testing::TestWithParam<WalkCase> {};

TEST_P(RendererWalkTest, DrawsExactlyTheseLines) {
  const WalkCase& c = GetParam();
  TObjectDataList model;
  for (const TModelPoint& p : c.points) model.Add(p);
  QImage want = Surface(kWhite);
  for (const Segment& s : c.drawn) Draw(want, s);
  EXPECT_TRUE(SameImage(Render(Request(model, Flat())), want));
}

const TModelPoint A = At(10, 10), B = At(30, 12), C = At(30, 40), D = At(60, 20), E = At(70, 45);

INSTANTIATE_TEST_SUITE_P(
    Cases, RendererWalkTest,
    testing::Values(WalkCase{"marker_ABC_marker_DE_stops_before_DE",
                             {Marker(), A, B, C, Marker(), D, E},
                             {{10, 10, 30, 12, kBlack}, {30, 12, 30, 40, kBlack}}},
                    WalkCase{"trailing_marker_draws_DE",
                             {Marker(), A, B, C, Marker(), D, E, Marker()},
                             {{10, 10, 30, 12, kBlack}, {30, 12, 30, 40, kBlack}, {60, 20, 70, 45, kBlack}}},
                    WalkCase{"marker_and_one_point_draw_nothing", {Marker(), A}, {}},
                    WalkCase{"last_entry_never_drawn", {Marker(), A, B}, {}}, WalkCase{"empty_list", {}, {}},
                    WalkCase{"single_point", {A}, {}},
                    WalkCase{"leading_point_draws_from_the_corner",
                             {A, B, Marker()},
                             {{0, 0, 10, 10, kBlack}, {10, 10, 30, 12, kBlack}}},
                    WalkCase{"marker_second_moves_without_line",
                             {A, Marker(), B, C, Marker()},
                             {{0, 0, 10, 10, kBlack}, {30, 12, 30, 40, kBlack}}},
                    // The second marker is a point at 99999 and the pen moves far off.
                    WalkCase{"two_markers_in_a_row",
                             {Marker(), Marker(), A, B},
                             {{40 - 99999, 26 - 99999, 10, 10, kBlack}}}),
    [](const testing::TestParamInfo<WalkCase>& info) { return info.param.name; });

TEST(RendererTest, VanishingPointShrinksDepthAndSkipsTheEyePoint) {
  // The factor is 75000 / (75000 + 75000) = 0.5, so h shrinks to 10 and the line ends at column
  // 50, where parallel projection gives 60.
  const TModelPoint far = TModelPoint{75000, -20, 0};  // h = 20 at half size
  const TModelPoint eye = TModelPoint{-75000, 0, 0};
  const TObjectDataList model =
      ModelOf({Marker(), At(40, 26), far, Marker(), At(20, 10), eye, At(60, 10), At(60, 40), Marker()});
  DisplayOptions parallel = Flat(), vanishing = Flat();
  // perspIndex 0 turns the vanishing point on; the two sets of options are otherwise equal.
  vanishing.perspIndex = 0;
  // Parallel: the eye point is an ordinary point at (40, 26).
  EXPECT_TRUE(SameImage(Render(Request(model, parallel)), Expected(kWhite, {{40, 26, 60, 26, kBlack},
                                                                            {20, 10, 40, 26, kBlack},
                                                                            {40, 26, 60, 10, kBlack},
                                                                            {60, 10, 60, 40, kBlack}})));
  // Vanishing point: the far point comes halfway in; the eye point has no
  // projection, so the next point starts a new line.
  EXPECT_TRUE(SameImage(Render(Request(model, vanishing)),
                        Expected(kWhite, {{40, 26, 50, 26, kBlack}, {60, 10, 60, 40, kBlack}})));
}

// A segment along the depth axis: yaw - 1.5 turns it to the right, yaw + 1.5
// to the left, so each picture's side tells which picture it is.
TObjectDataList DepthSegment() {
  return ModelOf({Marker(), TModelPoint{0, 0, 0}, TModelPoint{400, 0, 0}, Marker()});
}

TEST(RendererTest, PrismPicturesAreStackedAndSwappedByReverse) {
  const TObjectDataList model = DepthSegment();
  // Turning 400 units by 1.5 degrees moves the far end sideways by 400 * sin(1.5 degrees) = 10.47
  // pixels. 50.47 truncates to 50 and 29.53 to 29, which is why the left line is a pixel longer.
  const Segment right{40, 0, 50, 0, kBlack}, left{40, 0, 29, 0, kBlack};
  const auto at = [](Segment s, int row) {
    s.y0 = s.y1 = row;
    return s;
  };
  // Picture 1 (yaw - 1.5, to the right) in the lower half, picture 2 upper.
  EXPECT_TRUE(SameImage(Render(Request(model, Prism(false), kStackedZoom)),
                        Expected(kWhite, {at(right, 39), at(left, 13)})));
  // Reversing exchanges the halves only. Each picture keeps its yaw, so the line to the right
  // moves up and the one to the left moves down.
  EXPECT_TRUE(SameImage(Render(Request(model, Prism(true), kStackedZoom)),
                        Expected(kWhite, {at(right, 13), at(left, 39)})));
  // A flat picture keeps the yaw: the segment is seen end-on and sets no pixel.
  EXPECT_TRUE(SameImage(Render(Request(model, Flat())), Expected(kWhite, {})));
}

struct AnaglyphCase {
  const char* name;
  DisplayOptions options;
  // crossing is the colour where both lines meet and their channels combine: red with green gives
  // yellow, red with blue magenta.
  QRgb first, second, crossing;
};

class RendererAnaglyphTest : public testing::TestWithParam<AnaglyphCase> {};

TEST_P(RendererAnaglyphTest, TwoColouredPicturesMergeWhereTheyCross) {
  const AnaglyphCase& c = GetParam();
  // A slanted depth segment: the two pictures form an X around the centre.
  const TObjectDataList model =
      ModelOf({Marker(), TModelPoint{-400, 0, -10}, TModelPoint{400, 0, 10}, Marker()});
  // The ends lie 10 below and above the centre, in rows 36 and 16, and swing 10.47 pixels
  // sideways. Picture 1 therefore runs from (29, 36) to (50, 16) and picture 2 from (50, 36) to
  // (29, 16). The true on the second segment merges it with pixels already drawn.
  const QImage image = Render(Request(model, c.options));
  EXPECT_TRUE(
      SameImage(image, Expected(kBlack, {{29, 36, 50, 16, c.first}, {50, 36, 29, 16, c.second, true}})));
  EXPECT_FALSE(PixelsOf(image, c.crossing).empty());
  EXPECT_EQ(image.pixel(29, 36), c.first);
  EXPECT_EQ(image.pixel(50, 36), c.second);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RendererAnaglyphTest,
    testing::Values(AnaglyphCase{"red_green", Anaglyph(1), kRed, kGreen, kYellow},
                    AnaglyphCase{"red_green_reversed", Anaglyph(1, true), kGreen, kRed, kYellow},
                    AnaglyphCase{"red_blue", Anaglyph(2), kRed, kBlue, kMagenta},
                    AnaglyphCase{"red_blue_reversed", Anaglyph(2, true), kBlue, kRed, kMagenta}),
    [](const testing::TestParamInfo<AnaglyphCase>& info) { return std::string(info.param.name); });

TEST(RendererTest, PenCarriesFromTheFirstPictureIntoTheSecond) {
  // Points on the centre column are not moved by the stereo yaw.
  const TObjectDataList model = ModelOf({At(40, 10), At(40, 40), Marker()});
  // Without a leading marker the first point draws from wherever the pen is. That is the corner
  // for picture 1 but (40, 40) for picture 2, because the pen is not reset between them.
  const QImage image = Render(Request(model, Anaglyph(1)));
  EXPECT_TRUE(SameImage(image, Expected(kBlack, {{0, 0, 40, 10, kRed},
                                                 {40, 10, 40, 40, kRed},
                                                 {40, 40, 40, 10, kGreen, true},
                                                 {40, 10, 40, 40, kGreen, true}})));
  EXPECT_EQ(image.pixel(0, 0), kRed);
  // The red line leaves its last pixel unset, so this pixel is pure green, whereas (40, 20) is
  // covered by both pictures and turns yellow.
  EXPECT_EQ(image.pixel(40, 40), kGreen) << "picture 2 starts where picture 1 ended";
  EXPECT_EQ(image.pixel(40, 20), kYellow);
}

// The image cannot tell drawing black on black from not drawing at all, so
// the walk is read from its PostScript: both pictures are drawn, step for
// step as with red-green glasses.
TEST(RendererTest, NoGlassesChosenDrawsBothPicturesBlackOnBlack) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const TObjectDataList model = DepthSegment();
  // Renders once with a writer and returns the bytes of its file, or nothing if the file does not
  // open. The read happens while the writer is still in scope, so renderPicture must have put out
  // the whole text by the time it returns.
  auto draw = [&](const DisplayOptions& options, const QString& name, QImage& image) {
    image = Surface();
    PostScriptWriter writer(dir.filePath(name));
    EXPECT_TRUE(renderPicture(image, Request(model, options), &writer)) << writer.errorString().toStdString();
    QFile file(dir.filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  QImage none;
  QImage redGreen;
  const QByteArray noneSteps = draw(Anaglyph(-1), QStringLiteral("none.ps"), none);
  const QByteArray redGreenSteps = draw(Anaglyph(1), QStringLiteral("red-green.ps"), redGreen);

  EXPECT_EQ(PixelsOf(none, kBlack).size(), static_cast<std::size_t>(kSurfaceWidth * kSurfaceHeight));
  EXPECT_FALSE(PixelsOf(redGreen, kRed).empty()) << "the scene draws something";
  // The count also backs the comparison below, which two empty files would pass.
  EXPECT_EQ(noneSteps.count("lineto"), 2) << noneSteps.toStdString();  // one line in each picture
  EXPECT_EQ(noneSteps, redGreenSteps);
}

TEST(RendererTest, SurfacesWithoutPixelsAndFarZoomsAreSafe) {
  // The line runs through the centre (40, 26).
  const TObjectDataList model = ModelOf({Marker(), At(10, 11), At(70, 41), Marker()});
  // A default QImage is null and has no pixels; rendering into it must still report success.
  QImage none;
  EXPECT_TRUE(renderPicture(none, Request(model, Flat()), nullptr));
  // A huge zoom puts every point far outside: lines are clipped, not walked.
  RenderRequest far = Request(model, Flat(), 1e15);
  // With a scale of zoom * height / 26000 and about 52 rows, one unit spans some 2e12 pixels, so
  // walking the line pixel by pixel would take far too long. It rises one row in two columns the
  // other way from the corner and meets the left edge near row 6, so (0, 0) stays white.
  const QImage image = Render(far);
  EXPECT_EQ(image.pixel(0, 0), kWhite);
  EXPECT_FALSE(PixelsOf(image, kBlack).empty()) << "the line through the centre still crosses the picture";
}

}  // namespace
}  // namespace kelmo
