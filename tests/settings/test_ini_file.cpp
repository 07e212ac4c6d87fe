/*
 * Runs IniFile against real files in a temporary folder and compares the values read and the bytes
 * left on disk. Tables pair a file's content with a lookup or a change, and the fixture supplies
 * the folder, the settings path and a way to start from given content. Single writes are checked
 * first and then serve as the measure for writeAll, which must leave the same bytes. The failure
 * tests put a folder, a regular file, a bad name or missing permissions in the way and check that
 * the old content survives. Tests that take permissions away give them back before they look at
 * the result.
 */
#include "settings/IniFile.h"

#include <unistd.h>

#include <functional>
#include <random>

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "SettingsTestSupport.h"

namespace kelmo {
namespace {

using test::fileBytes;
using test::putBytes;

using IniFileTest = test::IniFileFixture;

// The content becomes a QByteArray through a plain char pointer and so ends at its first NUL; text
// with NUL bytes inside needs a test of its own.
struct ReadCase {
  const char* name;
  const char* content;  // nullptr: no file at all
  const char* section;
  const char* key;
  QString expected;  // default text is always "dflt"
};

// Equal sections are not merged: with [Options] twice and Language only in the second, the answer
// is the default. Some literals are cut in two after a hex escape because a following e or b would
// be taken as a further hex digit, as in \x9F followed by e. The same word in UTF-8 and in Latin-1
// must give the same text.
const ReadCase kReadCases[] = {
    {"no file", nullptr, "Options", "Language", "dflt"},
    {"empty file", "", "Options", "Language", "dflt"},
    {"missing section", "[Display]\nZoom=100\n", "Options", "Zoom", "dflt"},
    {"missing key", "[Options]\nLanguage=English\n", "Options", "FrameDelay", "dflt"},
    {"empty value stays empty", "[Options]\nLanguage=\n", "Options", "Language", ""},
    {"blank value stays empty", "[Options]\nLanguage=   \n", "Options", "Language", ""},
    {"plain value", "[Options]\nLanguage=Deutsch\n", "Options", "Language", "Deutsch"},
    {"names ignore letter case", "[OPTIONS]\nlanguage=Spanish\n", "Options", "Language", "Spanish"},
    {"blanks around names and value", "  [ Options ]  \n  Language  =  English  \n", "Options", "Language",
     "English"},
    {"blanks inside value kept", "[InitialData]\nIncrRoll= 7 . 2 \n", "InitialData", "IncrRoll", "7 . 2"},
    {"tab around value", "[Options]\nLanguage=\tEnglish\t\n", "Options", "Language", "English"},
    {"equals sign inside value", "[Datafile]\nMainTitle=a=b\n", "Datafile", "MainTitle", "a=b"},
    {"comment line is not a key", "[Options]\n;Language=Deutsch\n", "Options", "Language", "dflt"},
    {"indented comment", "[Options]\n   ; Language=Deutsch\nLanguage=English\n", "Options", "Language",
     "English"},
    {"first key wins", "[Options]\nLanguage=Deutsch\nLanguage=English\n", "Options", "Language", "Deutsch"},
    {"first section wins", "[Options]\nA=1\n[Options]\nLanguage=English\n", "Options", "Language", "dflt"},
    {"key of another section", "[Display]\nLanguage=Deutsch\n[Options]\nZoom=1\n", "Options", "Language",
     "dflt"},
    {"key before any section", "Language=Deutsch\n[Options]\n", "Options", "Language", "dflt"},
    {"line without equals ignored", "[Options]\nLanguage\nLanguage=English\n", "Options", "Language",
     "English"},
    {"CR LF line endings", "[Options]\r\nLanguage=English\r\nFrameDelay=5\r\n", "Options", "Language",
     "English"},
    {"no final line ending", "[Options]\nFrameDelay=250", "Options", "FrameDelay", "250"},
    {"header without closing bracket", "[Options\nLanguage=English\n", "Options", "Language", "English"},
    {"text after header", "[Options] ; mine\nLanguage=English\n", "Options", "Language", "English"},
    {"UTF-8 value",
     "[Datafile]\nMainTitle=Gr\xC3\xBC\xC3\x9F"
     "e\n",
     "Datafile", "MainTitle",
     QString::fromUtf8("Gr\xC3\xBC\xC3\x9F"
                       "e")},
    {"Latin-1 value",
     "[Datafile]\nMainTitle=Gr\xFC\xDF"
     "e\n",
     "Datafile", "MainTitle",
     QString::fromUtf8("Gr\xC3\xBC\xC3\x9F"
                       "e")},
    {"UTF-8 byte order mark", "\xEF\xBB\xBF[Options]\nLanguage=English\n", "Options", "Language", "English"},
    {"section name with non-ASCII case",
     "[\xC3\x9C"
     "ber]\nk=1\n",
     "\xC3\xBC"
     "ber",
     "K", "1"},
};

TEST_F(IniFileTest, ReadFollowsProfileRules) {
  for (const ReadCase& c : kReadCases) {
    SCOPED_TRACE(c.name);
    // The cases share one path, so the file of the case before must go, or the case without a file
    // would read it.
    QFile::remove(iniPath());
    // An empty string still creates a file of no bytes; only nullptr leaves the path without one.
    if (c.content) putBytes(iniPath(), QByteArray(c.content));
    const IniFile ini(iniPath());
    EXPECT_EQ(ini.read(QString::fromUtf8(c.section), QString::fromUtf8(c.key), "dflt"), c.expected);
  }
}

TEST_F(IniFileTest, ReadTakesAtMost254Characters) {
  struct Case {
    qsizetype length;
    qsizetype expected;
  };
  // Lengths on both sides of the limit: 254 comes back whole, 255 loses one character and 10000 is
  // cut to 254.
  for (const Case c : {Case{253, 253}, Case{254, 254}, Case{255, 254}, Case{10000, 254}}) {
    SCOPED_TRACE(c.length);
    const QByteArray value(c.length, 'v');
    const IniFile ini = iniWith("[Datafile]\nMainTitle=" + value + "\nHelpFile=h.hlp\n");
    EXPECT_EQ(ini.read("Datafile", "MainTitle", "d"), QString(c.expected, 'v'));
    // The limit cuts the value handed back, not the line in the file, so the key after an overlong
    // line is still found.
    EXPECT_EQ(ini.read("Datafile", "HelpFile", "d"), "h.hlp");
  }
  // The default comes back under the same limit.
  EXPECT_EQ(IniFile(dir_.filePath("none.ini")).read("a", "b", QString(300, 'd')), QString(254, 'd'));
}

TEST_F(IniFileTest, TruncationNeverSplitsACharacter) {
  // 253 letters and then a character outside the 16-bit range (two UTF-16 units).
  const QByteArray value = QByteArray(253, 'a') + "\xF0\x9F\x98\x80" + "tail";
  // The value's first 254 UTF-16 units would be the 253 letters and half of the surrogate pair.
  // The half is dropped as well, so 253 units come back instead of 254.
  const IniFile ini = iniWith("[s]\nk=" + value + "\n");
  EXPECT_EQ(ini.read("s", "k", "d"), QString(253, 'a'));
}

TEST_F(IniFileTest, ReadSurvivesBadFiles) {
  // A folder where the file should be.
  ASSERT_TRUE(QDir(dir_.path()).mkdir("Kelmo.ini"));
  // A path that exists but cannot be read as a file behaves like no file: the caller gets the
  // default.
  EXPECT_EQ(IniFile(iniPath()).read("Options", "Language", "English"), "English");
  // The folder has to go before a regular file can be put at the same path.
  ASSERT_TRUE(QDir(dir_.path()).rmdir("Kelmo.ini"));

  // A million characters on one line before the keys wanted; NUL bytes are
  // kept as characters rather than ending the text.
  QByteArray huge(1'000'000, 'x');
  huge[10] = '\0';
  // With an equals sign in the middle, the long line is a key with a value and not just a line to
  // be ignored.
  huge[500'000] = '=';
  // The length is given because the constructor would otherwise stop at the NUL: 9 for the name
  // and equals sign, 3 for Eng, 1 for the NUL, 4 for lish and 1 for the line feed make 18.
  const QByteArray withNul("Language=Eng\0lish\n", 18);
  IniFile ini = iniWith("[Options]\n" + huge + "\n" + withNul + "Frames=5\n");
  EXPECT_EQ(ini.read("Options", "Frames", "d"), "5");
  // Eight characters: three letters, the NUL and four letters.
  EXPECT_EQ(ini.read("Options", "Language", "d"), QString::fromUtf8("Eng\0lish", 8));

  // Random bytes: any answer will do, but no crash and at most 254 characters.
  std::mt19937 random(42);
  // The generator starts from a fixed seed, so a round that fails fails again with the same bytes.
  for (int round = 0; round < 50; ++round) {
    QByteArray garbage(4096, '\0');
    for (char& b : garbage) b = static_cast<char>(random() & 0xFF);
    // Odd rounds put a proper header and key in front, so the noise reaches the value that is
    // read; even rounds give the parser noise from the first byte.
    if (round % 2) garbage.prepend("[Options]\nLanguage=");
    ini = iniWith(garbage);
    EXPECT_LE(ini.read("Options", "Language", "d").size(), 254);
  }
}

TEST_F(IniFileTest, UnreadableFileGivesDefaultAndIsNotReplaced) {
  // Root reads files whatever their permission bits say, so the failure this test needs would not
  // occur.
  if (geteuid() == 0) GTEST_SKIP() << "running as root: file permissions do not stop reading";
  IniFile ini = iniWith("[Options]\nLanguage=Deutsch\n");
  // Only reading is taken away. Writing stays allowed, so the refusal below has to come from the
  // failed read.
  ASSERT_TRUE(QFile::setPermissions(iniPath(), QFileDevice::WriteOwner));
  EXPECT_EQ(ini.read("Options", "Language", "English"), "English");
  // Rewriting a file that could not be read would throw away its content.
  EXPECT_FALSE(ini.write("Options", "FrameDelay", "5"));
  // Reading must be allowed again before the bytes can be compared.
  QFile::setPermissions(iniPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  EXPECT_EQ(fileBytes(iniPath()), "[Options]\nLanguage=Deutsch\n");
}

// Both file contents are raw bytes, so line endings, a byte order mark and bytes that are not
// UTF-8 are compared exactly.
struct WriteCase {
  const char* name;
  QByteArray before;  // empty: no file yet
  const char* section;
  const char* key;
  const char* value;
  QByteArray after;
};

// A changed line keeps its bytes up to and including the equals sign, and the rest is replaced:
// "FILENAME = old.dat" becomes "FILENAME =new.dat", without the blank after the sign. The lone
// \xFC in another section shows that untouched lines are not re-encoded. A new key goes behind the
// last key line of its section, ahead of comments and blank lines that follow. CR and LF in a
// value turn into one blank each, so "two\r\nthree" gets two blanks.
const WriteCase kWriteCases[] = {
    {"changes only the value, keeping spelling, comments and CR LF",
     "; edited by hand\r\n\r\n[datafile]\r\nFILENAME = old.dat\r\n; my title:\r\nMainTitle=Mine  \r\n\r\n"
     "[Mine]\r\nColour=\xFC\r\n",
     "Datafile", "Filename", "new.dat",
     "; edited by hand\r\n\r\n[datafile]\r\nFILENAME =new.dat\r\n; my title:\r\nMainTitle=Mine  \r\n\r\n"
     "[Mine]\r\nColour=\xFC\r\n"},
    {"adds a key after the last key of its section",
     "[Datafile]\nFilename=a\nHelpFile=b\n; about Options\n\n[Options]\nLanguage=English\n", "Datafile",
     "MainTitle", "T",
     "[Datafile]\nFilename=a\nHelpFile=b\nMainTitle=T\n; about Options\n\n[Options]\nLanguage=English\n"},
    {"a commented-out key is not a key line", "[Datafile]\nFilename=a\n;HelpFile=b\n\n[Options]\n",
     "Datafile", "HelpFile", "c", "[Datafile]\nFilename=a\nHelpFile=c\n;HelpFile=b\n\n[Options]\n"},
    {"adds a key right after the header of an empty section", "[Options]\n\n[Display]\n", "Options",
     "Language", "English", "[Options]\nLanguage=English\n\n[Display]\n"},
    {"new key uses the file's line ending", "[Options]\r\nA=1\r\n\r\n", "Options", "B", "2",
     "[Options]\r\nA=1\r\nB=2\r\n\r\n"},
    {"adds a key to a last line without ending", "[Options]\nA=1", "Options", "B", "2",
     "[Options]\nA=1\nB=2\n"},
    {"adds a section at the end after a blank line", "[Options]\nLanguage=English", "Display", "Zoom",
     "  100", "[Options]\nLanguage=English\n\n[Display]\nZoom=  100\n"},
    {"no second blank line before a new section", "[Options]\nA=1\n\n", "Display", "Zoom", "1",
     "[Options]\nA=1\n\n[Display]\nZoom=1\n"},
    {"first key of a new file", "", "Display", "Zoom", "  100", "[Display]\nZoom=  100\n"},
    {"only the first of two equal sections changes", "[S]\nk=1\n[s]\nk=2\n", "S", "K", "9",
     "[S]\nk=9\n[s]\nk=2\n"},
    {"line breaks in a value become blanks", "[S]\nnext=1\n", "S", "k", "one\ntwo\r\nthree",
     "[S]\nnext=1\nk=one two  three\n"},
    {"stored as UTF-8", "", "Datafile", "MainTitle", "Gr\xC3\xBCn", "[Datafile]\nMainTitle=Gr\xC3\xBCn\n"},
    {"keeps a byte order mark", "\xEF\xBB\xBF[S]\nk=1\n", "S", "k", "2", "\xEF\xBB\xBF[S]\nk=2\n"},
};

TEST_F(IniFileTest, WriteChangesOneKeyAndKeepsTheRest) {
  for (const WriteCase& c : kWriteCases) {
    SCOPED_TRACE(c.name);
    QFile::remove(iniPath());
    // An empty start means that no file is made, so such a case also covers creating it.
    if (!c.before.isEmpty()) putBytes(iniPath(), c.before);
    IniFile ini(iniPath());
    ASSERT_TRUE(ini.write(c.section, c.key, QString::fromUtf8(c.value)));
    EXPECT_EQ(fileBytes(iniPath()), c.after);
  }
}

// What is read can differ from what was written: blanks at the front are stored but stripped on
// reading, and a line break has already become a blank in the file.
TEST_F(IniFileTest, ReadGivesBackWhatWasWritten) {
  struct Case {
    const char* written;
    const char* read;
  };
  // A semicolon or bracket at the start of a value does no harm, because on its line it stands
  // behind the key and the equals sign.
  const Case cases[] = {
      {"plain", "plain"},
      {"", ""},
      {"  100", "100"},
      {"a=b", "a=b"},
      {"; not a comment", "; not a comment"},
      {"[x]", "[x]"},
      {"Gr\xC3\xBCn", "Gr\xC3\xBCn"},
      {"one\ntwo", "one two"},
  };
  // The file is not reset between cases, so each one replaces the value the previous one left.
  IniFile ini(iniPath());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    ASSERT_TRUE(ini.write("Options", "Value", QString::fromUtf8(c.written)));
    // A second key is written after the value under test; if that value broke its line, this key
    // would be disturbed.
    ASSERT_TRUE(ini.write("Options", "After", "kept"));
    EXPECT_EQ(ini.read("options", "VALUE", "d"), QString::fromUtf8(c.read));
    EXPECT_EQ(ini.read("Options", "After", "d"), "kept");
  }
}

// Blanks around a name are no part of it, also in the caller's text: a
// write then changes the existing key instead of adding a section each time.
TEST_F(IniFileTest, NamesGivenWithBlanksAroundThemMatch) {
  IniFile ini = iniWith("[Options]\nValue=old\n");
  // The tab counts as a blank here too, and letter case is ignored at the same time.
  EXPECT_EQ(ini.read(" options ", "\tVALUE ", "d"), "old");
  ASSERT_TRUE(ini.write(" Options", "Value ", "new"));
  ASSERT_TRUE(ini.write(" Options", "Value ", "newer"));
  EXPECT_EQ(fileBytes(iniPath()), "[Options]\nValue=newer\n");
}

TEST_F(IniFileTest, FirstWriteCreatesFileAndFolders) {
  const QString path = dir_.filePath("config/kelmo/Kelmo.ini");
  IniFile ini(path);
  // Reading from a path whose folders do not exist yet gives the default and is no obstacle to the
  // write that follows.
  EXPECT_EQ(ini.read("Options", "FrameDelay", "0"), "0");
  ASSERT_TRUE(ini.write("Options", "FrameDelay", "250"));
  EXPECT_EQ(fileBytes(path), "[Options]\nFrameDelay=250\n");
}

TEST_F(IniFileTest, BadNamesAreRefusedWithoutTouchingTheFile) {
  const QByteArray before = "[S]\nk=1\n";
  IniFile ini = iniWith(before);
  // Names are refused if they are empty after trimming or would not read back as themselves: a
  // bracket would end the header early, "a=b" would become key a, and a leading semicolon or
  // bracket would make the line a comment or a header. "k\r" is not trimmed to k; otherwise the
  // read below would give 1 instead of the default.
  const std::pair<const char*, const char*> names[] = {
      {"", "k"},    {"  ", "k"}, {"S", ""},   {"S", "a=b"}, {"S\nT", "k"},
      {"S", "k\r"}, {"S]", "k"}, {"S", ";k"}, {"S", "[k"},
  };
  for (const auto& [section, key] : names) {
    SCOPED_TRACE(std::string(section) + "/" + key);
    EXPECT_FALSE(ini.write(section, key, "v"));
    EXPECT_EQ(ini.read(section, key, "d"), "d");
  }
  EXPECT_EQ(fileBytes(iniPath()), before);
}

TEST_F(IniFileTest, FailedWriteReportsAndLeavesFilesAlone) {
  // The folder for the file is a regular file: fails for every user.
  const QString blocker = dir_.filePath("blocker");
  putBytes(blocker, "not a folder\n");
  // The path runs through a regular file, so its folder can neither be found nor created.
  IniFile blocked(blocker + "/Kelmo.ini");
  EXPECT_FALSE(blocked.write("Options", "FrameDelay", "5"));
  EXPECT_EQ(blocked.read("Options", "FrameDelay", "0"), "0");
  EXPECT_EQ(fileBytes(blocker), "not a folder\n");

  // A folder in place of the file.
  ASSERT_TRUE(QDir(dir_.path()).mkdir("Kelmo.ini"));
  EXPECT_FALSE(IniFile(iniPath()).write("Options", "FrameDelay", "5"));
  // The failed write must not have removed the folder or put a file in its place.
  EXPECT_TRUE(QFileInfo(iniPath()).isDir());
}

// One replacement of the file for many keys leaves exactly the bytes that
// one write per key, in the same order, leaves.
TEST_F(IniFileTest, WriteAllLeavesTheBytesOfOneWritePerKey) {
  // Sections come back after others, and "display" and "Display" name the same one. New Section is
  // made by one entry and found again by a later one, so a batch must see the changes of its own
  // earlier entries.
  const std::vector<IniFile::Entry> entries = {
      {"Datafile", "Filename", "Kelmo.dat"}, {"Datafile", "HelpFile", "Kelmo.hlp"},
      {"InitialData", "AngleRoll", "-15"},   {"display", "ZOOM", "  100"},
      {"Display", "Frames", "50"},           {"Options", "Language", "English"},
      {"Options", "FrameDelay", "0"},        {"New Section", "Key", "line\r\nbreak"},
      {"Options", "SaveOnExit", "1"},        {"Datafile", "MainTitle", "Gr\u00fc\u00dfe"},
      {"New Section", "Second", "2"},
  };
  // nullptr means no file and "" a file of no bytes. The other starts bring CR LF, a byte order
  // mark, repeated sections and keys, a key before any header, and Latin-1 bytes. In the last one
  // the e is written as \x65 so that it does not run into the escape before it.
  const char* const starts[] = {
      nullptr,
      "",
      "[Options]\nLanguage=Deutsch\n",
      "; my settings\r\n[options]\r\nlanguage =Deutsch\r\n\r\n[MyNotes]\r\nColour=blue\r\n",
      "\xEF\xBB\xBF[Display]\nZoom=250\n[Display]\nFrames=9",
      "Stray=1\n[Datafile]\n; comment\nFilename=ship.dat\n\n\n[InitialData]\n",
      "[Options]\nFrameDelay=1\nFrameDelay=2\n[Datafile]\nMainTitle=Gr\xFC\xDF\x65\n",
  };
  for (const char* start : starts) {
    SCOPED_TRACE(start == nullptr ? "no file" : start);
    const QString oneByOne = dir_.filePath("one-by-one.ini");
    const QString together = dir_.filePath("together.ini");
    QFile::remove(oneByOne);
    QFile::remove(together);
    if (start != nullptr) {
      putBytes(oneByOne, start);
      putBytes(together, start);
    }
    IniFile single(oneByOne);
    // One write per entry makes the expected file, so the layout rules need not be spelled out a
    // second time.
    for (const IniFile::Entry& e : entries) ASSERT_TRUE(single.write(e.section, e.key, e.value));
    IniFile all(together);
    QString error;
    ASSERT_TRUE(all.writeAll(entries, &error)) << error.toStdString();
    // Success leaves the caller's error text empty.
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(fileBytes(together), fileBytes(oneByOne));
  }
}

TEST_F(IniFileTest, FailedWriteAllNamesTheFileAndTheReasonAndChangesNothing) {
  struct Case {
    const char* name;
    // Called inside the loop, so each obstacle is built just before its own case and the path is
    // known only then.
    std::function<QString()> prepare;  // gives the settings path
    const char* reason;
  };
  const QByteArray before = "[Options]\nFrameDelay=250\n";
  const Case cases[] = {
      {"folder is a file",
       [&] {
         putBytes(dir_.filePath("blocker"), before);
         return dir_.filePath("blocker/Kelmo.ini");
       },
       "Not a directory"},
      {"folder in place of the file",
       [&] {
         QDir(dir_.path()).mkpath("asFolder/Kelmo.ini");
         return dir_.filePath("asFolder/Kelmo.ini");
       },
       "could not be read"},
      {"bad key name",
       [&] {
         putBytes(dir_.filePath("badName.ini"), before);
         return dir_.filePath("badName.ini");
       },
       "name is not valid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = c.prepare();
    IniFile ini(path);
    std::vector<IniFile::Entry> entries = {{"Options", "FrameDelay", "5"}, {"Options", "Zoom", "7"}};
    // The bad entry comes last, behind two good ones. If entries were stored one at a time,
    // FrameDelay would already be 5 when the bad name is met. The name is turned into a QString
    // because comparing two char pointers would compare addresses.
    if (QString::fromLatin1(c.name) == "bad key name") entries.push_back({"Options", "a=b", "1"});
    QString error;
    EXPECT_FALSE(ini.writeAll(entries, &error));
    EXPECT_TRUE(error.startsWith("Could not write \"" + path + "\": ")) << error.toStdString();
    EXPECT_TRUE(error.contains(QString::fromLatin1(c.reason))) << error.toStdString();
    // Only the case with the bad key name has a regular file at its path, so it still reads 250;
    // the other two have nothing to read and give the default.
    EXPECT_EQ(ini.read("Options", "FrameDelay", "none"), QFileInfo(path).isFile() ? "250" : "none");
  }
  EXPECT_EQ(fileBytes(dir_.filePath("blocker")), before);
  EXPECT_EQ(fileBytes(dir_.filePath("badName.ini")), before);
  // Hidden files are listed too, so a leftover whose name begins with a dot would show up. The
  // folder made by the second case is not a file and does not appear.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList({"badName.ini", "blocker"}));  // no temporary file left behind
}

TEST_F(IniFileTest, FailedWriteInReadOnlyFolderKeepsOldFile) {
  if (geteuid() == 0) GTEST_SKIP() << "running as root: a read-only folder does not stop root";
  const QString folder = dir_.filePath("ro");
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString path = folder + "/Kelmo.ini";
  const QByteArray before = "[Options]\r\nFrameDelay=250\r\n";
  putBytes(path, before);
  // The folder can still be entered and listed, but no file can be created or renamed in it. The
  // settings file's own permissions are not changed, so writing straight into it would alter the
  // bytes compared below.
  ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  IniFile ini(path);
  EXPECT_FALSE(ini.write("Options", "FrameDelay", "5"));
  // Write permission comes back before the checks, since the temporary folder can be cleaned up
  // only if its subfolder can be emptied.
  QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  EXPECT_EQ(fileBytes(path), before);
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"Kelmo.ini"});
}

}  // namespace
}  // namespace kelmo
