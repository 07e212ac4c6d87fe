#pragma once
#include <string_view>

#include <QString>

namespace kelmo {

inline constexpr int kMaxAnimationRows = 32767;  // data rows; row indices are 16-bit

// The one rule by which table text becomes a number: leading blanks, then
// exactly one decimal number; anything else is 0, silently.
double CellValue(const QString& text);

// Text the program itself writes into a data cell: fixed point, 3 decimals.
QString cellTextFor(double value);

}  // namespace kelmo
