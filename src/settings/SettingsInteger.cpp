#include "settings/SettingsInteger.h"

#include <limits>

namespace kelmo {
namespace {

int digitValue(QChar c, int base) {
  const char16_t u = c.unicode();
  int value = -1;
  if (u >= u'0' && u <= u'9')
    value = u - u'0';
  else if (u >= u'a' && u <= u'f')
    value = u - u'a' + 10;
  else if (u >= u'A' && u <= u'F')
    value = u - u'A' + 10;
  return value < base ? value : -1;
}

}  // namespace

std::optional<std::int16_t> parseSettingsInteger(const QString& text) {
  qsizetype pos = 0;
  const qsizetype size = text.size();
  while (pos < size && (text[pos] == u' ' || text[pos] == u'\t')) ++pos;

  bool negative = false;
  if (pos < size && (text[pos] == u'+' || text[pos] == u'-')) {
    negative = text[pos] == u'-';
    ++pos;
  }
  int base = 10;
  if (pos < size && text[pos] == u'$') {
    base = 16;
    ++pos;
  }

  // The magnitude stops growing once it is past every 32-bit value, so a
  // long run of digits cannot overflow the accumulator.
  constexpr std::int64_t kBeyond32Bit = std::int64_t{1} << 32;
  std::int64_t magnitude = 0;
  qsizetype digits = 0;
  for (; pos < size; ++pos, ++digits) {
    const int digit = digitValue(text[pos], base);
    if (digit < 0) break;
    if (magnitude < kBeyond32Bit) magnitude = magnitude * base + digit;
  }
  if (digits == 0 || pos != size) return std::nullopt;

  // Outside 32 bits is invalid text; outside 16 bits is refused the same way,
  // so one range test covers both.
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
    return std::nullopt;
  return static_cast<std::int16_t>(value);
}

}  // namespace kelmo
