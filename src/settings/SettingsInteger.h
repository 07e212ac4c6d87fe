#pragma once
#include <cstdint>
#include <optional>

#include <QString>

namespace kelmo {

// Integer text of the settings file: leading blanks, optional sign, decimal
// digits or "$" and hexadecimal digits, nothing after. Invalid (empty, no
// digits, trailing characters, outside 32 bits) gives nullopt; a valid value
// outside -32768..32767 is refused the same way, since the program keeps
// these values as 16-bit numbers.
std::optional<std::int16_t> parseSettingsInteger(const QString& text);

}  // namespace kelmo
