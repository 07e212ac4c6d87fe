#include "animation/FixedPoint.h"

#include <charconv>
#include <cmath>

namespace kelmo {

std::string fixedPoint(double value, int decimals, int width) {
  if (!std::isfinite(value)) value = 0.0;
  // to_chars, unlike printf, ignores the locale: the point stays "." under any LC_NUMERIC.
  // 400 characters hold the largest double (309 digits) with its sign and decimals.
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  std::string text = result.ec == std::errc{} ? std::string(buffer, result.ptr) : std::string("0");
  // -0.0 and small negatives round to "-0.000", which would read as a different text.
  if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
  return text;
}

}  // namespace kelmo
