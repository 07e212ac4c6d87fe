// Captions of the three languages on the window's controls.
#include "settings/LanguageTable.h"
#include "support/KelmoWindowTest.h"

namespace kelmo::test {
namespace {

// Everything ApplyLanguage may touch, and the texts it must leave alone.
struct WindowTexts {
  // Filled by textsOf in a fixed sequence: menu titles, action texts, tab captions, group boxes,
  // labels, buttons. Two snapshots are compared position by position, so they only match if no
  // control is created or removed between them.
  QStringList captions;
  // German, English, Spanish, in that order; the tests compare against literals such as {false,
  // true, false}.
  std::vector<bool> checks;
  // Item indexes of the three radio groups, followed by the state of AnimateByInkr as 0 or 1.
  std::vector<int> selections;
  // The defaulted comparison takes in each member, so a field added here joins the comparisons
  // without further code.
  bool operator==(const WindowTexts&) const = default;
};

// Controls are collected by type and not by name, which also brings in those whose captions no
// language translates. A language change that spills over onto such a control therefore shows up
// as a difference between two snapshots.
WindowTexts textsOf(THauptformular& w) {
  WindowTexts t;
  for (QMenu* menu : w.menus().Menue()->findChildren<QMenu*>()) t.captions << menu->title();
  for (QAction* action : w.findChildren<QAction*>()) t.captions << action->text();
  for (int i = 0; i < w.Register->count(); ++i) t.captions << w.Register->tabText(i);
  for (QGroupBox* box : w.findChildren<QGroupBox*>()) t.captions << box->title();
  for (QLabel* label : w.findChildren<QLabel*>()) t.captions << label->text();
  // QAbstractButton is the common base of push buttons, check boxes and radio buttons, so one
  // search covers all three kinds.
  for (QAbstractButton* button : w.findChildren<QAbstractButton*>()) t.captions << button->text();
  for (QAction* a :
       {w.menus().MenueOptionenDeutsch(), w.menus().MenueOptionenEnglish(), w.menus().MenueOptionenSpanish()})
    t.checks.push_back(a->isChecked());
  for (RadioGroup* g :
       {w.adjustments().RadioGrpDim(), w.adjustments().RadioGrpPersp(), w.adjustments().RadioGrpBrille()})
    t.selections.push_back(g->itemIndex());
  // The bool becomes 0 or 1 so that it fits into the list of indexes.
  t.selections.push_back(w.adjustments().AnimateByInkr()->isChecked());
  return t;
}

class LanguageTest : public KelmoWindowTest {
 protected:
  // No data file: the start ends early and all three items stay enabled.
  void SetUp() override {
    KelmoWindowTest::SetUp();
    // Must be written before createWindows, because the settings are read while the windows start.
    // MenuItemsSwitchAndKeepOneCheckMark compares the file with this text byte for byte, so a
    // change here has to be repeated there.
    writeSettings("[Display]\nDimensions=2\nFluchtpunkt=0\nBrillentyp=2\n");
    createWindows();
    // Puts the last entry of the selections at 1, so that a language change which resets the
    // animation choice is noticed.
    main().adjustments().AnimateByInkr()->setChecked(true);
  }
};

// The name goes into ApplyLanguage, while the enum value picks the expected captions from the
// table. Keeping the two apart also tests the mapping from name to language.
struct LanguageCase {
  const char* name;
  Language language;
};

class EachLanguage : public LanguageTest, public ::testing::WithParamInterface<LanguageCase> {};

// Each caption of the table lands on its own control.
TEST_P(EachLanguage, CaptionsLandOnTheirControls) {
  THauptformular& w = main();
  // Taken before the change, since new item texts in a radio group must not move its selected
  // index.
  const std::vector<int> selections = textsOf(w).selections;
  w.ApplyLanguage(QString::fromLatin1(GetParam().name));
  const Captions& c = captionsFor(GetParam().language);
  // Built after ApplyLanguage, because the pairs hold the texts as they are at this moment: on the
  // left what the control shows, on the right what the table says. A new caption in the table
  // needs a row here to be covered.
  const std::vector<std::pair<QString, QString>> shown = {
      {w.menus().MenueDatei()->title(), c.menueDatei},
      {w.menus().MenueDateiSpeichern()->text(), c.menueDateiSpeichern},
      {w.menus().MenueDateiBeenden()->text(), c.menueDateiBeenden},
      {w.menus().MenueAnsicht()->title(), c.menueAnsicht},
      {w.menus().MenueAnsichtZeichnen()->text(), c.menueAnsichtZeichnen},
      {w.menus().MenueOptionen()->title(), c.menueOptionen},
      {w.menus().MenueOptionenDeutsch()->text(), c.menueOptionenDeutsch},
      {w.menus().MenueOptionenEnglish()->text(), c.menueOptionenEnglish},
      {w.menus().MenueOptionenSpanish()->text(), c.menueOptionenSpanish},
      {w.Register->tabText(0), c.page0},
      {w.Register->tabText(1), c.page1},
      {w.adjustments().RadioGrpDim()->title(), c.radioGrpDim},
      {w.adjustments().RadioGrpDim()->itemText(0), c.dimItem0},
      {w.adjustments().RadioGrpDim()->itemText(1), c.dimItem1},
      {w.adjustments().RadioGrpPersp()->title(), c.radioGrpPersp},
      {w.adjustments().RadioGrpPersp()->itemText(0), c.perspItem0},
      {w.adjustments().RadioGrpPersp()->itemText(1), c.perspItem1},
      {w.adjustments().RadioGrpBrille()->title(), c.radioGrpBrille},
      {w.adjustments().RadioGrpBrille()->itemText(0), c.brilleItem0},
      {w.adjustments().RadioGrpBrille()->itemText(1), c.brilleItem1},
      {w.adjustments().RadioGrpBrille()->itemText(2), c.brilleItem2},
      {w.adjustments().GroupBoxOrientierung()->title(), c.groupBoxOrientierung},
      {w.adjustments().RollLabel()->text(), c.rollLabel},
      {w.adjustments().StampfLabel()->text(), c.stampfLabel},
      {w.adjustments().GierLabel()->text(), c.gierLabel},
      {w.adjustments().AnimateNone()->text(), c.animateNone},
      {w.adjustments().AnimateByInkr()->text(), c.animateByInkr},
      {w.adjustments().AnimateByFile()->text(), c.animateByFile},
      {w.adjustments().RollinkrLabel()->text(), c.rollinkrLabel},
      {w.adjustments().StampfinkrLabel()->text(), c.stampfinkrLabel},
      {w.adjustments().GierinkrLabel()->text(), c.gierinkrLabel},
      {w.adjustments().BildAnzahlLabel()->text(), c.bildAnzahlLabel},
      {w.adjustments().GroupBoxSkalierung()->title(), c.groupBoxSkalierung},
      {w.adjustments().ZoomLabel()->text(), c.zoomLabel},
      {w.menus().PSDatei()->text(), c.psDatei}};
  // EXPECT lets the loop run on, so one run lists every wrong caption. The row counts from 0 in
  // the list above: row 9 is the caption of the first tab.
  for (std::size_t i = 0; i < shown.size(); ++i)
    EXPECT_EQ(shown[i].first, shown[i].second) << "row " << i << " of " << GetParam().name;
  // For each parameter exactly one of these three comparisons expects true, so together they
  // demand a single check mark on the right item.
  EXPECT_EQ(w.menus().MenueOptionenDeutsch()->isChecked(), GetParam().language == Language::Deutsch);
  EXPECT_EQ(w.menus().MenueOptionenEnglish()->isChecked(), GetParam().language == Language::English);
  EXPECT_EQ(w.menus().MenueOptionenSpanish()->isChecked(), GetParam().language == Language::Spanish);
  EXPECT_EQ(textsOf(w).selections, selections);

  // Applying it again changes nothing more.
  const WindowTexts once = textsOf(w);
  w.ApplyLanguage(QString::fromLatin1(GetParam().name));
  // Compares the check marks and selections as well as the captions, so a second call that toggled
  // the checked item off would fail here.
  EXPECT_EQ(textsOf(w), once);
}

// No name generator is given, so the test names end in the index: 0 for Deutsch, 1 for English, 2
// for Spanish.
INSTANTIATE_TEST_SUITE_P(Names, EachLanguage,
                         ::testing::Values(LanguageCase{"Deutsch", Language::Deutsch},
                                           LanguageCase{"English", Language::English},
                                           LanguageCase{"Spanish", Language::Spanish}));

// Names count only when they match exactly: other case, a trailing space, the empty string and the
// menu's own spelling "Español" all leave the window as it was.
TEST_F(LanguageTest, UnknownNamesChangeNothing) {
  main().ApplyLanguage(QStringLiteral("Deutsch"));
  // Taken after a valid change, so the comparison starts from a known language and not from
  // whatever the start left.
  const WindowTexts before = textsOf(main());
  for (const char* name : {"", "english", "ENGLISH", "French", "Deutsch ", "Español"}) {
    // fromUtf8 and not fromLatin1, because the ñ in "Español" takes two bytes in UTF-8 and would
    // turn into two characters.
    main().ApplyLanguage(QString::fromUtf8(name));
    EXPECT_EQ(textsOf(main()), before) << '"' << name << '"';
  }
}

// These texts are English whichever language is chosen. All three names are applied in turn to the
// same window, so a text overwritten by one language and not restored by the next is caught too.
TEST_F(LanguageTest, UntranslatedCaptionsKeepTheirDesignTexts) {
  THauptformular& w = main();
  for (const char* name : {"Deutsch", "Spanish", "English"}) {
    w.ApplyLanguage(QString::fromLatin1(name));
    // Only the first two tabs get their captions from the table; the third keeps this one.
    EXPECT_EQ(w.Register->tabText(2), QStringLiteral("Edit Animation &File")) << name;
    EXPECT_EQ(w.adjustments().GroupBoxAnimate()->title(), QStringLiteral("Animation"));
    EXPECT_EQ(w.editor().GroupBoxAnimateEdit()->title(), QStringLiteral("Animation File Editor"));
    EXPECT_EQ(w.editor().btnAddLine()->text(), QStringLiteral("Add Line"));
    EXPECT_EQ(w.editor().cbFlightpathAlign()->text(), QStringLiteral("Align with flight path"));
    EXPECT_EQ(w.editor().PreviewPanel()->text(), QStringLiteral("[Preview]"));
    EXPECT_EQ(w.menus().N3()->title(), QStringLiteral("&Language"));
    EXPECT_EQ(w.menus().MenuGlassReverse()->title(), QStringLiteral("&Glasses"));
    EXPECT_EQ(w.menus().MenuReverseRG()->text(), QStringLiteral("Reverse Red/Green"));
    EXPECT_EQ(w.menus().SetFrameDelay1()->text(), QStringLiteral("Set Frame &Delay"));
    EXPECT_EQ(w.menus().MenuSaveonExit()->text(), QStringLiteral("&Save on Exit"));
    EXPECT_EQ(w.menus().MenueHelp()->title(), QStringLiteral("&Help"));
    EXPECT_EQ(w.menus().MenuHelpUsage()->text(), QStringLiteral("&Help on Viewer"));
    EXPECT_EQ(w.menus().HelponData1()->text(), QStringLiteral("Help on &Data"));
  }
}

// The expected texts are written out here, whereas CaptionsLandOnTheirControls compares with the
// table and would follow any edit made to it. A change to one of these captions has to be made in
// both places.
TEST_F(LanguageTest, SpanishAndGermanPeculiarities) {
  THauptformular& w = main();
  w.ApplyLanguage(QStringLiteral("Spanish"));
  EXPECT_EQ(w.adjustments().AnimateNone()->text(), QStringLiteral("No Animation"));
  EXPECT_EQ(w.adjustments().AnimateByInkr()->text(), QStringLiteral("Increment by"));
  EXPECT_EQ(w.adjustments().AnimateByFile()->text(), QStringLiteral("Load Animation"));
  // This caption has a space before the colon and the one for StampfinkrLabel has none; the
  // difference is part of what is checked.
  EXPECT_EQ(w.adjustments().StampfLabel()->text(), QStringLiteral("Angulo de [?] :"));
  EXPECT_EQ(w.adjustments().StampfinkrLabel()->text(), QStringLiteral("Angulo de [?]:"));
  EXPECT_EQ(w.adjustments().GierLabel()->text(), QStringLiteral("Angulo de [?]:"));
  EXPECT_EQ(w.menus().MenueOptionenSpanish()->text(), QStringLiteral("&Español"));
  EXPECT_EQ(w.menus().MenueDateiBeenden()->text(), QStringLiteral("&Exit"));
  w.ApplyLanguage(QStringLiteral("Deutsch"));
  // In German the menu and the second tab carry the same text, accelerator included.
  EXPECT_EQ(w.menus().MenueAnsicht()->title(), QStringLiteral("&Ansicht"));
  EXPECT_EQ(w.Register->tabText(1), QStringLiteral("&Ansicht"));
  EXPECT_EQ(w.adjustments().RadioGrpBrille()->itemText(1), QStringLiteral("&Rot-Grün-Brille"));
}

TEST_F(LanguageTest, MenuItemsSwitchAndKeepOneCheckMark) {
  THauptformular& w = main();
  // Goes through the action's signal, so the connection to the handler is tested along with the
  // handler itself.
  w.menus().MenueOptionenDeutsch()->trigger();
  EXPECT_EQ(w.menus().MenueDatei()->title(), QStringLiteral("&Datei"));
  w.menus().MenueOptionenSpanish()->trigger();
  EXPECT_EQ(w.menus().MenueDatei()->title(), QStringLiteral("&Fichero"));
  // Choosing the checked item again keeps it checked.
  w.menus().MenueOptionenSpanish()->trigger();
  // The direct call to the handler makes English the checked item, so the trigger that follows
  // hits an item already checked. A checkable action outside an exclusive group toggles when
  // triggered, which would leave no check mark at all.
  w.MenueOptionenEnglishClick();
  w.menus().MenueOptionenEnglish()->trigger();
  EXPECT_EQ(w.menus().MenueDatei()->title(), QStringLiteral("&File"));
  EXPECT_EQ(textsOf(w).checks, (std::vector<bool>{false, true, false}));
  EXPECT_FALSE(fileExists(QStringLiteral("Kelmo.dat")));
  // Switching the language writes neither a data file nor the settings; the file still holds what
  // SetUp put there.
  EXPECT_EQ(settingsText(), QByteArray("[Display]\nDimensions=2\nFluchtpunkt=0\nBrillentyp=2\n"));
}

TEST_F(LanguageTest, UnknownLanguageInSettingsKeepsTheDesignCaptions) {
  // SetUp has already built windows from its own settings. They are dropped first, so that
  // createWindows starts again with the file written below.
  windows = KelmoWindows{};
  writeSettings("[Options]\nLanguage=Klingon\n");
  createWindows();
  // With an unknown name the captions stay as designed, which is German for the translated
  // controls, and the German item carries the check mark.
  EXPECT_EQ(main().menus().MenueDatei()->title(), QStringLiteral("&Datei"));
  EXPECT_EQ(main().Register->tabText(0), QStringLiteral("&Einstellungen"));
  EXPECT_EQ(main().adjustments().RadioGrpPersp()->itemText(0), QStringLiteral("Pro&jektion"));
  EXPECT_EQ(textsOf(main()).checks, (std::vector<bool>{true, false, false}));
}

// Here the data file exists, so the start runs through, unlike in the other tests of this fixture,
// and leaves the German and Spanish items disabled. The checks come after the trigger, so choosing
// English must not enable them again.
TEST_F(LanguageTest, AfterANormalStartOnlyEnglishCanBeChosen) {
  windows = KelmoWindows{};
  writeModel();
  createWindows();
  main().menus().MenueOptionenEnglish()->trigger();
  EXPECT_TRUE(main().menus().MenueOptionenEnglish()->isChecked());
  EXPECT_TRUE(main().menus().MenueOptionenEnglish()->isEnabled());
  EXPECT_FALSE(main().menus().MenueOptionenDeutsch()->isEnabled());
  EXPECT_FALSE(main().menus().MenueOptionenSpanish()->isEnabled());
}

}  // namespace
}  // namespace kelmo::test
