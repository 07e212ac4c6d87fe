// A ViewRequest draws the picture of its pose, choices and display, and a
// PostScript page that cannot be written is reported.
#include "render/ViewRender.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "RenderTestSupport.h"

namespace kelmo {
namespace {

using namespace kelmo::test;

// The picture size matches the one the tests pass to the reference renderer, and the screen size
// of 640 x 480 is expected back from the render request, so change these numbers together with the
// checks.
ViewRequest View(const DisplayOptions& options, double zoom) {
  ViewRequest view;
  view.pose.Zoom = zoom;
  view.pose.Yaw = 30;
  view.options = options;
  view.picture = {kSurfaceWidth, kSurfaceHeight};
  view.screen = {640, 480};
  return view;
}

TEST(ViewRenderTest, DrawsTheSamePictureAsTheRendererForEveryMode) {
  const TObjectDataList model = ModelOf({Marker(), At(10, 10), At(60, 40), At(10, 40), Marker()});
  const struct {
    const char* name;
    DisplayOptions options;
    double zoom;
    QRgb ink;  // a colour of the lines
  } cases[] = {{"flat", Flat(), kFlatZoom, kBlack},
               {"prism", Prism(true), kStackedZoom, kBlack},
               {"red-blue", Anaglyph(2), kFlatZoom, kRed}};
  // Each case is checked in two steps: first that renderRequestFor carries the view's choices over
  // unchanged, then that renderView draws what this same request describes.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ViewRequest view = View(c.options, c.zoom);
    const RenderRequest request = renderRequestFor(view, model);
    // The addresses are compared, not the contents: the request points at the caller's model,
    // which therefore has to outlive it.
    EXPECT_EQ(request.model, &model);
    EXPECT_EQ(request.pose, view.pose);
    EXPECT_EQ(request.options, view.options);
    EXPECT_EQ(request.screenWidth, 640);
    EXPECT_EQ(request.screenHeight, 480);

    QImage viaView = Surface();
    // A known text in the error string shows whether a successful call writes to it or clears it.
    QString error = QStringLiteral("untouched");
    EXPECT_TRUE(renderView(viaView, view, model, &error));
    EXPECT_EQ(error, QStringLiteral("untouched"));
    // The pose, choices and display all count: the picture the drawing rules
    // give for them, and something is drawn.
    EXPECT_EQ(viaView, ReferencePicture(request, kSurfaceWidth, kSurfaceHeight));
    // Two blank pictures would also be equal, so the case needs more than 10 pixels in exactly its
    // ink colour.
    EXPECT_GT(PixelsOf(viaView, c.ink).size(), 10u);
  }
}

TEST(ViewRenderTest, PostScriptGoesToTheGivenFileAndAFailureIsReported) {
  const TObjectDataList model = ModelOf({Marker(), At(10, 10), At(20, 20), Marker()});
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ViewRequest view = View(Flat(), kFlatZoom);

  const QString page = dir.filePath(QStringLiteral("page.ps"));
  QImage image = Surface();
  // This half has to come first, because the file left by the next call would make the check for
  // no page fail. A path is given here too, so only the option decides.
  view.postScript = false;
  EXPECT_TRUE(renderView(image, view, model, nullptr, page));
  EXPECT_FALSE(QFile::exists(page)) << "no page without the option";

  view.postScript = true;
  EXPECT_TRUE(renderView(image, view, model, nullptr, page));
  EXPECT_TRUE(QFile::exists(page));

  QString error;
  // The folder is never created in the fresh temporary directory, so the page cannot be opened for
  // writing there. The message has to contain the folder's name, which a bare failure text would
  // not.
  const QString unwritable = dir.filePath(QStringLiteral("no-such-folder/page.ps"));
  EXPECT_FALSE(renderView(image, view, model, &error, unwritable));
  EXPECT_TRUE(error.contains(QStringLiteral("no-such-folder"))) << error.toStdString();
}

}  // namespace
}  // namespace kelmo
