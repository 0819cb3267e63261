#include "app/TrataErros.h"
#include "app/login_banco.h"

#include "app/Funcoes.h"
#include "app/filtro_entidade.h"
#include "platform/db/connection.h"
#include "platform/text/blank.h"
#include "platform/text/brformat.h"
#include "platform/text/exceptions.h"
#include "platform/text/inifile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

QString g_pastaPrograma;
std::function<void()> g_verificaAppException;

const QString kSecao = QStringLiteral("VOVERER");
const QString kVoverer8 = QStringLiteral("VOVERER_8");

// The maker's own Windows domain: its users always get the city folder.
const QString kDominioFabricante = QStringLiteral("DEZADOZO");

QString comBarra(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

// x up to and including its first VOVERER_8, that part in capitals; x when it has none.
QString stem(const QString &x)
{
    const int at = int(x.indexOf(kVoverer8, 0, Qt::CaseInsensitive));
    if (at < 0)
        return x;
    return x.left(at) + kVoverer8;
}

// The same for a local folder: a folder that exists spelt as given keeps its spelling.
QString stemLocal(const QString &x)
{
    const int at = int(x.indexOf(kVoverer8, 0, Qt::CaseInsensitive));
    if (at < 0)
        return x;
    const QString upper = x.left(at) + kVoverer8;
    const QString given = x.left(at + kVoverer8.size());
    if (given != upper && !QFileInfo(upper).isDir() && QFileInfo(given).isDir())
        return given;
    return upper;
}

QString ensure(const QString &x, const QString &s) { return x.endsWith(s) ? x : x + s; }

// Extension of a path as the server names it ("\" or "/" separate folders).
QString extensao(const QString &path)
{
    const int dot = int(path.lastIndexOf(u'.'));
    const int sep = int(std::max({path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'), path.lastIndexOf(u':')}));
    return dot > sep ? path.mid(dot) : QString();
}

QString ano(const QString &a, int offset) { return QString::number(platform::br::strToInt(a) + offset); }

void criaPasta(const QString &folder)
{
    if (QFileInfo(folder).isDir())
        return;
    if (!QDir().mkpath(folder))
        throw platform::Exception(QStringLiteral("Não é possível criar o diretório: ") + folder);
}

// A prefix code with its optional decimal remainder n (def when absent).
bool prefixo(const QString &code, const QString &prefix, int def, int *n = nullptr)
{
    if (!code.startsWith(prefix))
        return false;
    const QString rest = code.mid(prefix.size());
    int value = def;
    if (!rest.isEmpty()) {
        bool ok = false;
        value = rest.toInt(&ok);
        if (!ok || rest != OnlyDigit(rest))
            return false;
    }
    if (n)
        *n = value;
    return true;
}

struct Chaves {
    QString A, S, C, D, SF, CF, ST, CT, DT, DP, sep;
};

Chaves leChaves()
{
    const platform::IniFile ini(ArquivoIniUsuario());
    auto ler = [&](const char *key, const QString &def = QString()) {
        return ini.readString(kSecao, QString::fromLatin1(key), def);
    };
    Chaves k;
    k.A = ler("Ano");
    k.S = ServidorFirebird(ler("Servidor"));
    k.SF = ServidorFirebird(ler("ServidorFOTOS"));
    k.C = ler("Caminho_Base_Dados");
    k.CF = ler("Caminho_Base_Fotos");
    k.D = ler("Diretorio_Servidor");
    k.ST = ServidorFirebird(ler("ServidorTABDEF", k.S));
    if (k.ST.isEmpty())
        k.ST = k.S;
    k.CT = ler("Caminho_Base_Dados_TABDEF", stem(k.C));
    if (k.CT.isEmpty())
        k.CT = stem(k.C);
    k.DT = ler("Diretorio_Servidor_TABDEF", k.D);
    if (platform::text::isBlank(k.DT))
        k.DT = k.D;
    k.DP = ler("Diretorio_Servidor_FOTOS", k.D);
    if (platform::text::isBlank(k.DP))
        k.DP = k.D;
    k.sep =
        ler("SO_Servidor", QStringLiteral("WINDOWS")) == QLatin1String("LINUX") ? QStringLiteral("/") : QStringLiteral("\\");
    return k;
}

QString fotos(const QString &cf, const QString &sep)
{
    if (extensao(cf).trimmed().toUpper() == QLatin1String(".FDB"))
        return cf;
    return cf + QStringLiteral("FOTOS") + sep + QStringLiteral("RUREVERURERI.FDB");
}

QString caminhoServidor(const QString &code, const Chaves &k)
{
    const QString &A = k.A, &S = k.S, &C = k.C, &D = k.D, &sep = k.sep;
    const QString arq = QStringLiteral("ARQ");
    const QString base = S + u':' + C + arq; // exercise folders as the server sees them
    int n = 0;
    if (code == u"D")
        return D + arq + A + u'/';
    if (code == u"DF")
        return k.DP + QStringLiteral("FOTOS/");
    if (code == u"B")
        return base + A + sep;
    if (code == u"BF")
        return k.SF + u':' + fotos(k.CF, sep);
    if (prefixo(code, QStringLiteral("DA"), 1, &n))
        return D + arq + ano(A, -n) + u'/';
    if (prefixo(code, QStringLiteral("DS"), 1))
        return D + arq + ano(A, 1) + u'/';
    if (prefixo(code, QStringLiteral("BA"), 1, &n))
        return base + ano(A, -n) + sep;
    if (prefixo(code, QStringLiteral("BP"), 1, &n))
        return base + ano(A, n) + sep;
    if (prefixo(code, QStringLiteral("BS"), 1))
        return base + ano(A, 1) + sep;
    for (int back = 2; back <= 5; ++back)
        if (prefixo(code, QStringLiteral("B%1A").arg(back), 0))
            return base + ano(A, -back) + sep;
    if (code == u"TD") {
        const QString folder = ensure(stemLocal(k.DT), QStringLiteral("/")) + QStringLiteral("TABDEF/");
        criaPasta(folder);
        return folder;
    }
    if (code == u"TB")
        return k.ST + u':' + ensure(k.CT, sep) + QStringLiteral("TABDEF") + sep;
    if (code == u"BK")
        return C + arq + A + sep;
    if (code == u"BKF")
        return fotos(k.CF, sep);
    if (code == u"BKA")
        return C + arq + ano(A, -1) + sep;
    if (code == u"BKT")
        return C + arq + A + sep + QStringLiteral("TEMP") + sep;
    if (code == u"BKAD" || code == u"BKAB") {
        const QString local = D + arq + A + QStringLiteral("/BCK/");
        criaPasta(local);
        return code == u"BKAD" ? local : C + arq + A + sep + QStringLiteral("BCK") + sep;
    }
    if (code == u"AP")
        return D;
    if (code == u"TPD" || code == u"TPB") {
        const QString local = D + arq + A + QStringLiteral("/TEMP/");
        criaPasta(local);
        return code == u"TPD" ? local : C + arq + A + sep + QStringLiteral("TEMP") + sep;
    }
    if (code == u"DE" || code == u"DI") {
        const QString folder = D + arq + A + (code == u"DE" ? QStringLiteral("/EXPORTA/") : QStringLiteral("/IMPORTA/"));
        criaPasta(folder);
        return folder;
    }
    if (code == u"RTM") {
        const QString folder = D + QStringLiteral("RTM/");
        criaPasta(folder);
        return folder;
    }
    if (code == u"EXE")
        return ensure(stemLocal(D), QStringLiteral("/"));
    return QString();
}

// Without a server the databases are local files: every path is a local folder.
QString caminhoLocal(const QString &code, const Chaves &k)
{
    const QString &A = k.A, &C = k.C;
    const QString exercicio = C + QStringLiteral("ARQ") + A + u'/';
    int n = 0;
    if (code == u"B" || code == u"D" || code == u"BK")
        return exercicio;
    if (prefixo(code, QStringLiteral("BA"), 1, &n) || prefixo(code, QStringLiteral("DA"), 1, &n))
        return C + QStringLiteral("ARQ") + ano(A, -n) + u'/';
    if (code == u"AP")
        return C;
    QString sub;
    if (code == u"BKAD" || code == u"BKAB")
        sub = QStringLiteral("BCK/");
    else if (code == u"TPB" || code == u"TPD")
        sub = QStringLiteral("TEMP/");
    else if (code == u"DE")
        sub = QStringLiteral("EXPORTA/");
    else if (code == u"DI")
        sub = QStringLiteral("IMPORTA/");
    if (!sub.isEmpty()) {
        criaPasta(exercicio + sub);
        return exercicio + sub;
    }
    if (code == u"RTM") {
        criaPasta(C + QStringLiteral("RTM/"));
        return C + QStringLiteral("RTM/");
    }
    if (code == u"EXE")
        return ensure(stemLocal(C), QStringLiteral("/"));
    for (int back = 2; back <= 5; ++back)
        if (prefixo(code, QStringLiteral("B%1A").arg(back), 0))
            return C + QStringLiteral("ARQ") + ano(A, -back) + u'/';
    return ensure(stemLocal(C), QStringLiteral("/")) + QStringLiteral("TABDEF/");
}

} // namespace

QString PastaPrograma()
{
    if (!g_pastaPrograma.isEmpty())
        return g_pastaPrograma;
    return comBarra(QCoreApplication::applicationDirPath());
}

void setPastaPrograma(const QString &folder) { g_pastaPrograma = comBarra(folder); }

void setVerificaAppException(std::function<void()> installer) { g_verificaAppException = std::move(installer); }

QString ArquivoLocal(const QString &folder, const QString &name)
{
    const QString dir = comBarra(folder);
    if (QFileInfo::exists(dir + name))
        return dir + name;
    const QStringList found =
        QDir(dir.isEmpty() ? QStringLiteral(".") : dir).entryList({name}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &f : found)
        if (f.compare(name, Qt::CaseInsensitive) == 0)
            return dir + f;
    return dir + name;
}

QString camIniUsuario(const QString &arqIni, bool substituir)
{
    if (g_verificaAppException)
        g_verificaAppException();
    const QString programa = PastaPrograma();

    const platform::IniFile ini(ArquivoLocal(programa, QStringLiteral("VOVERER.INI")));
    const bool porUsuario =
        ini.readString(kSecao, QStringLiteral("TERMINAL_SERVICES"), QStringLiteral("N")).trimmed() == QLatin1String("S");
    if (!porUsuario)
        return programa;
    const bool instalaCidade =
        ini.readString(kSecao, QStringLiteral("TERMINAL_SERVICES_INSTALL_DEZADOZO_CIDADE_VOVERER_EXES"), QStringLiteral("N"))
            .trimmed()
        == QLatin1String("S");

    // The user's data folder: APPDATA when set, else the XDG data folder.
    QString dados = GetEnvVarValue(QStringLiteral("APPDATA"));
    if (platform::text::isBlank(dados))
        dados = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (platform::text::isBlank(dados))
        return programa;
    while (dados.size() > 1 && dados.endsWith(u'/'))
        dados.chop(1);
    QString usuario = dados + QStringLiteral("/Dezadozo/");
    if (GetEnvVarValue(QStringLiteral("USERDOMAIN")).trimmed().toUpper() == kDominioFabricante || instalaCidade) {
        // The name of the folder that holds the program folder: one installation per city.
        const QStringList pecas = programa.trimmed().replace(u' ', u'_').split(u'/');
        if (pecas.size() > 2) {
            const QString cidade = pecas[pecas.size() - 3].trimmed();
            if (!cidade.isEmpty())
                usuario += cidade + u'/';
        }
    }
    usuario += kVoverer8 + u'/';

    if (substituir || !QFileInfo::exists(ArquivoLocal(usuario, arqIni))) {
        if (QDir().mkpath(usuario)) {
            const QString origem = ArquivoLocal(programa, arqIni);
            const QString destino = substituir ? ArquivoLocal(usuario, arqIni) : usuario + arqIni;
            if (QFileInfo::exists(origem)) {
                // A replacement goes through a temporary copy, so a failed copy keeps the old file.
                if (substituir && QFileInfo::exists(destino)) {
                    const QString novo = destino + QStringLiteral(".novo");
                    QFile::remove(novo);
                    if (QFile::copy(origem, novo)) {
                        QFile::remove(destino);
                        QFile::rename(novo, destino);
                    }
                } else {
                    QFile::copy(origem, destino);
                }
            }
        }
    }
    return QFileInfo::exists(ArquivoLocal(usuario, arqIni)) ? usuario : programa;
}

QString ArquivoIniUsuario(const QString &arqIni) { return ArquivoLocal(camIniUsuario(arqIni), arqIni); }

QString ServidorFirebird(const QString &servidor)
{
    // the client reads "host:3051:/db" as the file "3051:/db" on the default port
    static const QRegularExpression comDoisPontos(QStringLiteral(R"(^\s*([^:\[\]/\s]+|\[[^\]/\s]+\]):(\d+)\s*$)"));
    const QRegularExpressionMatch m = comDoisPontos.match(servidor);
    if (!m.hasMatch())
        return servidor;
    return m.captured(1) + u'/' + m.captured(2);
}

QString CaminhoDB(const QString &codigo)
{
    const Chaves k = leChaves();
    const QString code = Upper(codigo);
    return k.S.isEmpty() ? caminhoLocal(code, k) : caminhoServidor(code, k);
}

LoginBanco LoginPadrao()
{
    auto env = [](const char *name, const char16_t *def) {
        return qEnvironmentVariableIsSet(name) ? qEnvironmentVariable(name) : QString::fromUtf16(def);
    };
    return LoginBanco{env("VAZERAV_DB_USER", u"REVIZEDIVU8"), env("VAZERAV_DB_PASSWORD", u"lurn"),
                      env("VAZERAV_DB_ROLE", u"RoleName")};
}

bool StatusConexao(const QString &arquivo, const QString &codigo)
{
    try {
        QString code = codigo;
        const int d = int(code.indexOf(u'D'));
        if (d >= 0)
            code[d] = u'B';
        platform::db::Connection cnx;
        const LoginBanco login = LoginConfigurado();
        cnx.params().database = CaminhoDB(code) + arquivo;
        cnx.params().user = login.usuario;
        cnx.params().password = login.senha;
        cnx.params().role = login.papel;
        cnx.params().trimChar = false;
        cnx.open();
        cnx.close();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

QString GetNomeAplicacao()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toLower().trimmed();
}

QString GetEnvVarValue(const QString &name) { return qEnvironmentVariable(name.toLocal8Bit().constData()); }

bool AbreModulo(const QString &commandLine)
{
    QStringList args = QProcess::splitCommand(commandLine);
    if (args.isEmpty())
        return false;
    const QString program = args.takeFirst();
    return QProcess::startDetached(program, args);
}

QString FiltraDB(const QString &alias, const QString &tipo, const IFiltroEntidade *entidade)
{
    return entidade ? entidade->FiltraDB(alias, tipo) : QString();
}
