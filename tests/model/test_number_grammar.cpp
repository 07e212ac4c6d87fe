/*
 * Pins down one decimal grammar through three functions that read it differently. The grammar is
 * an optional sign, digits with an optional point and at least one digit on either side of it,
 * then an optional exponent that must have digits of its own. parseDecimal takes the whole text or
 * nothing, numberTextValue skips leading spaces and turns a refusal into 0, and
 * decimalPrefixLength measures how much of the start is a number. The parameterised tables all run
 * through one test body, while the later tests loop over tables of their own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "model/NumberGrammar.h"

namespace kelmo {
namespace {

struct GrammarCase {
  std::string_view text;
  std::optional<double> value;  // nullopt: not a number
};

// Used by the test framework to print a failing parameter; the quotes make blanks visible, as in "
// 1" against "1 ".
std::ostream& operator<<(std::ostream& os, const GrammarCase& c) { return os << '"' << c.text << '"'; }

class ParseDecimalTest : public ::testing::TestWithParam<GrammarCase> {};

TEST_P(ParseDecimalTest, AcceptsExactlyTheGrammar) {
  const GrammarCase& c = GetParam();
  const std::optional<double> got = parseDecimal(c.text);
  // Must be an ASSERT: if a value came back where none is expected, going on would dereference the
  // empty c.value.
  ASSERT_EQ(got.has_value(), c.value.has_value());
  if (got) {
    EXPECT_DOUBLE_EQ(*got, *c.value);
    // Not covered by the comparison above, which allows 4 units in the last place: infinity is the
    // very next step after 1.7976931348623157e308 and would pass as equal to it.
    EXPECT_TRUE(std::isfinite(*got));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, ParseDecimalTest,
    ::testing::Values(GrammarCase{"0", 0.0}, GrammarCase{"7", 7.0}, GrammarCase{"+3", 3.0},
                      GrammarCase{"-3", -3.0}, GrammarCase{".5", 0.5}, GrammarCase{"-.5", -0.5},
                      GrammarCase{"+.5", 0.5}, GrammarCase{"1.", 1.0}, GrammarCase{"-1.", -1.0},
                      GrammarCase{"1.5e2", 150.0}, GrammarCase{"-2E-1", -0.2}, GrammarCase{"2e+3", 2000.0},
                      GrammarCase{"1.e2", 100.0}, GrammarCase{".5E1", 5.0}, GrammarCase{"99999", 99999.0},
                      GrammarCase{"99999.0", 99999.0}, GrammarCase{"0001.2500", 1.25},
                      GrammarCase{"12345678901.5", 12345678901.5},
                      GrammarCase{"1.7976931348623157e308", 1.7976931348623157e308}));

// An empty {} is nullopt. Hex, "inf" and "nan" are here because strtod would take them and this
// grammar does not.
INSTANTIATE_TEST_SUITE_P(
    NotNumbers, ParseDecimalTest,
    ::testing::Values(
        GrammarCase{"", {}}, GrammarCase{"+", {}}, GrammarCase{"-", {}}, GrammarCase{".", {}},
        GrammarCase{"-.", {}}, GrammarCase{"e5", {}}, GrammarCase{".e5", {}}, GrammarCase{"1e", {}},
        GrammarCase{"1e+", {}}, GrammarCase{"1E-", {}}, GrammarCase{"1,5", {}}, GrammarCase{"12abc", {}},
        GrammarCase{"abc", {}}, GrammarCase{"inf", {}}, GrammarCase{"-inf", {}}, GrammarCase{"nan", {}},
        GrammarCase{"infinity", {}}, GrammarCase{"0x10", {}}, GrammarCase{"0x1p3", {}},
        GrammarCase{"+-5", {}}, GrammarCase{"-+5", {}}, GrammarCase{"++5", {}}, GrammarCase{"1.2.3", {}},
        GrammarCase{"1e2.5", {}}, GrammarCase{"1e2e3", {}}, GrammarCase{" 1", {}}, GrammarCase{"1 ", {}},
        GrammarCase{"1\t", {}}, GrammarCase{"1d5", {}}, GrammarCase{"\xB9", {}},
        // Beyond a double: refused, never an infinity.
        GrammarCase{"1e999", {}}, GrammarCase{"-1e999", {}}, GrammarCase{"1.7976931348623159e308", {}},
        GrammarCase{"1e99999999999999999999999", {}}));

// Below the smallest subnormal the nearest double is a zero.
INSTANTIATE_TEST_SUITE_P(Underflow, ParseDecimalTest,
                         ::testing::Values(GrammarCase{"1e-999", 0.0}, GrammarCase{"-1e-999", 0.0},
                                           GrammarCase{"0.000001e-320", 0.0},
                                           GrammarCase{"1e-99999999999999999999999", 0.0},
                                           GrammarCase{"4.9e-324", 4.9e-324}));

TEST(ParseDecimal, HugeTokensStayFiniteAndExact) {
  const std::string manyDigits(400, '9');
  EXPECT_FALSE(parseDecimal(manyDigits).has_value());  // 10^400 is beyond a double
  // This is 1e-401, far below the smallest subnormal, so the value is zero, yet the text still
  // counts as a number.
  const std::string tiny = "0." + std::string(400, '0') + "1";
  ASSERT_TRUE(parseDecimal(tiny).has_value());
  EXPECT_EQ(*parseDecimal(tiny), 0.0);
  // The last digit adds 1e-5001, while doubles just above 1 are about 2.2e-16 apart, so the result
  // is exactly 1.
  const std::string longFraction = "1." + std::string(5000, '0') + "1";
  EXPECT_EQ(parseDecimal(longFraction), std::optional<double>(1.0));
  // A zero mantissa is zero whatever the exponent says.
  EXPECT_EQ(parseDecimal("0e99999"), std::optional<double>(0.0));
}

TEST(ParseDecimal, UnderflowKeepsTheSign) {
  // Needs signbit because -0.0 == 0.0, so the underflow table's "-1e-999" row passes with either
  // zero.
  EXPECT_TRUE(std::signbit(*parseDecimal("-1e-999")));
  EXPECT_FALSE(std::signbit(*parseDecimal("1e-999")));
}

// Only spaces may lead: "  +.5e1" is 5, but a tab or newline in front, or any blank behind, gives
// 0. A result of 0 therefore does not tell "0" from a refusal.
TEST(NumberTextValue, LeadingBlanksOnlyAndZeroOtherwise) {
  struct Case {
    std::string_view text;
    double value;
  };
  const Case cases[] = {
      {"12.5", 12.5}, {"  12.5", 12.5},   {"\t-3", 0.0},    {" \t +.5e1", 0.0}, {"12.5 ", 0.0},
      {"", 0.0},      {"   ", 0.0},       {"1,5", 0.0},     {"abc", 0.0},       {"12abc", 0.0},
      {"1e", 0.0},    {"1e999", 0.0},     {"inf", 0.0},     {"- 1", 0.0},       {"1 2", 0.0},
      {"\n1", 0.0},   {"99999", 99999.0}, {"  +.5e1", 5.0}, {"3\t", 0.0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(numberTextValue(c.text), c.value) << '"' << c.text << '"';
  }
}

// An exponent counts only once it has a digit: "1e+5x" gives 4, but "1e+" falls back to the 1
// before the e.
TEST(DecimalPrefixLength, FindsTheLongestNumberAtTheStart) {
  struct Case {
    std::string_view text;
    std::size_t length;
  };
  const Case cases[] = {
      {"", 0},    {"x1", 0},    {"+", 0},     {".", 0},      {"1", 1},    {"12 3", 2},
      {"1e", 1},  {"1e+", 1},   {"1e+5x", 4}, {"1.5e2,", 5}, {"-.5.", 3}, {"1.2.3", 3},
      {"+-5", 0}, {"12abc", 2}, {"1,5", 1},   {"3E7E", 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decimalPrefixLength(c.text), c.length) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace kelmo
