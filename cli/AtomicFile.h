#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace tampel {

// A file written beside its destination under a temporary name and renamed
// over it on Commit, so a failed run leaves an existing file untouched.
class AtomicFile {
public:
    // Throws FileStreamError "Cannot create file PATH".
    explicit AtomicFile(const std::string& path);
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    // Removes the temporary file unless committed.
    ~AtomicFile();

    std::FILE* Stream() const { return stream_; }
    // Throws FileStreamError "Stream write error".
    void Commit();

private:
    std::filesystem::path path_;
    std::filesystem::path temporary_;
    std::FILE* stream_ = nullptr;
};

}  // namespace tampel
