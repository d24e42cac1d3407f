// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string_view>

namespace tampel {

// How bytes are to be read as text. ASCII (CSV, JSON, the help) reads the
// same in both.
enum class TextEncoding { Windows1251, Utf8 };

// Where tampel-find's writers put their bytes, a block at a time: standard
// output or a file (ReportOutput), or memory for a check that reads the
// bytes back at once.
class ByteOutput {
public:
    virtual ~ByteOutput() = default;

    // Adds bytes after those written; throws FileStreamError when they
    // cannot go out.
    virtual void Write(std::string_view bytes) = 0;
    // The encoding of the bytes that Write is given from now on
    // (Windows-1251 until told). Only an output that shows them as text, a
    // console window, needs it: the others take bytes as they are.
    virtual void SetEncoding(TextEncoding) {}
    // Ends the output: puts what was written in place and writes nothing
    // more. Throws FileStreamError (or KeptSaveError, see ReportOutput).
    virtual void Finish() = 0;
};

}  // namespace tampel
