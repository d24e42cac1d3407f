// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ByteOutput.h"
#include "ConsoleText.h"
#include "FileSave.h"

namespace tampel {

// Where tampel-find's report goes: standard output, or the file named by -o,
// which is saved whole or not at all; a file written over in place (another
// user's, a mount point) keeps a complete copy beside it, FILE.new, while
// its old bytes change, and a failure from then on names that copy.
// Standard output that is a Windows console window is given the report as
// text (ConsoleText), a file or a pipe its bytes unchanged.
class ReportOutput final : public ByteOutput {
public:
    // Throws FileStreamError "Cannot create file FILE".
    explicit ReportOutput(const std::optional<std::string>& file);

    // A console window needs it; a file or a pipe takes the bytes as they
    // are.
    void SetEncoding(TextEncoding encoding) override { encoding_ = encoding; }
    // Throws FileStreamError "Stream write error".
    void Write(std::string_view bytes) override;
    // Puts the whole report in place; standard output is flushed and
    // closed, so that nothing more can be written to it. Throws
    // FileStreamError "Stream write error", or a LeftFileError that names
    // a file the save left: KeptSaveError's KeptPath() the complete copy
    // kept when the old file had begun to change.
    void Finish() override;

private:
    std::optional<FileSave> file_;
    std::optional<ConsoleText> console_;
    TextEncoding encoding_ = TextEncoding::Windows1251;
};

}  // namespace tampel
