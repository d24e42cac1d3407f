// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <string_view>
#include <memory>

#include "ByteOutput.h"
#include "LineSink.h"

namespace tampel {

// How lines go out: as they are with CR LF (the report, CSV), as they are
// with LF (JSON), or converted from Windows-1251 to UTF-8 with LF.
enum class LineForm { CrLf, Lf, Utf8Lf };

// Streams lines to the output as they come, in the given form. Nothing is
// held beyond one output block. A failed write ends the search with its
// FileStreamError. The per-line calls are inline, so that a writer of lines
// that knows this class makes no call per line.
class ReportWriter final : public LineSink {
public:
    ReportWriter(ByteOutput& out, LineForm form);

    void AddLine(std::string_view line) override {
        // end_ is read and written once, as a store through a char pointer
        // could change it.
        char* at = end_;
        if (line.data() == at)
            at += line.size();  // built in the room LineRoom gave, with space for its break
        else
            at = Copy(line);
        if (form_ == LineForm::CrLf)
            *at++ = '\r';
        *at++ = '\n';
        end_ = at;
    }

    // Room at the end of the block, with space for the line break after it;
    // own for a line converted to UTF-8 on its way.
    char* LineRoom(std::size_t size, char* own) override {
        return form_ != LineForm::Utf8Lf && size + 2 <= Room() ? end_ : RoomAfterFlush(size, own);
    }

    // Writes what is buffered and puts the report in place; throws
    // FileStreamError.
    void Finish();

private:
    std::size_t Room() const { return static_cast<std::size_t>(blockEnd_ - end_); }
    // Copies a line built elsewhere into the block, converted as the form
    // says, and leaves room for its break; returns where the break goes.
    char* Copy(std::string_view line);
    // LineRoom for a line that does not fit in what is left of the block.
    char* RoomAfterFlush(std::size_t size, char* own);
    // Copies bytes into the block, writing out what it holds first when they
    // do not fit; bytes longer than a block go out at once.
    void Put(std::string_view bytes);
    void Flush();

    ByteOutput& out_;
    LineForm form_;
    // Left uninitialised: a short report touches only the pages it fills.
    std::unique_ptr<char[]> block_;
    char* end_;  // where the next byte goes in block_
    char* blockEnd_;
};

}  // namespace tampel
