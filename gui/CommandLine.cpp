#include "CommandLine.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "CrystalList.h"
#include "Version.h"

namespace {

std::string Usage() {
    return "usage: Tampel [--help | --version]\n"
           "\n"
           "Tampel picks quartz crystals for AM/FM radio stations: every pair of a\n"
           "transmitter crystal TX and a receiver crystal RX, and every harmonic\n"
           "n = " +
           std::to_string(tampel::FirstHarmonic) + ".." + std::to_string(tampel::LastHarmonic) +
           ", with n*TX - IF within the permitted deviation of RX.\n"
           "\n"
           "It reads the crystal list Tampel.dat, one frequency in hertz per line, from\n"
           "the folder it is started in, and its crystal list editor saves it there.\n"
           "To work with the list in another folder, start it in that folder:\n"
           "\n"
           "    cd ~/radio && Tampel\n"
           "\n"
           "Started from the application menu, it usually starts in your home folder.\n"
           "\n"
           "  -h, --help   show this text and exit\n"
           "  --version    show the version and exit\n"
           "\n"
           "tampel-find runs the same search on the command line; see tampel-find(1).\n";
}

}  // namespace

std::optional<int> AnswerCommandLineRequest(int argc, char** argv) {
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--help") == 0 || std::strcmp(argv[k], "-h") == 0) {
            std::fputs(Usage().c_str(), stdout);
            return 0;
        }
        if (std::strcmp(argv[k], "--version") == 0) {
            std::printf("Tampel %s\n", tampel::kVersion);
            return 0;
        }
    }
    return std::nullopt;
}
