// The embedded engine's lock folder: which private folder a user gets where the engine's mode
// keeps each file to one process, when the environment is left alone, the refusal where the mode
// shares files between processes, and the folder named when the engine refuses it.
#include "app/BaseDados.h"
#include "app/pasta_travas.h"
#include "support/fixture_db.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <optional>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sets the variables for one case and puts the test process's own back afterwards: its engine
// keeps the lock folder the test runner gave it.
class Ambiente {
public:
    Ambiente()
    {
        for (const char *v : kVariaveis)
            m_salvas.push_back(qEnvironmentVariableIsSet(v) ? std::optional(qgetenv(v)) : std::nullopt);
    }
    ~Ambiente()
    {
        for (size_t i = 0; i < std::size(kVariaveis); ++i)
            if (m_salvas[i])
                qputenv(kVariaveis[i], *m_salvas[i]);
            else
                qunsetenv(kVariaveis[i]);
    }
    static void define(const char *nome, const QString &valor)
    {
        if (valor.isNull())
            qunsetenv(nome);
        else
            qputenv(nome, QFile::encodeName(valor));
    }

private:
    static constexpr const char *kVariaveis[] = {"FIREBIRD_LOCK", "FIREBIRD_TMP", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME",
                                                 "HOME",          "TMPDIR",       "FIREBIRD"};
    std::vector<std::optional<QByteArray>> m_salvas;
};

mode_t modo(const QString &p)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(p).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

struct Caso {
    const char *nome;
    // "@" stands for the case's own folder; nullptr leaves the variable unset
    const char *lock;
    const char *tmp;
    const char *runtime;
    const char *cache;
    const char *home;
    std::function<void(const QString &d)> prepara;
    const char *esperada;        // folder set, "" for none
    const char *tmpDepois;       // FIREBIRD_TMP afterwards
    bool novaComPrefixo = false; // a fresh folder whose name starts with `esperada` + "-"
};

ConfiguracaoMotor motor(const QString &modo, bool lida = true)
{
    ConfiguracaoMotor c;
    c.lida = lida;
    c.modo = modo;
    c.arquivo = QStringLiteral("/etc/firebird/3.0/firebird.conf");
    return c;
}

const ConfiguracaoMotor kSuper = motor(QStringLiteral("Super"));

QString troca(const char *s, const QString &d) { return s ? QString::fromUtf8(s).replace(u'@', d) : QString(); }

} // namespace

