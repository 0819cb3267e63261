#pragma once
// The one checked save of every file the program writes (remittance files, the error log,
// settings and data packets). The bytes go to a temporary file beside the target; at the
// end they are flushed, synced to the disk and only then given the final name, each step
// checked. QSaveFile's own commit flushes and syncs too, but keeps neither failure (a full
// disk would leave an empty or short file under the final name), so they are done here first.
// Until the commit the file of that name, if any, stays as it was; a file not confirmed
// takes its temporary file with it.
#include <QByteArray>
#include <QByteArrayView>
#include <QSaveFile>
#include <QString>

#include <memory>

namespace platform {

class ArquivoSeguro {
public:
    // Bytes kept here before they go to the file in one write.
    static constexpr qsizetype kBuffer = qsizetype(1) << 20;

    explicit ArquivoSeguro(QString caminho);
    ArquivoSeguro(const ArquivoSeguro &) = delete;
    ArquivoSeguro &operator=(const ArquivoSeguro &) = delete;
    ~ArquivoSeguro();

    const QString &fileName() const { return m_caminho; }

    // Creates the temporary file. False on a failure: erro() says why.
    bool abre();
    // Takes the bytes in. False once a write has failed (now or earlier).
    bool grava(QByteArrayView bytes);
    // The bytes handed in so far.
    qint64 pos() const { return m_pos; }
    // Cuts the file at `tamanho` bytes (not beyond what was written).
    bool corta(qint64 tamanho);
    // Flush checked, sync checked, then the rename. False on a failure, and the file of the
    // name is left as it was.
    bool confirma();
    // Nothing more is written; the temporary file goes.
    void cancela();

    bool falhou() const { return m_falhou; }
    // The reason of the first failure: a disk's failure in Portuguese, anything else as Qt
    // words it (translated by Qt's catalogue when installed).
    const QString &erro() const { return m_erro; }

    // The sync before the rename: the tests put a failing one in its place.
    struct Sistema {
        int (*fdatasync)(int);
    };
    static Sistema &sistema();

private:
    bool descarrega(); // the kept bytes into the file
    bool falha(int codigo);

    QString m_caminho;
    std::unique_ptr<QSaveFile> m_arquivo;
    QByteArray m_buffer;
    qint64 m_pos = 0;
    bool m_falhou = false;
    QString m_erro;
};

// The reason of a disk's failure (no room, quota, size limit, I/O, read-only) in Portuguese;
// empty for any other error number.
QString motivoDoErro(int codigo);

// Writes `bytes` as the whole file `caminho` through the checked save. A failure raises
// EFileError ("Não foi possível gravar o arquivo ...") and leaves the older file in place.
void salvaArquivo(const QString &caminho, QByteArrayView bytes);

// Removes, beside `caminho`, the temporary files that an earlier save of that same file left
// when its process was killed (named after it with a dot and six letters or digits). Files of
// any other name are never touched. Answers how many went.
int removeTemporariosAntigos(const QString &caminho);

} // namespace platform
