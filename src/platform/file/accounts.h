#pragma once
// Users and groups as the user database gives them: the names messages show, a user's groups and
// a group's members for a question asked about another user than the process.
#include <QByteArray>
#include <QString>

#include <optional>
#include <set>
#include <vector>

#include <sys/types.h>

namespace platform {

// The names of a user and of a group; the number when the system has no name for it.
QString userName(uid_t uid);
QString groupName(gid_t gid);
// A mode as messages show it: four octal digits ("2770").
QString modeText(mode_t mode);

// A user's number and primary group, and a group's number, by name; nullopt when unknown.
struct Account {
    uid_t uid = 0;
    gid_t gid = 0;
};
std::optional<Account> accountNamed(const char *name);
std::optional<gid_t> groupNamed(const char *name);

// The groups of a user by the user database, its primary group first; empty for a user the
// database does not know.
std::vector<gid_t> groupsOf(uid_t uid);

// A group's members: those its entry lists and those whose primary group it is. The latter are
// found only by listing every account, which a directory service (sssd, LDAP) may not allow:
// there they are missing.
std::set<uid_t> groupMembers(gid_t gid);

// While it lives, the helpers above read the user database from these files (in the format of
// /etc/passwd and /etc/group) in place of the system's: for tests, which must not depend on the
// machine's accounts. One at a time.
class AccountFilesForTests {
public:
    AccountFilesForTests(const QByteArray &passwdFile, const QByteArray &groupFile);
    ~AccountFilesForTests();
    AccountFilesForTests(const AccountFilesForTests &) = delete;
    AccountFilesForTests &operator=(const AccountFilesForTests &) = delete;
};

} // namespace platform
