// The stereo format menu: where it stands, its captions, what a choice and
// the eye angle do to the pictures, the settings they leave, and the format
// picked in the export dialogs.
#include <QComboBox>
#include <QDoubleSpinBox>

#include "app/ExportDialog.h"
#include "app/EyeAngleDialog.h"
#include "core/DisplayModes.h"
#include "export/PictureExport.h"
#include "render/Bildflaeche.h"
#include "render/ViewRender.h"
#include "settings/DialogCaptions.h"
#include "support/KelmoWindowTest.h"
#include "support/WindowAccess.h"

namespace kelmo::test {
namespace {

// Drives the main window through its menus and dialogs and checks menu state, drawn pictures,
// settings text and exported files. A test calls start() once SetUp has written the model, then
// triggers menu items. Answers to dialogs are queued in host.dialogScripts before the action that
// opens the dialog, since the trigger returns only when the dialog is done. Pictures on the
// drawing surface are compared with rendered(), which draws anew from the options the window
// reports. The settings are read back after exitProgram(), and a restart is played by replacing
// the windows and calling start() again.
class StereoFormatTest : public KelmoWindowTest {
 protected:
  void SetUp() override {
    KelmoWindowTest::SetUp();
    writeModel(kDeepModel);
  }
  // Kept out of SetUp so that one test can open the windows several times over the same model and
  // settings.
  void start() {
    createWindows();
    showMain();
  }
  // Looks the item up by the display mode id stored in its action data, so neither caption nor
  // language matters. Gives null when no item carries the id.
  QAction* formatItem(DisplayModeId id) {
    for (QAction* item : main().menus().MenuFormats())
      if (static_cast<DisplayModeId>(item->data().toInt()) == id) return item;
    return nullptr;
  }
  // The picture the renderer draws for these options at the view's size.
  QImage rendered(const DisplayOptions& options) {
    ViewRequest view =
        WindowAccess::viewRequest(main(), main().viewing().Panel1(), stillPose(main().viewAngles()));
    // Size and pose come from the window and only the options are replaced, so a difference from
    // the surface's picture can be traced to the options. The view angles must not have changed
    // since the surface was drawn.
    view.options = options;
    // QImage's comparison takes the pixel format into account, so the picture is made as RGB32 and
    // exported files are converted to it before they are compared.
    QImage image(view.picture.width, view.picture.height, QImage::Format_RGB32);
    renderView(image, view, WindowAccess::currentModel(main()).points(), nullptr);
    return image;
  }
  void exitProgram() { main().MenueDateiBeendenClick(); }
};

// Gives the letter behind the first ampersand in lower case, so that "Stereo &Format" and
// "Stereo&format" both give 'f'. Without an ampersand, or with one at the very end, the result is
// the null QChar.
QChar acceleratorOf(const QString& text) {
  const qsizetype at = text.indexOf(QLatin1Char('&'));
  return at < 0 || at + 1 >= text.size() ? QChar() : text.at(at + 1).toLower();
}

TEST_F(StereoFormatTest, TheMenuComesFirstInTheOptionsWithItsCaptionsInEachLanguage) {
  start();
  const struct {
    const char* language;
    Language id;
    const char* menu;
  } cases[] = {{"English", Language::English, "Stereo &Format"},
               {"Deutsch", Language::Deutsch, "Stereo&format"},
               {"Spanish", Language::Spanish, "&Formato est\u00e9reo"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    main().ApplyLanguage(QString::fromLatin1(c.language));
    const QList<QAction*> options = main().menus().MenueOptionen()->actions();
    ASSERT_FALSE(options.isEmpty());
    // A submenu stands in its parent's action list as its menuAction(), so that is what has to
    // come first.
    EXPECT_EQ(options.first(), main().menus().MenuStereoFormat()->menuAction())
        << "before the menu's own items";
    EXPECT_EQ(main().menus().MenuStereoFormat()->title(), QString::fromUtf8(c.menu));
    QSet<QChar> menuKeys;
    for (QAction* item : options) {
      if (item->isSeparator()) continue;
      const QChar key = acceleratorOf(item->text());
      // An item without an accelerator gives the null QChar, which is put in the set too. One such
      // item passes here, a second one counts as a clash.
      EXPECT_FALSE(menuKeys.contains(key)) << "clash in the options menu: " << item->text().toStdString();
      menuKeys.insert(key);
    }

    // As the glasses type says, the ten formats in the table's order, then
    // the eye angle and the reversal.
    std::vector<QString> expected{captionsFor(c.id).formatAsGlasses};
    // The expected captions are built from the same table and caption functions for each language,
    // so a format added to the table is expected in the menu without a change here.
    for (const DisplayModeRow& row : kDisplayModes)
      if (isStereoFormat(row)) expected.push_back(formatItemCaption(row, c.id));
    expected.push_back(captionsFor(c.id).eyeAngleItem);
    expected.push_back(captionsFor(c.id).reverseEyesItem);
    std::vector<QString> shown;
    QSet<QChar> keys;
    for (QAction* item : main().menus().MenuStereoFormat()->actions()) {
      if (item->isSeparator()) continue;
      shown.push_back(item->text());
      const QChar key = acceleratorOf(item->text());
      // Unlike in the options menu above, each item here must have an accelerator of its own.
      EXPECT_FALSE(key.isNull()) << item->text().toStdString();
      EXPECT_FALSE(keys.contains(key)) << "clash in the format menu: " << item->text().toStdString();
      keys.insert(key);
    }
    EXPECT_EQ(shown, expected);
    // Three of the expected captions are no formats: the glasses-type item, the eye angle and the
    // reversal. With ten formats that is 13 - 3 = 10.
    EXPECT_EQ(main().menus().MenuFormats().size(), expected.size() - 3);

    // The eye angle dialog speaks the menus' language.
    QString title, label;
    host.dialogScripts.push_back([&](QDialog& dialog) {
      title = dialog.windowTitle();
      // The label with a buddy is the one that belongs to an input field; other labels in the
      // dialog are passed over.
      for (QLabel* l : dialog.findChildren<QLabel*>())
        if (l->buddy() != nullptr) label = l->text();
      return int(QDialog::Rejected);
    });
    main().menus().MenuEyeAngle()->trigger();
    EXPECT_EQ(title, dialogCaptionsFor(c.id).eyeAngleTitle);
    EXPECT_EQ(label, dialogCaptionsFor(c.id).eyeAngleLabel);
  }
  // The loop ends with Spanish, so the menu still speaks it here. Going back to English then shows
  // that an item already translated is translated again.
  EXPECT_EQ(main().menus().MenuEyeAngle()->text(), QStringLiteral("\u00c1ngulo de los &ojos..."));
  main().ApplyLanguage(QStringLiteral("English"));
  EXPECT_EQ(main().menus().MenuEyeAngle()->text(), QStringLiteral("&Eye Angle..."));
}

// One item is checked; a format shows on the next picture while three
// dimensions are chosen, and the glasses-type item gives the pair back.
TEST_F(StereoFormatTest, AChosenFormatIsWhatTheViewDraws) {
  start();
  EXPECT_TRUE(main().menus().MenuFormatAsGlasses()->isChecked())
      << "as the glasses type says, out of the box";
  EXPECT_EQ(WindowAccess::displayOptions(main()).stereoFormat, std::nullopt);

  QAction* sideBySide = formatItem(DisplayModeId::SideBySide);
  ASSERT_NE(sideBySide, nullptr);
  sideBySide->trigger();
  EXPECT_TRUE(sideBySide->isChecked());
  EXPECT_FALSE(main().menus().MenuFormatAsGlasses()->isChecked());
  main().menus().MenuReverseEyes()->trigger();
  EXPECT_TRUE(main().menus().MenuReverseEyes()->isChecked());
  main().Register->setCurrentIndex(1);
  // The options are checked on their own before they are used for drawing. Otherwise a choice that
  // never reached them would go unnoticed, as both pictures would lack it alike.
  DisplayOptions expected = WindowAccess::displayOptions(main());
  EXPECT_EQ(expected.stereoFormat, DisplayModeId::SideBySide);
  EXPECT_TRUE(expected.reverseEyes);
  EXPECT_EQ(main().FDrawSurface->picture(), rendered(expected));
  // Takes away the format but keeps the reversal, so the pictures can differ through the format
  // alone.
  expected.stereoFormat.reset();
  EXPECT_NE(main().FDrawSurface->picture(), rendered(expected)) << "not the red-green pair";

  main().menus().MenuFormatAsGlasses()->trigger();
  EXPECT_FALSE(sideBySide->isChecked());
  EXPECT_EQ(WindowAccess::displayOptions(main()).stereoFormat, std::nullopt);
}

// On the Viewing page a display choice shows at once, without a Draw.
TEST_F(StereoFormatTest, ChoicesRedrawTheViewingPageAtOnce) {
  start();
  main().Register->setCurrentIndex(1);
  QAction* redCyan = formatItem(DisplayModeId::RedCyan);
  ASSERT_NE(redCyan, nullptr);
  const QImage before = main().FDrawSurface->picture();
  redCyan->trigger();
  // Taken before the reversal, so that this copy can later stand for the pair that is not
  // reversed.
  const DisplayOptions chosen = WindowAccess::displayOptions(main());
  EXPECT_NE(before, main().FDrawSurface->picture());
  EXPECT_EQ(main().FDrawSurface->picture(), rendered(chosen));
  main().menus().MenuReverseEyes()->trigger();
  EXPECT_EQ(main().FDrawSurface->picture(), rendered(WindowAccess::displayOptions(main())));
  EXPECT_NE(main().FDrawSurface->picture(), rendered(chosen)) << "the reversed pair";
  host.dialogScripts.push_back([](QDialog& dialog) {
    dynamic_cast<EyeAngleDialog&>(dialog).SpinEyeAngle->setValue(8.0);
    return int(QDialog::Accepted);
  });
  main().menus().MenuEyeAngle()->trigger();
  // The options are read after the dialog has closed and so carry its result. That they take on
  // the angle entered is checked in the next test.
  EXPECT_EQ(main().FDrawSurface->picture(), rendered(WindowAccess::displayOptions(main())));
}

// The dialog starts at the angle in use; OK keeps the entry (to a tenth),
// Cancel the angle before.
TEST_F(StereoFormatTest, EyeAngleDialogSetsTheAngleOfTheNextPicture) {
  start();
  const struct {
    double entered;
    bool ok;
    double after;
  } cases[] = {{5.5, true, 5.5}, {7.0, false, 5.5}, {0.0, true, 0.0}, {10.0, true, 10.0}};
  // No case enters -1, so if the script did not run, the first comparison with the angle in use
  // would fail.
  double shownAtStart = -1;
  for (const auto& c : cases) {
    host.dialogScripts.push_back([&](QDialog& dialog) {
      auto& eye = dynamic_cast<EyeAngleDialog&>(dialog);
      shownAtStart = eye.SpinEyeAngle->value();
      eye.SpinEyeAngle->setValue(c.entered);
      return c.ok ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    const double before = main().FEyeAngle;
    main().menus().MenuEyeAngle()->trigger();
    EXPECT_DOUBLE_EQ(shownAtStart, before);
    EXPECT_DOUBLE_EQ(main().FEyeAngle, c.after);
    EXPECT_DOUBLE_EQ(WindowAccess::displayOptions(main()).eyeAngle, c.after);
  }
  // No dialog came up beyond those the scripts answered.
  EXPECT_EQ(host.unscripted, 0);
}

// Untouched, the settings file gets no new key; a format, its reversal and
// an eye angle survive a restart, and once set back their lines say so.
TEST_F(StereoFormatTest, ChoicesSurviveARestartAndAreWrittenOnlyWhenSet) {
  start();
  exitProgram();
  const QByteArray untouched = settingsText();
  ASSERT_FALSE(untouched.isEmpty());
  EXPECT_FALSE(untouched.contains("StereoFormat") || untouched.contains("EyeAngle") ||
               untouched.contains("ReverseEyes"));

  // Drops the old windows before start() makes new ones, so what the new ones know of the choices
  // has to come from the settings file.
  windows = KelmoWindows{};
  start();
  formatItem(DisplayModeId::Checkerboard)->trigger();
  main().menus().MenuReverseEyes()->trigger();
  host.dialogScripts.push_back([](QDialog& dialog) {
    dynamic_cast<EyeAngleDialog&>(dialog).SpinEyeAngle->setValue(4.2);
    return int(QDialog::Accepted);
  });
  main().menus().MenuEyeAngle()->trigger();
  exitProgram();
  const QByteArray changed = settingsText();
  EXPECT_TRUE(changed.contains("StereoFormat=checkerboard"));
  EXPECT_TRUE(changed.contains("ReverseEyes=1"));
  EXPECT_TRUE(changed.contains("EyeAngle=4.2"));

  windows = KelmoWindows{};
  start();
  EXPECT_TRUE(formatItem(DisplayModeId::Checkerboard)->isChecked());
  EXPECT_TRUE(main().menus().MenuReverseEyes()->isChecked());
  EXPECT_DOUBLE_EQ(main().FEyeAngle, 4.2);
  main().menus().MenuFormatAsGlasses()->trigger();
  // The item is a toggle that came up checked after the restart, so this trigger switches the
  // reversal off.
  main().menus().MenuReverseEyes()->trigger();
  host.dialogScripts.push_back([](QDialog& dialog) {
    dynamic_cast<EyeAngleDialog&>(dialog).SpinEyeAngle->setValue(3.0);
    return int(QDialog::Accepted);
  });
  main().menus().MenuEyeAngle()->trigger();
  exitProgram();
  const QByteArray reset = settingsText();
  // The first half alone would hold for the checkerboard line too, hence the second. The key
  // itself stays in the file, unlike after the untouched run.
  EXPECT_TRUE(reset.contains("StereoFormat=") && !reset.contains("StereoFormat=checkerboard"));
  EXPECT_TRUE(reset.contains("ReverseEyes=0"));
  EXPECT_TRUE(reset.contains("EyeAngle=3.0")) << "set back, the lines say the defaults";
}

// The export dialog offers the formats; none picked writes what the view
// shows, a pick writes that format, and a woven one refuses SVG.
TEST_F(StereoFormatTest, ExportPictureWritesTheFormatPicked) {
  start();
  main().Register->setCurrentIndex(1);
  const QImage screen = main().FDrawSurface->picture();
  // Queues the answers first and then runs the export command. With no format given, the dialog's
  // preset entry is left alone.
  const auto exportAs = [&](const QString& name, std::optional<DisplayModeId> format, bool refused = false) {
    host.dialogScripts.push_back([=, this](QDialog& dialog) {
      auto& d = dynamic_cast<ExportDialog&>(dialog);
      d.FileName->setText(path(name));
      EXPECT_EQ(d.StereoFormat->currentIndex(), 0) << "what the view shows, by default";
      // One entry more than the menu has formats, for "what the view shows" at index 0.
      EXPECT_EQ(d.StereoFormat->count(), static_cast<int>(main().menus().MenuFormats().size()) + 1);
      if (format) d.StereoFormat->setCurrentIndex(d.StereoFormat->findData(static_cast<int>(*format)));
      return int(QDialog::Accepted);
    });
    // Refused, the dialog comes back with what was typed; Cancel ends it.
    if (refused) host.dialogScripts.push_back([](QDialog&) { return int(QDialog::Rejected); });
    main().MenueDateiExportBildClick();
  };
  exportAs(QStringLiteral("view.png"), std::nullopt);
  EXPECT_EQ(QImage(path(QStringLiteral("view.png"))).convertToFormat(QImage::Format_RGB32), screen);

  main().adjustments().RadioGrpDim()->setItemIndex(0);  // flat: a picked format still makes the pair
  exportAs(QStringLiteral("rows.png"), DisplayModeId::Rows);
  DisplayOptions rows = WindowAccess::displayOptions(main());
  // The window's options still say flat here, while the export with a picked format must match a
  // picture drawn with dimension index 1.
  rows.dimIndex = 1;
  rows.stereoFormat = DisplayModeId::Rows;
  EXPECT_EQ(QImage(path(QStringLiteral("rows.png"))).convertToFormat(QImage::Format_RGB32), rendered(rows));

  const std::size_t before = host.messageTexts().size();
  exportAs(QStringLiteral("rows.svg"), DisplayModeId::Rows, true);
  EXPECT_FALSE(QFile::exists(path(QStringLiteral("rows.svg"))));
  const std::vector<QString> texts = host.messageTexts();
  // Exactly one message may have been added by the refused export. The check also has to stop the
  // test before back() is used on a list that could be empty.
  ASSERT_EQ(texts.size(), before + 1);
  EXPECT_TRUE(texts.back().contains(QStringLiteral("SVG and PDF cannot hold"))) << texts.back().toStdString();
}

}  // namespace
}  // namespace kelmo::test
