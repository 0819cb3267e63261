#pragma once
// The embedded Firebird engine's lock folder. Unless the environment names one, the engine keeps
// its lock files in a system folder that only root and the firebird group may write, and every
// other user gets "Permission denied" at the first attach.
//
// What a lock folder may be depends on the engine's ServerMode (firebird.conf). In Super, the
// default, the engine keeps each database file to one process, so each user may have a private
// folder of their own. In Classic and SuperClassic it shares the file between processes and
// coordinates them only through the lock folder: two processes with different folders write the
// same file without seeing each other and damage it, and whoever may change the folder (by its
// mode, its access list, or a folder above it) may delete or replace the lock files under them,
// or plant a link that turns a lock file into another file of the user's. There every process
// that opens the database must use one shared folder that only the database's users may change,
// or it is refused.
#include "platform/db/errors.h"

#include <QString>

#include <sys/types.h>

// The engine's configuration as the client library reads it (honouring $FIREBIRD).
struct EngineConfig {
    bool read = false;        // false when it could not be read
    QString serverMode;       // ServerMode as written; empty for the engine's default (Super)
    QString file;             // the firebird.conf the engine reads
    QString root;             // the engine's configuration folder
    QString problem;          // what is wrong with that folder or file, in Portuguese; empty when nothing
    bool rootMissing = false; // the problem is the folder itself (missing, or no folder)
    QString install;          // the installation's folder (the root, unless FIREBIRD names another)
    QString engine;           // the engine that opens local databases, in the library's plugins folder;
                              // empty when unknown
};

// What keeps the engine from reading its configuration in `root` (its folder missing, its
// firebird.conf unreadable): the engine then runs on its defaults, not on the administrator's
// settings. A Portuguese sentence naming the folder or file (the file a link there points to);
// empty when it can read it.
QString engineConfigProblem(const QString &root);

// The firebird.conf the engine reads in `root`: the file its link points to (on Debian the
// library folder's link into /etc), even a missing one; the name in `root` when it is no link.
QString engineConfigFile(const QString &root);

// Reads it once per process and keeps the answer. The engine fixes its lock folder when its
// configuration is first read, so the reading runs in a child process unless FIREBIRD_LOCK names
// a folder that prepareLockFolder keeps.
EngineConfig readEngineConfig();

// Whether the engine keeps each database file to one process: Super (or its other name
// ThreadedDedicated), and the default. Any other name counts as shared.
bool exclusiveMode(const EngineConfig &c);

// The engine's own lock folder when FIREBIRD_LOCK is not set (fixed in the engine, not $TMPDIR).
extern const char *const kEngineLockFolder;

// The lock folder the engine uses: FIREBIRD_LOCK (a relative name from the working folder, as the
// engine takes it), else its own.
QString engineLockFolder();

struct LockFolder {
    QString privateFolder; // the private folder now in FIREBIRD_LOCK; empty when none was set
    QString refusal;       // why no private folder could be had, in Portuguese; empty when none is needed
};

// Runs before the engine's first attach; a relative FIREBIRD_LOCK is made absolute first. When the
// engine's mode is exclusive and FIREBIRD_LOCK is not set, or names a folder that someone other
// than this user and root may change (platform::othersMayChangeFolder: missing, a link, its
// owner, group, mode, access lists, or the folders and links on its path), sets it to the user's
// private folder, and FIREBIRD_TMP too when that is not set or named the same folder; mode 0700:
// "vazerav-firebird" under the runtime folder ($XDG_RUNTIME_DIR), else under the cache folder
// ($XDG_CACHE_HOME, else ~/.cache), else "vazerav-firebird-<uid>" in the temporary folder (one
// where no one else may rename entries: platform::safeTemporaryFolder), else (that name taken by
// another user) a private folder of the program's there, kept to the process's end; with no such
// folder, `refusal` says why. In a shared mode it sets nothing: lockFolderRefusal checks the
// shared folder.
LockFolder prepareLockFolder();
LockFolder prepareLockFolder(const EngineConfig &config);

// Before a local database is attached: in a shared mode, why this process may not open `database`
// with the lock folder in force (FIREBIRD_LOCK's, else the engine's own), in Portuguese, naming
// the folder, its owner and mode and what an administrator does; empty when it may, and always
// in an exclusive mode. The rule is written at its definition. In every mode first: a
// configuration the engine cannot read, or an engine that is missing (the server's package
// removed), named with what to do.
QString lockFolderRefusal(const QString &database);
QString lockFolderRefusal(const EngineConfig &config, const QString &database);

// Makes the folder when missing (one level) and answers whether it is now a folder of the
// current user, not a symbolic link, with mode 0700 (set when it was wider).
bool makePrivateFolder(const QString &folder);

// The reason for a failed attach when the engine could not use its lock folder or a lock file in
// it (its text names the folder or the file), naming them and FIREBIRD_LOCK; empty for any other
// failure.
QString lockFolderFailure(const platform::db::EDBEngineError &error);

// The facts a refusal about the lock folder opens with: the database, the folder (`named`: given
// in FIREBIRD_LOCK) and its owner, group and mode, each on a line of its own after a blank line.
QString lockFolderFacts(const QString &database, const QString &folder, bool named);

// What to check for such a failure, and what to do, in Portuguese: for a lock file the engine gave
// to the firebird group in a folder of another group, the cause its owner shows (a run as root, or
// a member of that group); empty for any other failure.
QString lockFolderAdvice(const platform::db::EDBEngineError &error);
