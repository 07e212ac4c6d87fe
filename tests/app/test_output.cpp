// What drawing leaves behind: the two surfaces, the PostScript file, the
// saved bitmap, and the options that change the next picture.
#include <unistd.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QTabWidget>

#include "app/RadioGroup.h"
#include "render/Bildflaeche.h"
#include "support/KelmoWindowTest.h"
#include "support/WindowAccess.h"

namespace kelmo::test {
namespace {

// Puts the deep model on disk, starts the program with its default choices and draws by changing
// pages. Dialogs, messages and beeps end up as events in the scripted host, and answers for the
// save dialog are queued there beforehand.
class OutputTest : public KelmoWindowTest {
 protected:
  // The model must be in place before start() creates the windows, because a start without its
  // data file ends early with a message.
  void SetUp() override {
    KelmoWindowTest::SetUp();
    writeModel(kDeepModel);
  }

  // The default settings: three-dimensional, red-green, parallel projection.
  void start() {
    // A failed ASSERT in here leaves start() but not the test that called it.
    createWindows();
    showMain();
    ASSERT_EQ(main().adjustments().RadioGrpDim()->itemIndex(), 1);
    ASSERT_EQ(main().adjustments().RadioGrpBrille()->itemIndex(), 1);
  }

  // The page change sets off the drawing. A second picture on the same page is asked for with
  // MenueAnsichtZeichnenClick.
  void drawViewPage() { main().Register->setCurrentIndex(1); }

