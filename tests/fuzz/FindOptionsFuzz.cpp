// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// tampel-find's command line on any argument list, bytes that are not UTF-8
// included; the input's NUL bytes separate the arguments, as NUL cannot
// stand inside one. The parser either gives options, which the canonical
// command line that says them gives again and whose numbers convert or are
// refused with the conversion message, or refuses with a UsageError whose
// message, as the program prints it, holds no control character. Nothing
// else may escape.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Expect.h"
#include "Failure.h"
#include "FindOptions.h"
#include "TerminalText.h"
#include "WellFormedUtf8.h"

namespace {

using tampel::fuzz::Expect;

std::vector<std::string> Arguments(std::string_view bytes) {
    std::vector<std::string> args;
    if (bytes.empty())
        return args;
    for (std::size_t at = 0;;) {
        const std::size_t nul = bytes.find('\0', at);
        args.emplace_back(bytes.substr(at, nul - at));
        if (nul == std::string_view::npos)
            return args;
        at = nul + 1;
    }
}

// The options written out in full, each value joined to its name.
std::vector<std::string> Canonical(const tampel::FindOptions& options) {
    std::vector<std::string> args = {
        "--if=" + options.intermediate,
        "--deviation=" + options.deviation,
        options.side == tampel::Side::Low ? "--side=low" : "--side=high",
        options.order == tampel::PairOrder::Natural ? "--sort=natural" : "--sort=deviation",
        options.format == tampel::OutputFormat::Report ? "--format=report"
        : options.format == tampel::OutputFormat::Csv  ? "--format=csv"
                                                       : "--format=json",
    };
    if (options.outputFile)
        args.push_back("--output=" + *options.outputFile);
    for (const auto& [set, name] :
         {std::pair{options.utf8, "--utf8"}, std::pair{options.help, "--help"},
          std::pair{options.version, "--version"}}) {
        if (set)
            args.emplace_back(name);
    }
    args.emplace_back("--");
    args.push_back(options.crystalFile);
    return args;
}

bool Same(const tampel::FindOptions& a, const tampel::FindOptions& b) {
    return a.intermediate == b.intermediate && a.deviation == b.deviation &&
           a.crystalFile == b.crystalFile && a.outputFile == b.outputFile && a.side == b.side &&
           a.order == b.order && a.format == b.format && a.utf8 == b.utf8 && a.help == b.help &&
           a.version == b.version;
}

// What the program must show on a terminal for text: each byte that starts
// no well-formed UTF-8 sequence, and each control character (C0, DEL, C1),
// as the escape \xNN of its value or code; everything else as it is.
std::string ExpectedShown(std::string_view text) {
    std::string shown;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = tampel::fuzz::WellFormedLength(text, at);
        const auto lead = static_cast<unsigned char>(text[at]);
        const unsigned code = length == 1   ? lead
                              : length == 2 ? (lead & 0x1Fu) << 6 | (text[at + 1] & 0x3Fu)
                                            : 0x100;
        if (length == 0) {
            shown += tampel::fuzz::HexEscape(lead);
            ++at;
        } else if (code < 0x20 || (code >= 0x7F && code <= 0x9F)) {
            shown += tampel::fuzz::HexEscape(code);
            at += length;
        } else {
            shown.append(text.substr(at, length));
            at += length;
        }
    }
    return shown;
}

void ExpectNumberOrRefusal(const std::string& text) {
    try {
        tampel::NumberOption(text);
    } catch (const tampel::ConversionError& error) {
        const std::string_view message = error.what();
        Expect(message.starts_with("'") && message.ends_with("' is not a valid integer value"),
               "a number refused with the conversion message");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::vector<std::string> args = Arguments(tampel::fuzz::AsText(data, size));
    try {
        const tampel::FindOptions options = tampel::ParseFindOptions(args);
        Expect(Same(tampel::ParseFindOptions(Canonical(options)), options),
               "the canonical command line gives the same options");
        ExpectNumberOrRefusal(options.intermediate);
        ExpectNumberOrRefusal(options.deviation);
    } catch (const tampel::UsageError& error) {
        const std::string_view message = error.what();
        Expect(!message.empty() && tampel::EscapeControls(message) == ExpectedShown(message),
               "a usage error says what, printably");
    } catch (...) {
        Expect(false, "only a UsageError leaves the parser");
    }
    return 0;
}
