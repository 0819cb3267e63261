#pragma once
// The lock files Firebird 3's embedded engine opens in its lock folder. It opens them by name,
// creating them when missing, and follows a link there, then sets the file's mode (and, run as
// root, hands it to the firebird user) by name too: whoever may add entries to the folder can
// turn another file of the engine's user into a lock table. Before an attach, every name the
// engine will open there must be missing or a plain file of its own.
#include <QString>

#include <functional>
#include <QStringList>

#include <sys/stat.h>
#include <sys/types.h>

namespace platform {

// The key the engine names a database's lock files by: the bytes of the file's device number
// and then of its inode number, as this machine stores them (least significant first here),
// in hexadecimal.
QString firebirdFileKey(dev_t device, ino_t inode);

// The names the engine opens in its lock folder for `database` (reached by `stat`): those of
// every attach (fb_init, the trace table, the database's lock table) and those of events,
// monitoring and user mappings; empty when the file cannot be reached (the attach then says why).
QStringList firebirdLockFileNames(const QString &database);

// What is wrong with the entry `path` at a lock file's name, in Portuguese, as lstat shows it in
// `st` (`target`: where a link leads, when known): a sentence naming the entry, what it is,
// where a link leads, its owner and group; empty for a plain file with one name.
QString lockEntryProblem(const QString &path, const struct stat &st, const QString &target);

// Why the engine may not open its lock files for `database` in `folder`, in Portuguese (a
// sentence naming the entry, what it is, where a link leads, its owner and group); empty when
// every one is missing or a plain file with one name (another user's too: the database's users
// share the folder). The trace sessions' files there (fb_trace_*) are checked as well. Missing
// names the engine opens at every attach are made here first, without following a link (mode
// 0660, as the engine leaves them), so none can be planted between this check and the attach.
// `held` (folder descriptor, name) passes over a name whose lock file this process already holds:
// its engine keeps using that file, whatever entry is at the name now.
QString firebirdLockFilesProblem(const QString &folder, const QString &database,
                                 const std::function<bool(int, const char *)> &held = {});

// Why a process of root's may not use `folder` as a lock folder, in Portuguese: someone other
// than root may add or replace entries there (its owner, its group's or others' write bits, an
// access list or default list, or a folder or link on its path that another user may change; a
// group by its write bit, whoever its members are now); empty when only root may, and when it is
// missing, a link or no folder (the lock folder's own rule names those). A relative name is taken
// from the working folder, as the engine takes it.
QString rootOnlyFolderProblem(const QString &folder);

// Why someone other than this process's user and root may change `folder`, in Portuguese: it is
// missing, a link or no folder, or someone else may add or replace entries there or on its path,
// as for root above (for root, that very rule; for another user, a group counts by its members,
// each of them this user). Empty when only they may.
QString othersMayChangeFolder(const QString &folder);

} // namespace platform
