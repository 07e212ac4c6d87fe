// The reader of chunks in parallel against the one-pass reader: the same
// records and the same report of the first bad token, wherever the chunks'
// and blocks' edges fall.
#include "model/ChunkedModelReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/ModelFile.h"
#include "model/NumberScanner.h"
#include "parallel/ThreadPool.h"

namespace kelmo {
namespace {

// bytes is the whole text of a model file, held in memory, and name only labels the trace of a
// failure.
struct Shape {
  const char* name;
  std::string bytes;
};

// A string of its own, joined on with +, because a hex escape in a literal takes in every hex
// digit after it: the "bc" and the "9" that follow this byte below would become part of the
// escape.
const std::string kZ(1, '\x1a');

std::vector<Shape> Shapes() {
  std::string many;
  // Row 13, for example, is "91.3 -13", a tab, "1e3" and CR LF. Rows differ in length and mix
  // points, signs, exponents and both kinds of separator, so chunk edges cut them at many
  // different places.
  for (int i = 0; i < 300; ++i)
    many += std::to_string(i * 7) + "." + std::to_string(i % 10) + " -" + std::to_string(i) + "\t1e" +
            std::to_string(i % 5) + "\r\n";
  // ControlBytesSeparate passes its length, 11, because the zero byte inside would otherwise end
  // the string early. Its literal is in pieces so that the digit after each hex escape stays a
  // digit of the data.
  return {
      {"Empty", ""},
      {"OnlySeparators", " \n\t\r\n   "},
      {"OneRecord", "1 2 3"},
      {"TrailingLineBreak", "1 2 3\n4 5 6\n"},
      {"IncompleteLastRecord", "1 2 3 4 5"},
      {"IncompleteWithTrailingSeparator", "1 2 3 4\n"},
      {"LongNumbersAcrossEdges", "123456789.123456789 -0.000000000012345 98765432109876543210\n+77 .5 5."},
      {"ManyRecords", many},
      {"ManyRecordsNoFinalBreak", many + "1 2"},
      {"BadTokenEarly", "1 2 3\nx 5 6\n" + many},
      {"BadTokenLate", many + "1 2 3\n4 5,5 6\n7 8 9\n"},
      {"TwoBadTokensFirstWins", many + "1 abc 3\n" + many + "zz\n"},
      {"BadTokenCutByEnd", many + "1 2 3 4e"},
      {"CtrlZEndsData", many + "1 2 3\n" + kZ + "garbage 1,2 3\n" + many},
      {"CtrlZInsideToken", "1 2 3 4a" + kZ + "bc"},
      {"CtrlZRightAfterNumber", many + "7 8" + kZ + "9 9 9"},
      {"CtrlZAtStart", kZ + many},
      {"LongBlankRun", "1 2 3" + std::string(500, ' ') + "4 5 6" + std::string(300, '\n')},
      {"ControlBytesSeparate", std::string("1\x01"
                                           "2\x1f"
                                           "3\0"
                                           "4 5 6",
                                           11)},
      {"HighBytes", many + "1 2 \xB1"
                           "5\n"},
  };
}

using Record = std::array<double, 3>;

// Plain arrays can be compared with == as whole lists. No tolerance is applied, so both readers
// must arrive at exactly the same doubles.
std::vector<Record> RecordsOf(const TObjectDataList& list) {
  std::vector<Record> out;
  for (std::size_t i = 0; i < list.Count(); ++i) out.push_back({list[i].X, list[i].Y, list[i].Z});
  return out;
}

// Holds a reference to bytes, so the string must outlive the returned function. A read near the
// end is short: with 10 bytes, asking for 4 at offset 8 gives 2.
ReadAt ReadFrom(const std::string& bytes) {
  return [&bytes](std::size_t offset, char* out, std::size_t size) -> long {
    // Must come before the subtraction, which is unsigned and would wrap to a huge size for an
    // offset past the end.
    if (offset >= bytes.size()) return 0;
    const std::size_t n = std::min(size, bytes.size() - offset);
    std::copy_n(bytes.data() + offset, n, out);
    return static_cast<long>(n);
  };
}

TEST(ChunkedModelReaderTest, EqualsTheOnePassReaderOnEveryShape) {
  ThreadPool pool(3);
  // Chunks of one byte put an edge between every two bytes, so each token and each CR LF gets cut.
  // The sizes 2, 3 and 7 shift the edges against the text, and a chunk size of 0 has to give the
  // same answer too.
  const ChunkLayout layouts[] = {{1, 1}, {2, 1}, {3, 2}, {7, 3}, {64, 5}, {1000, 64}, {0, 1 << 16}};
  for (const Shape& shape : Shapes()) {
    TObjectDataList serial;
    AddModelPoint(serial, 7, 8, 9);  // records already in the list stay
    const ModelLoadResult expected = LoadModelFile(shape.bytes, serial);
    for (const ChunkLayout& layout : layouts) {
      SCOPED_TRACE(testing::Message() << shape.name << ", chunks of " << layout.chunkBytes << ", blocks of "
                                      << layout.blockBytes);
      TObjectDataList chunked;
      // Room that held other points before: any coordinate the reader
      // leaves unset shows as one of theirs.
      for (int i = 0; i < 2000; ++i) AddModelPoint(chunked, -1, -2, -3);
      // The 2000 points are far more than the roughly 600 records the longest shape spells out, so
      // every record read lands in room used before.
      chunked.truncate(0);
      AddModelPoint(chunked, 7, 8, 9);
      ModelLoadResult result;
      // Done is expected for shapes with a bad token as well: it says that the reading was
      // completed, while result tells whether the text was good.
      ASSERT_EQ(LoadModelChunked(ReadFrom(shape.bytes), shape.bytes.size(), chunked, result, pool, layout),
                ChunkedLoad::Done);
      EXPECT_EQ(RecordsOf(chunked), RecordsOf(serial));
      EXPECT_EQ(result.ok, expected.ok);
      EXPECT_EQ(result.line, expected.line);
      EXPECT_EQ(result.token, expected.token);
    }
  }
}

TEST(ChunkedModelReaderTest, TokensLongerThanAnyNumber) {
  ThreadPool pool(4);
  // Exactly kLongestToken characters long and, thanks to the leading zeros, still the plain value
  // 1. The second shape adds one more digit to go just past the limit.
  const std::string longest = std::string(kLongestToken - 1, '0') + "1";
  const Shape shapes[] = {
      {"LongestNumberReads", "1 2 " + longest + "\n4 5 6"},
      {"OneTooLong", "1 2 3\n" + longest + "0 5 6\n"},
      {"LettersFarBeyondAChunk", "1 2 3\n\n" + std::string(3 * kLongestToken, 'x') + " 7 8 9"}};
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    TObjectDataList serial, chunked;
    const ModelLoadResult expected = LoadModelFile(shape.bytes, serial);
    ModelLoadResult result;
    ASSERT_EQ(LoadModelChunked(ReadFrom(shape.bytes), shape.bytes.size(), chunked, result, pool,
                               {std::size_t{1} << 18, std::size_t{1} << 16}),
              ChunkedLoad::Done);
    EXPECT_EQ(RecordsOf(chunked), RecordsOf(serial));
    EXPECT_EQ(result.ok, expected.ok);
    EXPECT_EQ(result.line, expected.line);
    EXPECT_EQ(result.token, expected.token);
  }
}

TEST(ChunkedModelReaderTest, DataThatChangeOrFailToReadAreSaidSo) {
  ThreadPool pool(1);  // one thread: the reads come in a known order
  TObjectDataList list;
  AddModelPoint(list, 1, 1, 1);
  ModelLoadResult result;
  // The first pass (six reads for three chunks and the last byte) sees three
  // numbers in the middle chunk, the second pass one.
  const std::string first = "1 2 3\n4 5 6\n7 8 9\n", second = "1 2 3\n456789\n8 9\n";
  // Counts the reads to decide which text is served. It is a plain int, which is a further reason
  // for the single thread: several workers would race on it.
  int calls = 0;
  const ReadAt changing = [&](std::size_t offset, char* out, std::size_t size) -> long {
    const std::string& now = ++calls <= 6 ? first : second;
    if (offset >= now.size()) return 0;
    const std::size_t n = std::min(size, now.size() - offset);
    std::copy_n(now.data() + offset, n, out);
    return static_cast<long>(n);
  };
  // Chunks of 6 bytes cut the 18 bytes at the line breaks. The middle one covers bytes 6 to 11,
  // which are "4 5 6" with its break at first and "456789" later.
  EXPECT_EQ(LoadModelChunked(changing, first.size(), list, result, pool, {6, 64}), ChunkedLoad::Changed);
  // Only the point added at the start is left; nothing of the abandoned load may stay in the list.
  EXPECT_EQ(list.Count(), 1u);
  // A negative count means failure, unlike 0, which ReadFrom gives at the end of the data.
  const ReadAt failing = [](std::size_t, char*, std::size_t) -> long { return -1; };
  EXPECT_EQ(LoadModelChunked(failing, first.size(), list, result, pool, {4, 4}), ChunkedLoad::ReadFailed);
  EXPECT_EQ(list.Count(), 1u);
}

// The program's own loading, on a file large enough to be read in chunks.
TEST(ChunkedModelReaderTest, LargeFileLoadsAsInOnePass) {
  std::string bytes;
  // The length so far supplies the numbers: the first row is "0.5 -0 1e2", 11 bytes, so the next
  // begins with 11.5. Rows thus change all along the file, and a misplaced chunk would show in the
  // comparison.
  while (bytes.size() < kChunkedFromBytes + 12345) {
    bytes += std::to_string(bytes.size()) + ".5 -" + std::to_string(bytes.size() % 977) + " 1e2\n";
    if (bytes.size() % 9 == 0) bytes += "99999 99999 99999\n";
  }
  // The second text has its bad token at the very end, so the reported line is right only if the
  // line breaks of everything before it are counted.
  for (const std::string& text : {bytes, bytes + "1 2 3\n4 x 6\n"}) {
    const std::string path = ::testing::TempDir() + "kelmo-chunked.dat";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), f), text.size());
    // Closing writes out what is still buffered, so it has to come before the load.
    std::fclose(f);
    TObjectDataList fromFile, serial;
    const std::optional<ModelLoadResult> read = loadModelFromFile(path, fromFile);
    // Removed before the assertions below, since a failing ASSERT leaves the test at once and
    // would leave the file behind.
    std::remove(path.c_str());
    const ModelLoadResult expected = LoadModelFile(text, serial);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(RecordsOf(fromFile), RecordsOf(serial));
    EXPECT_EQ(read->ok, expected.ok);
    EXPECT_EQ(read->line, expected.line);
    EXPECT_EQ(read->token, expected.token);
  }
}

}  // namespace
}  // namespace kelmo
