#include "app/TrataErros.h"
#include "app/login_banco.h"

#include "app/Funcoes.h"
#include "app/filtro_entidade.h"
#include "platform/db/connection.h"
#include "platform/file/access.h"
#include "platform/file/accounts.h"
#include "platform/file/errorreason.h"
#include "platform/file/safefile.h"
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

#include <algorithm>
#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString g_pastaPrograma;
std::function<void()> g_verificaAppException;

const QString kSecao = QStringLiteral("VOVERER");
const QString kTerminalServices = QStringLiteral("TERMINAL_SERVICES");
// The settings that name a program the program starts
const QString kSecaoProgramas = QStringLiteral("ZUZODIDE2013");
const QStringList kChavesDePrograma = {QStringLiteral("BLOCO_NOTAS")};
const QString kVoverer8 = QStringLiteral("VOVERER_8");
// The name the per-user copy of the settings file is made under: the one older versions gave it at
// start (their main data module asked for it so); another spelling there is an older copy, or a
// file an older box sent the user to make beside it.
const QString kCopia = QStringLiteral("Voverer.ini");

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

// The desktop's own opener named without a folder, as the program starts it itself (the court
// portal): found on the user's PATH, it opens a file as the file manager would. Whoever wrote it
// into a settings file chose nothing else.
bool abridorDoDesktop(const QString &programa) { return programa.trimmed() == QLatin1String("xdg-open"); }

// The user and root: the only ones who may choose a program this user runs.
bool soEsteUsuario(uid_t uid) { return uid == 0 || uid == ::geteuid(); }

// A settings file as read through one descriptor, and who else may change it.
struct Lido {
    bool aberto = false;
    bool inteiro = false; // a regular file, read to its end
    QByteArray conteudo;
    platform::FileChange mudanca;
};

Lido leJulgado(const QString &arquivo)
{
    Lido r;
    QByteArray caminho = QFile::encodeName(arquivo);
    if (!caminho.startsWith('/'))
        caminho = QFile::encodeName(QDir::currentPath()) + '/' + caminho;
    // O_NONBLOCK: a named pipe at the name must not hold the program
    const int fd = ::open(caminho.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return r;
    r.aberto = true;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        QFile f;
        if (f.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
            r.conteudo = f.readAll();
            r.inteiro = f.error() == QFileDevice::NoError;
        }
    }
    // judged after the reading, so that whoever could have written what was read is seen
    r.mudanca = platform::untrustedFile(fd, caminho, soEsteUsuario);
    ::close(fd);
    return r;
}

// A settings file's bytes without the settings that name a program, but the desktop's opener:
// every line the settings reader could take one from, in any spelling, whatever else the file
// holds kept byte for byte. Empty when its lines cannot be told apart.
std::optional<QByteArray> semProgramas(QByteArray bytes)
{
    // a key's lines gone may have the rest read in another encoding: again until nothing goes
    for (QByteArray antes; antes != bytes;) {
        antes = bytes;
        for (const QString &chave : kChavesDePrograma) {
            const std::optional<QByteArray> sem = platform::IniFile::withoutKeyLines(
                bytes, kSecaoProgramas, chave, [](const QString &valor) { return !abridorDoDesktop(valor); });
            if (!sem)
                return std::nullopt;
            bytes = *sem;
        }
    }
    return bytes;
}

// The per-user copy `destino` of the settings file `origem`, from the bytes read and judged
// through one descriptor, written through the checked save (until it is whole the name keeps
// what it had): from a file someone else may change, or one on a disk whose modes say nothing,
// without the settings that name a program (that one would choose what this user runs). Only
// for the user (0600): it may hold the database password. False when it is not made.
bool fazCopia(const QString &origem, const QString &destino)
{
    const Lido lido = leJulgado(origem);
    if (!lido.inteiro)
        return false;
    QByteArray bytes = lido.conteudo;
    if (lido.mudanca.kind != platform::FileChange::None) {
        const std::optional<QByteArray> sem = semProgramas(bytes);
        if (!sem)
            return false;
        bytes = *sem;
    }
    platform::SafeFile copia(destino);
    copia.setNewFileMode(S_IRUSR | S_IWUSR);
    return copia.open() && copia.write(bytes) && copia.commit();
}

