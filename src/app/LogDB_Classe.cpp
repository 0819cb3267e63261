/*
 * Runs the database audit session for one connection. _LogDB builds a TLogDB through the private
 * Interno tag. setConnection keeps the connection; when it is closed and names a database,
 * setConnection opens it and calls iniciaLog. iniciaLog gathers the program path and name, OS,
 * build, host, address, connection type, OS user and server version, and writes each as a SESSION_
 * context variable. The fluent setters each write one variable through contexto and return the
 * session for chaining, while addTextoLog calls ADDLOG through Execute.
 */
#include "app/LogDB_Classe.h"

#include "app/Funcoes.h"
#include "app/Intercept_FireDAC.h"
#include "app/TrataErros.h"
#include "app/Voverer_FDScripts_Utils.h"
#include "platform/db/errors.h"
#include "platform/db/fieldconv.h"
#include "platform/text/blank.h"
#include "platform/text/inifile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QObject>

#include <arpa/inet.h>
#include <netdb.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/utsname.h>
#include <unistd.h>

using platform::db::Params;
using platform::db::Value;

namespace {

// The table is indexed by the enum's numeric value, so its order must match TAcaoLogDB; the
// static_assert below checks only the count.
const char *const kNomesAcao[] = {"INCLUIU",  "ALTEROU", "EXCLUIU",  "EXECUTOU", "ENTROU",   "SAIU",   "SQL",
                                  "ERRO",     "MSG",     "BACKUP",   "IMPLANTA", "REIMPL",   "ACESSO", "TERMO",
                                  "AUTORIZA", "LAYOUT",  "INCORPDE", "DESINCDE", "DESINCLE", "TABDEF"};
static_assert(sizeof kNomesAcao / sizeof *kNomesAcao == int(TAcaoLogDB::TABDEF) + 1);

// These are test hooks: function-local statics shared by every session. While they are empty,
// iniciaLog uses the program's own path and cnxVersaoFirebird asks the script runner.
QString &caminhoProgramaTeste()
{
    static QString c;
    return c;
}

std::function<QString(platform::db::Connection *)> &versaoServidorTeste()
{
    static std::function<QString(platform::db::Connection *)> f;
    return f;
}

const QString kSemConexao = QStringLiteral("Obrigado informar a conexão!!!");

} // namespace

// acao must be one of the enumerators, since its value indexes the table directly.
QString TEnumConverter::EnumAcaoLogDBToString(TAcaoLogDB acao) { return QString::fromLatin1(kNomesAcao[int(acao)]); }

int TEnumConverter::EnumAcaoLogDBToInt(TAcaoLogDB acao) { return int(acao); }

ILogDBPtr _LogDB(platform::db::Connection *AConexao)
{
    if (!AConexao)
        throw platform::Exception(kSemConexao);
    // Interno is private and only this friend names it, so sessions are made here; each call makes
    // a new session.
    return std::make_shared<TLogDB>(TLogDB::Interno{}, AConexao);
}

TLogDB::TLogDB()
{
    throw platform::Exception(
        QStringLiteral("Não use o constructor da classe diretamente, recupere a instância ativa com %1.GetInstance")
            .arg(QStringLiteral("TLogDB")));
}

TLogDB::TLogDB(Interno, platform::db::Connection *AConexao) { construtorInterno(AConexao); }

void TLogDB::construtorInterno(platform::db::Connection *AConexao) { setConnection(AConexao); }

void TLogDB::setConnection(platform::db::Connection *AConexao)
{
    if (!AConexao)
        throw platform::Exception(kSemConexao);
    // every connection of the program is of the data layer's class
    FConexaoFD = AConexao;
    // A connection that is already open is kept as is, without iniciaLog. A closed connection with
    // a blank database name stays closed and gets no session facts.
    if (!AConexao->connected() && !platform::text::isBlank(AConexao->params().database)) {
        AConexao->open();
        iniciaLog();
    }
}

void TLogDB::setCaminhoPrograma(const QString &caminho) { caminhoProgramaTeste() = caminho; }

void TLogDB::setVersaoServidor(std::function<QString(platform::db::Connection *)> versao)
{
    versaoServidorTeste() = std::move(versao);
}

void TLogDB::Execute(const QString &Comando)
{
    if (FConexaoFD && FConexaoFD->connected())
        FConexaoFD->execute(Comando);
}

