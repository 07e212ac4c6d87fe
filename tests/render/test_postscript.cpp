/*
 * Renders small models through renderPicture with a PostScriptWriter attached and checks the page
 * it leaves on disk. Most tests compare the file byte for byte with text assembled from a shared
 * header and trailer, which fixes number format, path operators and the shifts of stereo pairs.
 * Others check that failures are explained and that an old file stays until a page is finished.
 * Where Ghostscript is available, it also runs the pages, and its measured bounding box is
 * compared with an extent computed from the projection.
 */
#include "render/PostScriptWriter.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "RenderTestSupport.h"
#include "render/Projection.h"
#include "render/Renderer.h"

namespace kelmo {
namespace {

using namespace kelmo::test;

// units multiplies by 0.015, so 1000 units are 15 points. The last line moves the origin to
// (297.5, 421.0), and the coordinates that follow are relative to it.
const char* const kHeader =
    "%!PS-Adobe-3.0\r\n"
    "%%Creator: KELMO - kELMO\r\n"
    "%%Pages: 1\r\n"
    "%%BeginProlog\r\n"
    "/units { 0.015 mul } def\r\n"
    "%%EndProlog\r\n"
    "%%Page: 1 1\r\n"
    "/Palatino-Roman findfont 3 scalefont setfont\r\n"
    "72 72 moveto\r\n"
    "(KELMO - kELMO) show\r\n"
    "297.5  421.0 translate\r\n";
const char* const kTrailer = "showpage\r\n%%EOF\r\n";

std::string ReadAll(const QString& path) {
  QFile f(path);
  // A file that cannot be opened yields a marker text, so a comparison fails with a readable
  // message. Opening without text mode keeps the CR LF pairs intact.
  if (!f.open(QIODevice::ReadOnly)) return "<missing>";
  return f.readAll().toStdString();
}

void WriteText(const QString& path, const std::string& text) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text.data(), static_cast<qint64>(text.size()));
}

class PostScriptTest : public testing::Test {
 protected:
  QString path(const char* name = "kelmo.ps") const { return dir_.filePath(QString::fromLatin1(name)); }

  // Renders with the writer and returns the file's bytes.
  std::string Write(const TObjectDataList& model, const DisplayOptions& options, Pose pose = Pose{}) {
    RenderRequest request = Request(model, options);
    // The caller's pose replaces the request's pose as a whole, so the request's Zoom has to be
    // carried over first.
    pose.Zoom = request.pose.Zoom;
    request.pose = pose;
    QImage image = Surface();
    PostScriptWriter writer(path());
    EXPECT_TRUE(renderPicture(image, request, &writer)) << writer.errorString().toStdString();
    // The writer still exists here, so the page must be in place when renderPicture returns and
    // not just after the writer's destruction.
    return ReadAll(path());
  }

  QTemporaryDir dir_;
};

TEST(PostScriptCoordinateTest, OneDecimalRightAlignedNeverMinusZero) {
  // The text is at least nine characters wide and grows for longer numbers. 0.25 is an exact half
  // and goes to the even 0.2; 0.35 is stored slightly below its decimal value and gives 0.3, while
  // -0.05 is stored slightly beyond and gives -0.1. A value that rounds to zero loses its minus
  // sign.
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {1234.5, "   1234.5"},    {-12.04, "    -12.0"},         {0.0, "      0.0"},
      {-0.0, "      0.0"},      {-0.04, "      0.0"},          {0.04, "      0.0"},
      {-0.05, "     -0.1"},     {0.25, "      0.2"},           {0.35, "      0.3"},
      {-999999.9, "-999999.9"}, {123456789.25, "123456789.2"}, {1e20, "100000000000000000000.0"},
  };
  for (const auto& c : cases) {
    // The leading x proves that the function appends and does not overwrite the string.
    std::string out = "x";
    appendPostScriptCoordinate(out, c.value);
    EXPECT_EQ(out, std::string("x") + c.text) << c.value;
  }
}

