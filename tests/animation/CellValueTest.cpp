/*
 * Checks the two conversions between a table cell's text and its number. CellValue must accept a
 * complete number after leading blanks and give 0 for other text, while cellTextFor writes three
 * decimals. The last test chains them, since a value shown in a cell is later read from that text.
 */
#include "animation/CellValue.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace kelmo {
namespace {

struct CellCase {
  const char16_t* text;
  double value;
};

TEST(CellValue, ReadsOneCompleteNumberAfterLeadingBlanks) {
  const CellCase cases[] = {
      {u"1.5", 1.5},
      {u"   1.5", 1.5},
      {u"-2", -2},
      {u"+3", 3},
      {u".5", 0.5},
      {u"1.", 1},
      {u"1.5e2", 150},
      {u"-2E-1", -0.2},
      {u"1E+3", 1000},
      {u"0.000", 0},
      // Everything else is 0 without complaint.
      {u"", 0},
      {u"   ", 0},
      {u"1,5", 0},
      {u"abc", 0},
      {u"1.5 ", 0},
      {u"\t3", 0},  // only blanks lead
      {u" \t3", 0},
      {u"12abc", 0},
      {u"1e", 0},
      {u"e5", 0},
      {u"-", 0},
      {u".", 0},
      {u"1.5.2", 0},
      {u"1 5", 0},
      {u"--1", 0},
      {u"1.5\u20ac", 0},
      {u"\u0661", 0},
      {u"1e999", 0},
      {u"-1e999", 0},
  };
  for (const CellCase& c : cases) {
    const QString text = QString::fromUtf16(c.text);
    EXPECT_DOUBLE_EQ(CellValue(text), c.value) << '"' << text.toStdString() << '"';
  }
}

// One foreign character spoils the whole text: "1" followed by U+0131 gives 0, not 1.
TEST(CellValue, NonLatin1CharacterIsNotTakenForAnything) {
  // toLatin1 would turn U+0131 into '?', and U+FF11 (fullwidth 1) must not count as a digit.
  EXPECT_EQ(CellValue(QString::fromUtf16(u"\uFF11")), 0.0);
  EXPECT_EQ(CellValue(QString::fromUtf16(u"1\u0131")), 0.0);
}

// The sign goes only when the rounded value is zero: -0.0004 gives 0.000, but -0.0006 gives
// -0.001.
TEST(CellText, FixedPointWithThreeDecimalsAndNoNegativeZero) {
  struct TextCase {
    double value;
    const char* text;
  } const cases[] = {
      {0.0, "0.000"},
      {1.5, "1.500"},
      {-2.0, "-2.000"},
      {1234.5678, "1234.568"},
      {-0.0, "0.000"},
      {-0.0004, "0.000"},
      {-0.0006, "-0.001"},
      {0.0004, "0.000"},
      {1e20, "100000000000000000000.000"},
      {-123456.25, "-123456.250"},
      {std::numeric_limits<double>::quiet_NaN(), "0.000"},
      {std::numeric_limits<double>::infinity(), "0.000"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(cellTextFor(c.value).toStdString(), c.text) << c.value;
}

// Rounding moves a value by at most half a thousandth; 0.0125 lies at that limit, so 1e-12 is
// added for binary error. A second trip must change nothing.
TEST(CellText, ReadsBackAsTheRoundedValue) {
  for (const double v : {0.0, 1.0, -1.0, 3.14159, -273.15, 0.0125, 99999.9999, -1e-9}) {
    const double back = CellValue(cellTextFor(v));
    EXPECT_NEAR(back, v, 0.0005 + 1e-12) << v;
    EXPECT_EQ(cellTextFor(back), cellTextFor(v)) << v;
  }
}

}  // namespace
}  // namespace kelmo
