/*
 * Checks how a file name with a frame placeholder is parsed and how a frame number is put into it.
 * The tests separate three results: a usable pattern with no problem set, a malformed one with a
 * code and a message, and a plain name that gives no pattern and no problem either.
 */
#include "export/FramePattern.h"

#include <gtest/gtest.h>

namespace kelmo {
namespace {

TEST(FramePatternTest, NamesFramesWithTheirNumberPadded) {
  // The width is a minimum: frame 7 in {frame:4} gains three zeros, and 12 in {frame:1} keeps both
  // digits. Text around the placeholder, folders included, must come through unchanged.
  const struct {
    const char* pattern;
    int frame;
    const char* name;
  } cases[] = {
      {"f{frame}.png", 1, "f1.png"},
      {"f{frame}.png", 1234, "f1234.png"},
      {"out/{frame:4}.png", 7, "out/0007.png"},
      {"out/{frame:4}.png", 12345, "out/12345.png"},  // wider numbers are not cut
      {"{frame:1}-x.svg", 12, "12-x.svg"},
      {"a{b}/c{frame:3}d.pdf", 42, "a{b}/c042d.pdf"},  // other braces stay as they are
      {"f{frame:03}.png", 7, "f007.png"},              // the spelling of other tools
      {"f%03d.png", 7, "f007.png"},                    // printf's and so ffmpeg's
      {"f%d.png", 1234, "f1234.png"},
      {"f%09d.bmp", 5, "f000000005.bmp"},
      {"50%/f%02d.ps", 3, "50%/f03.ps"},  // a '%' before anything else is part of the name
      {"%x{frame:1}.svg", 3, "%x3.svg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    ExportProblem problem;
    const auto pattern = FramePattern::parse(QString::fromUtf8(c.pattern), &problem);
    ASSERT_TRUE(pattern.has_value()) << EnglishText(problem).toStdString();
    EXPECT_EQ(pattern->fileName(c.frame), QString::fromUtf8(c.name));
    EXPECT_TRUE(problem.empty());
  }
}

TEST(FramePatternTest, RefusesMalformedPlaceholdersWithAReason) {
  using Code = ExportProblem::Code;
  // A leading zero in the width is accepted, as in {frame:03}, but the number itself must be 1 to
  // 9, so 00 and 010 are refused. The two placeholder spellings count together, so one of each is
  // already one too many.
  const struct {
    const char* pattern;
    Code code;
    const char* reason;  // part of the message
  } cases[] = {
      {"f{frame.png", Code::PatternUnclosed, "closing brace"},
      {"f{frame:}.png", Code::PatternDigits, "1 to 9"},
      {"f{frame:0}.png", Code::PatternDigits, "1 to 9"},
      {"f{frame:10}.png", Code::PatternDigits, "1 to 9"},
      {"f{frame:x}.png", Code::PatternDigits, "1 to 9"},
      {"f{frames}.png", Code::PatternDigits, "1 to 9"},
      {"{frame}-{frame}.png", Code::PatternTwice, "more than one"},
      {"dir{frame}/f.png", Code::PatternInFolder, "folder"},
      {"f{frame:00}.png", Code::PatternDigits, "1 to 9"},
      {"f{frame:010}.png", Code::PatternDigits, "1 to 9"},
      {"f%3d.png", Code::PatternDigits, "%0Nd"},  // blanks, not zeros, in printf
      {"f%0d.png", Code::PatternDigits, "1 to 9"},
      {"f%010d.png", Code::PatternDigits, "1 to 9"},
      {"f{frame}-%02d.png", Code::PatternTwice, "more than one"},
      {"f%d%d.png", Code::PatternTwice, "more than one"},
      {"d%02d/f.png", Code::PatternInFolder, "folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    ExportProblem problem;
    // A malformed placeholder still has to look like a pattern, so that a caller can report the
    // mistake and not take the text for an ordinary file name.
    EXPECT_TRUE(looksLikeFramePattern(QString::fromUtf8(c.pattern)));
    EXPECT_FALSE(FramePattern::parse(QString::fromUtf8(c.pattern), &problem).has_value());
    EXPECT_EQ(problem.code, c.code);
    const QString error = EnglishText(problem);
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.pattern))) << "the message names the pattern";
  }
}

TEST(FramePatternTest, ANameWithoutPlaceholderIsNoPattern) {
  ExportProblem problem;
  EXPECT_FALSE(looksLikeFramePattern(QStringLiteral("clip.mp4")));
  EXPECT_FALSE(looksLikeFramePattern(QStringLiteral("100%.png")));
  // Neither '%' starts a placeholder: one is followed by 'x', the other by a digit with no 'd'
  // after it.
  EXPECT_FALSE(looksLikeFramePattern(QStringLiteral("%x%1.png")));
  EXPECT_FALSE(FramePattern::parse(QStringLiteral("clip.mp4"), &problem).has_value());
  // An empty problem tells this case from a malformed pattern, as parse returns no value in both.
  EXPECT_TRUE(problem.empty());
}

}  // namespace
}  // namespace kelmo
