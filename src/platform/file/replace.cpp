#include "platform/file/replace.h"
#include "platform/file/accounts.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

// EROFS, EIO and the like are not the user's refusal: the step itself says what they are
bool refused(int code) { return code == EACCES || code == EPERM; }

// Whether the process may rename over another's entry in a sticky folder (CAP_FOWNER).
bool mayOverrideSticky()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return ::geteuid() == 0;
    return (data[CAP_TO_INDEX(CAP_FOWNER)].effective & CAP_TO_MASK(CAP_FOWNER)) != 0;
}

// Only the owner of the file or of the folder renames over an entry of a sticky folder.
bool stickyStops(const struct stat &folder, const struct stat &entry, uid_t uid)
{
    return (folder.st_mode & S_ISVTX) && entry.st_uid != uid && folder.st_uid != uid;
}

// The mode's answer for `bits` (of S_IRWXO's shape), as the kernel picks one class of bits:
// the owner's for the owner, the group's for a member, the others' for everyone else.
bool modeAllows(const struct stat &st, uid_t uid, const std::vector<gid_t> &groups, mode_t bits)
{
    if (uid == 0)
        return true;
    if (st.st_uid == uid)
        return ((st.st_mode >> 6) & bits) == bits;
    if (std::find(groups.begin(), groups.end(), st.st_gid) != groups.end())
        return ((st.st_mode >> 3) & bits) == bits;
    return (st.st_mode & bits) == bits;
}

} // namespace

Replace mayReplace(int folderFd, const QByteArray &name)
{
    if (::faccessat(folderFd, ".", W_OK | X_OK, AT_EACCESS) != 0 && refused(errno))
        return Replace::FolderClosed;
    struct stat entry {};
    if (::fstatat(folderFd, name.constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0)
        return Replace::Allowed; // nothing there to replace, or the save's own step tells why
    // a link's own mode says nothing, and faccessat would follow it
    if (S_ISREG(entry.st_mode) && ::faccessat(folderFd, name.constData(), W_OK, AT_EACCESS) != 0 && refused(errno))
        return Replace::FileClosed;
    struct stat folder {};
    if (::fstat(folderFd, &folder) == 0 && stickyStops(folder, entry, ::geteuid()) && !mayOverrideSticky())
        return Replace::Sticky;
    return Replace::Allowed;
}

Replace userMayReplace(int folderFd, const QByteArray &name, uid_t uid)
{
    struct stat folder {};
    if (::fstat(folderFd, &folder) != 0)
        return Replace::FolderClosed;
    const std::vector<gid_t> groups = uid == 0 ? std::vector<gid_t>() : groupsOf(uid);
    if (!modeAllows(folder, uid, groups, S_IWOTH | S_IXOTH))
        return Replace::FolderClosed;
    struct stat entry {};
    if (::fstatat(folderFd, name.constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? Replace::Allowed : Replace::FileClosed;
    if (S_ISREG(entry.st_mode) && !modeAllows(entry, uid, groups, S_IWOTH))
        return Replace::FileClosed;
    if (uid != 0 && stickyStops(folder, entry, uid))
        return Replace::Sticky;
    return Replace::Allowed;
}

Replace userMayReplaceFileOf(int folderFd, uid_t entryOwner, uid_t uid)
{
    struct stat folder {};
    if (::fstat(folderFd, &folder) != 0)
        return Replace::FolderClosed;
    if (!modeAllows(folder, uid, uid == 0 ? std::vector<gid_t>() : groupsOf(uid), S_IWOTH | S_IXOTH))
        return Replace::FolderClosed;
    struct stat entry {};
    entry.st_uid = entryOwner;
    if (uid != 0 && stickyStops(folder, entry, uid))
        return Replace::Sticky;
    return Replace::Allowed;
}

QString replaceRefusalReason(Replace r)
{
    switch (r) {
    case Replace::Allowed:
        return QString();
    case Replace::FolderClosed:
        return u"o usuário não tem permissão de gravação na pasta"_s;
    case Replace::FileClosed:
        return u"o usuário não tem permissão de gravação no arquivo"_s;
    case Replace::Sticky:
        return u"a pasta tem o sticky bit, e só o dono do arquivo ou o da pasta pode substituir o arquivo"_s;
    }
    return QString();
}

QString ownProtectionChmod(Replace r, const struct stat &refused)
{
    if (refused.st_uid != ::geteuid())
        return QString();
    QString bits;
    if (r == Replace::FileClosed && S_ISREG(refused.st_mode) && !(refused.st_mode & S_IWUSR))
        bits = u"w"_s;
    else if (r == Replace::FolderClosed && S_ISDIR(refused.st_mode))
        bits = QString(refused.st_mode & S_IWUSR ? u""_s : u"w"_s) + (refused.st_mode & S_IXUSR ? u""_s : u"x"_s);
    // owner bits that allow it: the refusal is something else (an immutable file), not the mode
    return bits.isEmpty() ? QString() : u"u+"_s + bits;
}

QString replaceRefusalReason(int folderFd, const QByteArray &name, Replace r)
{
    struct stat st {};
    const bool read = r == Replace::FolderClosed ? ::fstat(folderFd, &st) == 0
                      : r == Replace::FileClosed ? ::fstatat(folderFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0
                                                 : false;
    const QString chmod = read ? ownProtectionChmod(r, st) : QString();
    if (chmod.isEmpty())
        return replaceRefusalReason(r);
    if (r == Replace::FileClosed)
        return u"o arquivo, do próprio usuário, está protegido contra gravação: para liberá-lo, use chmod %1 no "
               u"arquivo ou apague-o"_s.arg(chmod);
    return u"a pasta, do próprio usuário, está protegida contra gravação: para liberá-la, use chmod %1 na pasta"_s.arg(
        chmod);
}

} // namespace platform
