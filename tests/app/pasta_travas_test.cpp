// The embedded engine's private lock folder: which folder a user gets, and when the environment
// is left alone.
#include "app/pasta_travas.h"
#include "support/fixture_db.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <optional>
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
    static constexpr const char *kVariaveis[] = {"FIREBIRD_LOCK", "FIREBIRD_TMP", "XDG_RUNTIME_DIR",
                                                 "XDG_CACHE_HOME", "HOME", "TMPDIR"};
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
    const char *esperada;   // folder set, "" for none
    const char *tmpDepois;  // FIREBIRD_TMP afterwards
};

QString troca(const char *s, const QString &d) { return s ? QString::fromUtf8(s).replace(u'@', d) : QString(); }

} // namespace

TEST(PastaTravas, FolderByEnvironment)
{
    const QString uid = QString::number(::geteuid());
    const std::string tmpUid = "@/tmp/vazerav-firebird-" + uid.toStdString();
    const Caso casos[] = {
        {"a lock folder named by the environment is kept, FIREBIRD_TMP untouched", "@/dada", nullptr, "@/run",
         nullptr, "@/home", nullptr, "", nullptr},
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
        {"a symbolic link in its place is never followed: the cache folder", nullptr, nullptr, "@/run", nullptr,
         "@/home",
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
        {"no runtime folder nor home: the temporary folder, by user", nullptr, nullptr, nullptr, nullptr, nullptr,
         nullptr, tmpUid.c_str(), tmpUid.c_str()},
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

        const QString pasta = PreparaPastaTravas();
        EXPECT_EQ(pasta, troca(c.esperada, d));
        EXPECT_EQ(qEnvironmentVariable("FIREBIRD_TMP"), troca(c.tmpDepois, d));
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
