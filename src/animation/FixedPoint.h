#pragma once
// Fixed-point text as the table and the animation file show numbers.
#include <string>

namespace kelmo {

// value with `decimals` digits (at most 20) after the point, right-aligned in `width`
// characters (wider numbers are written in full). A value that rounds to zero
// is written without a sign; a non-finite value is written as zero.
std::string fixedPoint(double value, int decimals, int width = 0);

}  // namespace kelmo
