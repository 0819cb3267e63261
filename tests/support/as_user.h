#pragma once
// The process acting as another user for a while (root only): its effective user and group and
// its supplementary groups switched while the object lives, root's again after it.
#include <cstdlib>
#include <vector>

#include <grp.h>
#include <sys/types.h>
#include <unistd.h>

namespace testsupport {

class AsUser {
public:
    AsUser(uid_t uid, gid_t gid, const std::vector<gid_t> &groups = {})
    {
        m_groups.resize(size_t(::getgroups(0, nullptr)));
        m_groups.resize(size_t(::getgroups(int(m_groups.size()), m_groups.data())));
        m_ok = ::setgroups(groups.size(), groups.data()) == 0 && ::setegid(gid) == 0 && ::seteuid(uid) == 0;
    }
    AsUser(const AsUser &) = delete;
    AsUser &operator=(const AsUser &) = delete;
    ~AsUser()
    {
        // the rest of the suite would run as another user
        if (::seteuid(0) != 0 || ::setegid(0) != 0 || ::setgroups(m_groups.size(), m_groups.data()) != 0)
            std::abort();
    }
    bool ok() const { return m_ok; }

private:
    std::vector<gid_t> m_groups;
    bool m_ok = false;
};

} // namespace testsupport
