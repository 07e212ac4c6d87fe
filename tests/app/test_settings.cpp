// The settings file seen through the window: values into the controls at
// start (with the controls' own limits), the table written at exit, and the
// "Save on Exit" option.
#include "support/KelmoWindowTest.h"

namespace kelmo::test {
namespace {

// Writes the default model in advance, so a start runs to its end unless a test removes the file.
// Tests that need settings write them before createWindows, because the values are read while the
// windows are created.
class SettingsTest : public KelmoWindowTest {
 protected:
  void SetUp() override {
    KelmoWindowTest::SetUp();
    writeModel();
  }
  // Exit through File > Exit; the information box is closed unscripted.
  void exitProgram() { main().MenueDateiBeendenClick(); }
};

TEST_F(SettingsTest, StartStateWithoutSettingsFile) {
  createWindows();
  THauptformular& w = main();
  // Without a settings file the three angles start at 0. That is not the fallback for unreadable
  // text, which is -10 for pitch and -25 for yaw in the table further down.
  EXPECT_EQ(w.adjustments().Rollen()->value(), 0);
  EXPECT_EQ(w.adjustments().Stampfen()->value(), 0);
  EXPECT_EQ(w.adjustments().Gieren()->value(), 0);
  EXPECT_EQ(w.adjustments().RollInkr()->text(), QStringLiteral("7.2"));
  EXPECT_EQ(w.adjustments().StampfInkr()->text(), QStringLiteral("0"));
  EXPECT_EQ(w.adjustments().GierInkr()->text(), QStringLiteral("7.2"));
  EXPECT_EQ(w.adjustments().Zoom()->value(), 100);
  EXPECT_EQ(w.adjustments().BildAnzahl()->value(), 50);
  EXPECT_EQ(w.adjustments().RadioGrpDim()->itemIndex(), 1);
  EXPECT_EQ(w.adjustments().RadioGrpPersp()->itemIndex(), 1);
  EXPECT_EQ(w.adjustments().RadioGrpBrille()->itemIndex(), 1);
  EXPECT_TRUE(w.adjustments().RadioGrpBrille()->isEnabled());
  EXPECT_FALSE(w.menus().MenuReverseRG()->isChecked());
  EXPECT_FALSE(w.menus().MenuReverseRB()->isChecked());
  EXPECT_FALSE(w.menus().MenuReversePr()->isChecked());
  EXPECT_TRUE(w.menus().MenuSaveonExit()->isChecked());
  EXPECT_TRUE(w.menus().MenueOptionenEnglish()->isChecked());
  // The frame delay is a plain field of the window, with no control of its own to limit it.
  EXPECT_EQ(w.FFrameDelay, 0);
  EXPECT_EQ(w.FDataFileName, QStringLiteral("Kelmo.dat"));
  EXPECT_EQ(w.FDataHelpFile, QStringLiteral("Kelmo.hlp"));
  EXPECT_EQ(w.FMainTitle, QStringLiteral("KELMO - kELMO"));
  EXPECT_FALSE(fileExists(QStringLiteral("Kelmo.ini")));  // reading creates nothing
}

// Values go through the controls, whose ranges limit them.
struct ControlCase {
  // Complete text of the settings file for this case.
  const char* ini;
  // Object name of a spin box or radio group, or the field name FFrameDelay.
  const char* control;
  int expected;
};

class SettingsIntoControls : public SettingsTest, public ::testing::WithParamInterface<ControlCase> {
 protected:
  // Looks for a spin box first, then a radio group, then the one plain field. An unknown name has
  // to record a failure, because the 0 returned for it is also the expected value of several cases
  // and could pass unnoticed.
  int valueOf(const char* control) {
    const QString name = QString::fromLatin1(control);
    if (auto* spin = main().findChild<QSpinBox*>(name)) return spin->value();
    if (auto* group = main().findChild<RadioGroup*>(name)) return group->itemIndex();
    if (name == QStringLiteral("FFrameDelay")) return main().FFrameDelay;
    ADD_FAILURE() << "no control " << control;
    return 0;
  }
};

// The file text is added to the failure output, as several cases share one control.
TEST_P(SettingsIntoControls, ValueArrives) {
  writeSettings(GetParam().ini);
  createWindows();
  EXPECT_EQ(valueOf(GetParam().control), GetParam().expected) << GetParam().ini;
}

// Numbers beyond a control's range stop at its limit: roll 999 becomes 360, yaw -400 becomes -360,
// zoom 500 becomes 300 and zoom 0 becomes 1. Dimensions is stored as index plus 2, so 2 selects
// item 0, 9 gives 7 and is cut to the last item 1, and 0 gives -2 and ends as -1, no selection.
// Text that is not a whole number, such as 20x, falls back to the key's own default. Leading
// blanks are accepted. The frame delay keeps -50.
INSTANTIATE_TEST_SUITE_P(Keys, SettingsIntoControls,
                         ::testing::Values(ControlCase{"[InitialData]\nAngleRoll=   20\n", "Rollen", 20},
                                           ControlCase{"[InitialData]\nAngleRoll=20x\n", "Rollen", 0},
                                           ControlCase{"[InitialData]\nAngleRoll=999\n", "Rollen", 360},
                                           ControlCase{"[InitialData]\nAnglePitch=abc\n", "Stampfen", -10},
                                           ControlCase{"[InitialData]\nAngleYaw=\n", "Gieren", -25},
                                           ControlCase{"[InitialData]\nAngleYaw=-400\n", "Gieren", -360},
                                           ControlCase{"[Display]\nZoom=500\n", "Zoom", 300},
                                           ControlCase{"[Display]\nZoom=0\n", "Zoom", 1},
                                           ControlCase{"[Display]\nZoom=  100\n", "Zoom", 100},
                                           ControlCase{"[Display]\nFrames=900\n", "BildAnzahl", 720},
                                           ControlCase{"[Display]\nDimensions=2\n", "RadioGrpDim", 0},
                                           ControlCase{"[Display]\nDimensions=9\n", "RadioGrpDim", 1},
                                           ControlCase{"[Display]\nDimensions=0\n", "RadioGrpDim", -1},
                                           ControlCase{"[Display]\nDimensions=x\n", "RadioGrpDim", -1},
                                           ControlCase{"[Display]\nFluchtpunkt=0\n", "RadioGrpPersp", 0},
                                           ControlCase{"[Display]\nBrillentyp=7\n", "RadioGrpBrille", 2},
                                           ControlCase{"[Options]\nFrameDelay=-50\n", "FFrameDelay", -50}));

// A mark needs the number 1, with or without a leading blank. SaveOnExit=2 therefore clears an
// item that is checked by default.
TEST_F(SettingsTest, CheckMarksOnlyForOne) {
  writeSettings("[Options]\nReverseRedGreen=1\nReverseRedBlue= 1\nReversePrisms=word\nSaveOnExit=2\n");
  createWindows();
  EXPECT_TRUE(main().menus().MenuReverseRG()->isChecked());
  EXPECT_TRUE(main().menus().MenuReverseRB()->isChecked());
  EXPECT_FALSE(main().menus().MenuReversePr()->isChecked());
  EXPECT_FALSE(main().menus().MenuSaveonExit()->isChecked());
}

// The start applies English as its last language, whatever the file says, and disables the other
// two items.
TEST_F(SettingsTest, LanguageFromTheFileEndsInEnglishAfterANormalStart) {
  writeSettings("[Options]\nLanguage=Deutsch\n");
  createWindows();
  EXPECT_EQ(main().menus().MenueDatei()->title(), QStringLiteral("&File"));
  EXPECT_TRUE(main().menus().MenueOptionenEnglish()->isChecked());
  EXPECT_FALSE(main().menus().MenueOptionenDeutsch()->isEnabled());
  EXPECT_FALSE(main().menus().MenueOptionenSpanish()->isEnabled());
}

TEST_F(SettingsTest, LanguageFromTheFileStaysWhenTheDataFileIsMissing) {
  // Removes the model that SetUp wrote. The start then ends early, before the step that applies
  // English, so the language from the file stays and the language items remain enabled.
  QFile::remove(path(QStringLiteral("Kelmo.dat")));
  writeSettings("[Options]\nLanguage=Spanish\n");
  createWindows();
  EXPECT_EQ(main().menus().MenueDatei()->title(), QStringLiteral("&Fichero"));
  EXPECT_TRUE(main().menus().MenueOptionenSpanish()->isChecked());
  EXPECT_TRUE(main().menus().MenueOptionenDeutsch()->isEnabled());
}

TEST_F(SettingsTest, ExitWithoutSettingsFileWritesTheDefaultTable) {
  createWindows();
  main().ApplyLanguage(QStringLiteral("Spanish"));  // never recorded
  exitProgram();
  ASSERT_TRUE(fileExists(QStringLiteral("Kelmo.ini")));
  // One line of the expected file, along with the section it belongs to.
  struct Entry {
    const char* section;
    const char* key;
    const char* value;
  };
  // Positions carry three decimals and Zoom is padded to five characters. Dimensions is 3 for item
  // index 1, while Fluchtpunkt and Brillentyp store the index itself. Language is English although
  // the window was switched to Spanish.
  const Entry expected[] = {{"Datafile", "Filename", "Kelmo.dat"},
                            {"Datafile", "HelpFile", "Kelmo.hlp"},
                            {"Datafile", "MainTitle", "KELMO - kELMO"},
                            {"InitialData", "x", "0.000"},
                            {"InitialData", "y", "0.000"},
                            {"InitialData", "z", "0.000"},
                            {"InitialData", "AngleRoll", "0"},
                            {"InitialData", "AnglePitch", "0"},
                            {"InitialData", "AngleYaw", "0"},
                            {"InitialData", "IncrRoll", "7.2"},
                            {"InitialData", "IncrPitch", "0"},
                            {"InitialData", "IncrYaw", "7.2"},
                            {"Display", "Zoom", "  100"},
                            {"Display", "Frames", "50"},
                            {"Display", "Dimensions", "3"},
                            {"Display", "Fluchtpunkt", "1"},
                            {"Display", "Brillentyp", "1"},
                            {"Options", "Language", "English"},
                            {"Options", "ReverseRedGreen", "0"},
                            {"Options", "ReverseRedBlue", "0"},
                            {"Options", "ReversePrisms", "0"},
                            {"Options", "SaveOnExit", "1"},
                            {"Options", "FrameDelay", "0"}};
  // Every line in table order, sections in order, nothing else.
  QStringList lines;
  // Splitting at the line feed and dropping the carriage return makes the comparison independent
  // of the kind of line end. Blank lines are ignored.
  for (const QByteArray& line : settingsText().split('\n')) {
    const QString text = QString::fromUtf8(line).remove(u'\r');
    if (!text.trimmed().isEmpty()) lines << text;
  }
  QStringList wanted;
  const char* section = "";
  for (const Entry& e : expected) {
    // A heading is expected wherever the section differs from the previous entry's. Entries of one
    // section must therefore stand together in the table, or its heading would be expected twice.
    if (qstrcmp(section, e.section) != 0)
      wanted << QStringLiteral("[%1]").arg(QString::fromLatin1(e.section));
    section = e.section;
    wanted << QStringLiteral("%1=%2").arg(QString::fromLatin1(e.key), QString::fromLatin1(e.value));
  }
  // Comparing whole lists also catches extra, missing and reordered lines.
  EXPECT_EQ(lines, wanted);
}

TEST_F(SettingsTest, ExitWritesWhatTheControlsHold) {
  // Names just the help file; no control shows it, so it has to survive the round trip through the
  // window's own field.
  writeSettings("[Datafile]\nHelpFile=docs/ship.hlp\n");
  createWindows();
  main().adjustments().Rollen()->setValue(-15);
  main().adjustments().Zoom()->setValue(50);
  // The increments are free text and are written as typed, without a check that they are numbers.
  main().adjustments().GierInkr()->setText(QStringLiteral("abc"));
  // With nothing selected the index is -1, which is stored as -1 + 2 = 1.
  main().adjustments().RadioGrpDim()->setItemIndex(-1);
  main().menus().MenuReversePr()->setChecked(true);
  exitProgram();
  const IniFile ini = settings();
  // The third argument is the fallback, so a key that was not written shows up as "?".
  EXPECT_EQ(ini.read("InitialData", "AngleRoll", "?"), QStringLiteral("-15"));
  EXPECT_EQ(ini.read("InitialData", "IncrYaw", "?"), QStringLiteral("abc"));
  EXPECT_EQ(ini.read("Display", "Dimensions", "?"), QStringLiteral("1"));
  EXPECT_EQ(ini.read("Options", "ReversePrisms", "?"), QStringLiteral("1"));
  EXPECT_EQ(ini.read("Datafile", "HelpFile", "?"), QStringLiteral("docs/ship.hlp"));
  // Looks at the raw text, where the three blanks that pad 50 to five characters can be seen.
  EXPECT_TRUE(settingsText().contains("Zoom=   50"));
}

TEST_F(SettingsTest, SaveOnExitUncheckedLeavesTheFileByteForByte) {
  // The comment, the foreign section, the few keys and the missing final line end would all be
  // likely to change in a rewrite, so equality shows that the file was not written again.
  const QByteArray original =
      "; my settings\r\n[Options]\r\nSaveOnExit=1\r\nFrameDelay=7\r\n[Other]\r\nkeep=me";
  writeSettings(original);
  createWindows();
  main().menus().MenuSaveonExit()->trigger();  // through the menu, as the user does
  EXPECT_FALSE(main().menus().MenuSaveonExit()->isChecked());
  // Gives a save something new to write, so that an unwanted one would show.
  main().adjustments().Rollen()->setValue(45);
  exitProgram();
  EXPECT_EQ(settingsText(), original);
  EXPECT_EQ(host.count(ScriptedHost::Kind::Dialog), 1);  // the information box still shows
  // The program was asked to quit once, with exit code 0.
  EXPECT_EQ(host.quits, std::vector<int>{0});
}

// A settings file that cannot be written is told once, naming the file and
// the reason; the information box and the end of the program follow.
TEST_F(SettingsTest, FailedWriteAtExitIsToldOnceAndTheExitGoesOn) {
  // An ordinary file stands where the path needs a folder. Opening anything below it fails with
  // "Not a directory", for root as well, so this test needs no permissions.
  writeFile(QStringLiteral("blocker"), "not a folder\n");
  // Must be set before the windows exist, since the start already reads from this path.
  host.settingsPath = path(QStringLiteral("blocker/Kelmo.ini"));
  createWindows();
  exitProgram();
  std::vector<ScriptedHost::Event> messages;
  // Filters out the information box, which the host records as a different kind of event.
  for (const auto& e : host.events)
    if (e.kind == ScriptedHost::Kind::Message) messages.push_back(e);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text.toStdString(),
            QStringLiteral("The settings were not saved. Could not write \"%1\": Not a directory.")
                .arg(host.settingsPath)
                .toStdString());
  EXPECT_EQ(messages[0].caption, QStringLiteral("KELMO - kELMO"));
  EXPECT_EQ(messages[0].icon, MessageIcon::Exclamation);
  EXPECT_EQ(host.events.back().kind, ScriptedHost::Kind::Dialog);  // the information box after it
  EXPECT_EQ(host.quits, std::vector<int>{0});
  // The file in the way must come through the failed write unchanged.
  EXPECT_EQ(readFile(QStringLiteral("blocker")), QByteArray("not a folder\n"));
}

// The German and Spanish windows tell the same failure in their own words,
// still naming the file and giving the system's reason.
TEST_F(SettingsTest, FailedWriteIsToldInTheWindowsLanguage) {
  writeFile(QStringLiteral("blocker"), "not a folder\n");
  host.settingsPath = path(QStringLiteral("blocker/Kelmo.ini"));
  createWindows();
  // Each sentence has %1 where the path goes. The system's reason stays in English in both.
  const std::pair<const char*, QString> cases[] = {
      {"Deutsch", QStringLiteral("Die Einstellungen wurden nicht gespeichert. \u201e%1\u201c konnte nicht "
                                 "geschrieben werden: Not a directory.")},
      {"Spanish",
       QStringLiteral("No se guard\u00f3 la configuraci\u00f3n. No se pudo escribir \u00ab%1\u00bb: "
                      "Not a directory.")},
  };
  for (const auto& [language, sentence] : cases) {
    main().ApplyLanguage(QString::fromLatin1(language));
    // Cleared after the language change and before the write, so the count of 1 belongs to this
    // language alone.
    host.events.clear();
    // Called directly instead of through the exit, so no information box follows and the message
    // is the last event.
    main().WriteSettings();
    ASSERT_EQ(host.count(ScriptedHost::Kind::Message), 1) << language;
    EXPECT_EQ(host.events.back().text.toStdString(), sentence.arg(host.settingsPath).toStdString());
  }
}

// The item starts checked. The direct call clears it, and the menu click sets it again; a click
// that inverted twice would leave it cleared.
TEST_F(SettingsTest, SaveOnExitHandlerInvertsTheCheckMark) {
  createWindows();
  main().MenuSaveonExitClick();
  EXPECT_FALSE(main().menus().MenuSaveonExit()->isChecked());
  main().menus().MenuSaveonExit()->trigger();
  EXPECT_TRUE(main().menus().MenuSaveonExit()->isChecked());
  EXPECT_FALSE(fileExists(QStringLiteral("Kelmo.ini")));  // nothing written at that moment
}

}  // namespace
}  // namespace kelmo::test