void TLogDB::Execute(const QString &Comando, const QStringList &AParamsNames, const std::vector<Value> &AParamsValues)
{
    // The count check comes before the connection check, so mismatched lists raise even without a
    // connection. With no connection, the command is dropped.
    if (AParamsNames.size() != qsizetype(AParamsValues.size()))
        throw platform::Exception(QStringLiteral("Quantidade de parametros e valores diferente."));
    if (!FConexaoFD)
        return;
    // the value's own kind types the parameter (text, 64-bit integer, float, Boolean)
    Params p;
    for (qsizetype i = 0; i < AParamsNames.size(); ++i)
        p.set(AParamsNames[i], AParamsValues[size_t(i)]);
    FConexaoFD->execute(Comando, p);
}

void TLogDB::contexto(const QString &variavel, const QString &valor)
{
    if (!(FConexaoFD && FConexaoFD->connected()))
        return;
    // The variable name is joined into the command text while the value is bound; every caller in
    // this file passes a fixed name.
    FConexaoFD->execute(QStringLiteral("EXECUTE PROCEDURE SET_CONTEXTO('") + variavel + QStringLiteral("', :VALOR)"),
                        Params{{QStringLiteral("VALOR"), Value(valor)}});
}

QString TLogDB::camIniUsuario(const QString &arqIni, bool substituir) { return ::camIniUsuario(arqIni, substituir); }

QString TLogDB::nomeComputador()
{
    char nome[256] = {0};
    // The buffer starts zeroed and gethostname gets one byte less, so the name stays
    // NUL-terminated even when truncated.
    if (gethostname(nome, sizeof nome - 1) != 0)
        return QString();
    return QString::fromLocal8Bit(nome);
}

QString TLogDB::IPComputador()
{
    char nome[256] = {0};
    if (gethostname(nome, sizeof nome - 1) != 0)
        return QString();
    addrinfo dica{};
    dica.ai_family = AF_INET;
    dica.ai_socktype = SOCK_STREAM;
    addrinfo *lista = nullptr;
    // Only IPv4 addresses are asked for. The result is empty when the lookup fails or finds no
    // IPv4 entry.
    if (getaddrinfo(nome, nullptr, &dica, &lista) != 0 || !lista)
        return QString();
    QString ultimo;
    // Each IPv4 entry overwrites the one before, so the last address listed is returned.
    for (addrinfo *a = lista; a; a = a->ai_next) {
        if (a->ai_family != AF_INET)
            continue;
        char texto[INET_ADDRSTRLEN] = {0};
        const auto *sin = reinterpret_cast<const sockaddr_in *>(a->ai_addr);
        if (inet_ntop(AF_INET, &sin->sin_addr, texto, sizeof texto))
            ultimo = QString::fromLatin1(texto);
    }
    freeaddrinfo(lista);
    return ultimo;
}

