#pragma once

#include <cstddef>
#include <string>

namespace tampel {

// A file read from its start as a stream of bytes. Failures are the system's
// error codes (errno values; Windows error codes on Windows), for the caller
// to turn into its own message.
class InputFile {
public:
    enum class Kind {
        // Only a regular file is read. Opening never waits: a FIFO or a
        // device is refused with kNotRegularFile at once.
        RegularFile,
        // Whatever the system opens for reading; a FIFO waits for its writer,
        // as it does for any reader.
        AnyFile,
    };

    // The code of a file that is there but is not a regular file.
    static constexpr int kNotRegularFile = -1;

    InputFile() = default;
    ~InputFile();
    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&& other) noexcept;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Standard input; it stays open after Close.
    static InputFile StandardInput();

    // Opens the file at path (UTF-8). Returns 0, or the system's error code,
    // or kNotRegularFile. A folder is refused with the code for access denied
    // (EACCES; ERROR_ACCESS_DENIED on Windows) with either kind.
    int Open(const std::string& path, Kind kind);

    // Reads up to size bytes into buffer. Returns the count, 0 at the end of
    // the data, or -1 with the system's error code in errorCode.
    long Read(char* buffer, std::size_t size, int& errorCode);

    // Closes the file. Returns 0 or the system's error code.
    int Close();

private:
    int descriptor_ = -1;
    bool owned_ = false;
};

}  // namespace tampel
