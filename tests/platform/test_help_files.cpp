/*
 * Checks how a help file name is turned into a path and how one numbered topic is loaded from that
 * file. The lookup tests write small files into a temporary current folder and check which file
 * wins, what a loaded topic carries and how a failure is worded. The tests of the shipped files go
 * through the same loader with full paths into the source tree, and also read the raw text for its
 * links, anchors and markup. The lookup fixture changes the current folder of the whole process,
 * so its tests cannot share a process with others running at the same time.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/HelpFiles.h"

namespace kelmo {
namespace {

// KELMO_SOURCE_DIR must expand to a string literal, because it is joined to the rest of the path
// at compile time.
const QString kShippedHelp = QStringLiteral(KELMO_SOURCE_DIR "/data/help");

// The file is closed when the function returns, so its content is on disk before the caller looks
// it up. A failed ASSERT leaves this helper but not the calling test.
void writeFile(const QString& path, const QByteArray& content) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(content);
}

// Resolves links and relative parts, so a temporary folder reached through a link still compares
// equal. A path that does not exist gives an empty string, so a comparison proves something only
// when one side is known to exist.
QString canonical(const QString& path) { return QFileInfo(path).canonicalFilePath(); }

// Each test runs in a fresh, empty current folder.
class HelpLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    saved_ = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir_.path()));
  }
  // The temporary folder is deleted later, with the fixture, so the process must leave it here:
  // some systems refuse to remove a current folder, and the next test would save a folder that is
  // gone.
  void TearDown() override { QDir::setCurrent(saved_); }
  QString inDir(const QString& name) const { return dir_.filePath(name); }

 private:
  QTemporaryDir dir_;
  QString saved_;
};

// A shipped file has the first name too, so the local copy has to win over it. The second name
// shows that a relative path with a folder in it is also taken from the current folder.
TEST_F(HelpLookupTest, NameInTheCurrentFolderComesFirst) {
  writeFile(inDir("kelmovwr.hlp"), "<a name=\"100\">mine</a>");
  EXPECT_EQ(canonical(resolveHelpFile("kelmovwr.hlp")), canonical(inDir("kelmovwr.hlp")));
  QDir().mkdir(inDir("sub"));
  writeFile(inDir("sub/own.hlp"), "x");
  EXPECT_EQ(canonical(resolveHelpFile("sub/own.hlp")), canonical(inDir("sub/own.hlp")));
}

TEST_F(HelpLookupTest, LetterCaseIsFoldedWhenTheExactNameIsMissing) {
  writeFile(inDir("Mixed.HLP"), "x");
  EXPECT_EQ(canonical(resolveHelpFile("mixed.hlp")), canonical(inDir("Mixed.HLP")));
  EXPECT_EQ(canonical(resolveHelpFile("MIXED.hlp")), canonical(inDir("Mixed.HLP")));
}

// Both files must exist side by side, so this needs a file system that tells letter case apart.
TEST_F(HelpLookupTest, ExactSpellingWinsOverAFoldedMatch) {
  writeFile(inDir("KELMO.HLP"), "upper");
  writeFile(inDir("Kelmo.hlp"), "mixed");
  EXPECT_EQ(QFileInfo(resolveHelpFile("Kelmo.hlp")).fileName(), "Kelmo.hlp");
  EXPECT_EQ(QFileInfo(resolveHelpFile("KELMO.HLP")).fileName(), "KELMO.HLP");
}

TEST_F(HelpLookupTest, ShippedFilesAreFoundFromAnyFolder) {
  // Nothing in the current folder: the data folder answers, letter case folded.
  for (const char* name : {"KELMO.HLP", "kelmovwr.hlp", "Kelmo.hlp", "KELMOVWR.HLP"}) {
    const QString found = resolveHelpFile(QString::fromLatin1(name));
    ASSERT_FALSE(found.isEmpty()) << name;
    EXPECT_EQ(QFileInfo(found).fileName().compare(QString::fromLatin1(name), Qt::CaseInsensitive), 0) << name;
    // The folder of the found file is compared with the current folder itself, which proves that
    // the answer came from elsewhere.
    EXPECT_NE(QFileInfo(found).absolutePath(), QFileInfo(QDir::currentPath()).absoluteFilePath());
  }
}

// The start-up help file and the default data help file differ only in
// letter case: they are one file, the shipped one or a user's own.
TEST_F(HelpLookupTest, StartUpAndDataHelpAreOneFile) {
  const QString shipped = canonical(resolveHelpFile("Kelmo.hlp"));
  ASSERT_FALSE(shipped.isEmpty());
  EXPECT_EQ(canonical(resolveHelpFile("KELMO.HLP")), shipped);

  // This spelling matches neither of the two requested names exactly, yet it must win for both: a
  // folded match in the current folder comes before the shipped file.
  writeFile(inDir("kelmo.hlp"), "<a name=\"100\">mine</a>");
  EXPECT_EQ(canonical(resolveHelpFile("KELMO.HLP")), canonical(inDir("kelmo.hlp")));
  EXPECT_EQ(canonical(resolveHelpFile("Kelmo.hlp")), canonical(inDir("kelmo.hlp")));
}

TEST_F(HelpLookupTest, MissingNamesGiveNothing) {
  EXPECT_TRUE(resolveHelpFile("no-such-help.hlp").isEmpty());
  EXPECT_TRUE(resolveHelpFile("").isEmpty());
  EXPECT_TRUE(resolveHelpFile("/no/such/folder/kelmovwr.hlp").isEmpty())
      << "an absolute name is not searched for";
  QDir().mkdir(inDir("folder.hlp"));
  EXPECT_TRUE(resolveHelpFile("folder.hlp").isEmpty()) << "a folder is not a help file";
}

// Covers three ways to mark a topic: a quoted name, an id in single quotes on a heading, and an
// unquoted upper-case NAME. The text "Later" belongs to topic 205 but is expected for 100 and 7 as
// well, so html holds more than the section asked for.
TEST_F(HelpLookupTest, TopicIsFoundByItsNumber) {
  writeFile(inDir("t.hlp"),
            "<html><body><h1><a name=\"100\">Start</a></h1><h2 id='205'>Later</h2>"
            "<p><a NAME=7>bare</a></p></body></html>");
  for (int context : {100, 205, 7}) {
    const HelpTopic topic = loadHelpTopic("t.hlp", context);
    EXPECT_TRUE(topic.error.isEmpty()) << context << ": " << topic.error.toStdString();
    EXPECT_EQ(topic.anchor, QString::number(context));
    EXPECT_TRUE(topic.html.contains("Later"));
    EXPECT_EQ(canonical(topic.path), canonical(inDir("t.hlp")));
  }
}

TEST_F(HelpLookupTest, MissingTopicIsReportedInWords) {
  // Neither a longer number, a link to the topic nor plain text counts as the topic.
  writeFile(inDir("t.hlp"),
            "<a name=\"1000\">x</a> <a href=\"#100\">link</a> name=100 <a name=\"2100\">y</a>");
  // 1000 begins with 100 and 2100 ends with it, so the number has to match at both ends.
  const HelpTopic topic = loadHelpTopic("t.hlp", 100);
  EXPECT_EQ(topic.error, "The help file \"t.hlp\" has no topic 100.");
}

TEST_F(HelpLookupTest, MissingFileIsReportedInWords) {
  const HelpTopic topic = loadHelpTopic("no-such-help.hlp", 100);
  EXPECT_EQ(topic.error, "The help file \"no-such-help.hlp\" was not found.");
  // On this failure the error text is the only part filled in; a caller can tell it by a non-empty
  // error.
  EXPECT_TRUE(topic.path.isEmpty());
  EXPECT_TRUE(topic.html.isEmpty());
}

TEST_F(HelpLookupTest, HtmlIsReadAsUtf8) {
  // The literal is split after 9F because a hex escape takes in all hex digits that follow, and
  // the letter e is one. The bytes C3 BC and C3 9F are the UTF-8 forms of ü and ß.
  writeFile(inDir("u.hlp"),
            "<a name=\"100\">Gr\xC3\xBC\xC3\x9F"
            "e</a>");
  EXPECT_TRUE(loadHelpTopic("u.hlp", 100).html.contains(QString::fromUtf8("Grüße")));
}

// ---- the help files we ship ----

struct ShippedFile {
  // Must be spelled as on disk, since html() opens the file directly without the folding lookup.
  const char* name;
  std::vector<int> contexts;  // the topics the program opens
};

class ShippedHelpTest : public ::testing::TestWithParam<ShippedFile> {
 protected:
  QString path() const { return kShippedHelp + u'/' + QString::fromLatin1(GetParam().name); }
  // Gives an empty text if the file cannot be opened. The link and anchor tests then fail on their
  // final count instead of passing with nothing checked.
  QString html() const {
    QFile file(path());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }
};

TEST_P(ShippedHelpTest, HasTheTopicsTheProgramOpens) {
  for (int context : GetParam().contexts) {
    const HelpTopic topic = loadHelpTopic(path(), context);
    EXPECT_TRUE(topic.error.isEmpty()) << topic.error.toStdString();
  }
}

TEST_P(ShippedHelpTest, IsAValidUtf8HtmlDocumentWithATitle) {
  QFile file(path());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  // The decoder remembers invalid sequences, whereas QString::fromUtf8 would quietly put
  // replacement characters in their place.
  QStringDecoder decoder(QStringDecoder::Utf8);
  const QString text = decoder(bytes);
  EXPECT_FALSE(decoder.hasError());
  EXPECT_TRUE(text.startsWith("<!DOCTYPE html>"));
  EXPECT_TRUE(text.contains("<meta charset=\"utf-8\">"));
  // Asks for at least one character that is not blank. In an empty title that character could only
  // be the opening bracket of the closing tag, and the rest of the pattern then fails.
  static const QRegularExpression title(QStringLiteral("<title>\\s*\\S[^<]*</title>"));
  EXPECT_TRUE(title.match(text).hasMatch());
  EXPECT_TRUE(text.trimmed().endsWith("</html>"));
}

TEST_P(ShippedHelpTest, EveryLinkLeadsToAnExistingTopic) {
  // The first group is the file and may be empty, the second the topic number. A link to "#102"
  // gives an empty file and 102, so it is looked up in the file under test; "Kelmo.hlp#100" is
  // looked up beside it in the shipped folder. Links without a numeric part after the # are not
  // matched.
  static const QRegularExpression link(QStringLiteral("href=\"([^\"#]*)#(\\d+)\""));
  int links = 0;
  for (const QRegularExpressionMatch& m : link.globalMatch(html())) {
    ++links;
    const QString target = m.captured(1).isEmpty() ? path() : kShippedHelp + u'/' + m.captured(1);
    const HelpTopic topic = loadHelpTopic(target, m.captured(2).toInt());
    EXPECT_TRUE(topic.error.isEmpty()) << m.captured(0).toStdString() << ": " << topic.error.toStdString();
  }
  EXPECT_GT(links, 0) << "every file links back to its start";
}

TEST_P(ShippedHelpTest, TopicNumbersAreUnique) {
  static const QRegularExpression anchor(QStringLiteral("<a name=\"(\\d+)\""));
  QStringList seen;
  for (const QRegularExpressionMatch& m : anchor.globalMatch(html())) {
    EXPECT_FALSE(seen.contains(m.captured(1))) << "topic " << m.captured(1).toStdString() << " twice";
    seen << m.captured(1);
  }
  EXPECT_FALSE(seen.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Files, ShippedHelpTest,
                         ::testing::Values(ShippedFile{"kelmovwr.hlp", {100, 102, 106, 108, 110}},
                                           // F1 asks this file for 100 and 102 too, before any
                                           // help command and after Help on Data.
                                           ShippedFile{"Kelmo.hlp", {100, 101, 102, 103}}),
                         [](const auto& info) {
                           // Test names may not contain a dot, so "kelmovwr.hlp" becomes
                           // "kelmovwr_hlp".
                           QString name = QString::fromLatin1(info.param.name);
                           return name.replace(u'.', u'_').toStdString();
                         });

}  // namespace
}  // namespace kelmo
