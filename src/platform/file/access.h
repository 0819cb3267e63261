#pragma once
// Who may change a folder or a file besides the users a caller trusts: its owner, the members of
// the groups its mode or access list lets write it, the users its access list names, everyone
// where others may write, and whoever may put another entry in its place through a folder or a
// link on its path. The caller keeps its own rules (whom it trusts, what it accepts); this answers
// the question the same way for all of them.
#include <QByteArray>

#include <functional>
#include <map>
#include <set>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

namespace platform {

// The kind of a disk that may store no Unix modes, where the entry open as `fd` lies: "FAT",
// "exFAT", "NTFS" (both drivers), "SMB/CIFS" (a Windows share), "FUSE" (exFAT and NTFS drivers,
// the desktop's gvfs view of a share, smbnetfs, views with fixed modes), "vboxsf" (a VirtualBox
// shared folder), "9p" (a virtual machine's or WSL's share); null for any other disk.
// What such a disk shows as owner and mode may be made up: it says nothing of who else may
// change the entry. Only a hint where the caller can ask the disk (a file there that shows the
// mode it was given keeps modes after all).
const char *modelessDisk(int fd);
// The same by the disk's type, as statfs() gives it
const char *modelessDiskKind(unsigned long type);
inline bool diskMayLackModes(int fd) { return modelessDisk(fd) != nullptr; }
// The same for a file about to be made at `path` (its folders too, where missing): the kind of
// such a disk that it, or a folder on the way to it, would lie on, as untrustedFile() would find
// it once made; null for none (or a way that cannot be walked).
const char *modelessDiskFor(const QByteArray &path);

// Bits as in a mode: 4 read, 2 write, 1 search or run.
constexpr int kWriteBit = 2, kAllBits = 7;

// An entry's permissions as the kernel checks them: its mode, or its access list where it has one
// (the mode's group bits are then the list's mask).
struct Permissions {
    uid_t owner = 0;
    gid_t group = 0;
    int ownerBits = 0;
    int groupBits = 0;
    int otherBits = 0;
    int mask = 7;
    std::map<uid_t, int> users; // named entries
    std::map<gid_t, int> groups;
};

// The permissions of the entry at `path`, already looked at (`st`), mode and access list; 0, or
// the error number when its access list cannot be read. A disk without access lists gives the mode's.
int permissionsOf(const QByteArray &path, const struct stat &st, Permissions &p);

// The same for an entry open as `fd`: what was judged is what the caller goes on to use.
int permissionsOf(int fd, const struct stat &st, Permissions &p);

// A folder's default access list (what entries made in it get); no entry at all where it has none.
// 0, or the error number when it cannot be read.
int defaultPermissionsOf(const QByteArray &path, Permissions &p);

// Whether `uid` gets every bit of `want`, as the kernel decides: the owner's entry, else a named
// user's, else any group entry of the user's (its groups by the user database) that gives them
// all (none given when a group entry matches and none gives them), else the others'. The superuser
// gets everything.
bool permits(const Permissions &p, uid_t uid, int want);

// Whether every user may write it: no entry between the owner's and the others' keeps anyone out.
bool openToAll(const Permissions &p);

// The users an entry lets write, the superuser left out, and whether others may.
struct Writers {
    bool everyone = false;
    std::set<uid_t> users;
};
Writers writersOf(const Permissions &p);

using Trusted = std::function<bool(uid_t)>;

// How a group that may write an entry counts: by its members now, each asked of `trusted`, or by
// its write bit alone, whoever its members are now (membership changes without the entry
// changing: the stricter rule, for the superuser's runs).
enum class GroupRule { Members, WriteBit };

// One who may change an entry without being trusted: the first found, for the caller's refusal.
struct Outsider {
    enum Kind {
        None,
        Group,       // a member of the owning group, which may write
        ListUser,    // a user the access list names
        ListGroup,   // a member of a group the access list names
        DefaultUser, // a user the default list lets write what is made in the folder
        DefaultGroup,
    } kind = None;
    uid_t user = 0; // for a group, a member `trusted` refuses (kNoUser: none, a group counted by its bit)
    gid_t group = 0;
};
constexpr uid_t kNoUser = uid_t(-1);

// Among the users that an entry's group and named entries let write it, and those its default list
// lets write what is made in it (`defaults`, when given), one that `trusted` refuses; under
// GroupRule::WriteBit, any group that may write. The owner and others are the caller's to judge.
Outsider untrustedWriter(const Permissions &p, const Permissions *defaults, const Trusted &trusted,
                         GroupRule groups = GroupRule::Members);

// An entry the kernel goes through to reach a path's last entry: a folder, or a link it follows.
struct OnPath {
    QByteArray path;
    struct stat st {};
};

// The entries on the way to `path`'s last one, from "/", links followed as the kernel follows
// them (a relative path from the working folder, as the kernel takes it); 0, or the error number
// when the path cannot be walked.
int walkPath(const QByteArray &path, std::vector<OnPath> &entries);

// The first entry on the way to `path` through which someone `trusted` refuses may put another
// entry in its place: one such user owns it, or (a folder without the sticky bit, where only an
// entry's owner renames it) may write it, a group counted by `groups`. A link is never changed,
// only replaced through its folder.
struct PathChange {
    enum Kind {
        None,
        Unwalkable, // the path cannot be walked (`error`)
        Owner,      // `entry` belongs to an untrusted user
        Unreadable, // `entry`'s access list cannot be read (`error`)
        OpenToAll,  // anyone may write `entry`, a folder without the sticky bit
        Writer,     // `outsider` may write `entry` (a group or a named entry)
    } kind = None;
    OnPath entry;
    int error = 0;
    Outsider outsider;
};
PathChange untrustedOnPath(const QByteArray &path, const Trusted &trusted, GroupRule groups = GroupRule::Members);

// Whether someone `trusted` refuses may change the file open as `fd`, reached by the absolute
// `path`, or put another file in its place: its owner, its group's, access list's or others'
// write, the folders and links on the way to it and, where `path` itself is a link, to what the
// link leads to. The file judged is the one open: a caller reads it through `fd`. A file on a
// disk that may store no modes, or reached through a folder on one, may be changed by anyone
// for all its modes show (a share's server, another computer, a user of a disk mounted for all).
struct FileChange {
    enum Kind {
        None,
        Unreadable, // the file or its access list cannot be looked at (`error`)
        NotRegular, // a pipe, a device or a folder: what it gives may come from anyone
        NoModes,    // the file, or a folder on the way to it (`path.entry`), lies on a `disk` that
                    // may store no modes
        Owner,      // the file belongs to an untrusted user
        OpenToAll,  // anyone may write it
        Writer,     // `outsider` may write it (a group or a named entry)
        Path,       // on the way to it (`path`): a folder, or a link, an untrusted user may change
        Moved,      // `path` leads to another file by now
    } kind = None;
    struct stat st {}; // the file's
    int error = 0;
    const char *disk = nullptr; // for NoModes, as modelessDisk() names it
    Outsider outsider;
    PathChange path;
};
FileChange untrustedFile(int fd, const QByteArray &path, const Trusted &trusted);

} // namespace platform