QString TLogDB::getUserFromWindows()
{
    // The name of the effective user's account comes first, then the USER variable, then the
    // literal "Unknown".
    if (const passwd *pw = getpwuid(geteuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    const QString usuario = getEnvVarValue(QStringLiteral("USER"));
    return usuario.isEmpty() ? QStringLiteral("Unknown") : usuario;
}

QString TLogDB::getEnvVarValue(const QString &nome) { return ::GetEnvVarValue(nome); }

QString TLogDB::getBuildInfo(const QString &descricao)
{
    const QString versao = GetBuildInfo();
    // A blank descricao returns the build text alone; otherwise the result reads "descricao
    // (build)".
    if (platform::text::isBlank(descricao))
        return versao;
    return descricao + QStringLiteral(" (") + versao + u')';
}

QString TLogDB::versaoSistema()
{
    utsname u{};
    if (uname(&u) != 0)
        return QString();
    return (QString::fromLocal8Bit(u.sysname) + u' ' + QString::fromLocal8Bit(u.release)).trimmed();
}

QString TLogDB::cnxVersaoFirebird()
{
    // The test hook replaces the whole query and receives the session's connection, which may be
    // null.
    if (versaoServidorTeste())
        return versaoServidorTeste()(FConexaoFD);
    QObject dm;
    TFDScripts runner(&dm);
    if (FConexaoFD) {
        // the connection text already holds "server/port:" when the connection names a server
        runner._paramsConfig.Server_Port_Database = FConexaoFD->params().database.trimmed();
        runner._paramsConfig.User_Name = FConexaoFD->params().user;
        runner._paramsConfig.Password = FConexaoFD->params().password;
    }
    runner.setParamsConfig();
    return runner.getVrsFD();
}

ILogDB &TLogDB::iniciaLog()
{
    const QStringList args = QCoreApplication::arguments();
    // The path comes from the test hook, else the first command-line argument, else the
    // executable's path.
    QString caminho = caminhoProgramaTeste();
    if (caminho.isEmpty())
        caminho = args.isEmpty() ? QCoreApplication::applicationFilePath() : args.first();
    caminho = caminho.trimmed();
    // the file name after the last separator of either kind
    const qsizetype sep = qMax(caminho.lastIndexOf(u'/'), caminho.lastIndexOf(u'\\'));
    const QString nome = caminho.mid(sep + 1).trimmed();
    const QString so = versaoSistema();
    const QString cabecalho = platform::text::isBlank(so) ? QString() : QStringLiteral("Versão SO: ") + so;
    // a library (web module) or a program started from a network path
    const QString nomeMaiusculo = nome.toUpper();
    // These are plain substring checks: any ".DLL" or ".SO" in the upper-cased name, a double
    // backslash anywhere, or a leading "//".
    const bool web = nomeMaiusculo.contains(QLatin1String(".DLL")) || nomeMaiusculo.contains(QLatin1String(".SO"))
                     || caminho.contains(QLatin1String("\\\\")) || caminho.startsWith(QLatin1String("//"));
    const QString versao = getBuildInfo().trimmed();
    const QString maquina = nomeComputador().trimmed();
    const QString ip = IPComputador().trimmed();
    QString computador;
    if (!maquina.isEmpty() && !ip.isEmpty())
        computador = maquina + QStringLiteral(" (") + ip + u')';
    else
        computador = maquina.isEmpty() ? ip : maquina;
    const platform::IniFile ini(ArquivoIniUsuario());
    // Tipo defaults to TERMINAL when absent, and a blank value becomes TERMINAL again when
    // written.
    const QString tipo =
        ini.readString(QStringLiteral("VOVERER"), QStringLiteral("Tipo"), QStringLiteral("TERMINAL")).trimmed();
    const QString usuarioSO = getUserFromWindows().trimmed();
    const QString servidor = cnxVersaoFirebird().trimmed();

    // Every fact is gathered before the first write, and each write is skipped while the
    // connection is closed.
    contexto(QStringLiteral("SESSION_WEB"), web ? QStringLiteral("S") : QStringLiteral("N"));
    contexto(QStringLiteral("SESSION_PROCESSO_CAM"), caminho);
    contexto(QStringLiteral("SESSION_PROCESSO_NOME"), nome);
    contexto(QStringLiteral("SESSION_PROCESSO_VRS"), versao);
    contexto(QStringLiteral("SESSION_COMPUTADOR"), computador);
    contexto(QStringLiteral("SESSION_TIPOCNX"), tipo.isEmpty() ? QStringLiteral("TERMINAL") : tipo);
    contexto(QStringLiteral("SESSION_USER_SO"), usuarioSO);
    contexto(QStringLiteral("SESSION_CONECTADO_FB"), servidor);
    if (!platform::text::isBlank(cabecalho))
        contexto(QStringLiteral("SESSION_ADD_HEADER_LOG"), cabecalho.left(255));
    return *this;
}

ILogDB &TLogDB::logLigado()
{
    contexto(QStringLiteral("SESSION_LOG"), QStringLiteral("S"));
    return *this;
}

ILogDB &TLogDB::logDesligado()
{
    contexto(QStringLiteral("SESSION_LOG"), QStringLiteral("N"));
    return *this;
}

ILogDB &TLogDB::logNomeUsuarioVoverer(const QString &ANomeUsuarioVoverer)
{
    contexto(QStringLiteral("SESSION_USER"), ANomeUsuarioVoverer.trimmed());
    return *this;
}

ILogDB &TLogDB::logCpfUsuarioVoverer(const QString &ACpfUsuarioVoverer)
{
    contexto(QStringLiteral("SESSION_CPF"), ACpfUsuarioVoverer.trimmed());
    return *this;
}

ILogDB &TLogDB::logAddHeaderLog(const QString &ATexto)
{
    contexto(QStringLiteral("SESSION_ADD_HEADER_LOG"), ATexto.trimmed());
    return *this;
}

ILogDB &TLogDB::addTabelaIgnoraLog(const QString &ATabelaIgnoraLog)
{
    QString lista;
    if (FConexaoFD && FConexaoFD->connected()) {
        // The list already set in the session is read back, so additions and removals build on it.
        // Without an open connection, the list starts empty.
        const auto linhas = FConexaoFD->select(QStringLiteral(
            "SELECT RDB$GET_CONTEXT('USER_SESSION', 'SESSION_EXCEPT_TABLES') AS SESSION_EXCEPT_TABLES FROM RDB$DATABASE"));
        if (linhas->rowCount() > 0 && !linhas->isNull(0, 0))
            lista = platform::db::valueAsString(linhas->value(0, 0)).trimmed();
    }
    const QString t = ATabelaIgnoraLog.trimmed();
    // The comparison key is upper-cased with every hyphen removed, so matching ignores case.
    const QString k = t.toUpper().remove(u'-').trimmed();
    // An empty argument clears the list. A plain name is appended unless it is already present:
    // "A;B" plus "c" gives "A;B;c", and plus "b" returns without writing. A leading hyphen removes
    // every match and drops blank entries, so "-b" turns "A;B" into "A".
    if (t.isEmpty()) {
        lista.clear();
    } else if (!t.startsWith(u'-')) {
        for (const QString &e : lista.split(u';'))
            if (e.trimmed().toUpper() == k)
                return *this;
        if (!lista.isEmpty())
            lista += u';';
        lista += t;
    } else {
        QStringList resto;
        for (const QString &e : lista.split(u';'))
            if (!platform::text::isBlank(e) && e.trimmed().toUpper() != k)
                resto.append(e.trimmed());
        lista = resto.join(u';');
    }
    contexto(QStringLiteral("SESSION_EXCEPT_TABLES"), lista.trimmed());
    return *this;
}

ILogDB &TLogDB::addTextoLog(const QString &ATexto, int ADB)
{
    // Blank texts are ignored, and this form always logs the action MSG with a null table.
    if (platform::text::isBlank(ATexto))
        return *this;
    Execute(QStringLiteral("EXECUTE PROCEDURE ADDLOG(:TEXTOLOG, 'MSG', NULL, :DB)"),
            {QStringLiteral("TEXTOLOG"), QStringLiteral("DB")}, {Value(ATexto.trimmed()), Value(qint64(ADB))});
    return *this;
}

ILogDB &TLogDB::addTextoLog(const QString &ATexto, TAcaoLogDB AAcao, int ADB)
{
    if (platform::text::isBlank(ATexto))
        return *this;
    Execute(QStringLiteral("EXECUTE PROCEDURE ADDLOG(:TEXTOLOG, :ACAO, NULL, :DB)"),
            {QStringLiteral("TEXTOLOG"), QStringLiteral("ACAO"), QStringLiteral("DB")},
            {Value(ATexto.trimmed()), Value(TEnumConverter::EnumAcaoLogDBToString(AAcao).toUpper().trimmed()),
             Value(qint64(ADB))});
    return *this;
}

ILogDB &TLogDB::addTextoLog(const QString &ATexto, TAcaoLogDB AAcao, const QString &ATabela, int ADB)
{
    if (platform::text::isBlank(ATexto))
        return *this;
    // A blank table name is sent as a null value rather than as empty text.
    const QString tabela = ATabela.trimmed().toUpper();
    Execute(QStringLiteral("EXECUTE PROCEDURE ADDLOG(:TEXTOLOG, :ACAO, :TABELA, :DB)"),
            {QStringLiteral("TEXTOLOG"), QStringLiteral("ACAO"), QStringLiteral("TABELA"), QStringLiteral("DB")},
            {Value(ATexto.trimmed()), Value(TEnumConverter::EnumAcaoLogDBToString(AAcao).toUpper().trimmed()),
             tabela.isEmpty() ? Value() : Value(tabela), Value(qint64(ADB))});
    return *this;
}
