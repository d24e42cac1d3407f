// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "ReportOutput.h"

#include <cstdio>

#include "Failure.h"

namespace tampel {

// Sends the report to one destination, chosen once in the constructor: the named file, the console
// window, or stdout's own bytes when neither optional holds a value.
ReportOutput::ReportOutput(const std::optional<std::string>& file) {
    if (file)
        file_.emplace(*file, *file);
    else
        console_ = ConsoleText::Of(stdout);
}

void ReportOutput::Write(std::string_view bytes) {
    if (file_) {
        file_->Write(bytes);
    } else if (console_) {
        console_->Write(bytes, encoding_);
    } else if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) {
        throw StreamWriteError();
    }
}

void ReportOutput::Finish() {
    if (file_) {
        file_->Commit();
        return;
    }
    if (console_)
        console_->Finish();
    // Buffered bytes may first fail to go out here, so both results count; fclose runs only after
    // a good flush.
    if (std::fflush(stdout) != 0 || std::fclose(stdout) != 0) {
        throw StreamWriteError();
    }
}

}  // namespace tampel
