// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ByteOutput.h"
#include "FileSave.h"

namespace tampel {

// Where tampel-find's report goes: standard output, or the file named by -o,
// which is saved whole or not at all; a file written over in place (another
// user's, a mount point) keeps a complete copy beside it, FILE.new, while
// its old bytes change, and a failure from then on names that copy.
class ReportOutput final : public ByteOutput {
public:
    // Throws FileStreamError "Cannot create file FILE".
    explicit ReportOutput(const std::optional<std::string>& file);

    // Throws FileStreamError "Stream write error".
    void Write(std::string_view bytes) override;
    // Puts the whole report in place; standard output is flushed and
    // closed, so that nothing more can be written to it. Throws
    // FileStreamError "Stream write error", or KeptSaveError when the old
    // file had begun to change (its message names the copy kept).
    void Finish() override;

private:
    std::optional<FileSave> file_;
};

}  // namespace tampel
