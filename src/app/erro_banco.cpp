#include "app/erro_banco.h"

#include "app/TrataErros.h"
#include "app/lock_files.h"
#include "app/login_banco.h"
#include "platform/db/connection.h"
#include "platform/file/accounts.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The engine's codes (isc_*) and what each says. The status vector of one failure can hold
// several codes: the first row that it holds wins.
struct CodigoFalha {
    long codigo;
    FalhaBanco falha;
};
constexpr CodigoFalha kCodigos[] = {
    {335544580, FalhaBanco::TabelaAusente},       // Table unknown
    {335544578, FalhaBanco::ColunaAusente},       // Column unknown
    {335544379, FalhaBanco::OutraVersao},         // unsupported on-disk structure
    {335544323, FalhaBanco::Danificado},          // file is not a valid database
    {335545107, FalhaBanco::EmUso},               // already opened with an incompatible engine instance
    {335544421, FalhaBanco::NaoEhFirebird},       // connection rejected by remote interface
    {335544472, FalhaBanco::LoginRecusado},       // user name and password are not defined
    {335544721, FalhaBanco::ServidorSemResposta}, // unable to complete network request
    {335544722, FalhaBanco::ServidorSemResposta}, // failed to establish a connection
    {335544726, FalhaBanco::ServidorSemResposta}, // error reading data from the connection
    {335544727, FalhaBanco::ServidorSemResposta}, // error writing data to the connection
    {335544741, FalhaBanco::ServidorSemResposta}, // connection lost to database
    {335544856, FalhaBanco::ServidorSemResposta}, // connection shutdown
    {335544344, FalhaBanco::ArquivoInacessivel},  // I/O error during "op" operation for file (text refines it)
    {335544734, FalhaBanco::ArquivoInacessivel},  // error while trying to open file
};

bool tem(const platform::db::EDBEngineError &e, long codigo)
{
    const auto &c = e.errorCodes();
    return e.errorCode() == codigo || std::find(c.begin(), c.end(), codigo) != c.end();
}