TEST_F(PostScriptTest, FlatPageByteForByte) {
  // Rest pose, parallel: h = -y, v = z.
  const TObjectDataList model = ModelOf(
      {TModelPoint{0, -1234.5, -12.04}, Marker(), TModelPoint{0, 0.04, 7.25}, TModelPoint{0, 100, -0.04},
       Marker(), TModelPoint{5, 20.06, 30.05}, TModelPoint{0, -99999.96, 0}, Marker()});
  // The x value of 5 leaves no trace in the parallel view. 7.25 is an exact half and becomes the
  // even 7.2, and 99999.96 rounds up to 100000.0, filling one more digit.
  const std::string want = std::string(kHeader) +
                           "   1234.5 units     -12.0 units lineto\r\n"
                           "      0.0 units       7.2 units moveto\r\n"  // entry 2: no stroke first
                           "   -100.0 units       0.0 units lineto\r\n"
                           "stroke\r\n"
                           "    -20.1 units      30.1 units moveto\r\n"
                           " 100000.0 units       0.0 units lineto\r\n"
                           "stroke\r\n" +
                           kTrailer;
  EXPECT_EQ(Write(model, Flat()), want);
}

TEST_F(PostScriptTest, TwoPicturesAreShiftedUpThenDown) {
  // Points on the vertical axis keep h = 0 under both stereo yaws.
  const TObjectDataList model =
      ModelOf({Marker(), TModelPoint{0, 0, 10}, TModelPoint{0, 0, -20.5}, Marker()});
  const std::string picture =
      "stroke\r\n"
      "      0.0 units      10.0 units moveto\r\n"
      "      0.0 units     -20.5 units lineto\r\n"
      "stroke\r\n";
  // Translations add up: the first picture sits 210.5 above the page centre, and going down 421.0
  // from there puts the second 210.5 below it.
  const std::string want = std::string(kHeader) + "  0.0  210.5 translate\r\n" + picture +
                           "  0.0 -421.0 translate\r\n" + picture + kTrailer;
  // The reverse options change colours and places on screen, not the page.
  for (const DisplayOptions& options :
       {Prism(false), Prism(true), Anaglyph(1), Anaglyph(1, true), Anaglyph(2)}) {
    EXPECT_EQ(Write(model, options), want);
  }
}

TEST_F(PostScriptTest, SecondPictureStartingWithALineBeginsItsPath) {
  // After picture 1's stroke there is no current point; a lineto would be an
  // error, so the first line of picture 2 becomes a moveto.
  const TObjectDataList model = ModelOf({TModelPoint{0, 0, 10}, TModelPoint{0, 0, 20}, Marker()});
  // Picture 1 may open with lineto because the header's show leaves a current point. The stroke
  // then clears the path, and picture 2 has nothing to continue from.
  const std::string want = std::string(kHeader) + "  0.0  210.5 translate\r\n" +
                           "      0.0 units      10.0 units lineto\r\n"
                           "      0.0 units      20.0 units lineto\r\n"
                           "stroke\r\n"
                           "  0.0 -421.0 translate\r\n"
                           "      0.0 units      10.0 units moveto\r\n"
                           "      0.0 units      20.0 units lineto\r\n"
                           "stroke\r\n" +
                           kTrailer;
  EXPECT_EQ(Write(model, Anaglyph(1)), want);
}

