#pragma once
// The output file of a writer, copied to disk by a thread of its own while the row loop goes on.
//
// The rows' bytes go into a block of memory; a full block is handed to the writing thread and
// the loop fills the next one. At most two blocks wait for or are in the hands of the thread,
// so memory stays small and the bytes reach the file in the order they were handed in. The
// thread starts with the first full block: a small file is written whole at its close, by the
// calling thread, with no thread at all.
//
// A failed write is kept: the first failure's reason stays in erro(), grava answers false from
// then on and nothing more is written. Whoever owns the file asks for the reason and drops it.
//
// Full blocks go to the disk straight from the block's memory (O_DIRECT, through a second
// descriptor on the same temporary file) when the file system takes it: a large file is then
// not copied into the page cache first, which costs more than the disk itself where fresh
// memory is slow. The last, partial block goes through the file as usual. Where the file
// system refuses direct writes, or cuts one short, that block and every later one go the usual
// way; the disk's own error on a direct write (no room, I/O) fails the file with the system's
// text, as a failed write through the file does. Direct bytes are already with the
// device, but perhaps only in its cache: every kSincronizaCada of them a third thread syncs the
// file while the writes go on, so that the sync before the commit finds little left to flush.
// That sync's failure fails the commit: an error the disk finds after a write was accepted is
// only ever told there.

#include <QByteArrayView>
#include <QSaveFile>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <sys/types.h>
#include <unistd.h>

namespace generator {

class GravadorArquivo {
public:
    static constexpr qsizetype kBlocoPadrao = qsizetype(4) << 20;
    // direct writes need the memory, the offset and the length aligned to this
    static constexpr qsizetype kAlinhamento = 4096;
    static constexpr qint64 kSincronizaCada = qint64(64) << 20;

    // `arquivo` is open for writing and nothing has been written to it yet. `direto` false
    // keeps every block on the usual path. Direct writes only ever serve blocks whose size is
    // a multiple of kAlinhamento.
    explicit GravadorArquivo(std::unique_ptr<QSaveFile> arquivo, qsizetype bloco = kBlocoPadrao,
                             bool direto = true);
    GravadorArquivo(const GravadorArquivo &) = delete;
    GravadorArquivo &operator=(const GravadorArquivo &) = delete;
    // Joins the thread. A file not committed goes with its temporary file.
    ~GravadorArquivo();

    QString fileName() const { return m_arquivo->fileName(); }
    // The bytes handed in so far: the file's size once everything has been written.
    qint64 pos() const { return m_pos; }

    // Takes the bytes in. False once a write has failed (now or earlier): erro() says why.
    bool grava(QByteArrayView bytes);
    bool falhou() const { return m_falhou.load(std::memory_order_acquire); }
    QString erro() const;

    // Every byte handed in reaches the file (the device's own buffer included) before it
    // answers; no thread is writing afterwards. False on a failure.
    bool esvazia();
    // After esvazia: cuts the file at `tamanho` bytes.
    bool corta(qint64 tamanho);
    // After esvazia: the file takes its name (on disk first). False on a failure.
    bool confirma();
    // Nothing more is written; the temporary file goes.
    void cancela();

    // The older file of the name, already unlinked but still open: the kernel gives its blocks
    // back when it is closed, which on a file of hundreds of megabytes takes a good part of a
    // second. The thread starts now and closes it while the rows go on.
    void soltaAntigo(int descritor);

    // How many bytes went to the disk by direct writes (after esvazia: the whole count).
    qint64 escritoDireto() const { return m_escritoDireto; }

    // The system calls of the direct path and of the syncs, and how often the syncing thread
    // runs: the tests put failing calls in their place. Set while no file is being written.
    struct Sistema {
        ssize_t (*pwrite)(int, const void *, size_t, off_t) = ::pwrite;
        int (*fdatasync)(int) = ::fdatasync;
        qint64 sincronizaCada = kSincronizaCada;
    };
    static Sistema &sistema();

private:
    struct Libera {
        void operator()(char *p) const noexcept;
    };
    struct Bloco {
        std::unique_ptr<char, Libera> dados;
        qsizetype usado = 0;
    };

    Bloco novoBloco();
    void entrega();                       // the full block to the thread
    void escreve(const Bloco &b);         // in whichever thread writes
    void para();                          // the thread ends; what it held is written or dropped
    void laco();
    void lacoSincronia(int descritor);
    void paraSincronia();
    void registraFalha(const QString &motivo);
    enum class Direto { Escrito, PeloCaminhoUsual, Falhou };
    Direto escreveDireto(const Bloco &b);
    void fechaDireto();

    std::unique_ptr<QSaveFile> m_arquivo;
    const qsizetype m_tamanhoBloco;
    Bloco m_enchendo;
    qint64 m_pos = 0;
    qint64 m_escrito = 0;  // bytes the writing side has passed to the file

    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    Bloco m_pendente;      // handed in, not yet taken by the thread
    bool m_temPendente = false;
    bool m_escrevendo = false; // the thread holds a block
    bool m_parar = false;
    Bloco m_livre;         // a written block, to be filled again
    QString m_erro;
    std::atomic<bool> m_falhou{false};
    std::atomic<bool> m_descarta{false}; // a cancel: nothing more goes to the file
    int m_antigo = -1;                   // see soltaAntigo; set before the thread starts
    // the direct descriptor: opened by the first full block, closed once it fails or is refused
    bool m_permiteDireto;
    int m_direto = -1;
    qint64 m_escritoDireto = 0;
    // the syncing thread: started by the first direct block, ended after the writing thread
    std::thread m_sincronia;
    std::condition_variable m_cvSincronia;
    qint64 m_diretoSemSync = 0;  // under m_mutex
    bool m_fimSincronia = false; // under m_mutex
    bool m_semSincronia = false;  // the thread could not be started
};

} // namespace generator
