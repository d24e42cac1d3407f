// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "PairMatch.h"

namespace tampel {

// How the pairs of each harmonic follow one another: as the search finds
// them, or by |deviation|, smallest first.
enum class PairOrder { Natural, Deviation };

// What tampel-find writes: the program's report file, CSV or JSON.
enum class OutputFormat { Report, Csv, Json };

// The command line of tampel-find, as given; the numbers are still text so
// that they convert (and fail) in the program's order.
struct FindOptions {
    std::string intermediate = "465000";
    std::string deviation = "500";
    std::string crystalFile = "Tampel.dat";
    std::optional<std::string> outputFile;
    Side side = Side::Low;
    PairOrder order = PairOrder::Natural;
    OutputFormat format = OutputFormat::Report;
    bool utf8 = false;
    bool help = false;
    bool version = false;
};

// Arguments that are not of the accepted form; the message says which.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws UsageError when the arguments are not of the accepted form.
FindOptions ParseFindOptions(const std::vector<std::string>& args);

// The number that an option's text (UTF-8) gives, read as the program's
// 8-bit text. A text with bytes that are not UTF-8 (an overlong NUL would end
// it early) or with a character that Windows-1251 cannot hold makes no
// number; the message quotes it as given, malformed bytes as \xNN. Throws
// ConversionError.
Frequency NumberOption(const std::string& utf8);

// The usage line and the help text of --help.
const std::string& FindUsage();

}  // namespace tampel
