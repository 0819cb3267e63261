#pragma once
// The embedded engine's lock files, where its ServerMode shares a database file between
// processes (Classic, SuperClassic): the engine opens them by name in the shared lock folder and
// would follow a link there, so an entry planted at such a name by another user of the folder
// would turn a file of the user who runs the program (root's: any file) into a lock table.
// Checked before every attach of a local database, after the lock folder itself (lock_folder.h),
// for a clear box; an entry swapped in after the check meets the guard of
// platform/file/lockguard.h, whose refusal fails the attach and is told in the same words
// (lockEntryFailure).
#include "app/lock_folder.h"

#include <QString>

// Why this process may not attach the local `database` with the lock folder in force, in
// Portuguese, ending the program: run as root with a lock folder that someone other than root
// may change, or an entry at a lock file's name that is not a plain file. Empty when it may, and
// always in an exclusive mode or when the engine's configuration could not be read (the lock
// folder's refusal says so).
QString lockFilesRefusal(const QString &database);
QString lockFilesRefusal(const EngineConfig &config, const QString &database);

// Why the attach that raised `error` failed, when this process's engine was kept from an entry at
// a lock file's name that is no plain file with one name (a link, a second name, a pipe, a
// folder: platform/file/lockguard.h refuses them at every open, also one planted after the check
// above), in Portuguese, in the check's words: the entry, what it was, where a link led, its owner
// and group, and that the database was not opened. Empty for any other failure.
QString lockEntryFailure(const platform::db::EDBEngineError &error);

// What an administrator does about such an entry, in Portuguese.
QString lockEntryAdvice();