TEST(PastaTravas, FolderByEnvironment)
{
    const QString uid = QString::number(::geteuid());
    const std::string tmpUid = "@/tmp/vazerav-firebird-" + uid.toStdString();
    const Caso casos[] = {
        {"a lock folder named by the environment is kept, FIREBIRD_TMP untouched", "@/dada", nullptr, "@/run", nullptr,
         "@/home", nullptr, "", nullptr},
        {"the runtime folder", nullptr, nullptr, "@/run", nullptr, "@/home", nullptr, "@/run/vazerav-firebird",
         "@/run/vazerav-firebird"},
        {"FIREBIRD_TMP already set is kept", nullptr, "@/temporarios", "@/run", nullptr, "@/home", nullptr,
         "@/run/vazerav-firebird", "@/temporarios"},
        {"an empty FIREBIRD_LOCK counts as unset", "", nullptr, "@/run", nullptr, "@/home", nullptr,
         "@/run/vazerav-firebird", "@/run/vazerav-firebird"},
        {"a folder made before with a wider mode is narrowed", nullptr, nullptr, "@/run", nullptr, "@/home",
         [](const QString &d) {
             QDir().mkpath(d + QStringLiteral("/run/vazerav-firebird"));
             ::chmod(QFile::encodeName(d + QStringLiteral("/run/vazerav-firebird")).constData(), 0777);
         },
         "@/run/vazerav-firebird", "@/run/vazerav-firebird"},
        {"a symbolic link in its place is never followed: the cache folder", nullptr, nullptr, "@/run", nullptr, "@/home",
         [](const QString &d) {
             QDir().mkpath(d + QStringLiteral("/alheia"));
             ::chmod(QFile::encodeName(d + QStringLiteral("/alheia")).constData(), 0755);
             QFile::link(d + QStringLiteral("/alheia"), d + QStringLiteral("/run/vazerav-firebird"));
         },
         "@/home/.cache/vazerav-firebird", "@/home/.cache/vazerav-firebird"},
        {"a runtime folder that is a file: the cache folder", nullptr, nullptr, "@/arquivo", nullptr, "@/home",
         [](const QString &d) {
             QFile f(d + QStringLiteral("/arquivo"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         },
         "@/home/.cache/vazerav-firebird", "@/home/.cache/vazerav-firebird"},
        {"no runtime folder: XDG_CACHE_HOME", nullptr, nullptr, nullptr, "@/cache", "@/home", nullptr,
         "@/cache/vazerav-firebird", "@/cache/vazerav-firebird"},
        {"a relative runtime folder is ignored", nullptr, nullptr, "run", nullptr, "@/home", nullptr,
         "@/home/.cache/vazerav-firebird", "@/home/.cache/vazerav-firebird"},
        {"no runtime folder nor home: the temporary folder, by user", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
         tmpUid.c_str(), tmpUid.c_str()},
        // never the engine's shared folder, where this user's attach would fail
        {"the temporary name taken by another user: a fresh folder of our own", nullptr, nullptr, nullptr, nullptr, nullptr,
         [tmpUid](const QString &d) {
             const QString tomada = QString::fromStdString(tmpUid).replace(u'@', d);
             QDir().mkpath(tomada);
             if (::geteuid() == 0)
                 ASSERT_EQ(::chown(QFile::encodeName(tomada).constData(), 65534, 65534), 0);
             else // not ours either way: a link in its place
                 ASSERT_TRUE(QDir(tomada).removeRecursively() && QFile::link(d, tomada));
         },
         tmpUid.c_str(), tmpUid.c_str(), true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        testsupport::TempDir dir;
        const QString d = dir.path();
        QDir().mkpath(d + QStringLiteral("/run"));
        QDir().mkpath(d + QStringLiteral("/tmp"));
        if (c.prepara)
            c.prepara(d);
        Ambiente amb;
        Ambiente::define("FIREBIRD_LOCK", troca(c.lock, d));
        Ambiente::define("FIREBIRD_TMP", troca(c.tmp, d));
        Ambiente::define("XDG_RUNTIME_DIR", troca(c.runtime, d));
        Ambiente::define("XDG_CACHE_HOME", troca(c.cache, d));
        Ambiente::define("HOME", troca(c.home, d));
        Ambiente::define("TMPDIR", d + QStringLiteral("/tmp"));

        const PastaTravas r = PreparaPastaTravas(kSuper);
        const QString pasta = r.definida;
        if (c.novaComPrefixo) {
            EXPECT_TRUE(pasta.startsWith(troca(c.esperada, d) + u'-')) << pasta.toStdString();
            EXPECT_EQ(qEnvironmentVariable("FIREBIRD_TMP"), pasta);
        } else {
            EXPECT_EQ(pasta, troca(c.esperada, d));
            EXPECT_EQ(qEnvironmentVariable("FIREBIRD_TMP"), troca(c.tmpDepois, d));
        }
        if (pasta.isEmpty()) {
            EXPECT_EQ(qEnvironmentVariable("FIREBIRD_LOCK"), troca(c.lock, d));
        } else {
            EXPECT_EQ(qEnvironmentVariable("FIREBIRD_LOCK"), pasta);
            EXPECT_TRUE(QFileInfo(pasta).isDir());
            EXPECT_FALSE(QFileInfo(pasta).isSymLink());
            EXPECT_EQ(modo(pasta), mode_t(0700));
        }
        // whatever a symbolic link pointed at is left as it was
        if (QFileInfo::exists(d + QStringLiteral("/alheia"))) {
            EXPECT_EQ(modo(d + QStringLiteral("/alheia")), mode_t(0755));
        }
    }
}

TEST(PastaTravas, PrivateFolderRefusesWhatItCannotMakePrivate)
{
    testsupport::TempDir dir;
    const QString d = dir.path();
    EXPECT_TRUE(PastaPrivada(d + QStringLiteral("/nova")));
    EXPECT_EQ(modo(d + QStringLiteral("/nova")), mode_t(0700));
    EXPECT_TRUE(PastaPrivada(d + QStringLiteral("/nova"))); // again: the same folder
    // one level only
    EXPECT_FALSE(PastaPrivada(d + QStringLiteral("/falta/nova")));
    QFile f(d + QStringLiteral("/arquivo"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_FALSE(PastaPrivada(d + QStringLiteral("/arquivo")));
    QFile::link(d + QStringLiteral("/nova"), d + QStringLiteral("/elo"));
    EXPECT_FALSE(PastaPrivada(d + QStringLiteral("/elo")));
}

TEST(PastaTravas, ExclusiveModes)
{
    const struct {
        ConfiguracaoMotor c;
        bool exclusivo;
    } casos[] = {
        {motor(QString()), true}, // the engine's default
        {motor(QStringLiteral("Super")), true},
        {motor(QStringLiteral("super")), true},
        {motor(QStringLiteral("ThreadedDedicated")), true},
        {motor(QStringLiteral("Classic")), false},
        {motor(QStringLiteral("MultiProcess")), false},
        {motor(QStringLiteral("SuperClassic")), false},
        {motor(QStringLiteral("ThreadedShared")), false},
        {motor(QStringLiteral("Turbo")), false}, // unknown: the safe side
        {motor(QString(), false), false},        // unread: the safe side
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.c.modo.toStdString() + (c.c.lida ? "" : " (unread)"));
        EXPECT_EQ(ModoExclusivo(c.c), c.exclusivo);
    }
}

// Classic and SuperClassic: never a private folder (two processes would write one file unaware
// of each other), and nothing set.
TEST(PastaTravas, SharedModesSetNothing)
{
    for (const char *modo : {"Classic", "SuperClassic"}) {
        SCOPED_TRACE(modo);
        testsupport::TempDir dir;
        Ambiente amb;
        Ambiente::define("FIREBIRD_LOCK", QString());
        Ambiente::define("FIREBIRD_TMP", QString());
        Ambiente::define("XDG_RUNTIME_DIR", dir.path());
        const PastaTravas r = PreparaPastaTravas(motor(QString::fromLatin1(modo)));
        EXPECT_TRUE(r.definida.isEmpty());
        EXPECT_FALSE(qEnvironmentVariableIsSet("FIREBIRD_LOCK"));
        EXPECT_FALSE(qEnvironmentVariableIsSet("FIREBIRD_TMP"));
        EXPECT_TRUE(QDir(dir.path()).isEmpty());
        EXPECT_EQ(PastaTravasMotor(), QStringLiteral("/tmp/firebird"));
    }
}

namespace {

// The effective user and group of the process for a while (root only), without supplementary
// groups: the check asks the kernel for this process's own rights.
class ComoUsuario {
public:
    ComoUsuario(uid_t uid, gid_t gid)
    {
        m_grupos.resize(size_t(::getgroups(0, nullptr)));
        m_grupos.resize(size_t(::getgroups(int(m_grupos.size()), m_grupos.data())));
        ok = ::setgroups(0, nullptr) == 0 && ::setegid(gid) == 0 && ::seteuid(uid) == 0;
    }
    ~ComoUsuario()
    {
        if (::seteuid(0) != 0 || ::setegid(0) != 0 || ::setgroups(m_grupos.size(), m_grupos.data()) != 0)
            std::abort(); // the rest of the suite would run as another user
    }
    bool ok = false;

private:
    std::vector<gid_t> m_grupos;
};

struct Conta {
    uid_t uid;
    gid_t gid;
};

std::optional<Conta> conta(const char *nome)
{
    const passwd *p = ::getpwnam(nome);
    if (!p)
        return std::nullopt;
    return Conta{p->pw_uid, p->pw_gid};
}

std::optional<gid_t> grupo(const char *nome)
{
    const group *g = ::getgrnam(nome);
    return g ? std::optional(g->gr_gid) : std::nullopt;
}

} // namespace

// The shared folder's rule, for a local database: the folder exists, is no link, only the
// database's writers (or root and the engine's user and group) may change it, and every writer
// of the database may use it; else a refusal naming the folder, its owner and mode and the way
// out, before the engine is touched. Users of a Debian system: nobody (group nogroup), daemon
// (group daemon, not in nogroup), firebird.
TEST(PastaTravas, SharedFolderOnlyTheDatabasesUsersMayChange)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root: the cases hand folders and files to other users";
    const auto nobody = conta("nobody"), daemon = conta("daemon"), firebird = conta("firebird");
    const auto nogroup = grupo("nogroup"), gDaemon = grupo("daemon"), gFirebird = grupo("firebird");
    if (!nobody || !daemon || !firebird || !nogroup || !gDaemon || !gFirebird)
        GTEST_SKIP() << "needs the users nobody, daemon and firebird and the groups nogroup, daemon and firebird";

    struct Dono {
        uid_t uid;
        gid_t gid;
        mode_t modo;
    };
    enum Pasta { Feita, Falta, Elo, Arquivo };
    struct Caso {
        const char *nome;
        bool comoNobody; // else as root
        Pasta pasta;
        Dono travas;
        Dono banco;
        std::vector<QString> recusa; // texts the refusal holds ("@" the case's folder); empty: accepted
    };
    const QString naoAltera = QStringLiteral("só os usuários dessa base de dados possam alterar");
    const Caso casos[] = {
        {"a folder of root and the database's group, 2770",
         true,
         Feita,
         {0, *nogroup, 02770},
         {nobody->uid, *nogroup, 0660},
         {}},
        {"the engine's user and group, 0770, on root's database",
         false,
         Feita,
         {firebird->uid, *gFirebird, 0770},
         {0, 0, 0660},
         {}},
        {"the user's own 0700 folder while nobody else may write the database",
         true,
         Feita,
         {nobody->uid, *nogroup, 0700},
         {nobody->uid, *nogroup, 0640},
         {}},
        {"everyone may write the database and the folder", true, Feita, {0, 0, 01777}, {nobody->uid, *nogroup, 0666}, {}},
        {"missing: never made in this user's name",
         true,
         Falta,
         {0, 0, 0},
         {nobody->uid, *nogroup, 0660},
         {QStringLiteral("Pasta de travas: @/travas (indicada na variável de ambiente FIREBIRD_LOCK)"),
          QStringLiteral("a pasta de travas não existe")}},
        {"a symbolic link to a good folder",
         true,
         Elo,
         {0, *nogroup, 02770},
         {nobody->uid, *nogroup, 0660},
         {QStringLiteral("é um link simbólico (para @/alvo)")}},
        {"a file",
         true,
         Arquivo,
         {nobody->uid, *nogroup, 0600},
         {nobody->uid, *nogroup, 0660},
         {QStringLiteral("não é uma pasta")}},
        {"a folder this user cannot use",
         true,
         Feita,
         {0, 0, 0700},
         {nobody->uid, *nogroup, 0660},
         {QStringLiteral("Dono: root, grupo root, modo 0700"), QStringLiteral("não pode ler e gravar")}},
        {"a colleague's 0777 folder",
         true,
         Feita,
         {daemon->uid, *gDaemon, 0777},
         {nobody->uid, *nogroup, 0660},
         {QStringLiteral("Dono: daemon, grupo daemon, modo 0777"), QStringLiteral("pertence a outro usuário (daemon)")}},
        {"the user's own 0700 folder, the database writable by its group",
         true,
         Feita,
         {nobody->uid, *nogroup, 0700},
         {nobody->uid, *gDaemon, 0660},
         {QStringLiteral("modo 0700"), QStringLiteral("outros usuários também podem gravar a base de dados")}},
        {"root's folder that anyone may write",
         true,
         Feita,
         {0, *nogroup, 01777},
         {nobody->uid, *nogroup, 0660},
         {QStringLiteral("modo 1777"), QStringLiteral("qualquer usuário pode alterar a pasta")}},
        {"a group that may change the folder and not write the database",
         false,
         Feita,
         {0, *gDaemon, 02770},
         {nobody->uid, *nogroup, 0660},
         {QStringLiteral("o grupo daemon pode alterar a pasta de travas")}},
        {"a writer of the database who cannot use the folder",
         true,
         Feita,
         {0, *nogroup, 02770},
         {daemon->uid, *nogroup, 0660},
         {QStringLiteral("daemon pode gravar a base de dados e não pode usar")}},
        {"the engine's folder, the database's writers outside its group",
         false,
         Feita,
         {firebird->uid, *gFirebird, 0770},
         {nobody->uid, *nogroup, 0660},
         {QStringLiteral("pode gravar a base de dados e não pode usar a pasta de travas")}},
    };
    for (const char *modo : {"Classic", "SuperClassic"}) {
        const ConfiguracaoMotor config = motor(QString::fromLatin1(modo));
        for (const Caso &c : casos) {
            SCOPED_TRACE(std::string(modo) + ": " + c.nome);
            testsupport::TempDir dir;
            const QString d = dir.path();
            ASSERT_EQ(::chmod(QFile::encodeName(d).constData(), 0755), 0);
            const QString travas = d + QStringLiteral("/travas");
            const QString banco = d + QStringLiteral("/BANCO.FDB");
            const auto poe = [](const QString &p, const Dono &o) {
                const QByteArray n = QFile::encodeName(p);
                ASSERT_EQ(::lchown(n.constData(), o.uid, o.gid), 0);
                ASSERT_EQ(::chmod(n.constData(), o.modo), 0);
            };
            {
                QFile f(banco);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("0123456789");
            }
            poe(banco, c.banco);
            switch (c.pasta) {
            case Feita:
                ASSERT_TRUE(QDir().mkdir(travas));
                poe(travas, c.travas);
                break;
            case Elo:
                ASSERT_TRUE(QDir().mkdir(d + QStringLiteral("/alvo")));
                poe(d + QStringLiteral("/alvo"), c.travas);
                ASSERT_TRUE(QFile::link(d + QStringLiteral("/alvo"), travas));
                break;
            case Arquivo: {
                QFile f(travas);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.close();
                poe(travas, c.travas);
                break;
            }
            case Falta:
                break;
            }
            Ambiente amb;
            Ambiente::define("FIREBIRD_LOCK", travas);
            QString r;
            if (c.comoNobody) {
                ComoUsuario como(nobody->uid, *nogroup);
                ASSERT_TRUE(como.ok);
                r = RecusaPastaTravas(config, banco);
            } else {
                r = RecusaPastaTravas(config, banco);
            }
            if (c.recusa.empty()) {
                EXPECT_TRUE(r.isEmpty()) << r.toStdString();
                continue;
            }
            for (const QString &t : c.recusa)
                EXPECT_TRUE(r.contains(QString(t).replace(u'@', d))) << t.toStdString() << "\n" << r.toStdString();
            // the setting, the database and the way out; never a user's personal group
            for (const QString &t :
                 {QStringLiteral("ServerMode = ") + QString::fromLatin1(modo), naoAltera,
                  QStringLiteral("Base de dados: ") + banco, QStringLiteral("d /run/vazerav-firebird 2770 root "),
                  QStringLiteral("o que também lhes dá acesso às bases de dados do servidor"),
                  QStringLiteral("O Sistema será finalizado.")})
                EXPECT_TRUE(r.contains(t)) << t.toStdString() << "\n" << r.toStdString();
            EXPECT_FALSE(r.contains(QStringLiteral("grupo daemon)"))) << r.toStdString();
            EXPECT_FALSE(QFileInfo::exists(travas) && c.pasta == Falta) << "the folder was made";
        }
    }

    // the mode that keeps each file to one process: no check at all
    testsupport::TempDir dir;
    Ambiente amb;
    Ambiente::define("FIREBIRD_LOCK", dir.file(QStringLiteral("falta")));
    EXPECT_TRUE(RecusaPastaTravas(kSuper, dir.file(QStringLiteral("BANCO.FDB"))).isEmpty());
}

// A configuration the engine cannot read leaves it on its defaults: named, with its folder or
// file, before any local database is opened, whatever the mode read.
TEST(PastaTravas, UnreadableConfigurationIsNamed)
{
    testsupport::TempDir dir;
    const QString d = dir.path();
    Ambiente amb;
    qputenv("FIREBIRD", QFile::encodeName(d + QStringLiteral("/nao_existe")));
    const QString falta = ProblemaConfiguracaoMotor(d + QStringLiteral("/nao_existe"));
    EXPECT_TRUE(falta.contains(QStringLiteral("a pasta de configuração do Firebird ") + d
                               + QStringLiteral("/nao_existe, indicada na variável de ambiente FIREBIRD,")))
        << falta.toStdString();

    QDir().mkdir(d + QStringLiteral("/raiz"));
    // the system's firebird.conf is a link into /etc: one whose target is gone
    QFile::link(d + QStringLiteral("/sumiu.conf"), d + QStringLiteral("/raiz/firebird.conf"));
    const QString ilegivel = ProblemaConfiguracaoMotor(d + QStringLiteral("/raiz"));
    EXPECT_TRUE(ilegivel.contains(QStringLiteral("o arquivo de configuração do Firebird ") + d
                                  + QStringLiteral("/raiz/firebird.conf")))
        << ilegivel.toStdString();

    QFile conf(d + QStringLiteral("/sumiu.conf"));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.close();
    EXPECT_TRUE(ProblemaConfiguracaoMotor(d + QStringLiteral("/raiz")).isEmpty());

    ConfiguracaoMotor c = motor(QString(), false);
    c.problema = falta;
    const QString r = RecusaPastaTravas(c, d + QStringLiteral("/BANCO.FDB"));
    for (const QString &t : {falta, QStringLiteral("Corrija ou remova a variável de ambiente FIREBIRD"),
                             QStringLiteral("O Sistema será finalizado.")})
        EXPECT_TRUE(r.contains(t)) << t.toStdString() << "\n" << r.toStdString();
    qunsetenv("FIREBIRD");
}

// The engine's refusal of its lock folder ("operating system directive access failed") or of a
// lock file in it (one an administrator's isql-fb or gfix run as root left to firebird:firebird
// 0660) is about the folder, not the database file: the message names the folder or the file.
TEST(PastaTravas, EngineRefusingTheLockFolderIsNamed)
{
    using platform::db::EDBEngineError;
    auto recusa = [](const QString &pasta, long codigo = 335544373) {
        return EDBEngineError(QStringLiteral("operating system directive access failed\n-Permission denied\n-") + pasta
                                  + u'/',
                              codigo, QString(), {codigo, 335544355});
    };
    auto arquivo = [](const QString &nome) {
        return EDBEngineError(QStringLiteral("I/O error during \"open\" operation for file \"") + nome
                                  + QStringLiteral("\"\n-Error while trying to open file\n-Permission denied"),
                              335544344, QStringLiteral("08001"), {335544344, 335544734});
    };
    Ambiente amb;
    Ambiente::define("FIREBIRD_LOCK", QStringLiteral("/srv/travas"));
    EXPECT_EQ(MotivoFalhaPastaTravas(recusa(QStringLiteral("/srv/travas"))),
              QStringLiteral("o Firebird não pôde usar a sua pasta de travas /srv/travas (indicada na variável de "
                             "ambiente FIREBIRD_LOCK)."));
    EXPECT_TRUE(MotivoFalhaPastaTravas(recusa(QStringLiteral("/srv/outra"))).isEmpty());
    EXPECT_TRUE(MotivoFalhaPastaTravas(recusa(QStringLiteral("/srv/travas"), 335544472)).isEmpty());
    EXPECT_TRUE(MotivoFalhaPastaTravas(arquivo(QStringLiteral("/srv/travasX/fb_init"))).isEmpty());
    EXPECT_TRUE(MotivoFalhaPastaTravas(arquivo(QStringLiteral("/home/contador/BANCO.FDB"))).isEmpty());
    EXPECT_EQ(MotivoFalhaPastaTravas(arquivo(QStringLiteral("/srv/travas/fb_init"))),
              QStringLiteral("o Firebird não pôde abrir o arquivo de travas /srv/travas/fb_init, da sua pasta de "
                             "travas /srv/travas (indicada na variável de ambiente FIREBIRD_LOCK)."));

    const QString banco = QStringLiteral("/home/contador/VOVERER_8/ARQ2025/VOVERER2025.FDB");
    for (const auto &[erro, nomeado] :
         {std::pair{recusa(QStringLiteral("/srv/travas")), QStringLiteral("pasta de travas /srv/travas")},
          std::pair{arquivo(QStringLiteral("/srv/travas/fb_init")),
                    QStringLiteral("arquivo de travas /srv/travas/fb_init")}}) {
        const QString t = MensagemFalhaConexao(QString(), banco, erro);
        SCOPED_TRACE(t.toStdString());
        EXPECT_TRUE(t.contains(QStringLiteral("Arquivo da base de dados: ") + banco));
        EXPECT_TRUE(t.contains(nomeado));
        EXPECT_FALSE(t.contains(QStringLiteral("335544")));
        EXPECT_FALSE(t.contains(QStringLiteral("lê-lo e gravá-lo")));
        EXPECT_FALSE(t.contains(QStringLiteral("não foi encontrado ou não pôde ser aberto")));
    }

    // a lock file that exists: its owner and mode
    testsupport::TempDir dir;
    Ambiente::define("FIREBIRD_LOCK", dir.path());
    QFile init(dir.file(QStringLiteral("fb_init")));
    ASSERT_TRUE(init.open(QIODevice::WriteOnly));
    init.close();
    ::chmod(QFile::encodeName(init.fileName()).constData(), 0660);
    EXPECT_TRUE(MotivoFalhaPastaTravas(arquivo(init.fileName()))
                    .contains(QStringLiteral(", grupo ") + QString::fromLocal8Bit(::getgrgid(::getegid())->gr_name)
                              + QStringLiteral(", modo 0660)")));

    // the engine's own folder
    Ambiente::define("FIREBIRD_LOCK", QString());
    EXPECT_TRUE(MotivoFalhaPastaTravas(recusa(QStringLiteral("/tmp/firebird")))
                    .contains(QStringLiteral("pasta de travas /tmp/firebird (a do próprio Firebird")));
}