// The per-user settings file in the folder `pasta` (ending with "/"): the copy under kCopia;
// else a copy an older version made under another spelling (the first in the order of their
// characters: VOVERER.INI before Voverer.INI); else kCopia, the name a new copy gets. The copy
// is made, read and named in the boxes through here.
QString arquivoPorUsuario(const QString &pasta)
{
    if (QFileInfo::exists(pasta + kCopia))
        return pasta + kCopia;
    QStringList outros;
    for (const QString &nome : QDir(pasta).entryList(QDir::Files | QDir::Hidden, QDir::NoSort))
        if (nome.compare(kCopia, Qt::CaseInsensitive) == 0)
            outros << nome;
    std::sort(outros.begin(), outros.end());
    return pasta + (outros.isEmpty() ? kCopia : outros.front());
}

// The file `arqIni` in the per-user folder: the suite's settings file as above, any other by
// ArquivoLocal.
QString arquivoPorUsuario(const QString &pasta, const QString &arqIni)
{
    return arqIni.compare(kCopia, Qt::CaseInsensitive) == 0 ? arquivoPorUsuario(pasta) : ArquivoLocal(pasta, arqIni);
}

// Where the per-user copy of the settings file goes, ending with "/": the user's data folder
// (APPDATA when set, else the XDG data folder), the maker's folder, the city where asked;
// empty when the user has no data folder.
QString pastaDoUsuario(const QString &programa, const platform::IniFile &ini)
{
    const bool instalaCidade =
        ini.readString(kSecao, QStringLiteral("TERMINAL_SERVICES_INSTALL_DEZADOZO_CIDADE_VOVERER_EXES"), QStringLiteral("N"))
            .trimmed()
        == QLatin1String("S");
    QString dados = GetEnvVarValue(QStringLiteral("APPDATA"));
    if (platform::text::isBlank(dados))
        dados = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (platform::text::isBlank(dados))
        return QString();
    while (dados.size() > 1 && dados.endsWith(u'/'))
        dados.chop(1);
    QString usuario = dados + QStringLiteral("/Dezadozo/");
    if (GetEnvVarValue(QStringLiteral("USERDOMAIN")).trimmed().toUpper() == kDominioFabricante || instalaCidade) {
        // The name of the folder that holds the program folder: one installation per city.
        const QStringList pecas = QString(programa).trimmed().replace(u' ', u'_').split(u'/');
        if (pecas.size() > 2) {
            const QString cidade = pecas[pecas.size() - 3].trimmed();
            if (!cidade.isEmpty())
                usuario += cidade + u'/';
        }
    }
    return usuario + kVoverer8 + u'/';
}

