// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "FindOptions.h"

#include <initializer_list>
#include <utility>

#include "Cp1251.h"
#include "Failure.h"
#include "IntegerText.h"

namespace tampel {
namespace {

// What differs between the systems: a Windows console window shows the
// report as it is (it is given text, see ConsoleText), a terminal elsewhere
// shows UTF-8.
#if defined(_WIN32)
constexpr const char* kUtf8For = "                     a UTF-8 file\n";
// The leading line end leaves a blank line between the option list, which ends just before it in
// FindUsage, and this paragraph; FindUsage itself adds the blank line that follows.
constexpr const char* kConsole =
    "\n"
    "In a console window (cmd.exe, PowerShell) the report shows in Cyrillic\n"
    "whatever the code page; a file or a pipe gets its bytes as they are.\n";
constexpr const char* kFirstExample = "  tampel-find\n";
#else
// Both branches must define the same three constants, as FindUsage splices them in on every
// system. This one finishes the sentence begun in the --utf8 entry, so it carries that entry's
// indent and its line end.
constexpr const char* kUtf8For = "                     reading in a terminal\n";
constexpr const char* kConsole = "";
constexpr const char* kFirstExample = "  tampel-find --utf8\n";
#endif

}  // namespace

const std::string& FindUsage() {
    // Put together on the first call, because the harmonic range comes from constants turned into
    // text at run time. The reference returned stays good until the program exits.
    static const std::string usage =
        "usage: tampel-find [--if HZ] [--deviation HZ] [--side low|high]\n"
        "                   [--sort natural|deviation] [--format report|csv|json]\n"
        "                   [-o FILE] [--utf8] [CRYSTAL_FILE]\n"
        "       tampel-find --help | --version\n"
        "\n"
        "Finds every crystal pair (TX, RX) and harmonic n = " +
        std::to_string(FirstHarmonic) + ".." + std::to_string(LastHarmonic) +
        " whose RX lies\n"
        "within the deviation of the ideal receiver crystal, n*TX - IF when the\n"
        "receiver's oscillator sits below the signal (low side) or n*TX + IF when it\n"
        "sits above (high side), and writes the pairs grouped by harmonic. A pair's\n"
        "deviation is RX less the ideal receiver crystal.\n"
        "\n"
        "  --if HZ            intermediate frequency (default 465000)\n"
        "                     e.g. --if 10700000\n"
        "  --deviation HZ     permitted deviation (default 500)\n"
        "                     e.g. --deviation 1000\n"
        "  --side low|high    low: RX = n*TX - IF (default); high: RX = n*TX + IF\n"
        "                     e.g. --side high\n"
        "  --sort natural|deviation\n"
        "                     natural: each harmonic's pairs in crystal list order\n"
        "                     (default); deviation: by |deviation|, smallest first,\n"
        "                     equal ones in list order\n"
        "                     e.g. --sort deviation\n"
        "  --format report|csv|json\n"
        "                     report: the program's report file, Windows-1251 lines\n"
        "                     ended by CR LF (default); csv: RFC 4180 CSV in UTF-8\n"
        "                     with CR LF, columns harmonic,rx_hz,tx_hz,deviation_hz;\n"
        "                     json: one JSON document {\"if_hz\":...,\n"
        "                     \"max_deviation_hz\":...,\"side\":...,\"matches\":[\n"
        "                     {\"harmonic\":...,\"rx_hz\":...,\"tx_hz\":...,\n"
        "                     \"deviation_hz\":...},...]}\n"
        "                     e.g. --format csv\n"
        "  -o, --output FILE  write to FILE instead of standard output; FILE\n"
        "                     changes only once everything was written, and a\n"
        "                     failure leaves it as it was or names a complete\n"
        "                     copy (see tampel-find(1))\n"
        "                     e.g. -o pairs.csv (-o - is standard output)\n"
        "  --utf8             with --format report: UTF-8 lines ended by LF, for\n" +
        kUtf8For +
        "  -h, --help         show this help and exit\n"
        "  --version          show the version and exit\n"
        "  CRYSTAL_FILE       the crystal list (default Tampel.dat; - reads standard\n"
        "                     input)\n"
        "                     e.g. stock.dat\n" +
        kConsole +
        "\n"
        "Examples:\n" +
        kFirstExample +
        "  tampel-find --if 10700000 --deviation 2000 --side high stock.dat\n"
        "  tampel-find --sort deviation --format csv -o pairs.csv\n"
        "\n"
        "Exit status: 0 written; 1 a bad number, crystal list or output file;\n"
        "2 a bad command line.\n";
    return usage;
}

namespace {

// The choice that option `name` names by value; throws UsageError for a
// value that names none.
template <typename Choice>
Choice Choose(const std::string& name, const std::string& value,
              std::initializer_list<std::pair<const char*, Choice>> choices) {
    // Collected while the choices are compared, but used only when none of them matches.
    std::string names;  // "a, b or c"
    std::size_t left = choices.size();
    for (const auto& [choiceName, choice] : choices) {
        if (value == choiceName)
            return choice;
        names += choiceName;
        --left;
        // With report, csv and json, left is 2, 1 and 0 after each name in turn, which gives
        // "report, csv or json"; with two choices it starts at 1, giving "low or high".
        names += left > 1 ? ", " : left == 1 ? " or " : "";
    }
    throw UsageError(name + " takes " + names + ", not '" + value + "'");
}

// The setting that option `name` turns on when it takes no value; nothing
// for any other name.
bool* FlagOf(FindOptions& options, const std::string& name) {
    // The pointer answers two questions: whether name is a flag, and which member to set. It
    // points into options, so it must not outlive it. ParseFindOptions also calls this just to
    // word an error, without setting anything.
    if (name == "--help" || name == "-h")
        return &options.help;
    if (name == "--version")
        return &options.version;
    if (name == "--utf8")
        return &options.utf8;
    return nullptr;
}

// Whether option `name` takes a value.
bool TakesValue(const std::string& name) {
    // Keep this list in step with TakeValue: a name added here without a branch there would end up
    // in its last branch and be read as a format.
    for (const char* known :
         {"--if", "--deviation", "-o", "--output", "--side", "--sort", "--format"}) {
        if (name == known)
            return true;
    }
    return false;
}

// Expects a name that TakesValue has accepted. A repeated option replaces the earlier value, so
// "-o a.csv -o -" goes back to standard output.
void TakeValue(FindOptions& options, const std::string& name, const std::string& value) {
    if (name == "--if") {
        // Stored unchecked, even when empty: NumberOption converts it later, so a bad number is
        // not a UsageError.
        options.intermediate = value;
    } else if (name == "--deviation") {
        options.deviation = value;
    } else if (name == "-o" || name == "--output") {
        if (value.empty())
            throw UsageError(name + " takes a file name");
        // "-" is standard output, as it is standard input for the list.
        if (value == "-")
            options.outputFile.reset();
        else
            options.outputFile = value;
    } else if (name == "--side") {
        // The type is spelled out because it cannot be deduced from the nested braces.
        options.side = Choose<Side>(name, value, {{"low", Side::Low}, {"high", Side::High}});
    } else if (name == "--sort") {
        options.order = Choose<PairOrder>(
            name, value, {{"natural", PairOrder::Natural}, {"deviation", PairOrder::Deviation}});
    } else {
        // Only --format is left by now.
        options.format = Choose<OutputFormat>(name, value,
                                              {{"report", OutputFormat::Report},
                                               {"csv", OutputFormat::Csv},
                                               {"json", OutputFormat::Json}});
    }
}

}  // namespace

// Goes through the arguments once, from left to right, starting from the defaults in FindOptions.
// --help and --version only set their flags, so a bad argument after them still throws.
FindOptions ParseFindOptions(const std::vector<std::string>& args) {
    FindOptions options;
    // Needed because crystalFile has a default name and so cannot tell whether a list was given.
    bool haveFile = false;
    bool optionsEnded = false;
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string& arg = args[k];
        // A lone "-" counts as a file name, and so does an empty argument. After "--" everything
        // does, so "-- -x.dat" names the list "-x.dat".
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            if (haveFile)
                throw UsageError("one crystal list only, not also '" + arg + "'");
            options.crystalFile = arg;
            haveFile = true;
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Flags match as whole arguments, so "--utf8=1" gets past this and is refused below as
        // taking no value.
        if (bool* const flag = FlagOf(options, arg)) {
            *flag = true;
            continue;
        }
        // Only the first '=' divides: "--output=a=b.csv" gives the name "--output" and the value
        // "a=b.csv". Without one, substr takes the whole argument as the name.
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        if (!TakesValue(name))
            throw UsageError(FlagOf(options, name) ? name + " takes no value"
                                                   : "unknown option " + name);
        std::string value;
        if (equals != std::string::npos) {
            // "--if=" gives an empty value and does not reach for the next argument.
            value = arg.substr(equals + 1);
        } else if (k + 1 < args.size()) {
            // The next argument is taken whatever it looks like, so "--deviation -5" works, and
            // "--if --utf8" makes "--utf8" the value. Advancing k keeps the loop from reading it
            // again.
            value = args[++k];
        } else {
            throw UsageError(name + " needs a value");
        }
        TakeValue(options, name, value);
    }
    return options;
}

Frequency NumberOption(const std::string& utf8) {
    // Converted before parsing, so that a text which does not convert is refused here while the
    // message can still quote the original.
    const std::optional<std::string> text = ExactCp1251(utf8);
    if (!text)
        throw NotAnInteger(EscapeMalformedUtf8(utf8));
    return ParseInteger(*text);
}

}  // namespace tampel
