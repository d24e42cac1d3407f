/*
 * Reserves a new temporary file next to the destination, then turns it into the destination by
 * closing and renaming it. A null stream_ means there is nothing left to clean up, so the
 * destructor acts only when Commit was not called. Call Commit once, after the last write.
 */
#include "AtomicFile.h"

#include <random>

#include "Failure.h"

namespace tampel {

AtomicFile::AtomicFile(const std::string& path) : path_(path) {
    std::random_device random;
    for (int attempt = 0; attempt < 16 && stream_ == nullptr; ++attempt) {
        temporary_ = path_;
        temporary_ += ".tmp" + std::to_string(random() % 1000000);
        // "x": never open a file that is already there.
        stream_ = std::fopen(temporary_.string().c_str(), "wbx");
        // With no file of that name there was no clash, so another number would not help.
        if (stream_ == nullptr && !std::filesystem::exists(temporary_))
            break;
    }
    if (stream_ == nullptr)
        throw FileStreamError("Cannot create file " + path);
}

AtomicFile::~AtomicFile() {
    if (stream_ == nullptr)
        return;
    std::fclose(stream_);
    std::error_code ignored;
    std::filesystem::remove(temporary_, ignored);
}

void AtomicFile::Commit() {
    std::FILE* stream = stream_;
    stream_ = nullptr;
    std::error_code error;
    // Closing flushes buffered data, so a late write error shows up before the rename.
    if (std::fclose(stream) == 0)
        std::filesystem::rename(temporary_, path_, error);
    else
        error = std::make_error_code(std::errc::io_error);
    if (error) {
        std::filesystem::remove(temporary_, error);
        throw FileStreamError("Stream write error");
    }
}

}  // namespace tampel
