#include "IntegerText.h"

#include <algorithm>

#include "Cp1251.h"
#include "Failure.h"

namespace tampel {
namespace {

// A runaway line must not flood the error box.
constexpr std::size_t kQuotedTextLimit = 256;

[[noreturn]] void ThrowNotAnInteger(std::string_view text) {
    std::string quoted(text.substr(0, kQuotedTextLimit));
    if (text.size() > kQuotedTextLimit)
        quoted += "...";
    throw ConversionError("'" + Cp1251ToUtf8(quoted) + "' is not a valid integer value");
}

bool IsDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads the decimal digits from pos to the end; negative selects the wider
// negative limit. Returns false when the text breaks a rule.
bool ReadDecimal(std::string_view text, std::size_t pos, bool negative, std::int32_t& result) {
    if (pos == text.size())
        return false;
    std::uint32_t value = 0;
    for (; pos < text.size(); ++pos) {
        if (!IsDecimalDigit(text[pos]))
            return false;
        if (value > 214748364u)
            return false;
        value = value * 10 + static_cast<std::uint32_t>(text[pos] - '0');
    }
    if (value > (negative ? 2147483648u : 2147483647u))
        return false;
    result = static_cast<std::int32_t>(negative ? 0u - value : value);
    return true;
}

bool ReadHexadecimal(std::string_view text, std::size_t pos, std::int32_t& result) {
    if (pos == text.size())
        return false;
    std::uint32_t value = 0;
    for (; pos < text.size(); ++pos) {
        const int digit = HexDigitValue(text[pos]);
        if (digit < 0)
            return false;
        if (value > 0xFFFFFFFu)
            return false;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    result = static_cast<std::int32_t>(value);
    return true;
}

}  // namespace

std::int32_t ParseInteger(std::string_view text) {
    text = text.substr(0, std::min(text.size(), text.find('\0')));
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    std::int32_t result = 0;
    bool valid = false;
    if (pos < text.size()) {
        const char first = text[pos];
        if (first == '-' || first == '+') {
            valid = ReadDecimal(text, pos + 1, first == '-', result);
        } else if (first == '$' || first == 'x' || first == 'X') {
            valid = ReadHexadecimal(text, pos + 1, result);
        } else if (first == '0' && pos + 1 < text.size() &&
                   (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
            valid = ReadHexadecimal(text, pos + 2, result);
        } else {
            valid = ReadDecimal(text, pos, false, result);
        }
    }
    if (!valid)
        ThrowNotAnInteger(text);
    return result;
}

std::string FormatInteger(std::int32_t value) {
    char digits[12];
    char* end = digits + sizeof digits;
    char* p = end;
    std::uint32_t magnitude =
        value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    do {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        *--p = '-';
    return std::string(p, end);
}

}  // namespace tampel
