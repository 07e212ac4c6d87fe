/*
 * Feeds texts to parseSettingsInteger and checks that it yields either the exact 16-bit number or
 * nothing. One parameterised test serves four groups of cases: decimal, hexadecimal, invalid and
 * limits. The accepted form is optional blanks, at most one sign, an optional dollar sign for
 * hexadecimal, and then digits up to the end of the text.
 */
#include "settings/SettingsInteger.h"

#include <gtest/gtest.h>

#include "SettingsTestSupport.h"

namespace kelmo {
namespace {

// The expected number is a plain int, so it is compared by value and not squeezed into 16 bits
// first.
struct IntegerCase {
  const char* text;
  std::optional<int> expected;
};

// The quotation marks make blanks and an empty text visible in GoogleTest's messages.
void PrintTo(const IntegerCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class SettingsIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

// The range is judged on the number as written, not on what is left after an overflow:
// 18446744073709551621 is 2^64 + 5 and would wrap to 5 in 64 bits, yet it must give no value.
TEST_P(SettingsIntegerTest, Converts) {
  const std::optional<std::int16_t> value = parseSettingsInteger(QString::fromUtf8(GetParam().text));
  if (GetParam().expected) {
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, *GetParam().expected);
  } else {
    // The message is built only when the check fails, and then there is a value to print.
    EXPECT_FALSE(value.has_value()) << "got " << *value;
  }
}

// Leading zeros do not count towards the size, so even a long run of them before a 1 gives 1. A
// leading zero does not mean octal either.
INSTANTIATE_TEST_SUITE_P(Decimal, SettingsIntegerTest,
                         ::testing::Values(IntegerCase{"0", 0}, IntegerCase{"7", 7}, IntegerCase{"-10", -10},
                                           IntegerCase{"+25", 25}, IntegerCase{"   20", 20},
                                           IntegerCase{"\t20", 20}, IntegerCase{"  -5", -5},
                                           IntegerCase{"007", 7}, IntegerCase{"-0", 0},
                                           IntegerCase{"00000000000000000000001", 1}));

// The sign stands before the dollar sign, so "-$10" is -16. "$8000" is 32768, one above the
// largest value, and is refused rather than turned into -32768; with a minus sign the same digits
// fit.
INSTANTIATE_TEST_SUITE_P(Hexadecimal, SettingsIntegerTest,
                         ::testing::Values(IntegerCase{"$10", 16}, IntegerCase{"$ff", 255},
                                           IntegerCase{"$FF", 255}, IntegerCase{"-$10", -16},
                                           IntegerCase{"+$7FFF", 32767}, IntegerCase{"  $1a", 26},
                                           IntegerCase{"$", std::nullopt}, IntegerCase{"$g", std::nullopt},
                                           IntegerCase{"$$1", std::nullopt}, IntegerCase{"1$", std::nullopt},
                                           IntegerCase{"ff", std::nullopt}, IntegerCase{"0x10", std::nullopt},
                                           IntegerCase{"$8000", std::nullopt}));

// Blanks are allowed only in front: "20 " is refused although "   20" is read as 20. Digits from
// other scripts are refused even though Unicode gives them a numeric value.
INSTANTIATE_TEST_SUITE_P(Invalid, SettingsIntegerTest,
                         ::testing::Values(IntegerCase{"", std::nullopt}, IntegerCase{"   ", std::nullopt},
                                           IntegerCase{"-", std::nullopt}, IntegerCase{"+", std::nullopt},
                                           IntegerCase{"abc", std::nullopt}, IntegerCase{"20x", std::nullopt},
                                           IntegerCase{"20 ", std::nullopt}, IntegerCase{"2 0", std::nullopt},
                                           IntegerCase{"7.2", std::nullopt}, IntegerCase{"--1", std::nullopt},
                                           IntegerCase{"+-1", std::nullopt}, IntegerCase{"- 1", std::nullopt},
                                           IntegerCase{"1e3", std::nullopt},
                                           IntegerCase{"\xD9\xA3", std::nullopt} /* Arabic 3 */,
                                           IntegerCase{"\xEF\xBC\x93", std::nullopt} /* full-width 3 */));

// Values outside 16 bits are refused like invalid text, whether or not they fit 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Limits, SettingsIntegerTest,
    ::testing::Values(IntegerCase{"32767", 32767}, IntegerCase{"-32768", -32768},
                      IntegerCase{"32768", std::nullopt}, IntegerCase{"-32769", std::nullopt},
                      IntegerCase{"70000", std::nullopt}, IntegerCase{"2147483647", std::nullopt},
                      IntegerCase{"2147483648", std::nullopt}, IntegerCase{"-2147483648", std::nullopt},
                      IntegerCase{"99999999999999999999999999", std::nullopt},
                      IntegerCase{"18446744073709551621", std::nullopt} /* 2^64 + 5 */,
                      IntegerCase{"$FFFFFFFF", std::nullopt}, IntegerCase{"$10000", std::nullopt},
                      IntegerCase{"-$8000", -32768}));

}  // namespace
}  // namespace kelmo
