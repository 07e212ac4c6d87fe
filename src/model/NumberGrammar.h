#pragma once
// The one decimal-number grammar of Kelmo: model files, animation files,
// table cells and the increment edits all read numbers this way.
//   number := [+|-] (digits [. digits*] | . digits) [(E|e) [+|-] digits]
// The decimal point is always '.', whatever the locale.
#include <optional>
#include <string_view>

namespace kelmo {

// The whole token must be one number; nullopt otherwise.
std::optional<double> parseDecimal(std::string_view token);

// Leading blanks skipped, the rest must be exactly one number; anything else
// (empty, trailing blank, comma, letters) gives 0 without complaint.
double numberTextValue(std::string_view text);

}  // namespace kelmo
