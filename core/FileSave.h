#pragma once

#include <string>
#include <string_view>

namespace tampel {

// One save of the file at a path (UTF-8), written so that the user's file is
// never lost, exposed or mistaken for another:
// - a regular or a new file is written to an unnamed (or else hidden)
//   temporary file in its folder, synced, given the old file's extended
//   attributes and ACLs (as far as the file system takes them), owner, group
//   and permissions (a new file: 0666 less the umask), and renamed over it;
//   until Commit the old file stays as it was, and a failed or abandoned
//   save leaves no temporary file;
// - the file is the one the path names when the save opens it: a file
//   replaced or removed meanwhile is looked up again, never written;
// - a file whose owner or group the new file cannot be given, one the
//   rename may not replace (a sticky folder) and a mount point get the
//   temporary file's bytes copied in at Commit, so they keep what they are;
// - a symbolic link stays a link: the file it leads to is saved;
// - a FIFO or a device is written directly, never replaced;
// - a file the user may not write is refused;
// - a file the user may write in a folder the user may not write is emptied
//   and written in place: the one case in which a failure loses the old bytes.
class FileSave {
public:
    // Opens the save without blocking (a FIFO with no reader fails at once).
    // Throws FileStreamError "Cannot create file " + shownName.
    FileSave(const std::string& path, const std::string& shownName);
    FileSave(const FileSave&) = delete;
    FileSave& operator=(const FileSave&) = delete;
    // Without Commit: the old file as it was, no temporary file left.
    ~FileSave();

    // Appends bytes. Throws FileStreamError "Stream write error"; the save
    // can then only be abandoned.
    void Write(std::string_view bytes);
    // Syncs the bytes to the disk and puts the file in place; the folder is
    // synced after the rename as well as it can be. Throws FileStreamError
    // "Stream write error", and then nothing was replaced.
    void Commit();

private:
    void Abandon() noexcept;

#if defined(_WIN32)
    void* handle_;
    std::wstring target_;
    std::wstring temporary_;  // empty when the file is written directly
    bool replacesExisting_ = false;
#else
    void CopyIntoExisting();

    int fd_ = -1;
    int existing_ = -1;  // the old file, while it may yet take the bytes in place
    int folder_ = -1;
    std::string targetName_;
    std::string temporaryName_;        // empty while the temporary file has no name
    bool copiesIntoExisting_ = false;  // the old file cannot be replaced
#endif
    bool direct_ = false;
    bool failed_ = false;
};

// Saves bytes as the whole new content of the file at path.
// Throws FileStreamError "Cannot create file " + shownName, or "Stream write
// error".
void SaveFile(const std::string& path, std::string_view bytes, const std::string& shownName);

// Removes the temporary file of a save under way, if it has a name. Safe in a
// signal handler of a program that is being ended.
void RemoveUnfinishedSave() noexcept;

// Makes a file-size limit an ordinary write error ("Stream write error")
// instead of a signal that ends the program.
void TreatFileSizeLimitAsWriteError();

}  // namespace tampel
