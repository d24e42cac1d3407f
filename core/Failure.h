// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <stdexcept>
#include <string>

namespace tampel {

// Every failure the program reports carries one message text (UTF-8) and
// nothing else; the window layer shows it in the error display.
class Failure : public std::runtime_error {
public:
    explicit Failure(const std::string& message) : std::runtime_error(message) {}
};

// Text that is not an integer in the accepted syntax.
class ConversionError : public Failure {
public:
    using Failure::Failure;
};

// The crystal list reader could not open, read or close its file.
class InOutError : public Failure {
public:
    using Failure::Failure;
};

// Loading or saving a whole file: "Cannot open file ...", "Cannot create
// file ...", "Stream read error", "Stream write error".
class FileStreamError : public Failure {
public:
    using Failure::Failure;
};

// A file that opened but could not be read to its end.
class StreamReadError : public FileStreamError {
public:
    StreamReadError() : FileStreamError("Stream read error") {}
};

// The conversion failure's message, quoting the text (UTF-8).
inline ConversionError NotAnInteger(const std::string& quoted) {
    return ConversionError("'" + quoted + "' is not a valid integer value");
}

// The save failures' messages, in one place.
inline FileStreamError CannotCreateFile(const std::string& shownName) {
    return FileStreamError("Cannot create file " + shownName);
}
inline FileStreamError StreamWriteError() {
    return FileStreamError("Stream write error");
}

// A save that failed after it had begun to write over the old file: the
// complete new file is kept at keptPath, which the message's second line
// names.
class KeptSaveError : public FileStreamError {
public:
    explicit KeptSaveError(const std::string& keptPath)
        : FileStreamError("Stream write error\n" + KeptSaveNote(keptPath)) {}

    // The line that names where the complete new file is kept.
    static std::string KeptSaveNote(const std::string& keptPath) {
        return "The new file is kept as " + keptPath;
    }
};

}  // namespace tampel
