#include "platform/file/accounts.h"

#include <cerrno>

#include <grp.h>
#include <pwd.h>

namespace platform {

namespace {

// The user's entry, its strings in `buf`.
bool userById(uid_t uid, passwd &pw, std::vector<char> &buf)
{
    buf.resize(16384);
    passwd *found = nullptr;
    int e = 0;
    while ((e = ::getpwuid_r(uid, &pw, buf.data(), buf.size(), &found)) == ERANGE)
        buf.resize(buf.size() * 2);
    return e == 0 && found;
}

} // namespace

QString userName(uid_t uid)
{
    passwd pw{};
    std::vector<char> buf;
    return userById(uid, pw, buf) ? QString::fromLocal8Bit(pw.pw_name) : QString::number(uid);
}

QString groupName(gid_t gid)
{
    std::vector<char> buf(16384);
    group gr{};
    group *found = nullptr;
    int e = 0;
    while ((e = ::getgrgid_r(gid, &gr, buf.data(), buf.size(), &found)) == ERANGE)
        buf.resize(buf.size() * 2);
    return e == 0 && found ? QString::fromLocal8Bit(gr.gr_name) : QString::number(gid);
}

std::vector<gid_t> groupsOf(uid_t uid)
{
    passwd pw{};
    std::vector<char> buf;
    if (!userById(uid, pw, buf))
        return {};
    int n = 64;
    std::vector<gid_t> groups(static_cast<size_t>(n));
    while (::getgrouplist(pw.pw_name, pw.pw_gid, groups.data(), &n) < 0)
        groups.resize(size_t(n) > groups.size() ? size_t(n) : groups.size() * 2);
    groups.resize(size_t(n));
    return groups;
}

} // namespace platform
