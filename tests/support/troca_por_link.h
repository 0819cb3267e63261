#pragma once
// Another user of a shared folder at work: while it runs, every entry that appears in the
// folder (a name not there before and not among those spared) is moved aside under
// "capturado-N" and a symbolic link to `alvo` takes its name.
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

class TrocaPorLink {
public:
    TrocaPorLink(const QString &pasta, const QString &alvo, const QStringList &poupados = {})
        : m_pasta(QFile::encodeName(pasta)), m_alvo(QFile::encodeName(alvo))
    {
        for (const QString &n : poupados)
            m_poupados.insert(QFile::encodeName(n).toStdString());
        // watching before the constructor returns: nothing the code under test makes is missed
        m_fd = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        if (m_fd >= 0 && ::inotify_add_watch(m_fd, m_pasta.constData(), IN_CREATE | IN_MOVED_TO) >= 0)
            m_thread = std::thread([this] { roda(); });
    }
    ~TrocaPorLink() { para(); }
    TrocaPorLink(const TrocaPorLink &) = delete;
    TrocaPorLink &operator=(const TrocaPorLink &) = delete;

    bool observando() const { return m_thread.joinable(); }
    void para()
    {
        m_fim = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    int trocas() const { return m_trocas; }

private:
    void roda()
    {
        alignas(inotify_event) char buf[8192];
        while (!m_fim) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 10) <= 0)
                continue;
            const ssize_t n = ::read(m_fd, buf, sizeof buf);
            for (ssize_t i = 0; i < n;) {
                const auto *e = reinterpret_cast<const inotify_event *>(buf + i);
                i += ssize_t(sizeof(inotify_event) + e->len);
                if (e->len == 0)
                    continue;
                const std::string nome(e->name);
                if (m_poupados.count(nome) || m_trocados.count(nome) || nome.rfind("capturado-", 0) == 0)
                    continue;
                const QByteArray de = m_pasta + '/' + QByteArray::fromStdString(nome);
                const QByteArray para = m_pasta + "/capturado-" + QByteArray::number(m_capturados++);
                if (std::rename(de.constData(), para.constData()) != 0)
                    continue; // gone already
                m_trocados.insert(nome);
                if (::symlink(m_alvo.constData(), de.constData()) == 0)
                    ++m_trocas;
            }
        }
    }

    QByteArray m_pasta, m_alvo;
    std::set<std::string> m_poupados, m_trocados;
    int m_fd = -1;
    int m_capturados = 0;
    std::atomic<bool> m_fim{false};
    std::atomic<int> m_trocas{0};
    std::thread m_thread;
};

} // namespace testsupport
