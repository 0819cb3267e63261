#include "generator/gravador_arquivo.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace generator {

GravadorArquivo::GravadorArquivo(std::unique_ptr<QSaveFile> arquivo, qsizetype bloco, bool direto)
    : m_arquivo(std::move(arquivo)), m_tamanhoBloco(std::max<qsizetype>(bloco, 1)),
      m_permiteDireto(direto && m_tamanhoBloco % kAlinhamento == 0)
{
}

GravadorArquivo::~GravadorArquivo()
{
    // the thread goes before its file; the file, never committed, takes its temporary file along
    m_descarta.store(true, std::memory_order_release);
    para();
    fechaDireto();
    m_arquivo.reset();
}

void GravadorArquivo::Libera::operator()(char *p) const noexcept
{
    std::free(p);
}

QString GravadorArquivo::erro() const
{
    std::lock_guard<std::mutex> guarda(m_mutex);
    return m_erro;
}

void GravadorArquivo::registraFalha(const QString &motivo)
{
    std::lock_guard<std::mutex> guarda(m_mutex);
    if (m_falhou.load(std::memory_order_relaxed))
        return; // the first reason is the one reported
    m_erro = motivo;
    m_falhou.store(true, std::memory_order_release);
}

GravadorArquivo::Bloco GravadorArquivo::novoBloco()
{
    {
        std::lock_guard<std::mutex> guarda(m_mutex);
        if (m_livre.dados) {
            Bloco b = std::exchange(m_livre, Bloco{});
            b.usado = 0;
            return b;
        }
    }
    // not zeroed: every byte is written before it is read; aligned for a direct write
    const std::size_t tamanho =
        (std::size_t(m_tamanhoBloco) + kAlinhamento - 1) / kAlinhamento * kAlinhamento;
    char *p = static_cast<char *>(std::aligned_alloc(kAlinhamento, tamanho));
    if (!p)
        throw std::bad_alloc();
    return Bloco{std::unique_ptr<char, Libera>(p), 0};
}

bool GravadorArquivo::grava(QByteArrayView bytes)
{
    if (falhou())
        return false;
    const char *p = bytes.data();
    qsizetype resta = bytes.size();
    m_pos += resta;
    while (resta > 0) {
        if (!m_enchendo.dados)
            m_enchendo = novoBloco();
        const qsizetype n = std::min(resta, m_tamanhoBloco - m_enchendo.usado);
        std::memcpy(m_enchendo.dados.get() + m_enchendo.usado, p, std::size_t(n));
        m_enchendo.usado += n;
        p += n;
        resta -= n;
        if (m_enchendo.usado == m_tamanhoBloco)
            entrega();
    }
    return !falhou();
}

void GravadorArquivo::entrega()
{
    if (!m_thread.joinable()) {
        m_parar = false;
        m_thread = std::thread([this] { laco(); });
    }
    {
        std::unique_lock<std::mutex> trava(m_mutex);
        // one block waiting and one being written at most: the loop waits for the file here
        m_cv.wait(trava, [this] { return !m_temPendente; });
        m_pendente = std::exchange(m_enchendo, Bloco{});
        m_temPendente = true;
    }
    m_cv.notify_all();
}

GravadorArquivo::Sistema &GravadorArquivo::sistema()
{
    static Sistema s;
    return s;
}

GravadorArquivo::Direto GravadorArquivo::escreveDireto(const Bloco &b)
{
    // only whole blocks: every one before this was whole too, so the offset is aligned
    if (!m_permiteDireto || b.usado != m_tamanhoBloco)
        return Direto::PeloCaminhoUsual;
    if (m_direto < 0) {
        const int fd = m_arquivo->handle();
        if (fd < 0 || !m_arquivo->flush()) {
            m_permiteDireto = false;
            return Direto::PeloCaminhoUsual;
        }
        // the same open file again, by its descriptor, so the temporary file's name is not needed
        char proprio[40];
        std::snprintf(proprio, sizeof proprio, "/proc/self/fd/%d", fd);
        m_direto = ::open(proprio, O_WRONLY | O_DIRECT | O_CLOEXEC);
        if (m_direto < 0) {
            m_permiteDireto = false; // refused by the file system: the usual path from now on
            return Direto::PeloCaminhoUsual;
        }
    }
    const Sistema &sis = sistema();
    const char *p = b.dados.get();
    qsizetype feito = 0;
    while (feito < b.usado) {
        const ssize_t n = sis.pwrite(m_direto, p + feito, std::size_t(b.usado - feito), m_escrito + feito);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EINVAL && errno != EOPNOTSUPP) {
            // the disk's own answer (no room, an I/O error): the file has failed
            registraFalha(qt_error_string(errno));
            return Direto::Falhou;
        }
        if (n <= 0 || (n % kAlinhamento) != 0) {
            // refused, or cut short: the block goes again the usual way, over whatever went
            // through, and so does every later one; a failure is then the file's to report,
            // at the latest by the sync before the commit
            fechaDireto();
            m_permiteDireto = false;
            return Direto::PeloCaminhoUsual;
        }
        feito += n;
    }
    m_escritoDireto += b.usado;
    bool sincroniza;
    {
        std::lock_guard<std::mutex> guarda(m_mutex);
        m_diretoSemSync += b.usado;
        sincroniza = m_diretoSemSync >= sis.sincronizaCada;
    }
    if (!m_sincronia.joinable() && !m_semSincronia) {
        try {
            // the file's own descriptor: it stays open until this object is done with its threads
            m_sincronia = std::thread([this, fd = m_arquivo->handle()] { lacoSincronia(fd); });
        } catch (...) {
            m_semSincronia = true; // no thread to be had: the sync before the commit does it all
        }
    } else if (sincroniza) {
        m_cvSincronia.notify_one();
    }
    return Direto::Escrito;
}