// the file named in "... for file "X"", or in "file X is not a valid database"
QString arquivoDaMensagem(const QString &m)
{
    static const QRegularExpression aspas(uR"re(file\s+"([^"]+)")re"_s);
    static const QRegularExpression semAspas(uR"(file\s+(.+?)\s+is not a valid database)"_s);
    static const QRegularExpression estrutura(uR"(structure for file\s+([^;]+);)"_s);
    for (const QRegularExpression *re : {&aspas, &semAspas, &estrutura}) {
        const QRegularExpressionMatch r = re->match(m);
        if (r.hasMatch())
            return r.captured(1).trimmed();
    }
    return QString();
}

// a local file name: no "server:" before it (a drive letter alone is not a server)
bool ehLocal(const QString &caminho)
{
    const qsizetype doisPontos = caminho.indexOf(u':');
    return doisPontos < 0 || doisPontos == 1;
}

// the line after `marca` in the engine's text ("-Table unknown\n-CONPLA_TCE\n-At line 1")
QString nomeDepoisDe(const QString &m, QLatin1StringView marca)
{
    const QStringList linhas = m.split(u'\n');
    for (qsizetype i = 0; i + 1 < linhas.size(); ++i)
        if (linhas[i].contains(marca, Qt::CaseInsensitive)) {
            QString nome = linhas[i + 1].trimmed();
            if (nome.startsWith(u'-'))
                nome.remove(0, 1);
            return nome.trimmed();
        }
    return QString();
}

} // namespace

std::optional<CompartilhamentoGvfs> compartilhamentoGvfs(const QString &pasta)
{
    const QLatin1StringView tipo("smb-share:");
    if (!pasta.startsWith(tipo))
        return std::nullopt;
    CompartilhamentoGvfs r;
    for (const QString &par : pasta.mid(tipo.size()).split(u',')) {
        const qsizetype igual = par.indexOf(u'=');
        if (igual <= 0)
            return std::nullopt;
        const QString chave = par.left(igual);
        // gvfs escapes a value as %XX but for letters, digits, "-._~$&'()*+" and non-ASCII
        const QString valor = QUrl::fromPercentEncoding(par.mid(igual + 1).toUtf8());
        QString *campo = chave == "server"_L1   ? &r.servidor
                         : chave == "share"_L1  ? &r.nome
                         : chave == "domain"_L1 ? &r.dominio
                         : chave == "user"_L1   ? &r.usuario
                         : chave == "port"_L1   ? &r.porta
                                                : nullptr;
        if (campo)
            *campo = valor;
    }
    if (r.servidor.isEmpty() || r.nome.isEmpty())
        return std::nullopt;
    return r;
}

FalhaBanco classificaErroBanco(const platform::db::EDBEngineError &e)
{
    FalhaBanco falha = FalhaBanco::Nenhuma;
    for (const CodigoFalha &c : kCodigos)
        if (tem(e, c.codigo)) {
            falha = c.falha;
            break;
        }
    if (falha != FalhaBanco::ArquivoInacessivel)
        return falha;
    // an I/O error: the file's name and the system's reason in the text say which
    const QString m = e.message();
    const QString arquivo = arquivoDaMensagem(m);
    if (!arquivo.isEmpty() && ehLocal(arquivo) && !QFileInfo::exists(arquivo))
        return FalhaBanco::NaoEncontrado;
    if (m.contains(u"No such file or directory"_s))
        return FalhaBanco::NaoEncontrado; // a server's file
    // the engine locks the file it opens: another engine's lock fails the "lock" step
    if (m.contains(uR"("lock")"_s) || m.contains(uR"("flock")"_s))
        return FalhaBanco::EmUso;
    if (m.contains(uR"("read")"_s))
        return FalhaBanco::Danificado;
    return FalhaBanco::ArquivoInacessivel;
}

QString predicadoFalhaBanco(FalhaBanco falha)
{
    switch (falha) {
    case FalhaBanco::EmUso:
        return u"está em uso por outro programa (ou por outra cópia deste sistema). "
               u"Feche o outro programa e tente novamente."_s;
    case FalhaBanco::NaoEncontrado:
        return u"não foi encontrado."_s;
    case FalhaBanco::Danificado:
        return u"está danificado ou não é um banco de dados."_s;
    case FalhaBanco::OutraVersao:
        return u"é de outra versão do Firebird e não pode ser aberto por esta."_s;
    default:
        return QString();
    }
}

QString motivoErroBanco(const platform::db::EDBEngineError &e, const QString &arquivo)
{
    QString nome = arquivo.isEmpty() ? arquivoDaMensagem(e.message()) : arquivo;
    const QString oArquivo = nome.isEmpty() ? u"O banco de dados"_s : u"O banco de dados \"%1\""_s.arg(nome);
    const FalhaBanco falha = classificaErroBanco(e);
    switch (falha) {
    case FalhaBanco::EmUso:
    case FalhaBanco::NaoEncontrado:
    case FalhaBanco::Danificado:
    case FalhaBanco::OutraVersao:
        return oArquivo + u' ' + predicadoFalhaBanco(falha);
    case FalhaBanco::TabelaAusente:
        return u"A tabela %1 não existe no banco de dados. Atualize a estrutura do banco de dados."_s.arg(
            nomeDepoisDe(e.message(), "Table unknown"_L1));
    case FalhaBanco::ColunaAusente:
        return u"A coluna %1 não existe no banco de dados. Atualize a estrutura do banco de dados."_s.arg(
            nomeDepoisDe(e.message(), "Column unknown"_L1));
    case FalhaBanco::NaoEhFirebird:
        return u"O servidor nesse endereço não respondeu como um servidor Firebird: a porta pode ser de outro programa."_s;
    default:
        // a lost or refused connection is the error handler's own (it reconnects)
        return QString();
    }
}

QString mensagemErroBanco(const platform::db::EDBEngineError &e, const QString &arquivo)
{
    const QString motivo = motivoErroBanco(e, arquivo);
    if (motivo.isEmpty())
        return QString();
    return motivo + u"\n\nDetalhe: "_s + e.message();
}

QString motivoCaminhoComDoisPontos(const QString &database)
{
    const qsizetype doisPontos = database.indexOf(u':');
    if (!database.startsWith(u'/') || doisPontos < 0)
        return QString();
    const qsizetype inicio = database.lastIndexOf(u'/', doisPontos) + 1;
    const qsizetype fim = database.indexOf(u'/', doisPontos);
    const QString pasta = database.mid(inicio, fim < 0 ? -1 : fim - inicio);
    QString texto =
        u"o caminho tem dois-pontos (\":\") no nome da pasta \"%1\", e o Firebird lê o que vem antes "
        u"dos dois-pontos como o nome de um servidor: a base de dados não é procurada neste computador."_s.arg(pasta);
    const std::optional<CompartilhamentoGvfs> smb = compartilhamentoGvfs(pasta);
    const QString compartilhamento = smb ? u"//%1/%2"_s.arg(smb->servidor, smb->nome) : QString();
    if (smb)
        texto += u" Essa pasta é a que a área de trabalho cria ao abrir o compartilhamento do Windows %1."_s.arg(
            compartilhamento);
    texto += u"\n\nComo resolver:\n- "_s;
    if (smb) {
        // what the desktop connected with, as mount.cifs takes it: a domain account needs its domain;
        // without username= mount.cifs logs in as the administrator who mounts (root)
        QStringList opcoes;
        if (!smb->dominio.isEmpty())
            opcoes << u"domain="_s + smb->dominio;
        opcoes << u"username="_s + (smb->usuario.isEmpty() ? u"CONTA"_s : smb->usuario);
        if (!smb->porta.isEmpty())
            opcoes << u"port="_s + smb->porta;
        // a share without Unix owners gives every file to the uid and gid of the mount, root's unless
        // told: the user's engine could not write the database
        opcoes << u"uid="_s + platform::userName(::geteuid()) << u"gid="_s + platform::groupName(::getegid());
        texto += u"monte o compartilhamento %1 num caminho sem dois-pontos (por exemplo, o administrador o monta "
                 u"em /mnt/%2 com mount -t cifs, do pacote cifs-utils, com as opções -o %3, ou por uma linha no "
                 u"/etc/fstab; uid e gid dão os arquivos da montagem a este usuário, sem eles seriam do root e a base "
                 u"de dados não poderia ser gravada"_s.arg(compartilhamento, smb->nome, opcoes.join(u','));
        if (smb->usuario.isEmpty())
            texto += u"; CONTA é a conta do Windows com que a área de trabalho abriu o compartilhamento"_s;
        texto += u")"_s;
    } else {
        texto += u"use um caminho sem dois-pontos até a base de dados (outra montagem do disco ou do "
                 u"compartilhamento, por exemplo em /mnt, ou a pasta com outro nome)"_s;
    }
    texto += u", e aponte para ele a chave Caminho_Base_Dados do VOVERER.INI;\n- ou copie a pasta das bases de dados para "
             u"uma pasta deste computador e aponte a chave para ela (a cópia deixa de ser a base de dados que os outros "
             u"usam)."_s;
    return texto;
}

QString DiagnosticoConexao(const QString &arquivo, const QString &codigo, FalhaBanco *falha, QString *caminhoUsado)
{
    if (falha)
        *falha = FalhaBanco::Nenhuma;
    QString code = codigo;
    const qsizetype d = code.indexOf(u'D');
    if (d >= 0)
        code[d] = u'B';
    const QString caminho = CaminhoDB(code) + arquivo;
    if (caminhoUsado)
        *caminhoUsado = caminho;
    try {
        platform::db::Connection cnx;
        const LoginBanco login = LoginConfigurado();
        cnx.params().database = caminho;
        cnx.params().user = login.usuario;
        cnx.params().password = login.senha;
        cnx.params().role = login.papel;
        cnx.params().trimChar = false;
        cnx.open();
        cnx.close();
        return QString();
    } catch (const platform::db::EDBEngineError &e) {
        if (falha)
            *falha = classificaErroBanco(e);
        if (const QString entrada = lockEntryFailure(e); !entrada.isEmpty())
            return entrada.left(1).toUpper() + entrada.mid(1) + u"\n\n"_s + lockEntryAdvice();
        const QString m = mensagemErroBanco(e, caminho);
        return m.isEmpty() ? e.message() : m;
    } catch (const std::exception &e) {
        if (falha)
            *falha = FalhaBanco::Nenhuma;
        const auto *pe = dynamic_cast<const platform::Exception *>(&e);
        return pe ? pe->message() : QString::fromLocal8Bit(e.what());
    }
}
