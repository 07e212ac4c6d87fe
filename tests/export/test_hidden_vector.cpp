// Hidden lines in SVG and PDF: the files, drawn by their real readers, show
// the seen parts of every edge and nothing of the hidden parts.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <string>

#include "HiddenLineScenes.h"
#include "ReaderTools.h"
#include "RenderTestSupport.h"
#include "export/VectorFile.h"
#include "model/ClosedParts.h"
#include "render/Renderer.h"

namespace kelmo::test {
namespace {

// The pen's strength in a read pixel: contrast with white for a flat
// picture, the eye's channel on black for red-green.
int Strength(QRgb c, bool anaglyph, int index) {
  // Taking the smallest channel lets a pen of any hue count on white: pure red (255, 0, 0) gives
  // 255 - 0 = 255, while white gives 0.
  if (!anaglyph) return 255 - std::min({qRed(c), qGreen(c), qBlue(c)});
  // Each eye looks at its own channel, so where the two pens overlap in yellow both eyes still
  // find theirs.
  return index == 1 ? qRed(c) : qGreen(c);
}

// The strongest pen within `reach` pixels of (x, y).
int StrongestNear(const QImage& image, double x, double y, int reach, bool anaglyph, int index) {
  int best = 0;
  // Truncation picks the pixel that holds the position, so x = 10.7 looks at column 10. The loops
  // are clamped to the image, and a position with no pixel in reach gives 0, the same as no pen at
  // all.
  const int px = static_cast<int>(x), py = static_cast<int>(y);
  for (int v = std::max(0, py - reach); v <= std::min(image.height() - 1, py + reach); ++v)
    for (int u = std::max(0, px - reach); u <= std::min(image.width() - 1, px + reach); ++u)
      best = std::max(best, Strength(image.pixel(u, v), anaglyph, index));
  return best;
}

struct VectorCase {
  const char* name;
  Scene (*make)();
  bool anaglyph, vanishing;
  bool cue;
  bool closedParts = false;  // the faces' closed parts found, as when a mesh is opened
};

class HiddenVector : public ::testing::TestWithParam<VectorCase> {};

TEST_P(HiddenVector, ReadersShowOnlyTheSeenParts) {
  if (!HaveTool(QStringLiteral("rsvg-convert")) || !HaveTool(QStringLiteral("pdftoppm")))
    GTEST_SKIP() << "rsvg-convert or pdftoppm missing";
  const VectorCase& c = GetParam();
  const Scene scene = c.make();
  const TObjectDataList model = SceneModel(scene);
  ModelFaces faces = SceneFaces(scene);
  if (c.closedParts) findClosedParts(faces);
  RenderRequest request;
  request.model = &model;
  request.faces = &faces;
  request.pose = scene.pose;
  request.options = c.anaglyph ? Anaglyph(1) : Flat();
  request.options.perspIndex = c.vanishing ? 0 : 1;
  request.options.hiddenLines = true;
  request.options.depthCue = c.cue;
  request.screenWidth = request.screenHeight = kScenePicture;
  // One trace feeds both documents, so a case that fails for one kind only points at that writer
  // or its reader and not at the tracing.
  const VectorPicture picture = TraceVectorPicture(request, kScenePicture, kScenePicture);
  QTemporaryDir dir;
  for (const char* kind : {"svg", "pdf"}) {
    SCOPED_TRACE(kind);
    const bool svg = std::string(kind) == "svg";
    const QString path = dir.filePath(QStringLiteral("hidden.") + QLatin1String(kind));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(svg ? svgDocument(picture) : pdfDocument(picture));
    // The readers work from the path, so the buffered bytes must have reached the file first.
    file.close();
    const QImage read = svg ? SvgAsImage(path, dir.path()) : PdfAsImage(path, dir.path());
    ASSERT_FALSE(read.isNull());
    // Samples are in picture pixels and index the read image directly, so both must have the same
    // size.
    ASSERT_EQ(read.size(), QSize(kScenePicture, kScenePicture));
    for (int index = 1; index <= (c.anaglyph ? 2 : 1); ++index) {
      SCOPED_TRACE("eye " + std::to_string(index));
      const auto samples = ReferenceSamples(scene, SceneProjector(request, index));
      int missing = 0, shown = 0, judgedSeen = 0, judgedHidden = 0;
      for (const auto& edge : samples)
        for (std::size_t i = 0; i < edge.size(); ++i) {
          const EdgeSample& s = edge[i];
          // Judged only where the edge's own samples agree for two pixels around.
          bool agree = true;
          // Near a change between seen and hidden, a small rounding decides which side a pixel is
          // on. A seen sample 1.5 pixels from a hidden one of its edge is skipped; at 2.5 pixels
          // it is judged.
          for (std::size_t j = 0; j < edge.size(); ++j)
            if (std::hypot(edge[j].x - s.x, edge[j].y - s.y) <= 2 && edge[j].seen != s.seen) agree = false;
          if (!agree) continue;
          if (s.seen) {
            ++judgedSeen;
            // A seen line may land one pixel off and be softened by antialiasing, so 40 of 255
            // anywhere in the 3 by 3 block is enough.
            if (StrongestNear(read, s.x, s.y, 1, c.anaglyph, index) < 40) ++missing;
            continue;
          }
          bool seenNear = false;
          // Ink of a seen line close by, from this edge or another, would look like a hidden part
          // showing. With the hidden sample at (50, 50), a seen one at (53, 47) rules it out, but
          // one at (54, 50) does not.
          for (const auto& other : samples)
            for (const EdgeSample& o : other)
              if (o.seen && std::fabs(o.x - s.x) <= 3 && std::fabs(o.y - s.y) <= 3) seenNear = true;
          if (seenNear) continue;
          ++judgedHidden;
          // With the neighbourhood known to hold no seen sample, only the pixel itself is read,
          // and the limit is much stricter than for seen parts.
          if (StrongestNear(read, s.x, s.y, 0, c.anaglyph, index) > 10) ++shown;
        }
      EXPECT_EQ(missing, 0);
      EXPECT_EQ(shown, 0);
      // With nothing judged, both counts above would be 0 as well; these lower bounds keep the
      // test from passing on an empty or wholly skipped scene.
      EXPECT_GT(judgedSeen, 1000);
      EXPECT_GT(judgedHidden, 100);
    }
  }
}

// The flags stand in the order anaglyph, vanishing, cue, closedParts, and a row that leaves out
// the last gets false. The name becomes part of the test's name, where GoogleTest takes only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Scenes, HiddenVector,
    ::testing::Values(VectorCase{"cube_flat", CubeScene, false, false, false},
                      VectorCase{"quads_redgreen_vanishing", OverlappingQuadsScene, true, true, false},
                      VectorCase{"behind_flat_cue", BehindFaceScene, false, false, true},
                      VectorCase{"closed_cube_redgreen_vanishing", [] { return ClosedCubeScene(false); },
                                 true, true, false, true},
                      VectorCase{"inside_out_cube_flat", [] { return ClosedCubeScene(true); }, false, false,
                                 false, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelmo::test
