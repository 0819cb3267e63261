#include "platform/file/access.h"
#include "platform/file/accounts.h"

#include <QList>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <deque>
#include <optional>

#include <acl/libacl.h>
#include <fcntl.h>
#include <sys/acl.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace platform {

namespace {

int bitsOf(acl_entry_t e)
{
    acl_permset_t set = nullptr;
    if (::acl_get_permset(e, &set) != 0)
        return 0;
    return (::acl_get_perm(set, ACL_READ) == 1 ? 4 : 0) | (::acl_get_perm(set, ACL_WRITE) == 1 ? 2 : 0)
           | (::acl_get_perm(set, ACL_EXECUTE) == 1 ? 1 : 0);
}

// Reads the access list `acl` (nullptr: reading it failed with errno) into `p`, and frees it; 0, or
// the error number when it cannot be read. A disk without access lists leaves `p` as it was.
int readAccessList(acl_t acl, Permissions &p)
{
    if (!acl)
        return errno == ENOTSUP || errno == ENOSYS ? 0 : errno;
    acl_entry_t e = nullptr;
    for (int r = ::acl_get_entry(acl, ACL_FIRST_ENTRY, &e); r == 1; r = ::acl_get_entry(acl, ACL_NEXT_ENTRY, &e)) {
        acl_tag_t tag = ACL_UNDEFINED_TAG;
        if (::acl_get_tag_type(e, &tag) != 0)
            continue;
        const int bits = bitsOf(e);
        switch (tag) {
        case ACL_USER_OBJ:
            p.ownerBits = bits;
            break;
        case ACL_GROUP_OBJ:
            p.groupBits = bits;
            break;
        case ACL_OTHER:
            p.otherBits = bits;
            break;
        case ACL_MASK:
            p.mask = bits;
            break;
        case ACL_USER:
        case ACL_GROUP:
            if (void *q = ::acl_get_qualifier(e)) {
                if (tag == ACL_USER)
                    p.users[*static_cast<uid_t *>(q)] = bits;
                else
                    p.groups[*static_cast<gid_t *>(q)] = bits;
                ::acl_free(q);
            }
            break;
        default:
            break;
        }
    }
    ::acl_free(acl);
    return 0;
}

Permissions byMode(const struct stat &st)
{
    Permissions p;
    p.owner = st.st_uid;
    p.group = st.st_gid;
    p.ownerBits = (st.st_mode >> 6) & 7;
    p.groupBits = (st.st_mode >> 3) & 7;
    p.otherBits = st.st_mode & 7;
    return p;
}

// The groups an entry lets write: the owning group and named ones, under the mask
std::vector<gid_t> groupsWriting(const Permissions &p)
{
    std::vector<gid_t> r;
    if (p.groupBits & p.mask & kWriteBit)
        r.push_back(p.group);
    for (const auto &[g, bits] : p.groups)
        if (bits & p.mask & kWriteBit)
            r.push_back(g);
    return r;
}

} // namespace

int permissionsOf(const QByteArray &path, const struct stat &st, Permissions &p)
{
    p = byMode(st);
    return readAccessList(::acl_get_file(path.constData(), ACL_TYPE_ACCESS), p);
}

int permissionsOf(int fd, const struct stat &st, Permissions &p)
{
    p = byMode(st);
    return readAccessList(::acl_get_fd(fd), p);
}

int defaultPermissionsOf(const QByteArray &path, Permissions &p)
{
    p = Permissions{};
    return readAccessList(::acl_get_file(path.constData(), ACL_TYPE_DEFAULT), p);
}

bool permits(const Permissions &p, uid_t uid, int want)
{
    if (uid == 0)
        return true;
    if (uid == p.owner)
        return (p.ownerBits & want) == want;
    if (const auto u = p.users.find(uid); u != p.users.end())
        return (u->second & p.mask & want) == want;
    const std::vector<gid_t> mine = groupsOf(uid);
    const auto member = [&mine](gid_t g) { return std::find(mine.begin(), mine.end(), g) != mine.end(); };
    bool matched = false;
    if (member(p.group)) {
        matched = true;
        if ((p.groupBits & p.mask & want) == want)
            return true;
    }
    for (const auto &[g, bits] : p.groups)
        if (member(g)) {
            matched = true;
            if ((bits & p.mask & want) == want)
                return true;
        }
    return !matched && (p.otherBits & want) == want;
}

