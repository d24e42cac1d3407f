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
#include "IntegerRules.h"
#include "IntegerText.h"

namespace {

using tampel::fuzz::Expect;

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
    Expect(parsed.value == tampel::fuzz::IntegerOfText(text),
           "ParseInteger keeps the syntax's rules");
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
