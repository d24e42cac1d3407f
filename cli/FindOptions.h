#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tampel {

// The command line of tampel-find, as given; the numbers are still text so
// that they convert (and fail) in the program's order.
struct FindOptions {
    std::string intermediate = "465000";
    std::string deviation = "500";
    std::string crystalFile = "Tampel.dat";
    std::optional<std::string> outputFile;
    bool utf8 = false;
    bool help = false;
    bool version = false;
};

// Returns nothing when the arguments are not of the accepted form.
std::optional<FindOptions> ParseFindOptions(const std::vector<std::string>& args);

extern const char* const kFindUsage;

}  // namespace tampel
