/*
 * Checks how settings travel between an INI file and a SettingsValues: readSettings turns keys
 * into members, clampedToRanges narrows the numbers to what the controls can hold, and
 * writeSettings puts the members back as text. The conversion tests run from tables whose rows
 * pair a small INI text with the member to look at and the value expected there. The write tests
 * save, then compare the file's bytes as well as the values read back, because padding, comments
 * and line ends are part of what must survive. iniWith leaves its text in the file at iniPath(),
 * so a test can inspect there what a later write did. A SettingsValues with saveOnExit false makes
 * writeSettings succeed without writing, so each test that expects a written file needs the flag
 * true.
 */
#include "settings/Settings.h"

#include <functional>

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

#include "SettingsTestSupport.h"

namespace kelmo {
namespace {

using test::fileBytes;
using test::putBytes;

// The macro has to expand to a string literal, since it is joined to the next literal at compile
// time. The closing slash matters because fixture names are appended directly.
const QString kFixtures = QStringLiteral(KELMO_TEST_DATA_DIR "/settings/");

using SettingsTest = test::IniFileFixture;

// With no file every key counts as missing, so this pins the value each missing key reads as.
// dimIndex is the dimension count less 2: the 1 here stands for three dimensions.
TEST_F(SettingsTest, NoFileGivesTheStartState) {
  const SettingsValues v = readSettings(IniFile(dir_.filePath("missing/Kelmo.ini")), SettingsValues{});
  EXPECT_EQ(v.dataFileName, "Kelmo.dat");
  EXPECT_EQ(v.dataHelpFile, "Kelmo.hlp");
  EXPECT_EQ(v.mainTitle, "KELMO - kELMO");
  EXPECT_EQ(v.angleRoll, 0);
  EXPECT_EQ(v.anglePitch, 0);
  EXPECT_EQ(v.angleYaw, 0);
  EXPECT_EQ(v.incrRoll, "7.2");
  EXPECT_EQ(v.incrPitch, "0");
  EXPECT_EQ(v.incrYaw, "7.2");
  EXPECT_EQ(v.zoom, 100);
  EXPECT_EQ(v.frames, 50);
  EXPECT_EQ(v.dimIndex, 1);
  EXPECT_EQ(v.perspIndex, 1);
  EXPECT_EQ(v.brilleIndex, 1);
  EXPECT_EQ(v.language, "English");
  EXPECT_FALSE(v.reverseRG);
  EXPECT_FALSE(v.reverseRB);
  EXPECT_FALSE(v.reversePr);
  EXPECT_TRUE(v.saveOnExit);
  EXPECT_EQ(v.frameDelay, 0);
}

// One row of the number table: the INI text to read, the member to look at and the value it must
// have.
struct NumberCase {
  const char* name;
  const char* ini;
  // A callable rather than a pointer to member, because the table mixes int and bool members.
  std::function<int(const SettingsValues&)> field;
  int expected;
};

// What `current` holds for the keys an invalid value leaves unchanged.
SettingsValues currentState() {
  // All four differ from what a missing key gives (1, 1, 1 and 0), so a kept value can't be
  // mistaken for a default. The row with Dimensions missing expects 1, not this 0: only an invalid
  // value keeps the current one.
  SettingsValues current;
  current.dimIndex = 0;
  current.perspIndex = 0;
  current.brilleIndex = 2;
  current.frameDelay = 77;
  return current;
}

const auto kRoll = [](const SettingsValues& v) { return v.angleRoll; };
const auto kPitch = [](const SettingsValues& v) { return v.anglePitch; };
const auto kYaw = [](const SettingsValues& v) { return v.angleYaw; };
const auto kZoom = [](const SettingsValues& v) { return v.zoom; };
const auto kFrames = [](const SettingsValues& v) { return v.frames; };
const auto kDim = [](const SettingsValues& v) { return v.dimIndex; };
const auto kPersp = [](const SettingsValues& v) { return v.perspIndex; };
const auto kBrille = [](const SettingsValues& v) { return v.brilleIndex; };
const auto kDelay = [](const SettingsValues& v) { return v.frameDelay; };
// Braces accept bool to int because that conversion never narrows; true compares as 1 and false as
// 0.
const auto kReversePr = [](const SettingsValues& v) { return int{v.reversePr}; };
const auto kReverseRG = [](const SettingsValues& v) { return int{v.reverseRG}; };
const auto kSaveOnExit = [](const SettingsValues& v) { return int{v.saveOnExit}; };

// Missing and invalid are separate cases: a missing pitch is 0 but an unreadable one is -10, and
// yaw likewise gives 0 or -25. Leading blanks are accepted, while a trailing letter spoils the
// whole number, so 20x reads as 0 for roll. A dollar sign marks hexadecimal: $2D is 2 * 16 + 13 =
// 45. Out-of-range numbers such as zoom 500 pass through, since limiting them is left to
// clampedToRanges. For the flags, 1 sets and other texts clear, yet a missing SaveOnExit sets.
const NumberCase kNumberCases[] = {
    {"pitch letters fall back", "[InitialData]\nAnglePitch=abc\n", kPitch, -10},
    {"yaw empty falls back", "[InitialData]\nAngleYaw=\n", kYaw, -25},
    {"roll invalid falls back", "[InitialData]\nAngleRoll=x\n", kRoll, 0},
    {"pitch missing is 0", "[InitialData]\nAngleRoll=5\n", kPitch, 0},
    {"yaw missing is 0", "[InitialData]\nAngleRoll=5\n", kYaw, 0},
    {"leading blanks", "[InitialData]\nAngleRoll=   20\n", kRoll, 20},
    {"trailing letter", "[InitialData]\nAngleRoll=20x\n", kRoll, 0},
    {"negative yaw", "[InitialData]\nAngleYaw=-90\n", kYaw, -90},
    {"hexadecimal yaw", "[InitialData]\nAngleYaw=$2D\n", kYaw, 45},
    {"angle not limited here", "[InitialData]\nAngleRoll=400\n", kRoll, 400},
    {"zoom 500 kept for the control", "[Display]\nZoom=500\n", kZoom, 500},
    {"zoom 0 kept for the control", "[Display]\nZoom=0\n", kZoom, 0},
    {"zoom padded", "[Display]\nZoom=  250\n", kZoom, 250},
    {"zoom invalid", "[Display]\nZoom=big\n", kZoom, 100},
    {"zoom beyond 16 bits", "[Display]\nZoom=70000\n", kZoom, 100},
    {"frames invalid", "[Display]\nFrames=5 0\n", kFrames, 50},
    {"frames", "[Display]\nFrames=720\n", kFrames, 720},
    {"dimensions 2", "[Display]\nDimensions=2\n", kDim, 0},
    {"dimensions 9", "[Display]\nDimensions=9\n", kDim, 7},
    {"dimensions 0", "[Display]\nDimensions=0\n", kDim, -2},
    {"dimensions letter unchanged", "[Display]\nDimensions=d\n", kDim, 0},
    {"dimensions missing is 3", "[Display]\nZoom=1\n", kDim, 1},
    {"perspective invalid unchanged", "[Display]\nFluchtpunkt=yes\n", kPersp, 0},
    {"perspective", "[Display]\nFluchtpunkt=1\n", kPersp, 1},
    {"glasses invalid unchanged", "[Display]\nBrillentyp=\n", kBrille, 2},
    {"glasses", "[Display]\nBrillentyp=0\n", kBrille, 0},
    {"frame delay -50", "[Options]\nFrameDelay=-50\n", kDelay, -50},
    {"frame delay invalid unchanged", "[Options]\nFrameDelay=fast\n", kDelay, 77},
    {"frame delay missing is 0", "[Options]\nLanguage=English\n", kDelay, 0},
    {"save on exit 2 clears", "[Options]\nSaveOnExit=2\n", kSaveOnExit, 0},
    {"save on exit invalid clears", "[Options]\nSaveOnExit=on\n", kSaveOnExit, 0},
    {"save on exit missing sets", "[Options]\nLanguage=English\n", kSaveOnExit, 1},
    {"reverse prisms word clears", "[Options]\nReversePrisms=true\n", kReversePr, 0},
    {"reverse prisms 1 sets", "[Options]\nReversePrisms=1\n", kReversePr, 1},
    {"reverse prisms $1 sets", "[Options]\nReversePrisms=$1\n", kReversePr, 1},
    {"reverse red green -1 clears", "[Options]\nReverseRedGreen=-1\n", kReverseRG, 0},
    {"names ignore letter case", "[display]\nZOOM=42\n", kZoom, 42},
};

TEST_F(SettingsTest, ReadConvertsEachNumberKey) {
  for (const NumberCase& c : kNumberCases) {
    // Names the row in a failure message; EXPECT instead of ASSERT lets the remaining rows still
    // run.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.field(readSettings(iniWith(c.ini), currentState())), c.expected);
  }
}

// What a stored value becomes on its control: the range's ends hold, a value
// inside stays, and the settings' start state lies inside every range.
TEST_F(SettingsTest, RangesBringStoredValuesToWhatTheControlsHold) {
  // The adjacent literals form one INI text. Dimensions=9 is read as index 7 and FrameDelay=-50 as
  // -50; both are still unlimited at this point.
  const SettingsValues stored =
      readSettings(iniWith("[InitialData]\nAngleRoll=400\nAnglePitch=-361\nAngleYaw=33\n"
                           "[Display]\nZoom=500\nFrames=-4\nDimensions=9\n"
                           "Fluchtpunkt=-7\nBrillentyp=2\n"
                           "[Options]\nFrameDelay=-50\n"),
                   currentState());
  const SettingsValues shown = clampedToRanges(stored);
  EXPECT_EQ(shown.angleRoll, 360);
  EXPECT_EQ(shown.anglePitch, -360);
  EXPECT_EQ(shown.angleYaw, 33);
  EXPECT_EQ(shown.zoom, 300);
  EXPECT_EQ(shown.frames, 0);
  // Index 7 comes down to 1, the last choice, which is three dimensions.
  EXPECT_EQ(shown.dimIndex, 1);
  // The low end of a choice is -1, meaning no button is selected, and not 0.
  EXPECT_EQ(shown.perspIndex, -1);
  EXPECT_EQ(shown.brilleIndex, 2);
  EXPECT_EQ(shown.frameDelay, 0);
  // One past each end of a choice's buttons: the command line must take
  // what the window's group shows (none, or its last button).
  const struct {
    const char* ini;
    // A pointer to member is enough here because all the members checked are int.
    int SettingsValues::*value;
    int shown;
  } beyond[] = {{"[Display]\nBrillentyp=3\n", &SettingsValues::brilleIndex, 2},
                {"[Display]\nBrillentyp=-2\n", &SettingsValues::brilleIndex, -1},
                {"[Display]\nFluchtpunkt=-2\n", &SettingsValues::perspIndex, -1},
                {"[Display]\nFluchtpunkt=2\n", &SettingsValues::perspIndex, 1}};
  for (const auto& b : beyond) {
    SCOPED_TRACE(b.ini);
    // The dot in b.value binds tighter than .*, so this picks the member named by the row out of
    // the clamped result.
    EXPECT_EQ(clampedToRanges(readSettings(iniWith(b.ini), currentState())).*b.value, b.shown);
  }
  // These two ends are not reached by the values above, which push zoom past its top and the frame
  // delay below its bottom.
  EXPECT_EQ(settingRange(&SettingsValues::zoom).low, 1);
  EXPECT_EQ(settingRange(&SettingsValues::frameDelay).high, 32000);

  const SettingsValues start;
  // The same pointer to member serves twice: it selects the value in start and tells settingRange
  // which range is wanted.
  for (int SettingsValues::*value :
       {&SettingsValues::angleRoll, &SettingsValues::anglePitch, &SettingsValues::angleYaw,
        &SettingsValues::zoom, &SettingsValues::frames, &SettingsValues::frameDelay}) {
    EXPECT_GE(start.*value, settingRange(value).low);
    EXPECT_LE(start.*value, settingRange(value).high);
  }
}

struct TextCase {
  const char* name;
  const char* ini;
  // All text members are QString, so a pointer to member does here what NumberCase needs a
  // callable for.
  QString SettingsValues::*field;
  QString expected;
};

// File names count from two characters on: "a" gives the default and "ab" is kept. Increments are
// passed on as text without a number check, so "abc" and an empty text both stay, and only a
// missing key gives 7.2. Language names are not checked against a list either.
const TextCase kTextCases[] = {
    {"empty file name", "[Datafile]\nFilename=\n", &SettingsValues::dataFileName, "Kelmo.dat"},
    {"one-character file name", "[Datafile]\nFilename=a\n", &SettingsValues::dataFileName, "Kelmo.dat"},
    {"two-character file name", "[Datafile]\nFilename=ab\n", &SettingsValues::dataFileName, "ab"},
    {"one-character help file", "[Datafile]\nHelpFile=h\n", &SettingsValues::dataHelpFile, "Kelmo.hlp"},
    {"help file", "[Datafile]\nHelpFile=ship.hlp\n", &SettingsValues::dataHelpFile, "ship.hlp"},
    {"empty title", "[Datafile]\nMainTitle=\n", &SettingsValues::mainTitle, "KELMO - kELMO"},
    {"title", "[Datafile]\nMainTitle=My ship\n", &SettingsValues::mainTitle, "My ship"},
    {"increment text unchanged", "[InitialData]\nIncrRoll=abc\n", &SettingsValues::incrRoll, "abc"},
    {"empty increment stays empty", "[InitialData]\nIncrPitch=\n", &SettingsValues::incrPitch, ""},
    {"missing increment", "[InitialData]\nIncrRoll=1\n", &SettingsValues::incrYaw, "7.2"},
    {"unknown language passed on", "[Options]\nLanguage=Klingon\n", &SettingsValues::language, "Klingon"},
};

TEST_F(SettingsTest, ReadTakesTexts) {
  for (const TextCase& c : kTextCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(readSettings(iniWith(c.ini), currentState()).*c.field, c.expected);
  }
}

// Compares the whole file, so a change to key order, padding or the set of keys written by default
// also needs a new start_state.ini. It also shows that optional keys stay out of a file that never
// had them.
TEST_F(SettingsTest, StartStateIsWrittenInKeyOrder) {
  IniFile ini(iniPath());
  const SettingsValues start = readSettings(ini, SettingsValues{});
  // ASSERT stops here on a failed write, as comparing the bytes afterwards would only add a
  // misleading second failure.
  ASSERT_TRUE(writeSettings(ini, start));
  EXPECT_EQ(fileBytes(iniPath()), fileBytes(kFixtures + "start_state.ini"));
}

// Most members get a value other than the one a missing key reads as, so a key lost on the way
// shows up. Both angle ends (-360 and 360) and the frame delay's upper end (32000) must survive
// unchanged.
TEST_F(SettingsTest, WrittenValuesReadBackTheSame) {
  SettingsValues v;
  v.dataFileName = "models/ship.dat";
  v.dataHelpFile = "ship.hlp";
  // A hex escape swallows every hex digit that follows it. It ends here because n is not one; a
  // text going on with a letter from a to f would need a split literal.
  v.mainTitle = QString::fromUtf8("Gr\xC3\xBCn");
  v.angleRoll = -360;
  v.anglePitch = 45;
  v.angleYaw = 360;
  v.incrRoll = "1.5";
  v.incrPitch = "-2";
  // Not a number on purpose: increments are stored and read back as plain text.
  v.incrYaw = "x";
  v.zoom = 7;
  v.frames = 720;
  v.dimIndex = 0;
  v.perspIndex = 0;
  v.brilleIndex = 2;
  v.language = "Deutsch";
  v.reverseRG = true;
  v.reversePr = true;
  // Without this flag writeSettings returns true but writes nothing, and the comparisons below
  // would see defaults.
  v.saveOnExit = true;
  v.frameDelay = 32000;
  IniFile ini(iniPath());
  ASSERT_TRUE(writeSettings(ini, v));

  const SettingsValues r = readSettings(ini, SettingsValues{});
  EXPECT_EQ(r.dataFileName, v.dataFileName);
  EXPECT_EQ(r.dataHelpFile, v.dataHelpFile);
  EXPECT_EQ(r.mainTitle, v.mainTitle);
  EXPECT_EQ(r.angleRoll, v.angleRoll);
  EXPECT_EQ(r.anglePitch, v.anglePitch);
  EXPECT_EQ(r.angleYaw, v.angleYaw);
  EXPECT_EQ(r.incrRoll, v.incrRoll);
  EXPECT_EQ(r.incrPitch, v.incrPitch);
  EXPECT_EQ(r.incrYaw, v.incrYaw);
  EXPECT_EQ(r.zoom, v.zoom);
  EXPECT_EQ(r.frames, v.frames);
  EXPECT_EQ(r.dimIndex, v.dimIndex);
  EXPECT_EQ(r.perspIndex, v.perspIndex);
  EXPECT_EQ(r.brilleIndex, v.brilleIndex);
  EXPECT_EQ(r.language, "English");  // the language shown is never kept
  EXPECT_EQ(r.reverseRG, v.reverseRG);
  EXPECT_EQ(r.reverseRB, v.reverseRB);
  EXPECT_EQ(r.reversePr, v.reversePr);
  EXPECT_TRUE(r.saveOnExit);
  EXPECT_EQ(r.frameDelay, v.frameDelay);

  // Reading hides padding and the dimension offset, so the stored form is checked on the bytes.
  const QByteArray text = fileBytes(iniPath());
  // Zoom is right-aligned in five places: four blanks and the 7 here, two blanks and 250 in the
  // hand-edited file. Reading relies on leading blanks being accepted.
  EXPECT_TRUE(text.contains("\nZoom=    7\n")) << text.toStdString();
  // Index 0 is stored as the dimension count, 0 + 2 = 2.
  EXPECT_TRUE(text.contains("\nDimensions=2\n"));
  EXPECT_TRUE(text.contains("\nAngleRoll=-360\n"));
}

// Hidden lines and depth cue reach the file only once chosen, so the file of
// a user who never chooses them stays as it was (the start state above);
// turned off again, the key stays and says so.
TEST_F(SettingsTest, DrawingChoicesAreWrittenOnceChosen) {
  IniFile ini(iniPath());
  SettingsValues v = readSettings(ini, SettingsValues{});
  v.hiddenLines = true;
  ASSERT_TRUE(writeSettings(ini, v));
  QByteArray text = fileBytes(iniPath());
  EXPECT_TRUE(text.contains("\nHiddenLines=1")) << text.toStdString();
  // Each choice is written on its own: choosing hidden lines must not bring the depth cue key
  // along.
  EXPECT_FALSE(text.contains("DepthCue"));
  SettingsValues r = readSettings(ini, SettingsValues{});
  EXPECT_TRUE(r.hiddenLines);
  EXPECT_FALSE(r.depthCue);

  // Swaps the two choices, so one save covers both a key turned off that is already in the file
  // and a key written for the first time.
  r.hiddenLines = false;
  r.depthCue = true;
  ASSERT_TRUE(writeSettings(ini, r));
  text = fileBytes(iniPath());
  EXPECT_TRUE(text.contains("\nHiddenLines=0")) << text.toStdString();
  EXPECT_TRUE(text.contains("\nDepthCue=1"));
  const SettingsValues back = readSettings(ini, SettingsValues{});
  EXPECT_FALSE(back.hiddenLines);
  EXPECT_TRUE(back.depthCue);
}

TEST_F(SettingsTest, NoSaveOnExitLeavesTheFileAlone) {
  SettingsValues v = readSettings(IniFile(iniPath()), SettingsValues{});
  v.saveOnExit = false;
  v.zoom = 250;

  IniFile none(iniPath());
  // Skipping the save is a success, not a failure, and it must not create the file.
  EXPECT_TRUE(writeSettings(none, v));
  EXPECT_FALSE(QFile::exists(iniPath()));

  // The fixture holds glasses type 2 and yaw -90 where v has 1 and 0, so a save that went through
  // would change the bytes.
  const QByteArray before = fileBytes(kFixtures + "hand_edited.ini");
  IniFile ini = iniWith(before);
  EXPECT_TRUE(writeSettings(ini, v));
  EXPECT_EQ(fileBytes(iniPath()), before);
}

TEST_F(SettingsTest, HandEditedFileKeepsItsLinesThroughASave) {
  const QByteArray before = fileBytes(kFixtures + "hand_edited.ini");
  IniFile ini = iniWith(before);
  SettingsValues v = readSettings(ini, SettingsValues{});
  EXPECT_EQ(v.language, "Deutsch");
  EXPECT_TRUE(v.reverseRB);
  EXPECT_EQ(v.brilleIndex, 2);
  EXPECT_EQ(v.zoom, 250);
  EXPECT_EQ(v.dimIndex, 0);
  EXPECT_EQ(v.angleYaw, -90);
  EXPECT_EQ(v.incrRoll, "12.5");
  EXPECT_EQ(v.dataFileName, "models/ship.dat");
  EXPECT_EQ(v.dataHelpFile, "Kelmo.hlp");

  // Only this value changes, so the other lines are expected to come through with their spelling
  // and spacing.
  v.frames = 10;
  ASSERT_TRUE(writeSettings(ini, v));
  const QByteArray after = fileBytes(iniPath());
  // Covers a leading comment with a blank line, a lower-case section name, a comment between
  // lines, an unknown section, a key with a blank before the equals sign, and padding.
  for (const char* kept : {"; Kelmo settings, edited by hand\r\n\r\n[options]\r\n", "; keep this comment\r\n",
                           "[MyNotes]\r\nColour=blue\r\n", "language =English\r\n", "Zoom=  250\r\n"}) {
    EXPECT_TRUE(after.contains(kept)) << kept;
  }
  // The counts match only if every line feed follows a carriage return, so lines added by the save
  // must use the file's own line ends.
  EXPECT_EQ(after.count("\n"), after.count("\r\n"));  // no bare line feeds added
  // Shows that the save really took place; the checks above would also pass on an untouched file.
  EXPECT_EQ(readSettings(ini, SettingsValues{}).frames, 10);
}

// The model file's name in an 8-bit encoding: shown as Latin-1, opened with
// its own bytes, and written back with them, so the next start still finds
// the file. A name changed in the program is written as UTF-8.
TEST_F(SettingsTest, AnEightBitFileNameKeepsItsBytes) {
  // F6 can't start a valid UTF-8 sequence. As Latin-1 it is U+00F6, which the next check spells in
  // UTF-8 as C3 B6.
  const QByteArray before = "[Datafile]\nFilename=Kelm\xF6.dat\n";
  IniFile ini = iniWith(before);
  SettingsValues v = readSettings(ini, SettingsValues{});
  EXPECT_EQ(v.dataFileName, QString::fromUtf8("Kelm\xC3\xB6.dat"));
  EXPECT_EQ(v.dataFilePath, QByteArray("Kelm\xF6.dat"));
  v.saveOnExit = true;
  ASSERT_TRUE(writeSettings(ini, v));
  // Compares only the start, since the save may add further keys after this line.
  EXPECT_TRUE(fileBytes(iniPath()).startsWith(before)) << fileBytes(iniPath()).toStdString();
  EXPECT_EQ(readSettings(ini, SettingsValues{}).dataFilePath, QByteArray("Kelm\xF6.dat"));

  // Only the shown name changes; dataFilePath still holds the old bytes. The write therefore has
  // to notice that the two no longer match and take the name.
  v.dataFileName = QString::fromUtf8("Sch\xC3\xBCssel.dat");
  ASSERT_TRUE(writeSettings(ini, v));
  EXPECT_TRUE(fileBytes(iniPath()).startsWith("[Datafile]\nFilename=Sch\xC3\xBCssel.dat\n"));
  // Missing, or taken as missing, the default name's bytes.
  EXPECT_EQ(readSettings(iniWith("[Datafile]\nFilename=x\n"), SettingsValues{}).dataFilePath, "Kelmo.dat");
  EXPECT_EQ(readSettings(iniWith(""), SettingsValues{}).dataFilePath, "Kelmo.dat");
}

// The stereo format, its reversal and the eye angle are written only once
// they differ from their defaults: a file of a user who never set them is
// byte for byte what it always was; set back, they keep their line with the
// default.
TEST_F(SettingsTest, StereoChoicesAreWrittenOnlyOnceChanged) {
  const QByteArray before = fileBytes(kFixtures + "hand_edited.ini");
  IniFile ini = iniWith(before);
  SettingsValues v = readSettings(ini, SettingsValues{});
  v.saveOnExit = true;
  ASSERT_TRUE(writeSettings(ini, v));
  const QByteArray unchanged = fileBytes(iniPath());
  EXPECT_FALSE(unchanged.contains("StereoFormat") || unchanged.contains("EyeAngle") ||
               unchanged.contains("ReverseEyes"));

  // line is the text expected after the change and backLine the one after v is written again. An
  // eye angle of 0.0 is a proper value and not the same as unset.
  const struct {
    const char* name;
    std::function<void(SettingsValues&)> change;
    const char* line;
    const char* backLine;
  } cases[] = {
      {"format", [](SettingsValues& s) { s.stereoFormat = DisplayModeId::SideBySideHalf; },
       "StereoFormat=side-by-side-half", "StereoFormat="},
      {"reversed", [](SettingsValues& s) { s.reverseEyes = true; }, "ReverseEyes=1", "ReverseEyes=0"},
      {"eye angle", [](SettingsValues& s) { s.eyeAngle = 0.0; }, "EyeAngle=0.0", "EyeAngle=3.0"},
      {"wide eye angle", [](SettingsValues& s) { s.eyeAngle = 7.5; }, "EyeAngle=7.5", "EyeAngle=3.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts from v again so that one setting differs per row. The file itself is carried over,
    // with the lines of earlier rows standing at their defaults.
    SettingsValues changed = v;
    c.change(changed);
    ASSERT_TRUE(writeSettings(ini, changed));
    EXPECT_TRUE(fileBytes(iniPath()).contains(c.line));
    const SettingsValues back = readSettings(ini, SettingsValues{});
    EXPECT_EQ(back.stereoFormat, changed.stereoFormat);
    EXPECT_EQ(back.reverseEyes, changed.reverseEyes);
    // Exact comparison works because 0.0, 3.0 and 7.5 survive the one-decimal text unchanged; 2.54
    // would come back as 2.5.
    EXPECT_EQ(back.eyeAngle, changed.eyeAngle);
    ASSERT_TRUE(writeSettings(ini, v));
    EXPECT_TRUE(fileBytes(iniPath()).contains(c.backLine)) << "back at the default, the line says so";
    // Needed for the format row, where "StereoFormat=" is also the beginning of the changed line
    // and would be found even if nothing had been reset.
    EXPECT_FALSE(fileBytes(iniPath()).contains(c.line));
    const SettingsValues reset = readSettings(ini, SettingsValues{});
    EXPECT_EQ(reset.stereoFormat, std::nullopt);
    EXPECT_FALSE(reset.reverseEyes);
    EXPECT_EQ(reset.eyeAngle, kDefaultEyeAngle);
  }
}

// Stored texts no control could hold read as the defaults.
TEST_F(SettingsTest, StrangeStereoTextsReadAsTheDefaults) {
  // An eye angle is rounded to one decimal, 2.54 to 2.5, but its range is checked first: 10.01
  // would round to the permitted 10.0 and still reads as 3.0. Out-of-range angles give the default
  // and are not moved to the nearest end. Format names are case-sensitive, unlike key names, so
  // "Rows" gives no format.
  const struct {
    const char* text;
    std::optional<DisplayModeId> format;
    double eyeAngle;
  } cases[] = {
      {"StereoFormat=rows\nEyeAngle=2.54\n", DisplayModeId::Rows, 2.5},
      {"StereoFormat=red-green\nEyeAngle=10.01\n", std::nullopt, 3.0},  // a glasses type, not a format
      {"StereoFormat=Rows\nEyeAngle=-1\n", std::nullopt, 3.0},
      {"StereoFormat=\nEyeAngle=wide\n", std::nullopt, 3.0},
      {"EyeAngle=10\n", std::nullopt, 10.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The rows leave out the section header, which is added here.
    const SettingsValues v = readSettings(iniWith(QByteArray("[Options]\n") + c.text), SettingsValues{});
    EXPECT_EQ(v.stereoFormat, c.format);
    EXPECT_DOUBLE_EQ(v.eyeAngle, c.eyeAngle);
  }
}

TEST_F(SettingsTest, FailedWriteIsReported) {
  // An ordinary file stands where the path needs a folder, so the INI file can't be created
  // whatever the user's permissions are.
  putBytes(dir_.filePath("file"), "x");
  IniFile ini(dir_.filePath("file/Kelmo.ini"));
  SettingsValues v;
  // With the flag off writeSettings would return true without trying the path.
  v.saveOnExit = true;
  EXPECT_FALSE(writeSettings(ini, v));
  EXPECT_FALSE(writeStoredFrameDelay(ini, 5));
}

// The frame delay has its own reader and writer that work without a SettingsValues. With no
// current value to keep, an empty or invalid text reads as 0, where readSettings would keep the 77
// of currentState.
TEST_F(SettingsTest, StoredFrameDelay) {
  struct Case {
    const char* ini;
    int expected;
  };
  // 40000 does not fit a signed 16-bit number (at most 32767) and reads as 0, while -50 is
  // returned without being limited.
  for (const Case c : {Case{"", 0}, Case{"[Options]\nFrameDelay=250\n", 250},
                       Case{"[Options]\nFrameDelay=\n", 0}, Case{"[Options]\nFrameDelay=abc\n", 0},
                       Case{"[Options]\nFrameDelay=-50\n", -50}, Case{"[Options]\nFrameDelay=40000\n", 0}}) {
    SCOPED_TRACE(c.ini);
    EXPECT_EQ(readStoredFrameDelay(iniWith(c.ini)), c.expected);
  }
  // SaveOnExit=0 does not hold this write back, unlike writeSettings. The byte comparison also
  // shows that only the one value is replaced and no other keys are added.
  IniFile ini = iniWith("[Options]\nSaveOnExit=0\nFrameDelay=1\n");
  ASSERT_TRUE(writeStoredFrameDelay(ini, 300));
  EXPECT_EQ(fileBytes(iniPath()), "[Options]\nSaveOnExit=0\nFrameDelay=300\n");
  EXPECT_EQ(readStoredFrameDelay(ini), 300);
  // Both readers must agree on the key, as either may read what the other's writer stored.
  EXPECT_EQ(readSettings(ini, SettingsValues{}).frameDelay, 300);
}

}  // namespace
}  // namespace kelmo
