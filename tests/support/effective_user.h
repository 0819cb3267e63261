#pragma once
// The process acting as another user for a while (root only): its effective user and group and
// its supplementary groups, so that the kernel decides every access as for that user. Root
// again when it ends; a process that cannot go back aborts rather than run on as another user.
#include <cstdlib>
#include <vector>

#include <grp.h>
#include <sys/types.h>
#include <unistd.h>

namespace testsupport {

class EffectiveUser {
public:
    EffectiveUser(uid_t uid, gid_t gid, const std::vector<gid_t> &groups = {})
    {
        m_groups.resize(size_t(::getgroups(0, nullptr)));
        m_groups.resize(size_t(::getgroups(int(m_groups.size()), m_groups.data())));
        m_root = ::geteuid() == 0;
        m_ok = m_root && ::setgroups(groups.size(), groups.data()) == 0 && ::setegid(gid) == 0 && ::seteuid(uid) == 0;
    }
    ~EffectiveUser()
    {
        if (m_root && (::seteuid(0) != 0 || ::setegid(0) != 0 || ::setgroups(m_groups.size(), m_groups.data()) != 0))
            std::abort();
    }
    EffectiveUser(const EffectiveUser &) = delete;
    EffectiveUser &operator=(const EffectiveUser &) = delete;

    bool ok() const { return m_ok; }

private:
    std::vector<gid_t> m_groups;
    bool m_root = false;
    bool m_ok = false;
};

} // namespace testsupport
