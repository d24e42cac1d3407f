// tampel-find: the crystal pair search from the command line.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

#include "AtomicFile.h"
#include "Cp1251.h"
#include "CrystalList.h"
#include "Failure.h"
#include "FindOptions.h"
#include "IntegerText.h"
#include "PairSearch.h"
#include "ReportWriter.h"
#include "TerminalText.h"
#include "Version.h"

namespace {

// The numbers and the crystal list are checked before anything is written; a
// list that loads only in part is a failure, not a partial report.
void Run(const tampel::FindOptions& options) {
    // Arguments arrive as UTF-8; the conversion reads the program's 8-bit text.
    const tampel::Frequency intermediate =
        tampel::ParseInteger(tampel::Utf8ToCp1251(options.intermediate));
    const tampel::Frequency deviation =
        tampel::ParseInteger(tampel::Utf8ToCp1251(options.deviation));
    // "-" is standard input; any file (a pipe too) is read under the list's bound.
    tampel::InputFile list =
        options.crystalFile == "-"
            ? tampel::InputFile::StandardInput()
            : tampel::OpenCrystalList(options.crystalFile, tampel::InputFile::Kind::AnyFile);
    tampel::CrystalTable table;
    tampel::DiscardingSink rows;
    tampel::LoadCrystalList(list, table, rows);

    std::unique_ptr<tampel::AtomicFile> file;
    std::FILE* out = stdout;
    if (options.outputFile) {
        file = std::make_unique<tampel::AtomicFile>(*options.outputFile);
        out = file->Stream();
    }
    tampel::DiscardingSink results;
    tampel::ReportWriter report(out, options.utf8);
    tampel::FindPairs(table, intermediate, deviation, results, report);
    report.Finish();
    if (file)
        file->Commit();
}

}  // namespace

int main(int argc, char** argv) {
#if defined(_WIN32)
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    const auto options = tampel::ParseFindOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!options) {
        std::fputs(tampel::kFindUsage, stderr);
        return 2;
    }
    if (options->help) {
        std::fputs(tampel::kFindUsage, stdout);
        return 0;
    }
    if (options->version) {
        std::printf("tampel-find %s\n", tampel::kVersion);
        return 0;
    }
    try {
        Run(*options);
    } catch (const tampel::Failure& failure) {
        const std::string message = tampel::WithFullStop(failure.what());
        std::fprintf(stderr, "tampel-find: %s\n", tampel::EscapeControls(message).c_str());
        return 1;
    }
    return 0;
}
