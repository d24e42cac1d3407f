/*
 * Sends the report to a FileSave when a file is named, else to stdout; Finish must come last,
 * since it commits the file or closes stdout.
 */
#include "ReportOutput.h"

#include <cstdio>

#include "Failure.h"

namespace tampel {

ReportOutput::ReportOutput(const std::optional<std::string>& file) {
    if (file)
        file_.emplace(*file, *file);
}

void ReportOutput::Write(std::string_view bytes) {
    if (file_) {
        file_->Write(bytes);
    } else if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) {
        throw StreamWriteError();
    }
}

void ReportOutput::Finish() {
    if (file_) {
        file_->Commit();
    } else if (std::fflush(stdout) != 0 || std::fclose(stdout) != 0) {
        // fclose is checked too, as it can still report a write error.
        throw StreamWriteError();
    }
}

}  // namespace tampel
