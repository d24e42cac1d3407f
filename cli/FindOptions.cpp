#include "FindOptions.h"

namespace tampel {

const char* const kFindUsage =
    "usage: tampel-find [--if HZ] [--deviation HZ] [-o FILE] [--utf8] [CRYSTAL_FILE]\n"
    "       tampel-find --help | --version\n"
    "\n"
    "Finds every crystal pair (TX, RX) and harmonic n = 1..11 with n*TX - IF\n"
    "within the deviation of RX, and writes the report: Windows-1251 lines\n"
    "ended by CR LF, as the program's report file holds them.\n"
    "\n"
    "  --if HZ          intermediate frequency (default 465000)\n"
    "  --deviation HZ   permitted deviation (default 500)\n"
    "  -o, --output FILE  write the report to FILE instead of standard output\n"
    "  --utf8           write UTF-8 lines ended by LF, for reading in a terminal\n"
    "  CRYSTAL_FILE     the crystal list (default Tampel.dat; - reads standard input)\n"
    "  --version        show the version and exit\n";

std::optional<FindOptions> ParseFindOptions(const std::vector<std::string>& args) {
    FindOptions options;
    bool haveFile = false;
    bool optionsEnded = false;
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string& arg = args[k];
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            if (haveFile)
                return std::nullopt;
            options.crystalFile = arg;
            haveFile = true;
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        if (arg == "--version") {
            options.version = true;
            continue;
        }
        if (arg == "--utf8") {
            options.utf8 = true;
            continue;
        }
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const bool isOutput = name == "-o" || name == "--output";
        std::string* target = name == "--if"          ? &options.intermediate
                              : name == "--deviation" ? &options.deviation
                                                      : nullptr;
        if (target == nullptr && !isOutput)
            return std::nullopt;
        std::string value;
        if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (k + 1 < args.size()) {
            value = args[++k];
        } else {
            return std::nullopt;
        }
        if (isOutput) {
            if (value.empty())
                return std::nullopt;
            options.outputFile = value;
        } else {
            *target = value;
        }
    }
    return options;
}

}  // namespace tampel
