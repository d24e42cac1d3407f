// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// The integer text on any bytes: ParseInteger agrees with the syntax's rules
// written out plainly here, what it accepts formats back to the same value,
// what it refuses carries the conversion message quoting the text, and the
// streaming scanner gives the same answers whatever pieces the text comes in.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Cp1251.h"
#include "Expect.h"
#include "Failure.h"
#include "IntegerText.h"

namespace {

using tampel::fuzz::Expect;

bool AllDigits(std::string_view digits, bool hex) {
    for (const char c : digits) {
        const bool decimal = c >= '0' && c <= '9';
        const bool letter = (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!decimal && !(hex && letter))
            return false;
    }
    return !digits.empty();
}

// The value the text stands for, by the rules as the manual states them:
// blanks, then a sign and decimals, a hexadecimal mark ($, x, X, 0x, 0X)
// and hexadecimals, or decimals; nothing after; decimals within the 32-bit
// range, at most eight significant hexadecimal digits, read as two's
// complement.
std::optional<std::int32_t> Expected(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    std::string_view rest = text.substr(first);
    bool hex = false;
    bool negative = false;
    if (rest[0] == '+' || rest[0] == '-') {
        negative = rest[0] == '-';
        rest.remove_prefix(1);
    } else if (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X') {
        hex = true;
        rest.remove_prefix(1);
    } else if (rest.starts_with("0x") || rest.starts_with("0X")) {
        hex = true;
        rest.remove_prefix(2);
    }
    if (!AllDigits(rest, hex))
        return std::nullopt;
    const std::string_view significant =
        rest.substr(std::min(rest.find_first_not_of('0'), rest.size()));
    if (significant.size() > (hex ? 8u : 10u))
        return std::nullopt;
    const std::uint64_t value =
        significant.empty() ? 0 : std::stoull(std::string(significant), nullptr, hex ? 16 : 10);
    if (hex)
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    if (value > (negative ? 2147483648u : 2147483647u))
        return std::nullopt;
    return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(value)
                                              : static_cast<std::int64_t>(value));
}

// The conversion message for the text: quoted up to its NUL, its first 256
// bytes, then "..." when it is longer.
std::string Refusal(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    const std::string quoted =
        tampel::Cp1251ToUtf8(text.substr(0, 256)) + (text.size() > 256 ? "..." : "");
    return "'" + quoted + "' is not a valid integer value";
}

struct Outcome {
    std::optional<std::int32_t> value;
    std::string message;
};

template <typename Convert>
Outcome Run(Convert convert) {
    Outcome outcome;
    try {
        outcome.value = convert();
    } catch (const tampel::ConversionError& error) {
        outcome.message = error.what();
    }
    return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view text = tampel::fuzz::AsText(data, size);
    const Outcome parsed = Run([&] { return tampel::ParseInteger(text); });
    Expect(parsed.value == Expected(text), "ParseInteger keeps the syntax's rules");
    if (parsed.value) {
        const std::string formatted = tampel::FormatInteger(*parsed.value);
        Expect(formatted == std::to_string(*parsed.value), "FormatInteger writes plain decimals");
        Expect(tampel::ParseInteger(formatted) == *parsed.value, "a value formats back to itself");
    } else {
        Expect(parsed.message == Refusal(text), "a refusal quotes the text");
    }

    // The same text streamed in pieces of 1 to 8 bytes, each length taken
    // from the byte that starts the piece.
    tampel::IntegerTextScanner scanner;
    for (std::size_t at = 0; at < size;) {
        const std::size_t length = std::min<std::size_t>(1 + data[at] % 8, size - at);
        scanner.Append(text.substr(at, length));
        at += length;
    }
    const Outcome streamed = Run([&] { return scanner.Value(); });
    Expect(streamed.value == parsed.value && streamed.message == parsed.message,
           "the scanner answers as ParseInteger");
    if (streamed.value)
        Expect(scanner.ValidText() == text.substr(0, text.find('\0')),
               "the scanner rebuilds the text it accepted");
    return 0;
}
