#pragma once
// May a user put a new file under a name in a folder by a rename, replacing the entry there?
// The checked save asks before it writes anything, and a run asks for each file before it
// starts, so that a refusal comes with its reason and nothing half done. Only refusals by
// permission are answered here (the folder's and the file's modes, access lists, the sticky
// bit); any other failure (a read-only disk, a share that went away) is left to the step
// itself to report.
#include <QByteArray>
#include <QString>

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
// the superuser may do anything): whether root may hand a new file over to that user. What
// cannot be read counts as a refusal.
Replace userMayReplace(int folderFd, const QByteArray &name, uid_t uid);

// Why a save may not replace the file, in Portuguese; empty for Allowed.
QString replaceRefusalReason(Replace r);

} // namespace platform
