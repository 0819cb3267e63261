#pragma once
// A local installation for the data-module tests: the program folder holds VOVERER.INI,
// the exercise database lies in VOVERER_8/ARQ2025/ and the chart-of-accounts database in
// VOVERER_8/TABDEF/. The databases are the build's fixture recipes, copied for each installation.
#include "app/TrataErros.h"
#include "platform/text/inifile.h"
#include "platform/text/win1252.h"
#include "support/fixture_db.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace testapp {

class Modelos {
public:
    static const QString &contabil()
    {
        static const QString p = testsupport::prebuiltDb(QStringLiteral("contabil"));
        return p;
    }
    static const QString &referencia()
    {
        static const QString p = testsupport::prebuiltDb(QStringLiteral("referencia"));
        return p;
    }
};

class Instalacao {
public:
    explicit Instalacao(bool comReferencia = true, const QString &contabil = Modelos::contabil())
    {
        QDir().mkpath(base() + QStringLiteral("ARQ2025"));
        QDir().mkpath(base() + QStringLiteral("TABDEF"));
        QDir().mkpath(servidor());
        testsupport::copyDatabase(contabil, exercicio());
        if (comReferencia)
            testsupport::copyDatabase(Modelos::referencia(), base() + QStringLiteral("TABDEF/TCE_PCASP.FDB"));
        // the file the four writes of set() would leave, written at once and never flushed (a
        // save of IniFile syncs the file and its folder twice a key): it goes with the test
        const QString ini = QStringLiteral("[VOVERER]\r\nAno=2025\r\nServidor=\r\nCaminho_Base_Dados=%1\r\n"
                                           "Diretorio_Servidor=%2\r\n")
                                .arg(base(), servidor());
        QFile f(m_dir.path() + QStringLiteral("/VOVERER.INI"));
        if (!f.open(QIODevice::NewOnly)
            || f.write(platform::text::isWin1252(ini) ? platform::text::toWin1252(ini) : ini.toUtf8()) < 0)
            throw std::runtime_error("cannot write " + f.fileName().toStdString());
        f.close();
        setPastaPrograma(m_dir.path());
    }
    ~Instalacao() { setPastaPrograma(QString()); }

    void set(const QString &key, const QString &value) const
    {
        platform::IniFile(m_dir.path() + QStringLiteral("/VOVERER.INI")).writeString(QStringLiteral("VOVERER"), key, value);
    }
    QString base() const { return m_dir.path() + QStringLiteral("/VOVERER_8/"); }
    QString servidor() const { return m_dir.path() + QStringLiteral("/srv/"); }
    QString exercicio() const { return base() + QStringLiteral("ARQ2025/VOVERER2025.FDB"); }
    QString isql(const QString &sql) const { return testsupport::isql(exercicio(), sql); }

private:
    testsupport::TempDir m_dir;
};

} // namespace testapp