bool openToAll(const Permissions &p)
{
    const auto writes = [&p](int bits) { return (bits & p.mask & kWriteBit) != 0; };
    return (p.otherBits & kWriteBit) && writes(p.groupBits)
           && std::all_of(p.users.begin(), p.users.end(), [&](const auto &e) { return writes(e.second); })
           && std::all_of(p.groups.begin(), p.groups.end(), [&](const auto &e) { return writes(e.second); });
}

Writers writersOf(const Permissions &p)
{
    Writers w;
    w.everyone = p.otherBits & kWriteBit;
    if (p.ownerBits & kWriteBit)
        w.users.insert(p.owner);
    for (const auto &[u, bits] : p.users)
        if (bits & p.mask & kWriteBit)
            w.users.insert(u);
    for (const gid_t g : groupsWriting(p))
        w.users.merge(groupMembers(g));
    w.users.erase(0);
    return w;
}

Outsider untrustedWriter(const Permissions &p, const Permissions *defaults, const Trusted &trusted, GroupRule groups)
{
    // a member of the group `trusted` refuses; under WriteBit the group counts whoever they are
    const auto outsiderIn = [&](gid_t g) -> std::optional<uid_t> {
        const std::set<uid_t> members = groupMembers(g);
        if (const auto m = std::find_if_not(members.begin(), members.end(), trusted); m != members.end())
            return *m;
        return groups == GroupRule::WriteBit ? std::optional(kNoUser) : std::nullopt;
    };
    for (const auto &[u, bits] : p.users)
        if ((bits & p.mask & kWriteBit) && !trusted(u))
            return {Outsider::ListUser, u, 0};
    for (const gid_t g : groupsWriting(p))
        if (const std::optional<uid_t> m = outsiderIn(g))
            return {g == p.group && !p.groups.count(g) ? Outsider::Group : Outsider::ListGroup, *m, g};
    if (defaults) {
        // what is made in the folder takes these entries, under the mask its creation leaves
        for (const auto &[u, bits] : defaults->users)
            if ((bits & kWriteBit) && !trusted(u))
                return {Outsider::DefaultUser, u, 0};
        for (const auto &[g, bits] : defaults->groups)
            if (bits & kWriteBit)
                if (const std::optional<uid_t> m = outsiderIn(g))
                    return {Outsider::DefaultGroup, *m, g};
    }
    return {};
}

int walkPath(const QByteArray &path, std::vector<OnPath> &entries)
{
    entries.clear();
    struct stat root {};
    if (::lstat("/", &root) != 0)
        return errno;
    entries.push_back({QByteArrayLiteral("/"), root});
    // a relative name starts at the working folder: the folders above it count too
    QByteArray absolute = path;
    if (!path.startsWith('/')) {
        QByteArray here(PATH_MAX, '\0');
        if (!::getcwd(here.data(), size_t(here.size())))
            return errno;
        absolute = QByteArray(here.constData()) + '/' + path;
    }
    std::deque<QByteArray> rest;
    for (const QByteArray &c : absolute.split('/'))
        if (!c.isEmpty())
            rest.push_back(c);
    QByteArray current = "/";
    int links = 0;
    while (rest.size() > 1) {
        const QByteArray c = rest.front();
        rest.pop_front();
        if (c == ".")
            continue;
        if (c == "..") {
            const qsizetype slash = current.lastIndexOf('/');
            current = slash <= 0 ? QByteArray("/") : current.left(slash);
            continue;
        }
        const QByteArray next = (current == "/" ? QByteArray() : current) + '/' + c;
        struct stat st {};
        if (::lstat(next.constData(), &st) != 0)
            return errno;
        entries.push_back({next, st});
        if (S_ISLNK(st.st_mode)) {
            if (++links > 40)
                return ELOOP;
            QByteArray target(PATH_MAX, '\0');
            const ssize_t n = ::readlink(next.constData(), target.data(), size_t(target.size()));
            if (n < 0)
                return errno;
            target.truncate(n);
            if (target.startsWith('/'))
                current = "/";
            const QList<QByteArray> parts = target.split('/');
            for (auto it = parts.rbegin(); it != parts.rend(); ++it)
                if (!it->isEmpty())
                    rest.push_front(*it);
            continue;
        }
        if (!S_ISDIR(st.st_mode))
            return ENOTDIR;
        current = next;
    }
    return 0;
}

