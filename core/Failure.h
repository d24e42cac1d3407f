// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <stdexcept>
#include <string>
#include <utility>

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

// A failed save that left a file of its own at a path (in full, as data,
// never to be read back from the message): what() is "Stream write error",
// Note() the line a display adds to say what and where that file is.
class LeftFileError : public FileStreamError {
public:
    const std::string& LeftPath() const { return path_; }
    const std::string& Note() const { return note_; }

protected:
    LeftFileError(std::string path, std::string note)
        : FileStreamError("Stream write error"), path_(std::move(path)), note_(std::move(note)) {}

private:
    std::string path_;
    std::string note_;
};

// The complete new file is kept at KeptPath(): the save had begun to write
// over the old file, or could not remove its own complete copy.
class KeptSaveError : public LeftFileError {
public:
    explicit KeptSaveError(const std::string& keptPath)
        : LeftFileError(keptPath, KeptSaveNote(keptPath)) {}

    const std::string& KeptPath() const { return LeftPath(); }

    // The line that names where the complete new file is kept.
    static std::string KeptSaveNote(const std::string& keptPath) {
        return "The new file is kept as " + keptPath;
    }
};

// An unfinished new file, which holds no complete save, could not be removed.
class UnfinishedFileLeftError : public LeftFileError {
public:
    explicit UnfinishedFileLeftError(const std::string& leftPath)
        : LeftFileError(leftPath, UnfinishedFileNote(leftPath)) {}

    static std::string UnfinishedFileNote(const std::string& leftPath) {
        return "The unfinished file " + leftPath + " could not be removed";
    }
};

}  // namespace tampel
