#pragma once
// Another user of a shared folder at work: while it runs, every entry that appears in the
// folder (a name not there before and not among those spared) is moved aside under
// "captured-N" and a symbolic link to `target` takes its name.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <atomic>
#include <set>
#include <string>
#include <thread>

#include <cstdio>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace testsupport {

class LinkSwapper {
public:
    LinkSwapper(const QString &folder, const QString &target, const QStringList &spared = {})
        : m_folder(QFile::encodeName(folder)), m_target(QFile::encodeName(target))
    {
        for (const QString &n : spared)
            m_spared.insert(QFile::encodeName(n).toStdString());
        // watching before the constructor returns: nothing the code under test makes is missed
        m_fd = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        if (m_fd >= 0 && ::inotify_add_watch(m_fd, m_folder.constData(), IN_CREATE | IN_MOVED_TO) >= 0)
            m_thread = std::thread([this] { run(); });
    }
    ~LinkSwapper() { stop(); }
    LinkSwapper(const LinkSwapper &) = delete;
    LinkSwapper &operator=(const LinkSwapper &) = delete;

    bool watching() const { return m_thread.joinable(); }
    void stop()
    {
        m_done = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    int swaps() const { return m_swaps; }

private:
    void run()
    {
        alignas(inotify_event) char buf[8192];
        while (!m_done) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 10) <= 0)
                continue;
            const ssize_t n = ::read(m_fd, buf, sizeof buf);
            for (ssize_t i = 0; i < n;) {
                const auto *e = reinterpret_cast<const inotify_event *>(buf + i);
                i += ssize_t(sizeof(inotify_event) + e->len);
                if (e->len == 0)
                    continue;
                const std::string name(e->name);
                if (m_spared.count(name) || m_swapped.count(name) || name.rfind("captured-", 0) == 0)
                    continue;
                const QByteArray from = m_folder + '/' + QByteArray::fromStdString(name);
                const QByteArray aside = m_folder + "/captured-" + QByteArray::number(m_captured++);
                if (std::rename(from.constData(), aside.constData()) != 0)
                    continue; // gone already
                m_swapped.insert(name);
                if (::symlink(m_target.constData(), from.constData()) == 0)
                    ++m_swaps;
            }
        }
    }

    QByteArray m_folder, m_target;
    std::set<std::string> m_spared, m_swapped;
    int m_fd = -1;
    int m_captured = 0;
    std::atomic<bool> m_done{false};
    std::atomic<int> m_swaps{0};
    std::thread m_thread;
};

} // namespace testsupport
