#pragma once
// The one decimal-number grammar of Kelmo: model files, animation files,
// table cells and the increment edits all read numbers this way.
//   number := [+|-] (digits [. digits*] | . digits) [(E|e) [+|-] digits]
// The decimal point is always '.', whatever the locale.
//
// Magnitudes beyond the range of a double (1e999) are not numbers, so a
// caller never receives an infinity; magnitudes below the smallest
// subnormal (1e-999) round to a zero of the same sign, as any nearer
// representable value would.
#include <cstddef>
#include <optional>
#include <string_view>

namespace kelmo {

// The whole token must be one number; nullopt otherwise.
std::optional<double> parseDecimal(std::string_view token);

// Leading blanks (spaces only) skipped, the rest must be exactly one number;
// anything else (empty, a tab, trailing blank, comma, letters) gives 0
// without complaint.
double numberTextValue(std::string_view text);

// Length of the number at the start of text: the longest prefix that is one
// number, 0 when text does not start with one. For readers that find the
// number and its end in one pass; "1e5x" gives 4, "1e" gives 1.
std::size_t decimalPrefixLength(std::string_view text);

// The value of text that is exactly one number (decimalPrefixLength(text)
// == text.size()); nullopt when its magnitude is beyond a double.
std::optional<double> convertDecimal(std::string_view number);

}  // namespace kelmo
