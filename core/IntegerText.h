#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tampel {

// Strict text-to-integer conversion: leading blanks, then one of
// [+|-]digits, $hex, x/X hex, 0x/0X hex, digits; nothing may follow.
// The text ends at its first NUL. Hexadecimal values are 32-bit two's
// complement ($FFFFFFFF is -1). Throws ConversionError.
std::int32_t ParseInteger(std::string_view text);

// Plain decimal: optional "-", digits, no padding.
std::string FormatInteger(std::int32_t value);

}  // namespace tampel