  int messages() const { return host.count(ScriptedHost::Kind::Message); }
};

TEST_F(OutputTest, PictureIsDrawnHiddenAndShownWholeOnTheTargetPanel) {
  start();
  drawViewPage();

  // Fetched after the drawing, as both fields are null until the first picture. The next drawing
  // replaces the surfaces, so these two pointers must not be used after it.
  TBildflaeche* drawn = main().FDrawSurface;
  TBildflaeche* shown = main().FDisplaySurface;
  ASSERT_NE(drawn, nullptr);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(drawn->parentWidget(), main().viewing().Panel1());
  EXPECT_EQ(shown->parentWidget(), main().viewing().Panel1());
  EXPECT_FALSE(drawn->isVisible());
  EXPECT_TRUE(shown->isVisible());
  EXPECT_EQ(drawn->geometry(), main().viewing().Panel1()->contentsRect());
  EXPECT_EQ(shown->geometry(), main().viewing().Panel1()->contentsRect());
  EXPECT_EQ(drawn->picture().size(), main().viewing().Panel1()->contentsRect().size());
  EXPECT_EQ(shown->picture(), drawn->picture());
  // Null means that no override cursor is left over once the picture is done.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

  // The next drawing elsewhere makes both surfaces anew on that panel.
  WindowAccess::selectPageQuietly(main(), 2);
  // Selecting the grid cell does the drawing here; the quiet page change before it is just the
  // setting for it.
  main().AnimateGridSelectCell(1, 1);
  EXPECT_EQ(main().FDisplaySurface->parentWidget(), main().editor().PreviewPanel());
  EXPECT_EQ(main().FDrawSurface->parentWidget(), main().editor().PreviewPanel());
  EXPECT_EQ(main().FDisplaySurface->picture().size(), main().editor().PreviewPanel()->contentsRect().size());
}

TEST_F(OutputTest, OptionItemsInvertOncePerClickAndReachTheNextPicture) {
  start();
  struct Item {
    QAction* action;
    void (THauptformular::*handler)();
    bool DisplayOptions::*option;  // null for the PostScript item
  };
  // Pairs each action with its handler and, through a member pointer, with the option it feeds, so
  // one loop can check them all.
  const std::vector<Item> items = {
      {main().menus().MenuReverseRG(), &THauptformular::MenuReverseRGClick, &DisplayOptions::reverseRG},
      {main().menus().MenuReverseRB(), &THauptformular::MenuReverseRBClick, &DisplayOptions::reverseRB},
      {main().menus().MenuReversePr(), &THauptformular::MenuReversePrClick, &DisplayOptions::reversePr},
      {main().menus().PSDatei(), &THauptformular::PSDateiClick, nullptr},
  };
  EXPECT_FALSE(main().menus().PSDatei()->isChecked());  // never stored, off at every start
  for (const Item& item : items) {
    SCOPED_TRACE(item.action->objectName().toStdString());
    // Read from the action, so the loop holds for either starting state.
    const bool before = item.action->isChecked();
    (main().*item.handler)();
    EXPECT_EQ(item.action->isChecked(), !before);
    if (item.option != nullptr) {
      EXPECT_EQ(WindowAccess::displayOptions(main()).*item.option, !before);
    }
    // Qt toggles a checkable action by itself on trigger(). If the handler inverted it once more,
    // the mark would go from true to false and back to true, and the next check would fail.
    item.action->trigger();  // the menu click
    EXPECT_EQ(item.action->isChecked(), before);
  }
}

TEST_F(OutputTest, DisplayOptionsComeFromTheSettingsPage) {
  start();
  // All three groups start at index 1, so 0, 2 and 0 show that the values were really taken from
  // the controls.
  main().adjustments().RadioGrpDim()->setItemIndex(0);
  main().adjustments().RadioGrpBrille()->setItemIndex(2);
  main().adjustments().RadioGrpPersp()->setItemIndex(0);
  const DisplayOptions options = WindowAccess::displayOptions(main());
  EXPECT_EQ(options.dimIndex, 0);
  EXPECT_EQ(options.brilleIndex, 2);
  EXPECT_EQ(options.perspIndex, 0);
}

// ---- PostScript ----

TEST_F(OutputTest, PostScriptOptionWritesKelmoPsInTheCurrentDirectory) {
  start();
  // The option has to be on before the drawing, since the file is written as part of it.
  main().PSDateiClick();
  drawViewPage();

  const QByteArray ps = readFile(QStringLiteral("kelmo.ps"));
  EXPECT_TRUE(ps.startsWith("%!PS-Adobe-3.0\r\n"));
  EXPECT_TRUE(ps.endsWith("showpage\r\n%%EOF\r\n"));
  EXPECT_TRUE(ps.contains("  0.0  210.5 translate\r\n"));  // a pair of pictures
  EXPECT_EQ(messages(), 0);
}

TEST_F(OutputTest, PictureWithTheOptionOffLeavesKelmoPsAlone) {
  writeFile(QStringLiteral("kelmo.ps"), "an older picture");
  start();
  drawViewPage();
  // Proves that a picture was drawn, so the unchanged file is not just the result of nothing
  // happening.
  EXPECT_NE(main().FDrawSurface, nullptr);
  EXPECT_EQ(readFile(QStringLiteral("kelmo.ps")), "an older picture");
}

TEST_F(OutputTest, UnwritablePostScriptFileIsReportedOnceAndTheProgramGoesOn) {
  ASSERT_TRUE(QDir(path(QString())).mkdir(QStringLiteral("kelmo.ps")));  // in the way, for root too
  start();
  main().PSDateiClick();
  drawViewPage();

  const std::vector<QString> texts = host.messageTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_TRUE(texts[0].contains(QStringLiteral("kelmo.ps"))) << texts[0].toStdString();
  EXPECT_EQ(host.events.back().caption, QStringLiteral("KELMO - kELMO"));
  EXPECT_EQ(host.events.back().icon, MessageIcon::Exclamation);
  // The failed write must leave neither an override cursor nor a disabled File menu behind.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(main().menus().MenueDatei()->menuAction()->isEnabled());

  // Drawing again reports again and still completes.
  main().MenueAnsichtZeichnenClick();
  // The count runs over the whole test: one message from the first drawing and one from this.
  EXPECT_EQ(host.messageTexts().size(), 2u);
  EXPECT_NE(main().FDisplaySurface, nullptr);
}

TEST_F(OutputTest, ReadOnlyCurrentDirectoryIsReportedForPostScript) {
  if (geteuid() == 0)
    GTEST_SKIP() << "root writes into read-only folders; the folder-in-the-way case covers it";
  const QString folder = path(QStringLiteral("locked"));
  ASSERT_TRUE(QDir().mkdir(folder));
  // Read and execute allow entering the folder but not creating a file in it.
  ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  start();
  main().PSDateiClick();
  // Changed after the start, so the model is still found in the usual folder and just the drawing
  // meets the locked one.
  ASSERT_TRUE(QDir::setCurrent(folder));
  drawViewPage();
  // Undone before the assertions: a failing ASSERT returns at once and would leave the process
  // inside a locked folder.
  QDir::setCurrent(path(QString()));
  QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

  const std::vector<QString> texts = host.messageTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_TRUE(texts[0].contains(QStringLiteral("kelmo.ps")));
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// ---- saving the picture ----

TEST_F(OutputTest, SavedBitmapHoldsTheRedGreenPictureAtThePanelSize) {
  start();
  drawViewPage();
  // Queued before the command runs, because the host answers the save dialog from this list.
  host.saveAnswers.push_back(path(QStringLiteral("pair.bmp")));
  main().menus().MenueDateiSpeichern()->trigger();

  const ScriptedHost::Event& dialog = host.events.back();
  ASSERT_EQ(dialog.kind, ScriptedHost::Kind::SaveFile);
  EXPECT_EQ(dialog.request.fileName, QStringLiteral("*.bmp"));
  EXPECT_EQ(dialog.request.filter, QStringLiteral("Bitmap (*.bmp)|*.bmp"));

  const QImage saved(path(QStringLiteral("pair.bmp")), "BMP");
  ASSERT_FALSE(saved.isNull());
  EXPECT_EQ(saved.size(), main().viewing().Panel1()->contentsRect().size());
  int red = 0, green = 0, black = 0, other = 0;
  for (int y = 0; y < saved.height(); ++y) {
    for (int x = 0; x < saved.width(); ++x) {
      // Masks off the alpha byte, leaving 0xRRGGBB for the comparisons.
      const QRgb p = saved.pixel(x, y) & 0xFFFFFF;
      if (p == 0xFF0000)
        ++red;
      else if (p == 0x00FF00)
        ++green;
      else if (p == 0x000000)
        ++black;
      else if (p != 0xFFFF00)
        ++other;  // yellow where the two cross
    }
  }
  EXPECT_GT(red, 50);
  EXPECT_GT(green, 50);
  // Lines are thin, so the background must fill more than half of the area.
  EXPECT_GT(black, saved.width() * saved.height() / 2);
  // Any blended shade would count here, so lines must be drawn without smoothing.
  EXPECT_EQ(other, 0);
  EXPECT_EQ(messages(), 0);
}

TEST_F(OutputTest, NameWithoutExtensionIsSavedAsTyped) {
  start();
  drawViewPage();
  host.saveAnswers.push_back(path(QStringLiteral("picture")));
  main().MenueDateiSpeichernClick();
  EXPECT_TRUE(fileExists(QStringLiteral("picture")));
  EXPECT_FALSE(fileExists(QStringLiteral("picture.bmp")));
  // The content is still a bitmap, although the name does not say so.
  EXPECT_FALSE(QImage(path(QStringLiteral("picture")), "BMP").isNull());
}

TEST_F(OutputTest, SaveCommandBeepsOnOtherPagesAndBeforeTheFirstPicture) {
  start();
  WindowAccess::selectPageQuietly(main(), 1);  // the view page, nothing drawn yet
  main().MenueDateiSpeichernClick();
  EXPECT_EQ(host.count(ScriptedHost::Kind::Beep), 1);

  drawViewPage();
  for (int page : {0, 2}) {
    WindowAccess::selectPageQuietly(main(), page);
    main().MenueDateiSpeichernClick();
  }
  // One beep from the view page plus one each for pages 0 and 2.
  EXPECT_EQ(host.count(ScriptedHost::Kind::Beep), 3);
  EXPECT_EQ(host.count(ScriptedHost::Kind::SaveFile), 0);
  EXPECT_EQ(main().SaveDialog1.fileName, QStringLiteral("*.bmp"));
}

TEST_F(OutputTest, FailedPictureSaveNamesTheFileAndTheProgramGoesOn) {
  start();
  drawViewPage();
  // The folder "missing" is not created, so the file cannot be opened.
  const QString target = path(QStringLiteral("missing/pair.bmp"));
  host.saveAnswers.push_back(target);
  main().MenueDateiSpeichernClick();

  const std::vector<QString> texts = host.messageTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_TRUE(texts[0].contains(target)) << texts[0].toStdString();
  EXPECT_EQ(host.events.back().icon, MessageIcon::Exclamation);

  // A failed save must not block the next one.
  host.saveAnswers.push_back(path(QStringLiteral("pair.bmp")));
  main().MenueDateiSpeichernClick();
  EXPECT_TRUE(fileExists(QStringLiteral("pair.bmp")));
}

}  // namespace
}  // namespace kelmo::test