TEST_F(PostScriptTest, UnwritableTargetsFailWithTheFileAndReason) {
  const TObjectDataList model = ModelOf({Marker(), At(10, 10), At(20, 20), Marker()});
  ASSERT_TRUE(QDir(dir_.path()).mkdir("taken"));
  const struct {
    const char* name;
    QString target;
  } cases[] = {
      {"missing folder", path("no-such-folder/kelmo.ps")},
      {"a folder in the way", path("taken")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PostScriptWriter writer(c.target);
    QImage image = Surface();
    EXPECT_FALSE(renderPicture(image, Request(model, Flat()), &writer));
    const std::string error = writer.errorString().toStdString();
    EXPECT_NE(error.find(QFileInfo(c.target).absoluteFilePath().toStdString()), std::string::npos) << error;
    EXPECT_GT(error.size(), c.target.size() + 30u) << "the reason is given: " << error;
  }
}

TEST_F(PostScriptTest, ExistingFileStaysUntilAPageIsFinished) {
  const TObjectDataList model = ModelOf({Marker(), At(10, 10), At(20, 20), Marker()});
  WriteText(path(), "old page");
  QImage image = Surface();
  EXPECT_TRUE(renderPicture(image, Request(model, Flat()), nullptr));
  EXPECT_EQ(ReadAll(path()), "old page") << "drawing without the option leaves the file alone";
  {
    PostScriptWriter writer(path());
    ASSERT_TRUE(writer.begin());
    ASSERT_TRUE(writer.point(true, 1, 1.0, 2.0));
  }  // abandoned before finish
  EXPECT_EQ(ReadAll(path()), "old page");
  // Listing the folder catches a partial page left under another name, which reading the old file
  // would miss.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"kelmo.ps"}) << "no temporary file left";
  PostScriptWriter writer(path());
  EXPECT_TRUE(renderPicture(image, Request(model, Flat()), &writer));
  // rfind with position 0 can match only at the start, so this tests for the header as a prefix.
  EXPECT_EQ(ReadAll(path()).rfind(kHeader, 0), 0u) << "a finished page replaces the file";
}

// Ghostscript runs the pages; its bbox device reports what was drawn.
struct GhostscriptRun {
  // Stays -1 when the command could not be started, and is set to -1 when it ended without a
  // normal exit, so neither passes for success.
  int status = -1;
  std::string output;
};

GhostscriptRun RunGhostscript(const std::string& device, const QString& file) {
  // The quotes keep paths with spaces whole. Standard error is joined to the output because the
  // bbox device reports its box there.
  const std::string cmd = std::string("'") + KELMO_GHOSTSCRIPT +
                          "' -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=" + device + " '" + file.toStdString() +
                          "' 2>&1";
  GhostscriptRun run;
  FILE* pipe = popen(cmd.c_str(), "r");
  if (pipe == nullptr) return run;
  char chunk[4096];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) run.output.append(chunk, got);
  // The pipe has been read to its end by now, so Ghostscript cannot be stuck writing while pclose
  // waits for it. The result is a wait status and needs decoding to get the exit code.
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

bool HaveGhostscript() {
  const std::string gs = KELMO_GHOSTSCRIPT;
  // CMake's find_program leaves a value ending in NOTFOUND when it finds nothing, so that counts
  // as absent just like an empty path.
  return !gs.empty() && gs.find("NOTFOUND") == std::string::npos;
}

struct Box {
  // The box starts inside out, with the low edges at the largest double and the high edges at its
  // negative, so the first point added sets all four.
  double x0 = std::numeric_limits<double>::max(), y0 = x0;
  double x1 = -x0, y1 = -x0;
  void add(double x, double y) {
    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  }
};

// The page extent of every drawn point: (h·F, v·F) in units of 0.015 points
// around the page centre, pictures of a pair shifted 210.5 up and down.
Box ExpectedExtent(const TObjectDataList& model, const RenderRequest& r) {
  const DisplayMode mode = displayModeFor(r.options);
  const ProjectionMode projection =
      r.options.perspIndex == 1 ? ProjectionMode::Parallel : ProjectionMode::VanishingPoint;
  Box box;
  for (int i = 1; i <= mode.pictures; ++i) {
    // The yaw differs between the pictures of a pair, so each needs its own matrix.
    const ViewMatrixEntries m =
        ViewMatrix(StereoYaw(r.pose.Yaw, mode.pictures, i), r.pose.Pitch, r.pose.Roll);
    const double shift = mode.pictures == 1 ? 0.0 : (i == 1 ? 210.5 : -210.5);
    for (std::size_t k = 0; k < model.Count(); ++k) {
      // Pen-up markers carry no drawn position and would falsify the extent.
      if (model[k].isPenUp()) continue;
      const ProjectedPoint p =
          ProjectPoint(m, r.pose.X, r.pose.Y, r.pose.Z, projection, PictureFrameValues{}, model[k]);
      // With F = 1, h = -16000 lands at 297.5 - 240 = 57.5, left of the credit line's start at 72.
      box.add(297.5 + p.h * p.F * 0.015, 421.0 + shift + p.v * p.F * 0.015);
    }
  }
  return box;
}

TEST_F(PostScriptTest, GhostscriptRunsThePagesAndFindsTheDrawing) {
  if (!HaveGhostscript()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
  // Closed rectangles large enough to hold the credit line at (72, 72), so the
  // drawn extent is the rectangles' own.
  const auto rectangle = [](double h0, double h1, double v0, double v1) {
    // y is negated because h = -y in the rest pose. The fifth point repeats the first to close the
    // outline.
    return ModelOf({Marker(), TModelPoint{0, -h0, v0}, TModelPoint{0, -h1, v0}, TModelPoint{0, -h1, v1},
                    TModelPoint{0, -h0, v1}, TModelPoint{0, -h0, v0}, Marker()});
  };
  const TObjectDataList tall = rectangle(-16000, 13000, -24000, 25000);
  // The lower picture of a pair reaches down to about 421 - 210.5 - 150 = 60.5, so it too encloses
  // the credit line.
  const TObjectDataList pair = rectangle(-16000, 14000, -10000, 10000);
  DisplayOptions vanishing = Anaglyph(1);
  vanishing.perspIndex = 0;
  const struct {
    const char* name;
    const TObjectDataList* model;
    DisplayOptions options;
  } cases[] = {
      {"flat", &tall, Flat()},
      {"prism", &pair, Prism()},
      {"red-green, vanishing point", &pair, vanishing},
      {"red-blue reversed", &pair, Anaglyph(2, true)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Pose pose;
    pose.Yaw = 7;
    Write(*c.model, c.options, pose);
    // The nullpage device produces no image, so this run checks just that the page executes
    // without a PostScript error.
    const GhostscriptRun run = RunGhostscript("nullpage", path());
    EXPECT_EQ(run.status, 0) << run.output;

    const GhostscriptRun bbox = RunGhostscript("bbox", path());
    ASSERT_EQ(bbox.status, 0) << bbox.output;
    Box got;
    const std::size_t at = bbox.output.find("%%HiResBoundingBox:");
    ASSERT_NE(at, std::string::npos) << bbox.output;
    // In a scanf format %% matches one percent sign, so four are needed for the two in the output.
    ASSERT_EQ(std::sscanf(bbox.output.c_str() + at, "%%%%HiResBoundingBox: %lf %lf %lf %lf", &got.x0, &got.y0,
                          &got.x1, &got.y1),
              4)
        << bbox.output;
    RenderRequest request = Request(*c.model, c.options);
    request.pose.Yaw = 7;
    const Box want = ExpectedExtent(*c.model, request);
    // If the rectangle did not reach past the credit line, the text would widen the measured box
    // and the comparison below would mean nothing.
    ASSERT_LT(want.x0, 72.0);
    ASSERT_LT(want.y0, 70.0);
    // One point of tolerance is needed because bbox measures the painted stroke: the default line
    // width of 1 puts half a point outside the path, on top of the rounded coordinates.
    EXPECT_NEAR(got.x0, want.x0, 1.0);
    EXPECT_NEAR(got.y0, want.y0, 1.0);
    EXPECT_NEAR(got.x1, want.x1, 1.0);
    EXPECT_NEAR(got.y1, want.y1, 1.0);
  }
}

TEST_F(PostScriptTest, GhostscriptRunsAPairThatStartsWithALine) {
  if (!HaveGhostscript()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
  // With no marker in front, picture 2 starts right after a stroke. A lineto there would raise a
  // nocurrentpoint error, which shows up as a nonzero exit status.
  Write(ModelOf({TModelPoint{0, 100, 100}, TModelPoint{0, -100, 200}, Marker(), TModelPoint{0, 5, 5},
                 TModelPoint{0, 50, 5}, Marker()}),
        Anaglyph(1));
  const GhostscriptRun run = RunGhostscript("nullpage", path());
  EXPECT_EQ(run.status, 0) << run.output;
}

}  // namespace
}  // namespace kelmo