void GravadorArquivo::lacoSincronia(int descritor)
{
    std::unique_lock<std::mutex> trava(m_mutex);
    for (;;) {
        const qint64 cada = sistema().sincronizaCada;
        m_cvSincronia.wait(trava, [this, cada] { return m_diretoSemSync >= cada || m_fimSincronia; });
        if (m_fimSincronia)
            return; // what is left is the commit's to sync
        m_diretoSemSync = 0;
        trava.unlock();
        // a failed sync is a failed write: the kernel may not say it again at the commit
        if (sistema().fdatasync(descritor) != 0)
            registraFalha(qt_error_string(errno));
        trava.lock();
    }
}

void GravadorArquivo::paraSincronia()
{
    if (!m_sincronia.joinable())
        return;
    {
        std::lock_guard<std::mutex> guarda(m_mutex);
        m_fimSincronia = true;
    }
    m_cvSincronia.notify_all();
    m_sincronia.join();
    m_fimSincronia = false;
    m_diretoSemSync = 0;
}

void GravadorArquivo::fechaDireto()
{
    if (m_direto >= 0)
        ::close(std::exchange(m_direto, -1));
}

void GravadorArquivo::escreve(const Bloco &b)
{
    if (b.usado <= 0)
        return;
    switch (escreveDireto(b)) {
    case Direto::Escrito:
        m_escrito += b.usado;
        return;
    case Direto::Falhou:
        return;
    case Direto::PeloCaminhoUsual:
        break;
    }
    // the file's own position stays where its last write left it while direct writes go on
    if (m_arquivo->pos() != m_escrito && !m_arquivo->seek(m_escrito)) {
        registraFalha(m_arquivo->errorString());
        return;
    }
    if (m_arquivo->write(b.dados.get(), b.usado) != b.usado) {
        registraFalha(m_arquivo->errorString());
        return;
    }
    // the disk starts on these bytes now, so that the commit's sync finds little left to do;
    // a hint only: the sync at the commit is what makes the file safe
    const int fd = m_arquivo->handle();
    if (fd >= 0 && m_arquivo->flush())
        ::sync_file_range(fd, m_escrito, b.usado, SYNC_FILE_RANGE_WRITE);
    m_escrito += b.usado;
}

void GravadorArquivo::soltaAntigo(int descritor)
{
    if (m_thread.joinable()) {
        ::close(descritor);
        return;
    }
    m_antigo = descritor;
    m_parar = false;
    m_thread = std::thread([this] { laco(); });
}

void GravadorArquivo::laco()
{
    if (m_antigo >= 0)
        ::close(std::exchange(m_antigo, -1));
    std::unique_lock<std::mutex> trava(m_mutex);
    for (;;) {
        m_cv.wait(trava, [this] { return m_temPendente || m_parar; });
        if (!m_temPendente)
            return; // asked to stop with nothing left
        Bloco b = std::exchange(m_pendente, Bloco{});
        m_temPendente = false;
        m_escrevendo = true;
        trava.unlock();
        m_cv.notify_all(); // room for the next block
        // after a failure nothing more goes to the file: the bytes in it stay in order
        if (!m_descarta.load(std::memory_order_acquire) && !m_falhou.load(std::memory_order_acquire)) {
            try {
                escreve(b);
            } catch (const std::bad_alloc &) {
                registraFalha(u"memória insuficiente"_s);
            } catch (...) {
                registraFalha(u"erro inesperado na gravação"_s);
            }
        }
        trava.lock();
        m_escrevendo = false;
        b.usado = 0;
        m_livre = std::move(b);
        m_cv.notify_all();
    }
}

void GravadorArquivo::para()
{
    if (!m_thread.joinable())
        return; // no writing thread, no syncing thread either
    {
        std::lock_guard<std::mutex> guarda(m_mutex);
        m_parar = true;
    }
    m_cv.notify_all();
    m_thread.join(); // what was handed in is written first, unless it is to be dropped
    m_parar = false;
    paraSincronia(); // after the writes: it may still be syncing them
}

bool GravadorArquivo::esvazia()
{
    if (m_thread.joinable()) {
        if (m_enchendo.usado > 0)
            entrega();
        para();
    } else if (m_enchendo.usado > 0 && !falhou()) {
        escreve(m_enchendo); // a small file: no thread was ever needed
    }
    fechaDireto();
    m_enchendo.usado = 0;
    if (falhou())
        return false;
    if (!m_arquivo->flush()) {
        registraFalha(m_arquivo->errorString());
        return false;
    }
    return true;
}

bool GravadorArquivo::corta(qint64 tamanho)
{
    if (!m_arquivo->resize(tamanho)) {
        registraFalha(m_arquivo->errorString());
        return false;
    }
    m_pos = tamanho;
    return true;
}

bool GravadorArquivo::confirma()
{
    if (falhou())
        return false;
    // the file is synced here, and a failure answered: the commit syncs too, but keeps no
    // failure of its sync, and an error the disk found after a write shows only there
    const int fd = m_arquivo->handle();
    if (fd >= 0 && sistema().fdatasync(fd) != 0) {
        registraFalha(qt_error_string(errno));
        return false;
    }
    if (!m_arquivo->commit()) {
        registraFalha(m_arquivo->errorString());
        return false;
    }
    return true;
}

void GravadorArquivo::cancela()
{
    m_descarta.store(true, std::memory_order_release);
    para();
    fechaDireto();
    m_enchendo.usado = 0;
    m_arquivo->cancelWriting();
}

} // namespace generator