PathChange untrustedOnPath(const QByteArray &path, const Trusted &trusted, GroupRule groups)
{
    PathChange r;
    std::vector<OnPath> entries;
    if (const int e = walkPath(path, entries); e != 0) {
        r.kind = PathChange::Unwalkable;
        r.error = e;
        return r;
    }
    for (const OnPath &p : entries) {
        r.entry = p;
        if (!trusted(p.st.st_uid)) {
            r.kind = PathChange::Owner;
            return r;
        }
        // a link is never changed, only replaced through its folder; in a sticky folder only an
        // entry's owner (or the folder's) renames it
        if (S_ISLNK(p.st.st_mode) || (p.st.st_mode & S_ISVTX))
            continue;
        Permissions pp;
        if (const int e = permissionsOf(p.path, p.st, pp); e != 0) {
            r.kind = PathChange::Unreadable;
            r.error = e;
            return r;
        }
        if (pp.otherBits & kWriteBit) {
            r.kind = PathChange::OpenToAll;
            return r;
        }
        // what is made in a folder on the way is no way to swap the path
        if (const Outsider o = untrustedWriter(pp, nullptr, trusted, groups); o.kind != Outsider::None) {
            r.kind = PathChange::Writer;
            r.outsider = o;
            return r;
        }
    }
    return PathChange{};
}

namespace {

// The first folder on the way to `path`, walked as walkPath() walks it, that lies on a disk that
// may store no modes (a link lies in the folder before it). A path that cannot be walked is for
// untrustedOnPath() to tell.
FileChange folderWithoutModes(const QByteArray &path)
{
    FileChange r;
    std::vector<OnPath> entries;
    if (walkPath(path, entries) != 0)
        return r;
    for (const OnPath &e : entries) {
        if (!S_ISDIR(e.st.st_mode))
            continue;
        // asked of the folder walked, not of whatever a name leads to by now
        const int fd = ::open(e.path.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            r.kind = FileChange::Path;
            r.path.kind = PathChange::Unwalkable;
            r.path.error = errno;
            r.path.entry = e;
            return r;
        }
        struct stat now {};
        const bool same = ::fstat(fd, &now) == 0 && now.st_dev == e.st.st_dev && now.st_ino == e.st.st_ino;
        const char *disk = same ? modelessDisk(fd) : nullptr;
        ::close(fd);
        if (!same) {
            r.kind = FileChange::Moved;
            return r;
        }
        if (disk) {
            r.kind = FileChange::NoModes;
            r.disk = disk;
            r.path.entry = e;
            return r;
        }
    }
    return r;
}

} // namespace

const char *modelessDisk(int fd)
{
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0)
        return nullptr;
    return modelessDiskKind(static_cast<unsigned long>(fs.f_type));
}

const char *modelessDiskKind(unsigned long type)
{
    switch (type) {
    case 0x4d44: // MSDOS_SUPER_MAGIC
        return "FAT";
    case 0x2011BAB0: // EXFAT_SUPER_MAGIC
        return "exFAT";
    case 0x5346544e: // NTFS_SB_MAGIC
    case 0x7366746e: // ntfs3
        return "NTFS";
    case 0x517B:     // SMB_SUPER_MAGIC
    case 0xFF534D42: // CIFS_SUPER_MAGIC
    case 0xFE534D42: // SMB2_SUPER_MAGIC
        return "SMB/CIFS";
    case 0x65735546: // FUSE_SUPER_MAGIC
        return "FUSE";
    // owners and modes from the mount's options or from the other system
    case 0x786f4256: // VBOXSF_SUPER_MAGIC: a VirtualBox shared folder
        return "vboxsf";
    case 0x01021997: // V9FS_MAGIC: a virtual machine's or WSL's share
        return "9p";
    default:
        return nullptr;
    }
}

