/*
 * Checks the text form of an animation in both directions. The writing tests compare the bytes
 * from formatAnimationFile with exact literals, so column widths, rounding and line ends are fixed
 * by them. The reading tests pass bytes to parseAnimationFile and look at the flag and at the
 * items, which keep file order and hold either a frame or a read error. A round trip joins the two
 * halves, and a parameterised table of small files covers comments, title lines, bad numbers, line
 * ends and early ends of the data.
 */
#include "animation/AnimationFile.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "animation/CellValue.h"

namespace kelmo {
namespace {

using namespace std::string_literals;

// The row of a default KeyFrame: six fields of nine characters, each followed by a blank, then the
// zoom in nine more. Zoom 1 appears as 0.01000 because the file holds it divided by 100.
const std::string kNewAnimationLine = "    0.000     0.000     0.000     0.000     0.000     0.000   0.01000";

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// ---- Writing ---------------------------------------------------------------

TEST(FormatAnimationFile, NewAnimationIsTheFlagLineAndOneDefaultLine) {
  // Guards the literal itself: 6 * 10 + 9 = 69. The negative zero test cuts this line at column
  // 60, so a miscounted blank would mislead it too.
  ASSERT_EQ(kNewAnimationLine.size(), 69u);
  EXPECT_EQ(kNewAnimationLine, Repeat("    0.000 ", 6) + "  0.01000");
  EXPECT_EQ(formatAnimationFile(true, {KeyFrame{}}),
            "# FLIGHTPATHALIGN yes\r\n" + kNewAnimationLine + "\r\n");
  EXPECT_EQ(formatAnimationFile(false, {KeyFrame{}}),
            "# FLIGHTPATHALIGN no\r\n" + kNewAnimationLine + "\r\n");
  EXPECT_EQ(formatAnimationFile(false, {}), "# FLIGHTPATHALIGN no\r\n");
}

// The three angles differ so that a swapped pair shows: roll 10, pitch 20, yaw 30 in the frame
// must come out as 30, 20, 10.
TEST(FormatAnimationFile, WritesAnglesAsYawPitchRollAndZoomDividedBy100) {
  const KeyFrame row{.x = 1, .y = 2, .z = 3, .roll = 10, .pitch = 20, .yaw = 30, .zoom = 1.5};
  EXPECT_EQ(formatAnimationFile(true, {row}),
            "# FLIGHTPATHALIGN yes\r\n"
            "    1.000     2.000     3.000    30.000    20.000    10.000   0.01500\r\n");
}

// Values that round to zero from below must lose their sign: -0.0004 gives 0.000. An angle is
// rounded but not wrapped, so 359.9996 becomes 360.000. Zoom is divided first and then rounded to
// five decimals: 1.2344 gives 0.012344 and so 0.01234.
TEST(FormatAnimationFile, RoundsAsTheTableShowsAndNeverWritesNegativeZero) {
  const KeyFrame row{.x = -0.0004,
                     .y = -0.0,
                     .z = 2.0006,
                     .roll = -1.23456,
                     .pitch = 359.9996,
                     .yaw = 0.0004,
                     .zoom = 1.2344};
  EXPECT_EQ(formatAnimationFile(false, {row}),
            "# FLIGHTPATHALIGN no\r\n"
            "    0.000     0.000     2.001     0.000   360.000    -1.235   0.01234\r\n");
  const KeyFrame tinyZoom{.zoom = -0.0004};
  // Offset 22 is the length of the "no" flag line with its CR and LF, and the first 60 characters
  // are the six zero fields with their blanks. Zoom -0.0004 becomes -0.000004, which must also
  // print without a sign.
  EXPECT_EQ(formatAnimationFile(false, {tinyZoom}).substr(22),
            kNewAnimationLine.substr(0, 60) + "  0.00000\r\n");
}

// The field width is a minimum. 123456.500 takes ten characters instead of nine, and the
// separating blank still follows it; without that blank the reader would see two numbers as one.
TEST(FormatAnimationFile, WideNumbersAreWrittenInFullAndStaySeparated) {
  const KeyFrame row{.x = 123456.5, .y = -12345.25, .z = 0, .roll = 0, .pitch = 0, .yaw = 0, .zoom = 123456};
  EXPECT_EQ(formatAnimationFile(false, {row}),
            "# FLIGHTPATHALIGN no\r\n"
            "123456.500 -12345.250     0.000     0.000     0.000     0.000 1234.56000\r\n");
}

// ---- Reading ---------------------------------------------------------------

TEST(ParseAnimationFile, ReadsTheFieldsBackIntoTheTableColumns) {
  const AnimationFileContent c = parseAnimationFile(
      "# FLIGHTPATHALIGN yes\r\n    1.000     2.000     3.000    30.000    20.000    10.000   0.01500\r\n");
  EXPECT_EQ(c.flightPathAlign, true);
  ASSERT_EQ(c.items.size(), 1u);
  ASSERT_FALSE(c.items[0].readError);
  const KeyFrame& f = c.items[0].frame;
  EXPECT_DOUBLE_EQ(f.x, 1);
  EXPECT_DOUBLE_EQ(f.y, 2);
  EXPECT_DOUBLE_EQ(f.z, 3);
  EXPECT_DOUBLE_EQ(f.roll, 10);
  EXPECT_DOUBLE_EQ(f.pitch, 20);
  EXPECT_DOUBLE_EQ(f.yaw, 30);
  EXPECT_DOUBLE_EQ(f.zoom, 1.5);
  EXPECT_EQ(cellTextFor(f.zoom).toStdString(), "1.500");
}

// Compares cell texts because the file keeps only rounded values. Five decimals of the divided
// zoom equal three decimals in the table: 0.4567 is written as 0.00457, reads back as 0.457, and
// both sides show "0.457".
TEST(ParseAnimationFile, WrittenTableReadsBackRoundedToThreeDecimals) {
  const std::vector<KeyFrame> table = {
      {.x = 0, .y = 0, .z = 0, .roll = 0, .pitch = 0, .yaw = 0, .zoom = 1},
      {.x = -12.3456,
       .y = 150.0004,
       .z = 7.25,
       .roll = 33.3333,
       .pitch = -15.5,
       .yaw = 359.9,
       .zoom = 0.4567},
      {.x = 123456.789, .y = -0.0002, .z = -99.9995, .roll = -180, .pitch = 90, .yaw = 720.125, .zoom = 25},
      {.x = 1e-9, .y = 2, .z = 3, .roll = 4, .pitch = 5, .yaw = 6, .zoom = 0},
  };
  for (const bool align : {true, false}) {
    const std::string bytes = formatAnimationFile(align, table);
    const AnimationFileContent c = parseAnimationFile(bytes);
    EXPECT_EQ(c.flightPathAlign, align);
    // Has to stop the test on a mismatch, since the loop below indexes the items by table row.
    ASSERT_EQ(c.items.size(), table.size());
    std::vector<KeyFrame> back;
    for (std::size_t i = 0; i < table.size(); ++i) {
      ASSERT_FALSE(c.items[i].readError) << i;
      const KeyFrame& in = table[i];
      const KeyFrame& out = c.items[i].frame;
      const auto shown = [](double v) { return cellTextFor(v).toStdString(); };
      EXPECT_EQ(shown(out.x), shown(in.x)) << i;
      EXPECT_EQ(shown(out.y), shown(in.y)) << i;
      EXPECT_EQ(shown(out.z), shown(in.z)) << i;
      EXPECT_EQ(shown(out.roll), shown(in.roll)) << i;
      EXPECT_EQ(shown(out.pitch), shown(in.pitch)) << i;
      EXPECT_EQ(shown(out.yaw), shown(in.yaw)) << i;
      EXPECT_EQ(shown(out.zoom), shown(in.zoom)) << i;
      back.push_back(out);
    }
    // A file read and written again does not drift.
    EXPECT_EQ(formatAnimationFile(align, back), bytes);
  }
}

struct ReadCase {
  std::string name;
  // May contain NUL characters, as the control character case does; its literal needs the s
  // suffix, or the string would end at the first NUL. That literal is also split after \0 and
  // \x01, because a digit directly behind them would be taken into the escape.
  std::string bytes;
  // nullopt when no comment line with the keyword was seen; false when the keyword was seen
  // without a readable "yes", so "YES" gives false.
  std::optional<bool> align;
  std::vector<std::optional<double>> xs;  // x of each item in file order; nullopt: read error
};

// GoogleTest finds this by argument-dependent lookup and uses it in messages, so a failing case
// shows its name instead of a dump of the object.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ParseAnimationFileTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ParseAnimationFileTest, ItemsInFileOrder) {
  const ReadCase& c = GetParam();
  const AnimationFileContent content = parseAnimationFile(c.bytes);
  EXPECT_EQ(content.flightPathAlign, c.align);
  std::vector<std::optional<double>> xs;
  int valid = 0;
  for (const AnimationFileItem& item : content.items) {
    // One number identifies a data set, so x alone proves order, skipped sets and the place of
    // errors. The frame of an item with a read error is not looked at.
    xs.push_back(item.readError ? std::nullopt : std::optional<double>(item.frame.x));
    valid += item.readError ? 0 : 1;
  }
  EXPECT_EQ(xs, c.xs);
  EXPECT_EQ(content.validCount(), valid);
}

const std::string kFlagYes = "# FLIGHTPATHALIGN yes\r\n";
const std::string kFlagNo = "# FLIGHTPATHALIGN no\r\n";
// Leaves out the line end, so a case can append extra tokens to the row or end the file right
// behind it.
std::string Row(int x) { return std::to_string(x) + " 2 3 4 5 6 0.01"; }
std::string Rows(std::initializer_list<int> xs, const std::string& eol = "\r\n") {
  std::string out;
  for (const int x : xs) out += Row(x) + eol;
  return out;
}

using X = std::vector<std::optional<double>>;
constexpr std::nullopt_t kError = std::nullopt;

// The two 255-character cases differ in what is cut off. With "#" and 250 blanks the keyword
// starts at character 252 and is cut short, so there is no flag at all. With 17 characters and 240
// blanks only "yes" lies beyond the limit, at 258, so the flag is false. In the zoom overflow case
// 1e307 is itself a valid double, but times 100 it is not. The names become part of the test
// names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseAnimationFileTest,
    testing::Values(
        ReadCase{"TwoValidDataSets", kFlagYes + Rows({1, 2}), true, X{1, 2}},
        ReadCase{"EmptyFile", "", std::nullopt, X{}},
        ReadCase{"OnlyTheFlagLine", "# FLIGHTPATHALIGN no", false, X{}},
        ReadCase{"NoCommentBlock", Rows({1, 2, 3}), std::nullopt, X{1, 2, 3}},
        // The flag.
        ReadCase{"FlagNo", kFlagNo + Rows({1}), false, X{1}},
        ReadCase{"LowerCaseKeywordIsIgnored", "# flightpathalign yes\r\n" + Rows({1}), std::nullopt, X{1}},
        ReadCase{"UpperCaseYesIsNotYes", "# FLIGHTPATHALIGN YES\r\n", false, X{}},
        ReadCase{"LastKeywordLineDecides", kFlagYes + "# any remark\r\n" + kFlagNo + Rows({1}), false, X{1}},
        ReadCase{"HashAnywhereMakesAComment", "FLIGHTPATHALIGN yes #\r\n" + Rows({1}), true, X{1}},
        ReadCase{"KeywordBeyond255CharactersIsNotSeen",
                 "#" + std::string(250, ' ') + "FLIGHTPATHALIGN yes\r\n", std::nullopt, X{}},
        ReadCase{"YesBeyond255CharactersIsNotSeen", "# FLIGHTPATHALIGN" + std::string(240, ' ') + "yes\r\n",
                 false, X{}},
        // The line after the comments.
        ReadCase{"TitleLineIsSkipped", kFlagYes + "x y z yaw pitch roll zoom\r\n" + Rows({1, 2, 3}), true,
                 X{1, 2, 3}},
        ReadCase{"TitleLineWithoutComments", "  x\ty z\r\n" + Rows({1, 2, 3}), std::nullopt, X{1, 2, 3}},
        ReadCase{"BlankLineAfterComments", kFlagYes + "\r\n" + Rows({1, 2, 3}), true, X{1, 2, 3}},
        ReadCase{"OnlyTheFirstTitleLineIsSkipped", kFlagYes + "x y z\r\nyaw pitch roll\r\n" + Rows({1}), true,
                 X{kError, 1}},
        // Bad numbers.
        ReadCase{"LetterSpoilsOneDataSet", kFlagYes + Rows({1}) + "7 2 x 4 5 6 0.01\r\n" + Rows({3}), true,
                 X{1, kError, 3}},
        ReadCase{"ReadingResumesAtTheNextLine",
                 kFlagYes + Rows({1}) + "7 2 x 4 5 6 0.01 9 9 9 9 9 9 9\r\n" + Rows({3}), true,
                 X{1, kError, 3}},
        ReadCase{"CommaIsNotADecimalPoint", Rows({1}) + "1,5 2 3 4 5 6 0.01\r\n", std::nullopt, X{1, kError}},
        ReadCase{"HashInTheDataIsNotANumber", Rows({1}) + "# late remark\r\n" + Rows({2}), std::nullopt,
                 X{1, kError, 2}},
        ReadCase{"OverflowingNumber", Rows({1}) + "1e999 2 3 4 5 6 0.01\r\n", std::nullopt, X{1, kError}},
        ReadCase{"ZoomOverflowingAfterTimes100", Rows({1}) + "1 2 3 4 5 6 1e307\r\n", std::nullopt,
                 X{1, kError}},
        ReadCase{"BadTokenOnTheContinuationLine", "1 2 3\r\n4 5 zz\r\n" + Rows({8}), std::nullopt,
                 X{kError, 8}},
        // Line ends and the end of the data.
        ReadCase{"LfOnly", "# FLIGHTPATHALIGN yes\n" + Rows({1, 2, 3}, "\n"), true, X{1, 2, 3}},
        ReadCase{"CrOnly", "# FLIGHTPATHALIGN yes\r" + Rows({1, 2, 3}, "\r"), true, X{1, 2, 3}},
        ReadCase{"CrOnlyWithTitleAndExtraNumbers", "#\rx y\r" + Row(1) + " 99\r" + Row(2) + "\r",
                 std::nullopt, X{1, 2}},
        ReadCase{"NoLineEndAfterTheLastDataSet", kFlagYes + Rows({1}) + Row(2), true, X{1, 2}},
        ReadCase{"CtrlZEndsTheData", kFlagYes + Rows({1, 2}) + "\x1a" + Rows({3}), true, X{1, 2}},
        ReadCase{"CtrlZInsideADataSet", kFlagYes + Rows({1}) + "2 2 3\x1a 4 5 6 0.01\r\n", true,
                 X{1, kError}},
        ReadCase{"TrailingBlankLinesAddNoRow", kFlagYes + Rows({1, 2}) + "\r\n  \r\n\t\r\n\r\n", true,
                 X{1, 2}},
        ReadCase{"ShortLastDataSet", kFlagYes + Rows({1, 2}) + "3 2 3 4\r\n", true, X{1, 2, kError}},
        ReadCase{"ExtraNumbersOnALineAreIgnored", Row(1) + " 99 98\r\n" + Row(2) + " x y\r\n", std::nullopt,
                 X{1, 2}},
        ReadCase{"ShortLineTakesNumbersFromTheNextLine", "1 2 3\r\n4 5 6 0.01 77\r\n" + Rows({8}),
                 std::nullopt, X{1, 8}},
        ReadCase{"ControlCharactersSeparate",
                 "1\t2\v3\f4\0"
                 "5\x01"
                 "6 0.01\r\n"s,
                 std::nullopt, X{1}}),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

TEST(ParseAnimationFile, DataSetSpanningLinesTakesTheFieldsInOrder) {
  // Seven numbers are gathered across three lines: x, y, z = 1, 2, 3, then yaw 30, pitch 20, roll
  // 10 and zoom 0.015 * 100. The 77 after the seventh number is dropped and starts no new item.
  const AnimationFileContent c = parseAnimationFile("1 2\r\n3 30\r\n20 10 0.015 77\r\n");
  ASSERT_EQ(c.items.size(), 1u);
  ASSERT_FALSE(c.items[0].readError);
  const KeyFrame& f = c.items[0].frame;
  // The outer parentheses keep the commas inside the braces from splitting the macro arguments.
  EXPECT_EQ((std::vector<double>{f.x, f.y, f.z, f.roll, f.pitch, f.yaw}),
            (std::vector<double>{1, 2, 3, 10, 20, 30}));
  EXPECT_DOUBLE_EQ(f.zoom, 1.5);
}

TEST(ParseAnimationFile, HandMadeFile) {
  // Tabs, LF line ends, a remark and a title line as a text editor leaves them.
  std::ifstream in(KELMO_TEST_DATA_DIR "/animation/handmade.ani", std::ios::binary);
  ASSERT_TRUE(in);
  // Braces matter here: with parentheses the line would declare a function. The stream is binary
  // so that the parser gets the line ends as they are in the file.
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const AnimationFileContent c = parseAnimationFile(bytes);
  EXPECT_EQ(c.flightPathAlign, true);
  EXPECT_EQ(c.validCount(), 3);
  // Together with the valid count of 3 this shows that no item is a read error, and it makes the
  // indexing below valid.
  ASSERT_EQ(c.items.size(), 3u);
  EXPECT_DOUBLE_EQ(c.items[0].frame.x, -10);
  EXPECT_DOUBLE_EQ(c.items[2].frame.y, 30);
  EXPECT_DOUBLE_EQ(c.items[2].frame.roll, 15);
  EXPECT_DOUBLE_EQ(c.items[2].frame.zoom, 0.5);
}

}  // namespace
}  // namespace kelmo
