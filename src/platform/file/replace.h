#pragma once
// May a user put a new file under a name in a folder by a rename, replacing the entry there?
// The checked save asks before it writes anything, and a run asks for each file before it
// starts, so that a refusal comes with its reason and nothing half done. Only refusals by
// permission are answered here (the folder's and the file's modes, access lists, the sticky
// bit); any other failure (a read-only disk, a share that went away) is left to the step
// itself to report.
#include <QByteArray>
#include <QString>

#include <sys/stat.h>
#include <sys/types.h>

namespace platform {

enum class Replace {
    Allowed,
    FolderClosed, // no write and search on the folder
    FileClosed,   // the file there may not be written, so the save does not replace it
    Sticky,       // a sticky folder where neither the file nor the folder is the user's
};

// The current effective user, with the process's own credentials (faccessat AT_EACCESS, its
// groups, access lists; the superuser's override of the sticky bit as its capabilities say):
// may it put a new file under `name` in the folder open as `folderFd` by a rename, replacing
// the entry there, if any? A link under the name is judged as the entry it is, not followed.
Replace mayReplace(int folderFd, const QByteArray &name);

// The same question for another user, by the modes alone (its groups from the user database;
// the superuser may do anything). What cannot be read counts as a refusal.
Replace userMayReplace(int folderFd, const QByteArray &name, uid_t uid);

// Whether `uid` may replace a file of `entryOwner`'s in the folder by a rename (write and search
// on the folder; under the sticky bit only where one of them owns the folder or `uid` owns the
// file): the superuser hands a new file to the older file's owner only where that user could
// replace the superuser's file anyway. FileClosed is never the answer here.
Replace userMayReplaceFileOf(int folderFd, uid_t entryOwner, uid_t uid);

// Why a save may not replace the file, in Portuguese; empty for Allowed.
QString replaceRefusalReason(Replace r);

// The user's own protection against writing, which the user lifts alone: where the entry that
// mayReplace's answer `r` refused (`refused`: the file for FileClosed, the folder for
// FolderClosed) is the effective user's and its owner's bits lack write (a folder's, write or
// search), the permissions chmod gives back ("u+w", "u+x", "u+wx"). Empty for any other
// refusal, which only the entry's owner or an administrator lifts.
QString ownProtectionChmod(Replace r, const struct stat &refused);

// Why a save may not replace `name` in the folder open as `folderFd`, in Portuguese, with the way
// out where the file or the folder is the user's own and protected against writing; empty for
// Allowed.
QString replaceRefusalReason(int folderFd, const QByteArray &name, Replace r);

} // namespace platform
