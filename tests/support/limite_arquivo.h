#pragma once
// A limit on the size of every file this process writes, for the tests of a full disk.

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace testsupport {

// While it is applied, no file of this process may grow beyond `bytes`: a write past it fails
// with EFBIG (SIGXFSZ ignored), as a full disk fails it. Restored on leaving the scope.
class LimiteDeArquivo {
public:
    LimiteDeArquivo() = default;
    LimiteDeArquivo(const LimiteDeArquivo &) = delete;
    LimiteDeArquivo &operator=(const LimiteDeArquivo &) = delete;
    ~LimiteDeArquivo() { restaura(); }
    void aplica(rlim_t bytes)
    {
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &m_antes), 0);
        m_sinal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit r = m_antes;
        r.rlim_cur = bytes;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &r), 0);
        m_ativo = true;
    }
    void restaura()
    {
        if (!m_ativo)
            return;
        setrlimit(RLIMIT_FSIZE, &m_antes);
        std::signal(SIGXFSZ, m_sinal);
        m_ativo = false;
    }

private:
    rlimit m_antes{};
    void (*m_sinal)(int) = SIG_DFL;
    bool m_ativo = false;
};

} // namespace testsupport
