// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "ByteOutput.h"

namespace tampel {

// A Windows console window that a standard stream goes to. A console shows
// the bytes it is given in its own code page (866 in a Russian cmd.exe), so
// text for one goes as UTF-16 through WriteConsoleW and shows the same
// whatever that code page is; a file or a pipe is given its bytes unchanged,
// so this is only for a console.
class ConsoleText {
public:
    // The console window behind stream (stdout, stderr): nothing when it
    // goes to a file, a pipe or the null device (GetConsoleMode tells), or
    // on another system than Windows.
    static std::optional<ConsoleText> Of(std::FILE* stream);

    // Shows bytes in the given encoding. A UTF-8 character split between
    // two calls is held back until the next; malformed UTF-8 shows as
    // U+FFFD. Throws FileStreamError "Stream write error" when the console
    // takes less than all.
    void Write(std::string_view bytes, TextEncoding encoding);
    // Shows what a last call held back (an unfinished UTF-8 character, as
    // U+FFFD); throws as Write does.
    void Finish();

private:
    explicit ConsoleText(void* handle) : handle_(handle) {}
    void Show(std::string_view utf8);

    void* handle_;
    std::string heldBack_;  // the start of a UTF-8 character the last bytes ended in
};

// Writes UTF-8 text to stream (stderr, say): to its console window as
// ConsoleText does, otherwise its bytes. Returns whether all of it was
// written.
bool WriteText(std::FILE* stream, std::string_view utf8);

}  // namespace tampel
