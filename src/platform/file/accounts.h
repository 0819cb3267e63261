#pragma once
// Users and groups as the user database gives them: the names messages show, and a user's
// groups for a question asked about another user than the process.
#include <QString>

#include <vector>

#include <sys/types.h>

namespace platform {

// The names of a user and of a group; the number when the system has no name for it.
QString userName(uid_t uid);
QString groupName(gid_t gid);

// The groups of a user by the user database, its primary group first; empty for a user the
// database does not know.
std::vector<gid_t> groupsOf(uid_t uid);

} // namespace platform
