#pragma once
// The embedded Firebird engine opens its lock files by name in its lock folder, following a
// link, then sets their mode and owner by name too; a check before an attach cannot keep a
// writer of that folder from swapping an entry for a link a moment later. So every executable
// that may open a local database carries this guard: it defines open, open64, creat, creat64,
// fopen, fopen64, chmod, chown, utime, stat, stat64, close, unlink, remove and rename and exports
// them, so that the engine's calls (libfbclient and its plugins reach them through the dynamic
// linker) come here first. A call whose path ends in a name beginning with "fb", in the folder
// the engine keeps its lock files in ($FIREBIRD_LOCK, else /tmp/firebird; the same device and
// inode), acts on that entry only through a descriptor opened without following a link, and only
// when it is a regular file with one name; any other entry there is refused (ELOOP for a link,
// EMLINK for a second name, EISDIR for a folder, ENXIO for anything else) and recorded. stat
// there follows no link either (the engine looks its open lock files up by what stat gives).
//
// While this process still holds a lock file it opened there as a regular file with one name (a
// descriptor the guard gave it is open, or the engine closed the last one but still holds the
// same database's lock table: it closes its monitoring table and opens it again by name when it
// lets the database go), a second name added to that file or another entry put at its name
// changes nothing for it: the name leads this process to the file it holds. Other processes are
// refused as before. The guard forgets a name once this process removes or renames it, and keeps
// no descriptor of its own beyond that hold.
//
// Linked whole into executables only (CMake does it for every executable that links the database
// layer), never as a shared library: the program's folder may be one others can write.
#include <climits>

#include <sys/stat.h>

namespace platform {

// A lock-file entry the guard refused, as it was then.
struct RefusedLockEntry {
    char path[PATH_MAX];   // as the caller named it
    struct stat st;        // the entry itself (a link's own owner, not its target's)
    char target[PATH_MAX]; // where a link led; empty when unknown or no link
    int error;             // the error the call returned
};

// The last entry refused since forgetRefusedLockEntry; false when none. Thread-safe.
bool lastRefusedLockEntry(RefusedLockEntry &entry);
void forgetRefusedLockEntry();

// Whether this process holds the lock file at `name` in the folder `dir` (as above: whatever entry
// is at that name now, the guard leads this process's engine to that file). Thread-safe.
bool holdsLockFileAt(int dir, const char *name);

} // namespace platform
