#include "InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <utility>

#if defined(_WIN32)
#include <io.h>
#include <windows.h>

#include "WidePath.h"
#else
#include <unistd.h>
#endif

namespace tampel {
namespace {

#if defined(_WIN32)

int OpenDescriptor(const std::string& path, InputFile::Kind) {
    // Windows has no FIFOs in its folders: opening never waits. Others may
    // read the file meanwhile but not write it.
    HANDLE handle = CreateFileW(WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return -1;
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY);
    if (descriptor == -1) {
        // The C runtime's table of descriptors is full.
        CloseHandle(handle);
        SetLastError(ERROR_TOO_MANY_OPEN_FILES);
    }
    return descriptor;
}

// The Windows error code of the failure just met.
int LastErrorCode() {
    const DWORD code = GetLastError();
    return code != 0 ? static_cast<int>(code) : ERROR_READ_FAULT;
}

// Why an opened file is not read, or 0. Windows refuses to open a folder
// as a file itself, with ERROR_ACCESS_DENIED.
int Refusal(int descriptor, InputFile::Kind kind) {
    struct _stat64 status {};
    const bool regular =
        _fstat64(descriptor, &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFREG;
    return kind == InputFile::Kind::RegularFile && !regular ? InputFile::kNotRegularFile : 0;
}

long ReadDescriptor(int descriptor, char* buffer, std::size_t size) {
    return _read(descriptor, buffer, static_cast<unsigned>(size < INT_MAX ? size : INT_MAX));
}

int CloseDescriptor(int descriptor) {
    return _close(descriptor);
}

#else

int OpenDescriptor(const std::string& path, InputFile::Kind kind) {
    // Without O_NONBLOCK, opening a FIFO waits until someone opens it for
    // writing; a regular file reads the same either way.
    const int waiting = kind == InputFile::Kind::RegularFile ? O_NONBLOCK : 0;
    return open(path.c_str(), O_RDONLY | O_CLOEXEC | waiting);
}

// Why an opened file is not read, or 0. A folder opens for reading here, but
// is refused as Windows refuses it: access denied, whatever kind is asked for.
int Refusal(int descriptor, InputFile::Kind kind) {
    struct stat status {};
    if (fstat(descriptor, &status) != 0)
        return errno;
    if (S_ISDIR(status.st_mode))
        return EACCES;
    return kind == InputFile::Kind::RegularFile && !S_ISREG(status.st_mode)
               ? InputFile::kNotRegularFile
               : 0;
}

long ReadDescriptor(int descriptor, char* buffer, std::size_t size) {
    ssize_t count;
    do {
        count = read(descriptor, buffer, size);
    } while (count < 0 && errno == EINTR);
    return static_cast<long>(count);
}

int CloseDescriptor(int descriptor) {
    return close(descriptor);
}

int LastErrorCode() {
    return errno;
}

#endif

}  // namespace

InputFile::~InputFile() {
    if (owned_)
        CloseDescriptor(descriptor_);
}

InputFile::InputFile(InputFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)),
      owned_(std::exchange(other.owned_, false)) {}

InputFile& InputFile::operator=(InputFile&& other) noexcept {
    if (this != &other) {
        if (owned_)
            CloseDescriptor(descriptor_);
        descriptor_ = std::exchange(other.descriptor_, -1);
        owned_ = std::exchange(other.owned_, false);
    }
    return *this;
}

InputFile InputFile::StandardInput() {
    InputFile file;
    file.descriptor_ = 0;
#if defined(_WIN32)
    _setmode(0, _O_BINARY);
#endif
    return file;
}

int InputFile::Open(const std::string& path, Kind kind) {
    const int descriptor = OpenDescriptor(path, kind);
    if (descriptor < 0)
        return LastErrorCode();
    if (const int refusal = Refusal(descriptor, kind)) {
        CloseDescriptor(descriptor);
        return refusal;
    }
    if (owned_)
        CloseDescriptor(descriptor_);
    descriptor_ = descriptor;
    owned_ = true;
    return 0;
}

long InputFile::Read(char* buffer, std::size_t size, int& errorCode) {
    const long count = ReadDescriptor(descriptor_, buffer, size);
    if (count < 0)
        errorCode = LastErrorCode();
    return count;
}

int InputFile::Close() {
    if (!owned_)
        return 0;
    owned_ = false;
    return CloseDescriptor(std::exchange(descriptor_, -1)) == 0 ? 0 : LastErrorCode();
}

}  // namespace tampel