const char *modelessDiskFor(const QByteArray &path)
{
    // the nearest folder that exists: what is missing below it would be made on its disk
    QByteArray at = path;
    for (;;) {
        while (at.size() > 1 && at.endsWith('/'))
            at.chop(1);
        const qsizetype slash = at.lastIndexOf('/');
        if (slash < 0)
            at = ".";
        else
            at.truncate(slash > 0 ? slash : 1);
        struct stat st {};
        if (::stat(at.constData(), &st) == 0 && S_ISDIR(st.st_mode))
            break;
        if (at == "/" || at == ".")
            return nullptr;
    }
    return folderWithoutModes(at + (at.endsWith('/') ? "" : "/") + "x").disk;
}

FileChange untrustedFile(int fd, const QByteArray &path, const Trusted &trusted)
{
    FileChange r;
    if (::fstat(fd, &r.st) != 0) {
        r.kind = FileChange::Unreadable;
        r.error = errno;
        return r;
    }
    if (!S_ISREG(r.st.st_mode)) {
        r.kind = FileChange::NotRegular;
        return r;
    }
    // the owner and mode such a disk shows may be made up: the rest would judge nothing
    if (const char *disk = modelessDisk(fd)) {
        r.kind = FileChange::NoModes;
        r.disk = disk;
        r.path.entry = {path, r.st};
        return r;
    }
    if (!trusted(r.st.st_uid)) {
        r.kind = FileChange::Owner;
        return r;
    }
    Permissions p;
    if (const int e = permissionsOf(fd, r.st, p); e != 0) {
        r.kind = FileChange::Unreadable;
        r.error = e;
        return r;
    }
    if (p.otherBits & kWriteBit) {
        r.kind = FileChange::OpenToAll;
        return r;
    }
    if (const Outsider o = untrustedWriter(p, nullptr, trusted); o.kind != Outsider::None) {
        r.kind = FileChange::Writer;
        r.outsider = o;
        return r;
    }
    // the way to the name, and on to where a link at its end leads
    const auto onPath = [&r](PathChange c) {
        r.kind = FileChange::Path;
        r.path = std::move(c);
        return r;
    };
    QByteArray at = path;
    for (int links = 0;; ++links) {
        if (FileChange f = folderWithoutModes(at); f.kind != FileChange::None) {
            f.st = r.st;
            return f;
        }
        if (PathChange c = untrustedOnPath(at, trusted); c.kind != PathChange::None)
            return onPath(std::move(c));
        PathChange c;
        c.entry.path = at;
        if (::lstat(at.constData(), &c.entry.st) != 0 || (S_ISLNK(c.entry.st.st_mode) && links >= 40)) {
            c.kind = PathChange::Unwalkable;
            c.error = S_ISLNK(c.entry.st.st_mode) ? ELOOP : errno;
            return onPath(std::move(c));
        }
        if (!S_ISLNK(c.entry.st.st_mode)) {
            if (c.entry.st.st_dev != r.st.st_dev || c.entry.st.st_ino != r.st.st_ino)
                r.kind = FileChange::Moved;
            return r;
        }
        if (!trusted(c.entry.st.st_uid)) {
            c.kind = PathChange::Owner;
            return onPath(std::move(c));
        }
        QByteArray target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(at.constData(), target.data(), size_t(target.size()));
        if (n < 0) {
            c.kind = PathChange::Unwalkable;
            c.error = errno;
            return onPath(std::move(c));
        }
        target.truncate(n);
        at = target.startsWith('/') ? target : at.left(at.lastIndexOf('/')) + '/' + target;
    }
}

} // namespace platform
