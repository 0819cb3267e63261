/*
 * Answers questions about users and groups either from the system's user database or, while an
 * AccountFilesForTests lives, from the passwd- and group-format files named in g_files. Each
 * lookup first checks g_files. When it is set, the lookup scans that file from front to back with
 * fgetpwent or fgetgrent through eachUser or eachGroup. Otherwise it calls the reentrant getpw*_r
 * and getgr*_r functions through lookUp. Entries are copied into User and Group values, so no
 * result points into a libc buffer once a lookup returns.
 */
#include "platform/file/accounts.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include <grp.h>
#include <pwd.h>

namespace platform {

namespace {

// the files a test put in place of the system's database; null for the system's
struct Files {
    QByteArray passwd;
    QByteArray group;
};
// Owned by AccountFilesForTests: its constructor allocates it, and its destructor deletes it and
// sets it back to null, so the lookups read the system's database again.
const Files *g_files = nullptr;

// Deleter for unique_ptr, so the file is closed on every return, including when `each` stops the
// scan early; unique_ptr never calls it for a null FILE.
struct FileCloser {
    void operator()(FILE *f) const { std::fclose(f); }
};

// Calls `each` on every entry of a test's file until it answers true.
void eachUser(const std::function<bool(const passwd &)> &each)
{
    // The 'e' mode flag (a glibc extension) opens the file with close-on-exec, so a child process
    // does not inherit the descriptor.
    const std::unique_ptr<FILE, FileCloser> f(std::fopen(g_files->passwd.constData(), "re"));
    if (!f)
        return;
    // fgetpwent returns null at end of file or on a line it cannot parse; the entry it points to
    // is reused by the next call, so `each` must copy whatever it keeps.
    while (const passwd *pw = ::fgetpwent(f.get()))
        if (each(*pw))
            return;
}

void eachGroup(const std::function<bool(const group &)> &each)
{
    const std::unique_ptr<FILE, FileCloser> f(std::fopen(g_files->group.constData(), "re"));
    if (!f)
        return;
    while (const group *gr = ::fgetgrent(f.get()))
        if (each(*gr))
            return;
}

// A user's entry as kept here: the strings copied out of the database's buffers
struct User {
    uid_t uid = 0;
    gid_t gid = 0;
    // An owned copy: pw_name points into a buffer that the next lookup reuses or that ends with
    // the call.
    std::string name;
};

// A call of the reentrant functions, with a buffer that grows while they answer ERANGE: a fixed
// one would take a large entry (a group of many members) for a missing one
template<typename Entry, typename Call>
bool lookUp(Entry &entry, std::vector<char> &buf, Call call)
{
    // Starts at 16384 bytes and doubles on each ERANGE (16384, 32768, 65536, and so on) until the
    // entry fits. An answer of zero with a null `found` means there is no entry, which gives false
    // here, as any other error number does.
    buf.resize(16384);
    Entry *found = nullptr;
    int e = 0;
    while ((e = call(&entry, buf.data(), buf.size(), &found)) == ERANGE)
        buf.resize(buf.size() * 2);
    return e == 0 && found;
}

std::optional<User> userById(uid_t uid)
{
    std::optional<User> r;
    if (g_files) {
        eachUser([&](const passwd &pw) {
            if (pw.pw_uid == uid)
                r = User{pw.pw_uid, pw.pw_gid, pw.pw_name};
            // The first matching line wins: once r is set, returning true stops the scan, so a
            // duplicate uid later in the file is ignored.
            return r.has_value();
        });
        return r;
    }
    passwd pw{};
    std::vector<char> buf;
    // buf must outlive pw, because getpwuid_r points pw's strings into it; they are copied into
    // User before buf goes out of scope.
    if (lookUp(pw, buf, [uid](passwd *p, char *b, size_t n, passwd **f) { return ::getpwuid_r(uid, p, b, n, f); }))
        r = User{pw.pw_uid, pw.pw_gid, pw.pw_name};
    return r;
}

std::optional<User> userByName(const char *name)
{
    std::optional<User> r;
    if (g_files) {
        eachUser([&](const passwd &pw) {
            if (std::strcmp(pw.pw_name, name) == 0)
                r = User{pw.pw_uid, pw.pw_gid, pw.pw_name};
            return r.has_value();
        });
        return r;
    }
    passwd pw{};
    std::vector<char> buf;
    if (lookUp(pw, buf, [name](passwd *p, char *b, size_t n, passwd **f) { return ::getpwnam_r(name, p, b, n, f); }))
        r = User{pw.pw_uid, pw.pw_gid, pw.pw_name};
    return r;
}

// A group's name and the names its entry lists
struct Group {
    gid_t gid = 0;
    std::string name;
    std::vector<std::string> members;
};

Group groupOf(const group &gr)
{
    Group g{gr.gr_gid, gr.gr_name, {}};
    // gr_mem is a null-terminated array; the check on m also copes with a null array, which gives
    // an empty member list.
    for (char **m = gr.gr_mem; m && *m; ++m)
        g.members.emplace_back(*m);
    return g;
}

std::optional<Group> groupById(gid_t gid)
{
    std::optional<Group> r;
    if (g_files) {
        eachGroup([&](const group &gr) {
            if (gr.gr_gid == gid)
                r = groupOf(gr);
            return r.has_value();
        });
        return r;
    }
    group gr{};
    std::vector<char> buf;
    if (lookUp(gr, buf, [gid](group *g, char *b, size_t n, group **f) { return ::getgrgid_r(gid, g, b, n, f); }))
        r = groupOf(gr);
    return r;
}

} // namespace

QString userName(uid_t uid)
{
    const std::optional<User> u = userById(uid);
    // With no entry the number stands in, so an unknown uid 1234 gives "1234".
    return u ? QString::fromLocal8Bit(u->name) : QString::number(uid);
}

QString groupName(gid_t gid)
{
    const std::optional<Group> g = groupById(gid);
    return g ? QString::fromLocal8Bit(g->name) : QString::number(gid);
}

// mode & 07777 keeps the permission bits with setuid, setgid and sticky and drops the file type.
// The number is then written in base 8, four wide, padded with '0': a folder's 040755 gives
// "0755", and 02770 gives "2770".
QString modeText(mode_t mode) { return QStringLiteral("%1").arg(uint(mode & 07777), 4, 8, QChar(u'0')); }

std::optional<Account> accountNamed(const char *name)
{
    const std::optional<User> u = userByName(name);
    return u ? std::optional(Account{u->uid, u->gid}) : std::nullopt;
}

std::optional<gid_t> groupNamed(const char *name)
{
    std::optional<gid_t> r;
    if (g_files) {
        eachGroup([&](const group &gr) {
            if (std::strcmp(gr.gr_name, name) == 0)
                r = gr.gr_gid;
            return r.has_value();
        });
        return r;
    }
    group gr{};
    std::vector<char> buf;
    if (lookUp(gr, buf, [name](group *g, char *b, size_t n, group **f) { return ::getgrnam_r(name, g, b, n, f); }))
        r = gr.gr_gid;
    return r;
}

std::vector<gid_t> groupsOf(uid_t uid)
{
    const std::optional<User> u = userById(uid);
    if (!u)
        return {};
    if (g_files) {
        // The primary group comes first. Each group whose member list names the user is appended
        // once, and returning false makes the scan read the whole file.
        std::vector<gid_t> r{u->gid};
        eachGroup([&](const group &gr) {
            const Group g = groupOf(gr);
            if (std::find(g.members.begin(), g.members.end(), u->name) != g.members.end()
                && std::find(r.begin(), r.end(), g.gid) == r.end())
                r.push_back(g.gid);
            return false;
        });
        return r;
    }
    // getgrouplist answers -1 while the array is too small and updates n. The loop takes n when it
    // is larger than the array and otherwise doubles the array, then trims the result to the count
    // of the call that succeeded.
    int n = 64;
    std::vector<gid_t> groups(static_cast<size_t>(n));
    while (::getgrouplist(u->name.c_str(), u->gid, groups.data(), &n) < 0)
        groups.resize(size_t(n) > groups.size() ? size_t(n) : groups.size() * 2);
    groups.resize(size_t(n));
    return groups;
}

std::set<uid_t> groupMembers(gid_t gid)
{
    std::set<uid_t> r;
    // Listed members are looked up by name, and a name with no user entry is skipped; the set
    // keeps only one copy of a uid found both as a listed member and by primary group.
    if (const std::optional<Group> g = groupById(gid))
        for (const std::string &name : g->members)
            if (const std::optional<User> u = userByName(name.c_str()))
                r.insert(u->uid);
    if (g_files) {
        eachUser([&](const passwd &pw) {
            if (pw.pw_gid == gid)
                r.insert(pw.pw_uid);
            return false;
        });
        return r;
    }
    ::setpwent();
    while (const passwd *pw = ::getpwent())
        if (pw->pw_gid == gid)
            r.insert(pw->pw_uid);
    ::endpwent();
    return r;
}

AccountFilesForTests::AccountFilesForTests(const QByteArray &passwdFile, const QByteArray &groupFile)
{
    // Copies both paths; the lookups open them by name on each call, so a test may change the
    // files between lookups.
    g_files = new Files{passwdFile, groupFile};
}

AccountFilesForTests::~AccountFilesForTests()
{
    delete g_files;
    g_files = nullptr;
}

} // namespace platform
