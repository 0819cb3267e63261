// User administration of the runner against a Firebird root of its own. The process is given
// the root (FIREBIRD) before anything touches the engine: a temporary folder that borrows the
// installed engine's plugins and messages and names its own security database. Built twice:
// with a security database that holds one user, and with none (the file does not exist).
// No database is opened: the borrowed root has no character sets of its own.
#include "app/Voverer_FDScripts_Utils.h"
#include "support/fixture_db.h"
#include "platform/db/ib_error.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

#ifndef COM_BANCO_SEGURANCA
#error "COM_BANCO_SEGURANCA must be 0 or 1"
#endif

namespace {

QString raizInstalada()
{
    const QStringList candidatos{QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0"),
                                 QStringLiteral("/usr/lib/firebird/3.0"), QStringLiteral("/opt/firebird")};
    for (const QString &c : candidatos)
        if (QDir(c + QStringLiteral("/plugins")).exists())
            return c;
    return QString();
}

struct RaizFirebird {
    RaizFirebird() : dir(QDir::tempPath() + QStringLiteral("/vazerav-fbroot-XXXXXX"))
    {
        const QString origem = raizInstalada();
        for (const char *nome : {"plugins", "intl", "UDF", "firebird.msg", "plugins.conf", "fbintl.conf"}) {
            const QString de = origem + u'/' + QString::fromLatin1(nome);
            if (QFileInfo::exists(de))
                QFile::link(de, dir.filePath(QString::fromLatin1(nome)));
        }
        seguranca = dir.filePath(QStringLiteral("security3.fdb"));
        QFile conf(dir.filePath(QStringLiteral("firebird.conf")));
        if (conf.open(QIODevice::WriteOnly))
            conf.write(("SecurityDatabase = " + seguranca + "\n").toUtf8());
        conf.close();
        setenv("FIREBIRD", dir.path().toLocal8Bit().constData(), 1);
        if (COM_BANCO_SEGURANCA) {
            // an empty database, then one user: the first user creates the user table
            try {
                testsupport::copyDatabase(testsupport::prebuiltDb(QStringLiteral("seguranca_vazia")), seguranca);
            } catch (const std::exception &e) {
                qWarning("%s", e.what());
            }
            // before main gives the process its lock folder: the tool gets one in the root's, never
            // the system's shared one
            QProcess svc;
            QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
            const QString travas = dir.filePath(QStringLiteral("travas"));
            QDir().mkpath(travas);
            ambiente.insert(QStringLiteral("FIREBIRD_LOCK"), travas);
            ambiente.insert(QStringLiteral("FIREBIRD_TMP"), travas);
            svc.setProcessEnvironment(ambiente);
            svc.start(QStringLiteral("fbsvcmgr"),
                      {QStringLiteral("service_mgr"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                       QStringLiteral("action_add_user"), QStringLiteral("sec_username"), QStringLiteral("PRIMEIRO"),
                       QStringLiteral("sec_password"), QStringLiteral("p1")});
            svc.waitForFinished(60000);
            pronta = QFileInfo::exists(seguranca) && svc.exitCode() == 0;
        }
    }
    QTemporaryDir dir;
    QString seguranca;
    bool pronta = false;
};

// Before main: nothing has touched the engine yet.
RaizFirebird &raiz()
{
    static RaizFirebird r;
    return r;
}
const bool kRaizPronta = (raiz(), true);

} // namespace

#if COM_BANCO_SEGURANCA

TEST(UsuariosFirebird, TheLoginIsAddedOnceWhenMissing)
{
    ASSERT_TRUE(raiz().pronta);
    QObject dm;
    TFDScripts r(&dm);
    r._paramsConfig.Server_Port_Database = raiz().dir.filePath(QStringLiteral("sem_uso.fdb"));
    r._paramsConfig.User_Name = QStringLiteral("novo_usuario");
    r._paramsConfig.Password = QStringLiteral("s3nha");
    r.setParamsConfig();
    EXPECT_EQ(QDir(r.getCaminhoFD()).canonicalPath(), QDir(raiz().dir.path()).canonicalPath());

    auto nomes = [&] {
        QStringList l;
        for (r._FDMemTable.first(); !r._FDMemTable.eof(); r._FDMemTable.next())
            l << r._FDMemTable.fieldByName(QStringLiteral("username")).asString();
        l.sort();
        return l;
    };
    EXPECT_TRUE(r.verifFD_addUsrDB());
    EXPECT_EQ(nomes(), QStringList{QStringLiteral("PRIMEIRO")});
    // the second time the login is in the list and nothing is added (adding twice would fail)
    EXPECT_TRUE(r.verifFD_addUsrDB());
    EXPECT_EQ(nomes(), (QStringList{QStringLiteral("NOVO_USUARIO"), QStringLiteral("PRIMEIRO")}));
    // a login with a quote is data like any other
    r._paramsConfig.User_Name = QStringLiteral("d'avila");
    r.setParamsConfig();
    EXPECT_TRUE(r.verifFD_addUsrDB());
    EXPECT_TRUE(r.verifFD_addUsrDB());
    EXPECT_TRUE(nomes().contains(QStringLiteral("D'AVILA")));
}

#else

TEST(UsuariosFirebird, WithoutASecurityDatabaseTheErrorSaysSo)
{
    ASSERT_FALSE(QFileInfo::exists(raiz().seguranca));
    QObject dm;
    TFDScripts r(&dm);
    r._paramsConfig.Server_Port_Database = raiz().dir.filePath(QStringLiteral("sem_uso.fdb"));
    r._paramsConfig.User_Name = QStringLiteral("novo_usuario");
    r.setParamsConfig();
    try {
        r.verifFD_addUsrDB();
        FAIL() << "no error";
    } catch (const platform::db::EIBInterBaseError &e) {
        EXPECT_NE(e.ibErrorCode(), 0);
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Administração de usuários do Firebird indisponível")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QLatin1String("security3.fdb"))) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(r._paramsConfig.Default_Password));
    }
    // the other services still work
    EXPECT_TRUE(r.getVrsFD().contains(QLatin1String("Firebird 3.0")));
}

#endif
