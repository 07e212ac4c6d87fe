// The recent-models list: its order and limit, its file's text, and that
// reading a damaged or missing file never fails.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "settings/RecentModels.h"

namespace kelmo {
namespace {

// Both ends are included: names(1, 3) gives /m/1.obj, /m/2.obj and /m/3.obj. If from is greater
// than to, the list is empty.
QStringList names(int from, int to) {
  QStringList out;
  for (int i = from; i <= to; ++i) out << QStringLiteral("/m/%1.obj").arg(i);
  return out;
}

struct AddCase {
  const char* name;
  QStringList before;
  QString added;
  QStringList after;
};

// GoogleTest finds this operator through the type's namespace and prints the case's name in
// failure messages instead of its contents.
std::ostream& operator<<(std::ostream& os, const AddCase& c) { return os << c.name; }

class RecentAddTest : public ::testing::TestWithParam<AddCase> {};

// The list runs from newest to oldest. Adding 0 to the names 1 to 8 gives 0 to 7, so 8 falls off
// the end. Adding 3 to the list 1, 2, 3 gives 3, 1, 2: the old entry is taken out, not kept a
// second time.
TEST_P(RecentAddTest, NewestFirstOnceAtMostEight) {
  EXPECT_EQ(withRecentModel(GetParam().before, GetParam().added), GetParam().after);
}

// The case names become part of the test names, which is why they use only letters and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecentAddTest,
    ::testing::Values(AddCase{"into_empty", {}, QStringLiteral("/a.stl"), {QStringLiteral("/a.stl")}},
                      AddCase{"to_front", names(1, 3), QStringLiteral("/m/9.obj"),
                              QStringList{QStringLiteral("/m/9.obj")} + names(1, 3)},
                      AddCase{"again_moves_to_front", names(1, 3), QStringLiteral("/m/3.obj"),
                              QStringList{QStringLiteral("/m/3.obj"), QStringLiteral("/m/1.obj"),
                                          QStringLiteral("/m/2.obj")}},
                      AddCase{"ninth_drops_the_oldest", names(1, 8), QStringLiteral("/m/0.obj"),
                              names(0, 7)}),
    [](const auto& info) { return std::string(info.param.name); });

struct ParseCase {
  const char* name;
  QByteArray text;
  QStringList models;
};

std::ostream& operator<<(std::ostream& os, const ParseCase& c) { return os << c.name; }

class RecentParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RecentParseTest, ReadsOneNameALine) {
  EXPECT_EQ(parseRecentModels(GetParam().text), GetParam().models);
}

// A repeated name keeps its first place and the later one is skipped, so a, b, a reads as a, b.
// Blanks inside a name belong to it, while empty lines and the CR of a CR LF ending do not. The
// text of twelve names comes from formatRecentModels, and eight remain after parsing.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecentParseTest,
    ::testing::Values(
        ParseCase{"empty", "", {}},
        ParseCase{"crlf_and_blank_lines",
                  "/a.obj\r\n\n/b c.glb\n",
                  {QStringLiteral("/a.obj"), QStringLiteral("/b c.glb")}},
        ParseCase{"utf8", "/mod\xc3\xa8les/ship.stl\n", {QStringLiteral("/mod\u00e8les/ship.stl")}},
        ParseCase{"repeats_skipped", "/a\n/b\n/a\n", {QStringLiteral("/a"), QStringLiteral("/b")}},
        ParseCase{"more_than_eight_cut", formatRecentModels(names(1, 12)), names(1, 8)},
        ParseCase{"no_final_line_end", "/a\n/b", {QStringLiteral("/a"), QStringLiteral("/b")}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecentModelsFile, WrittenListReadsBackAndTheFolderIsCreated) {
  QTemporaryDir dir;
  // Neither of the two folders in this path exists yet; the write has to create both.
  const QString file = dir.path() + QStringLiteral("/state/kelmo/recent-models");
  QString error;
  const QStringList list = {QStringLiteral("/x/ship.obj"), QStringLiteral("/y/\u00e9t\u00e9.dat")};
  ASSERT_TRUE(writeRecentModels(file, list, &error)) << error.toStdString();
  EXPECT_EQ(readRecentModels(file), list);
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The format is fixed to the byte: UTF-8, one name a line, and a line feed after the last name
  // too.
  EXPECT_EQ(f.readAll(), QByteArray("/x/ship.obj\n/y/\xc3\xa9t\xc3\xa9.dat\n"));
}

TEST(RecentModelsFile, NameWithALineBreakIsLeftOut) {
  QTemporaryDir dir;
  const QString file = dir.path() + QStringLiteral("/recent-models");
  // The file holds one name a line, so "/a\n/b" would come back as two names that were never
  // added. The caller may pass nullptr when it does not want the reason.
  ASSERT_TRUE(writeRecentModels(file, {QStringLiteral("/a\n/b"), QStringLiteral("/c")}, nullptr));
  EXPECT_EQ(readRecentModels(file), QStringList{QStringLiteral("/c")});
}

TEST(RecentModelsFile, MissingOrFolderReadsAsEmptyAndAFailedWriteSaysWhy) {
  QTemporaryDir dir;
  EXPECT_TRUE(readRecentModels(dir.path() + QStringLiteral("/none")).isEmpty());
  // Reading has no error to report: a folder at the path gives an empty list just as a path with
  // nothing there does.
  EXPECT_TRUE(readRecentModels(dir.path()).isEmpty());
  QString error;
  // The target is a folder: refused, with the file named.
  EXPECT_FALSE(writeRecentModels(dir.path(), {QStringLiteral("/a")}, &error));
  EXPECT_TRUE(error.contains(dir.path())) << error.toStdString();
}

}  // namespace
}  // namespace kelmo