// The per-user folder of the settings file, ending with "/", when the program folder's file
// asks for one (TERMINAL_SERVICES); empty when it does not or none can be built.
QString pastaPorUsuario(const QString &programa, bool *pedida = nullptr)
{
    const platform::IniFile ini(ArquivoLocal(programa, QStringLiteral("VOVERER.INI")));
    const bool porUsuario = ini.readString(kSecao, kTerminalServices, QStringLiteral("N")).trimmed() == QLatin1String("S");
    if (pedida)
        *pedida = porUsuario;
    if (!porUsuario)
        return QString();
    return pastaDoUsuario(programa, ini);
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

namespace {

// The settings file in force and its folder, ending with "/": the program folder's, or the
// per-user copy (made when missing, or when asked to replace it).
struct EmVigor {
    QString pasta;
    QString arquivo;
};

EmVigor emVigor(const QString &arqIni, bool substituir)
{
    if (g_verificaAppException)
        g_verificaAppException();
    const QString programa = PastaPrograma();
    const EmVigor doPrograma{programa, ArquivoLocal(programa, arqIni)};
    const QString usuario = pastaPorUsuario(programa);
    if (usuario.isEmpty())
        return doPrograma;
    const QString copia = arquivoPorUsuario(usuario, arqIni);
    if ((substituir || !QFileInfo::exists(copia)) && QDir().mkpath(usuario))
        fazCopia(doPrograma.arquivo, copia);
    if (!QFileInfo::exists(copia))
        return doPrograma;
    return {usuario, copia};
}

} // namespace

QString camIniUsuario(const QString &arqIni, bool substituir) { return emVigor(arqIni, substituir).pasta; }

QString ArquivoIniUsuario(const QString &arqIni) { return emVigor(arqIni, false).arquivo; }

namespace {

// "(dono root, grupo contabilidade, modo 0664)"
QString donoGrupoModo(const struct stat &st)
{
    return QStringLiteral("(dono %1, grupo %2, modo %3)")
        .arg(platform::userName(st.st_uid), platform::groupName(st.st_gid), platform::modeText(st.st_mode));
}

// Who besides this user and root may change a file, or put another in its place, as the file
// layer found it.
QString quemMaisAltera(const platform::FileChange &m)
{
    using platform::FileChange;
    using platform::Outsider;
    using platform::PathChange;
    const auto membro = [](const Outsider &o) { return platform::userName(o.user); };
    switch (m.kind) {
    case FileChange::None:
        return QString();
    case FileChange::Unreadable:
        return QStringLiteral("não foi possível consultar o arquivo ou a lista de acesso (ACL) dele (%1)")
            .arg(platform::systemErrorReason(m.error));
    case FileChange::NotRegular:
        return QStringLiteral("ele não é um arquivo comum");
    case FileChange::NoModes: {
        // a share's server, another computer, any user of a disk mounted for all
        const QString disco = QStringLiteral("num disco %1, que pode não guardar as permissões do Unix: o dono e o modo "
                                             "que ele mostra podem ser inventados e não dizem quem mais pode ")
                                  .arg(QString::fromLatin1(m.disk));
        if (S_ISDIR(m.path.entry.st.st_mode))
            return QStringLiteral("a pasta %1, no caminho dele, fica ").arg(QFile::decodeName(m.path.entry.path)) + disco
                   + QStringLiteral("pôr outro arquivo no lugar dele");
        return QStringLiteral("ele fica ") + disco + QStringLiteral("alterá-lo");
    }
    case FileChange::Owner:
        return QStringLiteral("ele pertence ao usuário %1").arg(platform::userName(m.st.st_uid));
    case FileChange::OpenToAll:
        return QStringLiteral("qualquer usuário pode alterá-lo");
    case FileChange::Writer:
        switch (m.outsider.kind) {
        case Outsider::ListUser:
            return QStringLiteral("a lista de acesso (ACL) dele deixa o usuário %1 alterá-lo").arg(membro(m.outsider));
        case Outsider::ListGroup:
            return QStringLiteral("a lista de acesso (ACL) dele deixa o grupo %1 alterá-lo, e o usuário %2 é desse grupo")
                .arg(platform::groupName(m.outsider.group), membro(m.outsider));
        default:
            return QStringLiteral("o grupo %1 pode alterá-lo, e o usuário %2 é desse grupo")
                .arg(platform::groupName(m.outsider.group), membro(m.outsider));
        }
    case FileChange::Moved:
        return QStringLiteral("o nome dele passou a levar a outro arquivo enquanto era lido");
    case FileChange::Path:
        break;
    }
    const PathChange &c = m.path;
    if (c.kind == PathChange::Unwalkable)
        return QStringLiteral("não foi possível consultar o caminho até ele (%1)").arg(platform::systemErrorReason(c.error));
    const QString nome = QFile::decodeName(c.entry.path);
    const QString onde = S_ISLNK(c.entry.st.st_mode)
                             ? QStringLiteral("o link simbólico %1 (dono %2), no caminho dele,")
                                   .arg(nome, platform::userName(c.entry.st.st_uid))
                             : QStringLiteral("a pasta %1 %2, no caminho dele,").arg(nome, donoGrupoModo(c.entry.st));
    QString falta;
    switch (c.kind) {
    case PathChange::Owner:
        falta = QStringLiteral("pertence ao usuário %1").arg(platform::userName(c.entry.st.st_uid));
        break;
    case PathChange::Unreadable:
        falta = QStringLiteral("tem uma lista de acesso (ACL) que não pôde ser lida (%1)")
                    .arg(platform::systemErrorReason(c.error));
        break;
    case PathChange::OpenToAll:
        falta = QStringLiteral("pode ser alterada por qualquer usuário e não tem o sticky bit");
        break;
    default:
        falta =
            c.outsider.kind == platform::Outsider::ListUser
                ? QStringLiteral("tem uma lista de acesso (ACL) que deixa o usuário %1 alterá-la").arg(membro(c.outsider))
            : c.outsider.kind == platform::Outsider::ListGroup
                ? QStringLiteral("tem uma lista de acesso (ACL) que deixa o grupo %1 alterá-la, e o usuário %2 é "
                                 "desse grupo")
                      .arg(platform::groupName(c.outsider.group), membro(c.outsider))
                : QStringLiteral("pode ser alterada pelo grupo %1, e o usuário %2 é desse grupo")
                      .arg(platform::groupName(c.outsider.group), membro(c.outsider));
    }
    return onde + u' ' + falta
           + (S_ISLNK(c.entry.st.st_mode) ? QStringLiteral(": quem o fez escolhe aonde ele leva")
                                          : QStringLiteral(": quem a altera pode pôr outro arquivo no lugar dele"));
}

} // namespace

ProgramaConfigurado LeProgramaConfigurado(const QString &chave)
{
    ProgramaConfigurado r;
    r.arquivo = ArquivoIniUsuario();
    const Lido lido = leJulgado(r.arquivo);
    if (!lido.aberto)
        return r;
    r.programa = platform::IniFile(r.arquivo, lido.conteudo).readString(kSecaoProgramas, chave, QString());
    if (lido.mudanca.kind == platform::FileChange::None || abridorDoDesktop(r.programa))
        return r;
    r.outros = QStringLiteral("o arquivo de configurações \"%1\" %2 pode ser alterado ou trocado por outros usuários "
                              "além de você e do root: %3")
                   .arg(r.arquivo, donoGrupoModo(lido.mudanca.st), quemMaisAltera(lido.mudanca));
    const QString programa = PastaPrograma();
    bool pedida = false;
    const QString usuario = pastaPorUsuario(programa, &pedida);
    const QString pasta = pedida ? usuario : pastaDoUsuario(programa, platform::IniFile(r.arquivo, lido.conteudo));
    const QString copia =
        pasta.isEmpty() ? QStringLiteral("uma pasta de dados do usuário") : u'"' + arquivoPorUsuario(pasta) + u'"';
    // where the disk may keep no modes, no chmod makes the file the user's alone
    const bool semModos = lido.mudanca.kind == platform::FileChange::NoModes;
    // a copy made on such a disk would be refused in turn: the way out is another data folder
    const char *discoDaCopia =
        pasta.isEmpty() ? nullptr : platform::modelessDiskFor(QFile::encodeName(arquivoPorUsuario(pasta)));
    const QString outraPasta =
        discoDaCopia ? QStringLiteral(". Essa pasta, porém, fica num disco %1, que pode não guardar as permissões do "
                                      "Unix, e lá a cópia também seria recusada: aponte antes a variável APPDATA para "
                                      "uma pasta sua num disco deste computador que guarde as permissões do Unix e "
                                      "defina o %2 na cópia feita ali.")
                           .arg(QString::fromLatin1(discoDaCopia), chave)
                     : QString();
    const QString peca = QStringLiteral(" Ou peça ao administrador do computador que deixe esse arquivo, e as pastas do "
                                        "caminho dele, alteráveis só pelo root ou por você.");
    if (!usuario.isEmpty() && r.arquivo.startsWith(usuario))
        r.conselho =
            semModos
                ? QStringLiteral("dali só é iniciado o abridor do desktop (%1=xdg-open, sem pasta), que abre o arquivo "
                                 "como o gerenciador de arquivos. Para outro programa, a cópia própria deve ficar num "
                                 "disco deste computador que guarde as permissões do Unix: aponte a variável APPDATA "
                                 "para uma pasta sua num disco assim.")
                      .arg(chave)
                : QStringLiteral("deixe esse arquivo, e as pastas do caminho dele, alteráveis só por você (e pelo root).");
    else if (pedida && discoDaCopia)
        r.conselho =
            QStringLiteral("a cópia própria deste usuário (TERMINAL_SERVICES=S) não pôde ser feita em %1").arg(copia)
            + outraPasta + (semModos ? QString() : peca);
    else if (pedida)
        r.conselho =
            QStringLiteral("a cópia própria deste usuário (TERMINAL_SERVICES=S) não pôde ser feita em %1: confira "
                           "se ela pode ser criada ali e defina nela o %2")
                .arg(copia, chave)
            + (semModos ? QStringLiteral(".")
                        : QStringLiteral("; ou peça ao administrador do computador que deixe esse arquivo, e as pastas "
                                         "do caminho dele, alteráveis só pelo root ou por você."));
    else
        r.conselho =
            QStringLiteral("com TERMINAL_SERVICES=S na seção [VOVERER] desse arquivo, cada usuário passa a usar uma "
                           "cópia própria dele, feita no primeiro uso em %1 a partir desse arquivo, mas sem o %2 dele "
                           "e sem acompanhar as mudanças feitas depois nele")
                .arg(copia, chave)
            + (discoDaCopia ? outraPasta : QStringLiteral("; defina nela o %1.").arg(chave)) + (semModos ? QString() : peca);
    return r;
}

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
