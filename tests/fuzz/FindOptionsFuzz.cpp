// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// tampel-find's command line on any argument list, bytes that are not UTF-8
// included; the input's NUL bytes separate the arguments, as NUL cannot
// stand inside one. The parser must give what a reference parser written
// out here gives from the rules of --help (a list after "--" or as "-",
// each repeated option's last value kept exactly as typed, a value after '='
// or in the next argument) or refuse exactly where it refuses, with a
// UsageError whose message, as the program prints it, escapes every
// malformed byte and control character; the numbers convert exactly when
// the integer-text rules give a value, or are refused with the conversion
// message. The canonical command line of the options gives them again.
// Nothing else may escape.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Expect.h"
#include "Failure.h"
#include "FindOptions.h"
#include "IntegerRules.h"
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

// What a value option does with its value; false where the rules refuse it.
using Setter = std::function<bool(tampel::FindOptions&, const std::string&)>;

// A setter for an option that names one of several choices.
template <typename Choice>
Setter Choosing(Choice tampel::FindOptions::*field,
                std::vector<std::pair<std::string, Choice>> choices) {
    return [field, choices](tampel::FindOptions& options, const std::string& value) {
        for (const auto& [name, choice] : choices) {
            if (value == name) {
                options.*field = choice;
                return true;
            }
        }
        return false;
    };
}

// The options by tampel-find's rules, parsed here without the program's
// parser; nothing where the rules refuse the command line.
std::optional<tampel::FindOptions> ReferenceOptions(const std::vector<std::string>& args) {
    using tampel::FindOptions;
    static const std::map<std::string, bool FindOptions::*> kFlags = {
        {"--help", &FindOptions::help},
        {"-h", &FindOptions::help},
        {"--version", &FindOptions::version},
        {"--utf8", &FindOptions::utf8},
    };
    static const auto text = [](std::string FindOptions::*field) -> Setter {
        return [field](FindOptions& options, const std::string& value) {
            options.*field = value;
            return true;
        };
    };
    static const Setter output = [](FindOptions& options, const std::string& value) {
        options.outputFile = value == "-" ? std::nullopt : std::optional<std::string>(value);
        return !value.empty();
    };
    static const std::map<std::string, Setter> values = {
        {"--if", text(&FindOptions::intermediate)},
        {"--deviation", text(&FindOptions::deviation)},
        {"-o", output},
        {"--output", output},
        {"--side", Choosing<tampel::Side>(&FindOptions::side, {{"low", tampel::Side::Low},
                                                               {"high", tampel::Side::High}})},
        {"--sort", Choosing<tampel::PairOrder>(&FindOptions::order,
                                               {{"natural", tampel::PairOrder::Natural},
                                                {"deviation", tampel::PairOrder::Deviation}})},
        {"--format", Choosing<tampel::OutputFormat>(&FindOptions::format,
                                                    {{"report", tampel::OutputFormat::Report},
                                                     {"csv", tampel::OutputFormat::Csv},
                                                     {"json", tampel::OutputFormat::Json}})},
    };

    FindOptions options;
    options.intermediate = "465000";
    options.deviation = "500";
    options.crystalFile = "Tampel.dat";
    options.outputFile.reset();
    options.side = tampel::Side::Low;
    options.order = tampel::PairOrder::Natural;
    options.format = tampel::OutputFormat::Report;
    options.utf8 = options.help = options.version = false;
    // Every argument that is no option is a list, as is everything after
    // "--"; "-" and "" are no options.
    std::vector<std::string> lists;
    std::deque<std::string> rest(args.begin(), args.end());
    while (!rest.empty()) {
        const std::string word = rest.front();
        rest.pop_front();
        if (word == "--") {
            lists.insert(lists.end(), rest.begin(), rest.end());
            break;
        }
        if (word.size() < 2 || word[0] != '-') {
            lists.push_back(word);
            continue;
        }
        const std::string name = word.substr(0, word.find('='));
        const bool joined = name.size() < word.size();
        if (const auto flag = kFlags.find(name); flag != kFlags.end() && !joined) {
            options.*(flag->second) = true;
        } else if (const auto setter = values.find(name); setter != values.end()) {
            if (!joined && rest.empty())
                return std::nullopt;
            const std::string value = joined ? word.substr(name.size() + 1) : rest.front();
            if (!joined)
                rest.pop_front();
            if (!setter->second(options, value))
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    if (lists.size() > 1)
        return std::nullopt;
    if (!lists.empty())
        options.crystalFile = lists.front();
    return options;
}

// A number option's text converts exactly when the integer-text rules give
// a value for it (they hold ASCII only), to that value; otherwise it is
// refused with the conversion message.
void ExpectNumberByTheRules(const std::string& text) {
    const bool ascii = std::all_of(text.begin(), text.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    const std::optional<std::int32_t> expected =
        ascii ? tampel::fuzz::IntegerOfText(text) : std::nullopt;
    try {
        Expect(tampel::NumberOption(text) == expected, "a number converts by the rules");
    } catch (const tampel::ConversionError& error) {
        const std::string_view message = error.what();
        Expect(!expected && message.starts_with("'") &&
                   message.ends_with("' is not a valid integer value"),
               "a number refused by the rules with the conversion message");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::vector<std::string> args = Arguments(tampel::fuzz::AsText(data, size));
    const std::optional<tampel::FindOptions> expected = ReferenceOptions(args);
    try {
        const tampel::FindOptions options = tampel::ParseFindOptions(args);
        Expect(expected && Same(options, *expected), "the options are the rules' options");
        Expect(Same(tampel::ParseFindOptions(Canonical(options)), options),
               "the canonical command line gives the same options");
        ExpectNumberByTheRules(options.intermediate);
        ExpectNumberByTheRules(options.deviation);
    } catch (const tampel::UsageError& error) {
        Expect(!expected, "a command line refused where the rules refuse it");
        const std::string_view message = error.what();
        Expect(!message.empty() && tampel::EscapeControls(message) == ExpectedShown(message),
               "a usage error says what, printably");
    } catch (...) {
        Expect(false, "only a UsageError leaves the parser");
    }
    return 0;
}
