// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string_view>

namespace tampel {

// Where tampel-find's writers put their bytes, a block at a time: standard
// output or a file (ReportOutput), or memory for a check that reads the
// bytes back at once.
class ByteOutput {
public:
    virtual ~ByteOutput() = default;

    // Adds bytes after those written; throws FileStreamError when they
    // cannot go out.
    virtual void Write(std::string_view bytes) = 0;
    // Ends the output: puts what was written in place and writes nothing
    // more. Throws FileStreamError (or KeptSaveError, see ReportOutput).
    virtual void Finish() = 0;
};

}  // namespace tampel
