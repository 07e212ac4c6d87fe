/*
 * Writes pictures as SVG and PDF, has outside readers turn them back into pixels, and compares the
 * result with the raster picture of the same request. HueOf sorts single pixels into hues, and
 * both the coverage shares and the hue counts rest on it. One parameterized test goes through the
 * display modes; the others check the clipping of zoomed pairs, the refusal of interleaved formats
 * and the colour where two anaglyph lines coincide. Tests that read files back are skipped when
 * either tool is absent, while the refusal test needs neither.
 */
#include "export/VectorFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "ExportTestSupport.h"
#include "ReaderTools.h"
#include "export/PictureExport.h"

namespace kelmo {
namespace {

using namespace kelmo::test;

// A failed hue check prints the number of the enumerator, so the order here is the key to the
// message: Background is 0, Grey 1, Red 2, and so on up to Other, 8.
enum class Hue { Background, Grey, Red, Green, Blue, Yellow, Magenta, Cyan, Other };

// What a pixel shows, by which channels are clearly lit; antialiased edges
// of a line are dimmer but keep their hue.
Hue HueOf(QRgb c, QRgb background) {
  // Only an exact match is background; on white, (254, 254, 254) already counts as grey.
  if (c == background) return Hue::Background;
  const int r = qRed(c), g = qGreen(c), b = qBlue(c);
  // Grey must be sorted out before the channel test, where its three lit channels would end as
  // Other. White counts as grey on a black background, and so does a nearly black pixel such as
  // (6, 0, 0).
  if (std::abs(r - g) <= 8 && std::abs(g - b) <= 8) return Hue::Grey;
  // The limit follows the pixel's own brightness, so a dim edge keeps its hue: (60, 0, 0) has the
  // limit 20 and is red, and (200, 100, 20) has the limit 66 and is yellow.
  const int lit = std::max({r, g, b}) / 3;
  const bool R = r > lit, G = g > lit, B = b > lit;
  if (R && !G && !B) return Hue::Red;
  if (!R && G && !B) return Hue::Green;
  if (!R && !G && B) return Hue::Blue;
  if (R && G && !B) return Hue::Yellow;
  if (R && !G && B) return Hue::Magenta;
  if (!R && G && B) return Hue::Cyan;
  // Reached when all three channels are lit but too far apart for grey, such as (200, 150, 100)
  // with the limit 66.
  return Hue::Other;
}

// A hue that never occurs has no entry, so readers of the map ask count() before at(), which
// throws on a missing key.
std::map<Hue, int> HueCounts(const QImage& image, QRgb background) {
  std::map<Hue, int> counts;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ++counts[HueOf(image.pixel(x, y), background)];
  return counts;
}

// Share of the raster picture's line pixels that have a drawn pixel of the
// vector picture within one pixel.
double Coverage(const QImage& raster, const QImage& vector, QRgb background) {
  int lines = 0, covered = 0;
  // The outermost pixels are left out so that the 3 by 3 look into the other picture stays inside
  // it; this relies on both pictures having the same size, which the tests assert first.
  for (int y = 1; y + 1 < raster.height(); ++y)
    for (int x = 1; x + 1 < raster.width(); ++x) {
      if (raster.pixel(x, y) == background) continue;
      ++lines;
      bool near = false;
      // A pixel counts as drawn only if its grey level differs from the background's too. On
      // black, (2, 0, 0) is not Background to HueOf, but its qGray is 0, so such a faint trace
      // covers nothing. The search ends at the first hit.
      for (int dy = -1; dy <= 1 && !near; ++dy)
        for (int dx = -1; dx <= 1 && !near; ++dx)
          near = HueOf(vector.pixel(x + dx, y + dy), background) != Hue::Background &&
                 qGray(vector.pixel(x + dx, y + dy)) != qGray(background);
      covered += near ? 1 : 0;
    }
  // A picture without lines gives 0, not a division by zero, and so fails the lower bounds the
  // tests set.
  return lines == 0 ? 0 : double(covered) / lines;
}

// A hue in neither list is not judged: the flat case, for one, says nothing about Cyan or Other.
struct ModeCase {
  const char* mode;
  QRgb background;
  std::vector<Hue> present;  // hues that must show
  std::vector<Hue> absent;   // hues that must not
};

class VectorReadersTest : public testing::TestWithParam<ModeCase> {};

// Both vector formats, read back by real readers, show the raster picture's
// lines in its colours over the same extent.
TEST_P(VectorReadersTest, ReadersShowTheRasterPictureInItsColours) {
  if (!HaveTool(QStringLiteral("rsvg-convert")) || !HaveTool(QStringLiteral("pdftoppm")))
    GTEST_SKIP() << "rsvg-convert or pdftoppm missing";
  const ModeCase& c = GetParam();
  QTemporaryDir dir;
  const int w = 240, h = 160;
  const RenderRequest request = DefaultRequest(ModeNamed(c.mode), w, h);
  const QImage raster = RenderedImage(request, QSize(w, h));
  const QRect rasterExtent = DrawnExtent(raster, c.background);
  ASSERT_GT(rasterExtent.width(), w / 5) << "the model fills a good part of the picture";

  for (const char* kind : {"svg", "pdf"}) {
    SCOPED_TRACE(kind);
    const QString path = dir.filePath(QStringLiteral("picture.") + QLatin1String(kind));
    ExportProblem problem;
    ASSERT_TRUE(writePicture(request, QSize(w, h), path, *pictureFormatOf(path), &problem))
        << EnglishText(problem).toStdString();
    const QImage read = QLatin1String(kind) == QLatin1String("svg") ? SvgAsImage(path, dir.path())
                                                                    : PdfAsImage(path, dir.path());
    ASSERT_FALSE(read.isNull()) << "the reader refused the file";
    ASSERT_EQ(read.size(), QSize(w, h));
    // Later checks depend on this exact colour as well: if a reader gave a slightly different
    // white, HueOf would call the whole page grey and the extent would be meaningless.
    EXPECT_EQ(read.pixel(0, 0), c.background);
    const QRect extent = DrawnExtent(read, c.background);
    EXPECT_LE(std::abs(extent.left() - rasterExtent.left()), 2);
    EXPECT_LE(std::abs(extent.right() - rasterExtent.right()), 2);
    EXPECT_LE(std::abs(extent.top() - rasterExtent.top()), 2);
    EXPECT_LE(std::abs(extent.bottom() - rasterExtent.bottom()), 2);
    // The share is taken both ways because each direction misses one fault: this one notices lines
    // lost from the file, the next one notices lines added to it.
    EXPECT_GT(Coverage(raster, read, c.background), 0.97);
    EXPECT_GT(Coverage(read, raster, c.background), 0.97) << "no lines where the raster has none";
    const auto hues = HueCounts(read, c.background);
    // A hue that must show needs more than 20 pixels, so a few stray edge pixels cannot stand in
    // for a line; a hue that must not show may not have even one.
    for (Hue hue : c.present) EXPECT_GT(hues.count(hue) ? hues.at(hue) : 0, 20) << "hue " << int(hue);
    for (Hue hue : c.absent) EXPECT_EQ(hues.count(hue) ? hues.at(hue) : 0, 0) << "hue " << int(hue);
  }
}

const QRgb kWhitePixel = qRgb(255, 255, 255), kBlackPixel = qRgb(0, 0, 0);
// For an anaglyph the third hue listed is the OR of the two pens: red and green give Yellow, red
// and blue give Magenta. Complementary pens such as red and cyan add up to white, which HueOf
// reports as Grey. A new mode should list its overlap hue in the same way.
INSTANTIATE_TEST_SUITE_P(
    Modes, VectorReadersTest,
    testing::Values(
        ModeCase{
            "flat", kWhitePixel, {Hue::Grey}, {Hue::Red, Hue::Green, Hue::Blue, Hue::Yellow, Hue::Magenta}},
        ModeCase{
            "prism", kWhitePixel, {Hue::Grey}, {Hue::Red, Hue::Green, Hue::Blue, Hue::Yellow, Hue::Magenta}},
        ModeCase{"red-green",
                 kBlackPixel,
                 {Hue::Red, Hue::Green, Hue::Yellow},
                 {Hue::Blue, Hue::Magenta, Hue::Other}},
        ModeCase{"red-blue",
                 kBlackPixel,
                 {Hue::Red, Hue::Blue, Hue::Magenta},
                 {Hue::Green, Hue::Yellow, Hue::Other}},
        ModeCase{"red-cyan", kBlackPixel, {Hue::Red, Hue::Cyan, Hue::Grey}, {Hue::Yellow, Hue::Magenta}},
        ModeCase{"green-magenta", kBlackPixel, {Hue::Green, Hue::Magenta, Hue::Grey}, {Hue::Red, Hue::Cyan}},
        ModeCase{"yellow-blue", kBlackPixel, {Hue::Yellow, Hue::Blue, Hue::Grey}, {Hue::Red, Hue::Cyan}},
        ModeCase{"side-by-side", kWhitePixel, {Hue::Grey}, {Hue::Red, Hue::Green, Hue::Blue}},
        ModeCase{"side-by-side-half", kWhitePixel, {Hue::Grey}, {Hue::Red, Hue::Green, Hue::Blue}},
        ModeCase{"top-bottom", kWhitePixel, {Hue::Grey}, {Hue::Red, Hue::Green, Hue::Blue}},
        ModeCase{"top-bottom-half", kWhitePixel, {Hue::Grey}, {Hue::Red, Hue::Green, Hue::Blue}}),
    [](const auto& info) {
      // GoogleTest does not accept a hyphen in a parameter name, so "side-by-side-half" becomes
      // "sidebysidehalf". The names must still differ from each other once the hyphens are gone.
      std::string name = info.param.mode;
      std::erase(name, '-');
      return name;
    });

// Zoomed in, each eye's picture reaches past its half; the file clips every
// half to itself just as the raster does.
TEST(VectorFileTest, PairHalvesAreClippedToThemselves) {
  if (!HaveTool(QStringLiteral("rsvg-convert")) || !HaveTool(QStringLiteral("pdftoppm")))
    GTEST_SKIP() << "rsvg-convert or pdftoppm missing";
  QTemporaryDir dir;
  const int w = 240, h = 160;
  for (const char* mode : {"side-by-side", "top-bottom-half"}) {
    RenderRequest request = DefaultRequest(ModeNamed(mode), w, h);
    request.pose.Zoom = 3;
    const QImage raster = RenderedImage(request, QSize(w, h));
    for (const char* kind : {"svg", "pdf"}) {
      SCOPED_TRACE(std::string(mode) + " " + kind);
      const QString path = dir.filePath(QStringLiteral("zoomed.") + QLatin1String(kind));
      ASSERT_TRUE(writePicture(request, QSize(w, h), path, *pictureFormatOf(path), nullptr));
      const QImage read = QLatin1String(kind) == QLatin1String("svg") ? SvgAsImage(path, dir.path())
                                                                      : PdfAsImage(path, dir.path());
      ASSERT_EQ(read.size(), QSize(w, h));
      EXPECT_GT(Coverage(raster, read, kWhitePixel), 0.97);
      // A line spilling into the other half is ink where the raster has none, so this direction
      // shows missing clipping and has the tighter bound.
      EXPECT_GT(Coverage(read, raster, kWhitePixel), 0.99);
    }
  }
}

// A format woven pixel by pixel has no lines: a vector file of it is refused
// with one message, and nothing is written.
TEST(VectorFileTest, InterleavedFormatsAreRefused) {
  QTemporaryDir dir;
  for (const char* mode : {"rows", "columns", "checkerboard"}) {
    for (const char* kind : {"svg", "pdf"}) {
      SCOPED_TRACE(std::string(mode) + " " + kind);
      const QString path = dir.filePath(QStringLiteral("woven.") + QLatin1String(kind));
      ExportProblem problem;
      EXPECT_FALSE(writePicture(DefaultRequest(ModeNamed(mode), 64, 48), QSize(64, 48), path,
                                *pictureFormatOf(path), &problem));
      // The reason code and the full text are both checked, and the text must carry the mode's
      // name just as it was asked for.
      EXPECT_EQ(problem.reason, ExportProblem::Reason::Interleaved);
      EXPECT_EQ(
          EnglishText(problem).toStdString(),
          "Cannot write \"" + ShownPath(path).toStdString() + "\": the " + mode +
              " format weaves the two pictures pixel by pixel, which SVG and PDF cannot hold; write PNG "
              "or BMP.");
      EXPECT_FALSE(QFile::exists(path));
    }
  }
}

// Where the two pictures of an anaglyph lie on each other the file shows
// the OR of their colours, not the later one over the earlier.
TEST(VectorFileTest, CoincidingAnaglyphLinesShowTheSumOfTheirColours) {
  if (!HaveTool(QStringLiteral("rsvg-convert")) || !HaveTool(QStringLiteral("pdftoppm")))
    GTEST_SKIP() << "rsvg-convert or pdftoppm missing";
  QTemporaryDir dir;
  VectorPicture picture;
  picture.width = 40;
  picture.height = 20;
  picture.background = qRgb(0, 0, 0);
  // The red line runs from x = 2 to 38 and the green one only from 20 to 38, so x = 10 shows red
  // alone and x = 30 shows both. The height 10.5 is the centre of pixel row 10, where the checks
  // read.
  picture.layers.push_back({qRgb(255, 0, 0), false, {QPolygonF({QPointF(2, 10.5), QPointF(38, 10.5)})}, {}});
  picture.layers.push_back({qRgb(0, 255, 0), true, {QPolygonF({QPointF(20, 10.5), QPointF(38, 10.5)})}, {}});
  for (const char* kind : {"svg", "pdf"}) {
    SCOPED_TRACE(kind);
    const bool svg = QLatin1String(kind) == QLatin1String("svg");
    const QString path = dir.filePath(QStringLiteral("overlap.") + QLatin1String(kind));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(svg ? svgDocument(picture) : pdfDocument(picture));
    file.close();
    const QImage read = svg ? SvgAsImage(path, dir.path()) : PdfAsImage(path, dir.path());
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(HueOf(read.pixel(10, 10), picture.background), Hue::Red);
    EXPECT_EQ(HueOf(read.pixel(30, 10), picture.background), Hue::Yellow);
    // HueOf alone would accept a half-and-half blend, since (128, 128, 0) is yellow to it.
    // Demanding more than 200 in both channels tells the OR from such a mixture.
    EXPECT_GT(qRed(read.pixel(30, 10)), 200);
    EXPECT_GT(qGreen(read.pixel(30, 10)), 200);
    // Row 3 is well away from the lines and must keep the background.
    EXPECT_EQ(read.pixel(10, 3), picture.background);
  }
}

}  // namespace
}  // namespace kelmo
