// The View menu's Hidden Lines and Depth Cue: where the items stand, their
// captions, the settings they come from, and what they change in the picture.
#include <QSet>

#include "render/Bildflaeche.h"
#include "settings/LanguageTable.h"
#include "support/KelmoWindowTest.h"
#include "support/WindowAccess.h"

namespace kelmo::test {
namespace {

// Covers the two View menu items from their place and captions to their effect on the drawn
// picture. Each test writes its settings before it creates the windows, because the items take
// their checked state from the file. The drawing test counts non-background pixels with hidden
// lines off and on, first for the program's own model and then for a cube mesh.
const QString kCube = QStringLiteral(KELMO_TEST_DATA_DIR "/mesh/cube.obj");

class HiddenLinesMenuTest : public KelmoWindowTest {
 protected:
  // Stops short of createWindows(), so that each test can write its own settings first.
  void SetUp() override {
    KelmoWindowTest::SetUp();
    writeModel();
  }
  // Pixels of the view page's picture that are not its background.
  int drawnPixels() {
    main().Register->setCurrentIndex(1);
    // Draws explicitly, so the surface read below shows the current menu choices and not an
    // earlier picture.
    main().MenueAnsichtZeichnenClick();
    const QImage& picture = main().FDrawSurface->picture();
    // Takes the top left pixel as background, so the count holds only while no line runs through
    // that corner.
    const QRgb background = picture.pixel(0, 0);
    int drawn = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) drawn += picture.pixel(x, y) != background ? 1 : 0;
    return drawn;
  }
};

TEST_F(HiddenLinesMenuTest, ItemsComeFirstInTheViewMenuUncheckedWithAcceleratorsOfTheirOwn) {
  writeSettings("[Datafile]\nFilename=Kelmo.dat\n");
  createWindows();
  for (const Language language : {Language::English, Language::Deutsch, Language::Spanish}) {
    const char* name = language == Language::English   ? "English"
                       : language == Language::Deutsch ? "Deutsch"
                                                       : "Spanish";
    SCOPED_TRACE(name);
    main().ApplyLanguage(QString::fromLatin1(name));
    const Captions& c = captionsFor(language);
    const QList<QAction*> items = main().menus().MenueAnsicht()->actions();
    ASSERT_GE(items.size(), 4);
    EXPECT_EQ(items[0], main().menus().MenuHiddenLines());
    EXPECT_EQ(items[1], main().menus().MenuDepthCue());
    EXPECT_EQ(items[2], main().menus().MenueAnsichtZeichnen());
    EXPECT_EQ(items[0]->text(), c.hiddenLines);
    EXPECT_EQ(items[1]->text(), c.depthCue);
    QSet<QChar> keys;
    for (QAction* item : {items[0], items[1]}) {
      EXPECT_TRUE(item->isCheckable());
      EXPECT_FALSE(item->isChecked());
      const qsizetype amp = item->text().indexOf(QLatin1Char('&'));
      // Without this stop, a caption lacking '&' would give -1, and at(amp + 1) would take its
      // first letter for the key.
      ASSERT_GE(amp, 0);
      keys.insert(item->text().at(amp + 1).toLower());
    }
    // The new keys differ from each other and from every other item's.
    EXPECT_EQ(keys.size(), 2);
    for (qsizetype i = 2; i < items.size(); ++i) {
      const qsizetype amp = items[i]->text().indexOf(QLatin1Char('&'));
      // Entries without '&' have no accelerator that could clash.
      if (amp >= 0) {
        EXPECT_FALSE(keys.contains(items[i]->text().at(amp + 1).toLower())) << items[i]->text().toStdString();
      }
    }
  }
}

TEST_F(HiddenLinesMenuTest, ChoicesComeFromTheSettingsFile) {
  writeSettings("[Datafile]\nFilename=Kelmo.dat\n[Options]\nHiddenLines=1\nDepthCue=1\n");
  createWindows();
  EXPECT_TRUE(main().menus().MenuHiddenLines()->isChecked());
  EXPECT_TRUE(main().menus().MenuDepthCue()->isChecked());
}

// A mesh loses its hidden edges; our own model, which has no faces, keeps
// every pixel.
TEST_F(HiddenLinesMenuTest, AMeshIsDrawnWithoutItsHiddenEdgesOurOwnModelAsBefore) {
  writeSettings("[Datafile]\nFilename=Kelmo.dat\n[Display]\nDimensions=2\n");
  createWindows();
  const int ownPlain = drawnPixels();
  main().menus().MenuHiddenLines()->trigger();
  ASSERT_TRUE(main().menus().MenuHiddenLines()->isChecked());
  EXPECT_EQ(drawnPixels(), ownPlain);
  // Switches hidden lines off again, so that meshPlain below is counted with all edges drawn.
  main().menus().MenuHiddenLines()->trigger();

  host.openAnswers.push_back(kCube);
  main().menus().MenueDateiOeffnen()->trigger();
  // The read has to be finished before the model is looked at or drawn; the check after it makes
  // sure there are faces that can hide edges.
  WindowAccess::finishModelRead(main());
  ASSERT_FALSE(WindowAccess::currentModel(main()).faces().empty());
  const int meshPlain = drawnPixels();
  main().menus().MenuHiddenLines()->trigger();
  const int meshHidden = drawnPixels();
  EXPECT_GT(meshPlain, 0);
  EXPECT_LT(meshHidden, meshPlain);
  // A cube has 12 edges, and a view towards one corner hides 3 of them. The 9 left are about three
  // quarters, so the count should fall, yet stay above half; the lower bound catches a picture
  // that lost too much.
  EXPECT_GT(meshHidden, meshPlain / 2) << "most of a cube's edges are in sight";
}

}  // namespace
}  // namespace kelmo::test
