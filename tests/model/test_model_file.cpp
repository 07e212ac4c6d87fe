/*
 * Checks how model text turns into records of three numbers, and where reading stops at a token
 * that is not a number. Each row of the case tables gives an input with the records, line and
 * token expected, and runs twice: from memory through LoadModelFile, and from a temporary file
 * through loadModelFromFile. A later test takes the in-memory result as the yardstick for files
 * longer than three read blocks. No list is shared between tests.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "fileio/ReadFile.h"
#include "model/ModelFile.h"
#include "model/ModelReader.h"

namespace kelmo {
namespace {

using Record = std::array<double, 3>;

// Plain arrays compare with == and print in a failure. The comparison has no tolerance, so
// expected values must be the very doubles the text parses to.
std::vector<Record> recordsOf(const TObjectDataList& list) {
  std::vector<Record> out;
  for (std::size_t i = 0; i < list.Count(); ++i) {
    Record r;
    list[i].GetCoordinates(r[0], r[1], r[2]);
    out.push_back(r);
  }
  return out;
}

// records is what the list must hold afterwards even when ok is false; line and token are compared
// just for failing cases.
struct LoadCase {
  const char* name;
  std::string bytes;
  std::vector<Record> records;
  bool ok = true;
  std::size_t line = 0;
  std::string token;
};

std::ostream& operator<<(std::ostream& os, const LoadCase& c) { return os << c.name; }

LoadCase reads(const char* name, std::string bytes, std::vector<Record> records) {
  return LoadCase{name, std::move(bytes), std::move(records), true, 0, {}};
}

// recordsBefore holds whole records alone: in "1 2 3 4 5 x" the 4 and 5 are dropped with the
// record that the bad token breaks. The end of the input differs, as it completes a begun record
// with zeros.
LoadCase stopsAt(const char* name, std::string bytes, std::vector<Record> recordsBefore, std::size_t line,
                 std::string token) {
  return LoadCase{name, std::move(bytes), std::move(recordsBefore), false, line, std::move(token)};
}

std::string caseName(const ::testing::TestParamInfo<LoadCase>& info) { return info.param.name; }

class LoadModelFileTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadModelFileTest, ReadsRecordsByTheFileRules) {
  const LoadCase& c = GetParam();
  TObjectDataList list;
  const ModelLoadResult result = LoadModelFile(c.bytes, list);
  EXPECT_EQ(recordsOf(list), c.records);
  EXPECT_EQ(result.ok, c.ok);
  if (!c.ok) {
    EXPECT_EQ(result.line, c.line);
    EXPECT_EQ(result.token, c.token);
  }
}

// A string of its own, because a hex escape takes in every hex digit behind it: "\x1a" followed
// directly by a 4 would be the single escape \x1a4.
const std::string kCtrlZ(1, '\x1a');
// Built by count, since a string made from the literal "\0" would stop at the NUL and be empty.
const std::string kNul(1, '\0');

// A separator after a finished record starts another one, and the end of the input fills what is
// missing with zeros. So "1 2 3\n4 5 6\n" gives {0, 0, 0} as a third record, while without its
// last line break the text gives two. A run of separators counts once, and leading ones add
// nothing unless no number follows.
INSTANTIATE_TEST_SUITE_P(
    Records, LoadModelFileTest,
    ::testing::Values(reads("FinalLineBreakAddsZeroRecord", "1 2 3\n4 5 6\n",
                            {{1, 2, 3}, {4, 5, 6}, {0, 0, 0}}),
                      reads("NoSeparatorAfterLastDigit", "1 2 3 4 5 6", {{1, 2, 3}, {4, 5, 6}}),
                      reads("IncompleteRecordCompletedWithZeros", "1 2 3 4", {{1, 2, 3}, {4, 0, 0}}),
                      reads("TwoOfThreeNumbers", "1 2 3\n4 5", {{1, 2, 3}, {4, 5, 0}}),
                      reads("OnePerLine", "1\n2\n3\n4\n5\n6", {{1, 2, 3}, {4, 5, 6}}),
                      reads("AllOnOneLine", "1 2 3 4 5 6", {{1, 2, 3}, {4, 5, 6}}),
                      reads("RecordSpansLines", "1 2\n3 4\n5 6", {{1, 2, 3}, {4, 5, 6}}),
                      reads("CrLfAndTabs", "1\t2\t3\r\n4\t5\t6", {{1, 2, 3}, {4, 5, 6}}),
                      reads("ControlCharactersSeparate",
                            "1\x01"
                            "2\x1f"
                            "3\x0b\x0c"
                            "4" +
                                kNul + "5 6",
                            {{1, 2, 3}, {4, 5, 6}}),
                      reads("SeveralBlankLinesGiveOneExtraRecord", "1 2 3\n\n\n\n", {{1, 2, 3}, {0, 0, 0}}),
                      reads("LeadingSeparators", "\n\n  1 2 3", {{1, 2, 3}}), reads("EmptyFile", "", {}),
                      reads("OnlySeparators", " \r\n\t\n", {{0, 0, 0}})),
    caseName);

// Ctrl-Z ends the input but is no separator: right after the digits of "1 2 3" it leaves one
// record, while after "1 2 3\n" the line break has already begun the zero record. Text behind it
// is not parsed, so letters there are no error.
INSTANTIATE_TEST_SUITE_P(
    CtrlZ, LoadModelFileTest,
    ::testing::Values(reads("AfterLineBreak", "1 2 3\n" + kCtrlZ + "4 5 6 garbage\n", {{1, 2, 3}, {0, 0, 0}}),
                      reads("RightAfterDigits", "1 2 3" + kCtrlZ + "x y z", {{1, 2, 3}}),
                      reads("InsideARecord", "1 2 3 4" + kCtrlZ + "5 6", {{1, 2, 3}, {4, 0, 0}}),
                      reads("EndsATokenInsideIt", "1 2 3 4 5 6" + kCtrlZ + "abc", {{1, 2, 3}, {4, 5, 6}}),
                      reads("AtTheStart", kCtrlZ + "1 2 3", {}),
                      reads("AfterSeparatorsOnly", "  " + kCtrlZ, {{0, 0, 0}})),
    caseName);

INSTANTIATE_TEST_SUITE_P(
    TokenForms, LoadModelFileTest,
    ::testing::Values(reads("SignsPointsExponents", "+3 .5 1. 1.5e2 -2E-1 -0", {{3, 0.5, 1}, {150, -0.2, 0}}),
                      reads("PenUpMarkersAsWritten",
                            "99999 99999 99999 99999.0 99999 99999 99999 99999 99998",
                            {{99999, 99999, 99999}, {99999, 99999, 99999}, {99999, 99999, 99998}})),
    caseName);

INSTANTIATE_TEST_SUITE_P(
    BadTokens, LoadModelFileTest,
    ::testing::Values(stopsAt("CommaDecimal", "1 2 3\n4 1,5 6\n7 8 9\n", {{1, 2, 3}}, 2, "1,5"),
                      stopsAt("ExponentWithoutDigits", "1 2 3\n4 5 6\n\n1e 0 0\n", {{1, 2, 3}, {4, 5, 6}}, 4,
                              "1e"),
                      stopsAt("TrailingLetters", "12abc 2 3\n", {}, 1, "12abc"),
                      stopsAt("Letters", "1 2 3\r\n4 5 6\r\nabc\r\n", {{1, 2, 3}, {4, 5, 6}}, 3, "abc"),
                      stopsAt("LastNumberOfARecord", "1 2 3 4 5 x", {{1, 2, 3}}, 1, "x"),
                      stopsAt("Infinity", "1 2 inf", {}, 1, "inf"), stopsAt("Hex", "0x10 2 3", {}, 1, "0x10"),
                      stopsAt("BeyondDouble", "1 2 3\n1e999 2 3", {{1, 2, 3}}, 2, "1e999"),
                      stopsAt("TokenEndsAtCtrlZ", "1 2 3 4a" + kCtrlZ + "bc", {{1, 2, 3}}, 1, "4a"),
                      stopsAt("LongTokenIsCut", "1 2 3\n" + std::string(100, 'q') + "\n", {{1, 2, 3}}, 2,
                              std::string(40, 'q')),
                      stopsAt("HighBytesKeptAsRead",
                              "1 2 3 \xB1"
                              "5",
                              {{1, 2, 3}}, 1,
                              "\xB1"
                              "5")),
    caseName);

// Shapes that once made the reader rescan what it had kept: runs of
// separators and tokens longer than a block, across block boundaries.
const std::string kBlanks(3 * kModelReadBlock + 17, ' ');
// Exactly kLongestToken characters with the value 1: this must still read, and one more digit
// makes it too long.
const std::string kLongestNumber = std::string(kLongestToken - 1, '0') + "1";

// kBlanks ends 17 characters past a multiple of the block size, so the next number starts inside a
// block, while two blocks of line breaks put the "1" right at the start of one.
INSTANTIATE_TEST_SUITE_P(
    LongRuns, LoadModelFileTest,
    ::testing::Values(reads("BlanksBetweenRecords", "1 2 3\n" + kBlanks + "4 5 6", {{1, 2, 3}, {4, 5, 6}}),
                      reads("BlanksInsideARecord", "1" + kBlanks + "2\n" + kBlanks + "3", {{1, 2, 3}}),
                      reads("OnlyBlanks", kBlanks, {{0, 0, 0}}),
                      reads("BlankLinesThenRecord", std::string(2 * kModelReadBlock, '\n') + "1 2 3",
                            {{1, 2, 3}}),
                      reads("LongestTokenReads", "1 2 " + kLongestNumber + "\n", {{1, 2, 1}, {0, 0, 0}}),
                      reads("LongestTokenLast", "1 2 " + kLongestNumber, {{1, 2, 1}})),
    caseName);

INSTANTIATE_TEST_SUITE_P(
    HugeTokens, LoadModelFileTest,
    ::testing::Values(stopsAt("OneTooLongNumber", "1 2 3\n" + kLongestNumber + "0 5 6\n", {{1, 2, 3}}, 2,
                              std::string(40, '0')),
                      stopsAt("LettersBeyondABlock",
                              "1 2 3\n\n4 5 6 " + std::string(3 * kModelReadBlock, 'x') + " 7 8 9",
                              {{1, 2, 3}, {4, 5, 6}}, 3, std::string(40, 'x')),
                      stopsAt("AfterLongBlankRun", kBlanks + "\n1 2 3 4,5", {{1, 2, 3}}, 2, "4,5"),
                      stopsAt("TooLongAtTheEnd", "1 " + std::string(2 * kModelReadBlock, '7'), {}, 1,
                              std::string(40, '7'))),
    caseName);

// The loader does not clear the list it is given.
TEST(LoadModelFile, AppendsAfterExistingRecords) {
  TObjectDataList list;
  AddModelPoint(list, 7, 8, 9);
  ASSERT_TRUE(LoadModelFile("1 2 3", list).ok);
  EXPECT_EQ(recordsOf(list), (std::vector<Record>{{7, 8, 9}, {1, 2, 3}}));
}

TEST(LoadModelFile, ReadsALargeGeneratedFileExactly) {
  // Many records through one buffer: every value must come back as written.
  std::string bytes;
  std::vector<Record> expected;
  for (int i = 0; i < 20000; ++i) {
    // std::to_string writes six decimals and none of these values needs more than two, so parsing
    // the text gives back the same double.
    const Record r{i * 0.25, -i * 1.5, (i % 7 == 0) ? 99999.0 : i / 100.0};
    expected.push_back(r);
    bytes += std::to_string(r[0]) + ' ' + std::to_string(r[1]) + "\t" + std::to_string(r[2]) + "\r\n";
  }
  TObjectDataList list;
  ASSERT_TRUE(LoadModelFile(bytes, list).ok);
  // The last "\r\n" starts one more record.
  expected.push_back({0, 0, 0});
  EXPECT_EQ(recordsOf(list), expected);
}

// The process id keeps runs of the plain and the sanitizer build apart when they share a
// temporary folder at the same time.
std::string writeTempFile(const std::string& name, const std::string& bytes) {
  std::string path = ::testing::TempDir() + std::to_string(::getpid()) + "-" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  EXPECT_NE(f, nullptr);
  // The check above does not end the function, since gtest's ASSERT forms need one that returns
  // void. Without this guard a failed open would hand fwrite a null file.
  if (f != nullptr) {
    EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
  }
  return path;
}

// The program reads its model from the file in blocks; every rule holds there too.
TEST_P(LoadModelFileTest, ReadsAFileInBlocksByTheSameRules) {
  const LoadCase& c = GetParam();
  const std::string path = writeTempFile("kelmo-model-case.dat", c.bytes);
  TObjectDataList list;
  // No value means that the file could not be read at all; a bad number still gives a result, with
  // ok false.
  const std::optional<ModelLoadResult> result = loadModelFromFile(path, list);
  // Removed before the ASSERT below, which would return from the test and leave the file behind.
  std::remove(path.c_str());
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(recordsOf(list), c.records);
  EXPECT_EQ(result->ok, c.ok);
  if (!c.ok) {
    EXPECT_EQ(result->line, c.line);
    EXPECT_EQ(result->token, c.token);
  }
}

// Records and a bad token well past the first block, with numbers cut by the
// block boundaries wherever they fall.
TEST(LoadModelFromFile, ReadsAcrossBlocksAndReportsTheLineOfALateBadToken) {
  std::string text;
  std::size_t lines = 0;
  while (text.size() < 3 * kModelReadBlock) {
    // One record a line, so lines is also the number of records; the sixth line is "5.25 -5 1e2".
    text += std::to_string(lines) + ".25 -" + std::to_string(lines % 977) + " 1e2\n";
    ++lines;
  }
  const std::string good = text + "7 8";  // ends without a separator: no extra record
  const std::string bad = text + "1 2 3\n4 x5 6\n7 8 9\n";
  for (const std::string* bytes : {&good, &bad}) {
    const std::string path = writeTempFile("kelmo-model-blocks.dat", *bytes);
    TObjectDataList fromFile, fromText;
    const std::optional<ModelLoadResult> read = loadModelFromFile(path, fromFile);
    const ModelLoadResult expected = LoadModelFile(*bytes, fromText);
    std::remove(path.c_str());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(recordsOf(fromFile), recordsOf(fromText));
    EXPECT_EQ(read->ok, expected.ok);
    EXPECT_EQ(read->line, expected.line);
    EXPECT_EQ(read->token, expected.token);
  }
  TObjectDataList list;
  LoadModelFile(bad, list);
  // The records of text and then "1 2 3"; the 4 before x5 belongs to a broken record. Fixed
  // numbers are needed besides the comparison above, which would pass if both readers were wrong
  // in the same way.
  EXPECT_EQ(list.Count(), lines + 1);
  TObjectDataList again;
  const std::string path = writeTempFile("kelmo-model-late.dat", bad);
  const std::optional<ModelLoadResult> read = loadModelFromFile(path, again);
  std::remove(path.c_str());
  ASSERT_TRUE(read.has_value());
  EXPECT_FALSE(read->ok);
  EXPECT_EQ(read->line, lines + 2);
  EXPECT_EQ(read->token, "x5");
  TObjectDataList none;
  EXPECT_FALSE(loadModelFromFile(KELMO_TEST_DATA_DIR "/model", none).has_value());
}

TEST(LoadModelFile, ReadsAFixtureReadWhole) {
  const FileContent bytes = readWholeFile(KELMO_TEST_DATA_DIR "/model/two-polylines.dat");
  ASSERT_TRUE(bytes.ok());
  TObjectDataList list;
  const ModelLoadResult result = LoadModelFile(bytes.bytes, list);
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(recordsOf(list), (std::vector<Record>{{99999, 99999, 99999},
                                                  {-100, 0, 0},
                                                  {100, 0, 0},
                                                  {99999, 99999, 99999},
                                                  {0, -50.5, 12.25},
                                                  {0, 50.5, -12.25},
                                                  {0, 0, 0}}));
}

}  // namespace
}  // namespace kelmo
