/*
 * Rounds layout lengths by one rule in two ways, from a double and from a whole percentage.
 */
#include "app/PageParts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kelmo {

int layoutRound(double value) {
  double rounded = std::round(value);
  // std::round takes 112.5 to 113. Half of it, 56.25, rounds to 56, and doubled gives 112.
  if (std::fabs(value - std::trunc(value)) == 0.5) rounded = 2.0 * std::round(value / 2.0);
  return int(std::clamp(rounded, double(INT16_MIN), double(INT16_MAX)));
}

int scaled(int percent, int length) {
  const std::int64_t product = std::int64_t(percent) * length;
  std::int64_t whole = product / 100;
  std::int64_t rest = product % 100;
  if (rest < 0) {  // floor division, so the rest lies in 0..99
    --whole;
    rest += 100;
  }
  // 34% of 725: 24650 leaves whole 246, rest 50; 246 is even and stays.
  if (rest > 50 || (rest == 50 && whole % 2 != 0)) ++whole;
  return int(std::clamp<std::int64_t>(whole, INT16_MIN, INT16_MAX));
}

}  // namespace kelmo
