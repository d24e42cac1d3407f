#pragma once

namespace tampel {

// Syncs an open file's bytes to its disk, as fsync(2) does. Saves call it
// through this pointer so that tests can stand in a disk that fails.
extern int (*SyncFile)(int fd);

// Called when a save has opened the file and before it checks that the path
// still names that file, so that tests can replace the file in between.
extern void (*AfterSaveOpened)();

}  // namespace tampel
