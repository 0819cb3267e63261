#include "platform/text/arquivo_seguro.h"
#include "platform/text/exceptions.h"
#include "platform/text/temporarios.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cerrno>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace platform {

namespace {
int syncPadrao(int fd) { return ::fdatasync(fd); }

bool ehSufixoTemporario(QStringView s)
{
    // QSaveFile's temporary name: the file's name, a dot and six random letters or digits
    if (s.size() != 7 || s.front() != u'.')
        return false;
    int maiusculas = 0, minusculas = 0;
    for (QChar c : s.mid(1)) {
        if (c >= u'a' && c <= u'z')
            ++minusculas;
        else if (c >= u'A' && c <= u'Z')
            ++maiusculas;
        else if (c < u'0' || c > u'9')
            return false;
    }
    // a suffix in one case, or a capitalised word, may be someone's own copy ("backup",
    // "old123", "Antigo"): left alone, at the price of a rare temporary kept
    const bool capitalizada = maiusculas == 1 && s[1].isUpper();
    return maiusculas > 0 && minusculas > 0 && !capitalizada;
}
} // namespace

QString motivoDoErro(int codigo)
{
    switch (codigo) {
    case ENOSPC:
        return u"não há espaço livre no disco"_s;
    case EDQUOT:
        return u"a cota de disco do usuário foi excedida"_s;
    case EFBIG:
        return u"o arquivo excede o tamanho máximo permitido"_s;
    case EIO:
        return u"erro de leitura ou gravação no disco"_s;
    case EROFS:
        return u"o disco é somente leitura"_s;
    default:
        return QString();
    }
}

ArquivoSeguro::Sistema &ArquivoSeguro::sistema()
{
    static Sistema s{&syncPadrao};
    return s;
}

ArquivoSeguro::ArquivoSeguro(QString caminho) : m_caminho(std::move(caminho)) {}

ArquivoSeguro::~ArquivoSeguro()
{
    if (m_arquivo)
        m_arquivo->cancelWriting();
}

bool ArquivoSeguro::falha(int codigo)
{
    if (m_falhou)
        return false; // the first reason is the one reported
    m_falhou = true;
    // the disk's failures in our words; anything else as Qt says it (translated when the
    // program installs Qt's catalogue), or the system's text
    m_erro = motivoDoErro(codigo);
    if (m_erro.isEmpty() && m_arquivo && m_arquivo->error() != QFileDevice::NoError)
        m_erro = m_arquivo->errorString();
    if (m_erro.isEmpty())
        m_erro = codigo != 0 ? qt_error_string(codigo) : u"erro desconhecido"_s;
    return false;
}

bool ArquivoSeguro::abre()
{
    removeTemporariosAntigos(m_caminho);
    m_arquivo = std::make_unique<QSaveFile>(m_caminho);
    errno = 0;
    if (!m_arquivo->open(QIODevice::WriteOnly)) {
        const int codigo = errno;
        return falha(codigo);
    }
    m_buffer.reserve(kBuffer);
    return true;
}

bool ArquivoSeguro::descarrega()
{
    if (m_buffer.isEmpty())
        return true;
    errno = 0;
    const qint64 n = m_arquivo->write(m_buffer);
    if (n != m_buffer.size()) {
        const int codigo = errno;
        m_buffer.clear();
        return falha(codigo);
    }
    m_buffer.clear();
    return true;
}

bool ArquivoSeguro::grava(QByteArrayView bytes)
{
    if (m_falhou || !m_arquivo)
        return m_falhou ? false : falha(EBADF);
    m_pos += bytes.size();
    if (m_buffer.size() + bytes.size() > kBuffer && !descarrega())
        return false;
    if (bytes.size() >= kBuffer) {
        errno = 0;
        if (m_arquivo->write(bytes.data(), bytes.size()) != bytes.size()) {
            const int codigo = errno;
            return falha(codigo);
        }
        return true;
    }
    m_buffer.append(bytes);
    return true;
}

bool ArquivoSeguro::corta(qint64 tamanho)
{
    if (m_falhou || !m_arquivo)
        return false;
    if (!descarrega())
        return false;
    errno = 0;
    if (!m_arquivo->flush()) {
        const int codigo = errno;
        return falha(codigo);
    }
    errno = 0;
    if (!m_arquivo->resize(tamanho) || !m_arquivo->seek(tamanho)) {
        const int codigo = errno;
        return falha(codigo);
    }
    m_pos = tamanho;
    return true;
}

bool ArquivoSeguro::confirma()
{
    if (m_falhou || !m_arquivo)
        return false;
    if (!descarrega())
        return false;
    // the commit flushes too, but a failure of that flush would not stop the rename
    errno = 0;
    if (!m_arquivo->flush()) {
        const int codigo = errno;
        return falha(codigo);
    }
    // an error the disk finds after a write was accepted is only ever told by the sync
    const int fd = m_arquivo->handle();
    errno = 0;
    if (fd < 0 || sistema().fdatasync(fd) != 0) {
        const int codigo = fd < 0 ? EBADF : errno;
        return falha(codigo);
    }
    errno = 0;
    if (!m_arquivo->commit()) {
        const int codigo = errno;
        m_arquivo.reset();
        return falha(codigo);
    }
    m_arquivo.reset();
    return true;
}

void ArquivoSeguro::cancela()
{
    m_buffer.clear();
    if (m_arquivo) {
        m_arquivo->cancelWriting();
        m_arquivo.reset();
    }
}

void salvaArquivo(const QString &caminho, QByteArrayView bytes)
{
    ArquivoSeguro arquivo(caminho);
    if (!arquivo.abre())
        throw EFileError(u"Não foi possível criar o arquivo \"%1\": %2"_s.arg(caminho, arquivo.erro()));
    if (!arquivo.grava(bytes) || !arquivo.confirma())
        throw EFileError(u"Não foi possível gravar o arquivo \"%1\": %2"_s.arg(caminho, arquivo.erro()));
}

int removeTemporariosAntigos(const QString &caminho)
{
    const QFileInfo info(caminho);
    return removeTemporariosAntigos(info.absolutePath(), {info.fileName()});
}

int removeTemporariosAntigos(const QString &pasta, const QStringList &nomes)
{
    QSet<QString> procurados;
    for (const QString &n : nomes)
        if (!n.isEmpty())
            procurados.insert(n);
    if (procurados.isEmpty())
        return 0;
    const QDir dir(pasta);
    int removidos = 0;
    // one listing of the folder: a share answers it slowly
    const QStringList candidatos = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &c : candidatos) {
        // exactly a name sought and the temporary suffix: "x.json.AbC123", never "x.json.bak"
        if (c.size() < 8 || !procurados.contains(c.left(c.size() - 7)) || !ehSufixoTemporario(QStringView(c).right(7)))
            continue;
        if (QFile::remove(dir.filePath(c)))
            ++removidos;
    }
    return removidos;
}

} // namespace platform
