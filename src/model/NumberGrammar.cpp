/*
 * Checks text against the number grammar by hand and leaves the arithmetic to std::from_chars.
 * decimalPrefixLength finds where a number ends, parseDecimal demands that this is the whole
 * token, and convertDecimal then computes the value. The grammar check comes first because
 * from_chars alone would also accept "inf" and "nan".
 */
#include "model/NumberGrammar.h"

#include <charconv>
#include <system_error>

namespace kelmo {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t skipDigits(std::string_view s, std::size_t i) {
  while (i < s.size() && isDigit(s[i])) ++i;
  return i;
}

// from_chars reports both overflow and underflow as out of range; the decimal
// order of the number (value = 0.ddd x 10^order) tells which one it was.
bool isBelowDoubleRange(std::string_view number) {
  std::size_t i = 0;
  if (number[i] == '+' || number[i] == '-') ++i;
  long long order = 0;
  bool seenNonZero = false;
  for (; i < number.size() && isDigit(number[i]); ++i) {
    if (number[i] != '0') seenNonZero = true;
    // Counts from the first nonzero digit on: 123.4 gives order 3, 0.0012 gives -2.
    if (seenNonZero) ++order;
  }
  if (i < number.size() && number[i] == '.') {
    for (++i; i < number.size() && isDigit(number[i]); ++i) {
      if (number[i] != '0') seenNonZero = true;
      if (!seenNonZero) --order;
    }
  }
  long long exponent = 0;
  if (i < number.size()) {  // 'E' or 'e'
    ++i;
    bool negative = false;
    // Reading number[i] unchecked relies on the grammar: a digit or sign follows the exponent
    // letter.
    if (number[i] == '+' || number[i] == '-') negative = number[i++] == '-';
    constexpr long long kSaturated = 1'000'000'000'000LL;
    for (; i < number.size(); ++i) {
      // Stops growing below 10^13, so a very long exponent cannot overflow.
      if (exponent < kSaturated) exponent = exponent * 10 + (number[i] - '0');
    }
    if (negative) exponent = -exponent;
  }
  // Out-of-range values lie far from 1, so the sign decides: 1e-999 gives 1 - 999 = -998, 1e999
  // gives 1000.
  return order + exponent < 0;
}

}  // namespace

std::size_t decimalPrefixLength(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  const std::size_t intEnd = skipDigits(s, i);
  bool anyDigit = intEnd > i;
  i = intEnd;
  if (i < s.size() && s[i] == '.') {
    const std::size_t fracEnd = skipDigits(s, i + 1);
    // A lone "." is no number, but "5." and ".5" are.
    if (anyDigit || fracEnd > i + 1) {
      anyDigit = true;
      i = fracEnd;
    }
  }
  if (!anyDigit) return 0;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    const std::size_t expEnd = skipDigits(s, j);
    // Without digits the exponent is left out whole, sign included: "1e+" gives 1.
    if (expEnd > j) i = expEnd;
  }
  return i;
}

std::optional<double> convertDecimal(std::string_view number) {
  if (number.empty()) return std::nullopt;
  // from_chars takes a '-' but no '+'.
  const char* first = number.data();
  const char* const last = number.data() + number.size();
  if (*first == '+') ++first;
  double value = 0;
  const auto [ptr, ec] = std::from_chars(first, last, value);
  if (ec == std::errc() && ptr == last) return value;
  if (ec == std::errc::result_out_of_range && isBelowDoubleRange(number)) {
    return number.front() == '-' ? -0.0 : 0.0;
  }
  return std::nullopt;
}

std::optional<double> parseDecimal(std::string_view token) {
  // An empty token needs its own test, since its prefix length 0 equals its size.
  if (token.empty() || decimalPrefixLength(token) != token.size()) return std::nullopt;
  return convertDecimal(token);
}

double numberTextValue(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && text[start] == ' ') ++start;
  return parseDecimal(text.substr(start)).value_or(0.0);
}

}  // namespace kelmo
