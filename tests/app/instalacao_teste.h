/*
 * Builds a throwaway installation in a temporary folder. The constructor makes the folders, copies
 * the fixture databases, writes the VOVERER.INI keys and only then points the program folder at
 * it. The destructor clears the program folder again.
 */
#pragma once
// A local installation for the data-module tests: the program folder holds VOVERER.INI,
// the exercise database lies in VOVERER_8/ARQ2025/ and the chart-of-accounts database in
// VOVERER_8/TABDEF/. The databases are the build's fixture recipes, copied for each installation.
#include "app/TrataErros.h"
#include "platform/text/inifile.h"
#include "support/fixture_db.h"

#include <QDir>
#include <QFile>

namespace testapp {

class Modelos {
public:
    // Each template path is built once per process. Installations always copy from it, so a test
    // never writes to the template itself.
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
        // When comReferencia is false, TABDEF stays empty.
        if (comReferencia)
            testsupport::copyDatabase(Modelos::referencia(), base() + QStringLiteral("TABDEF/TCE_PCASP.FDB"));
        set(QStringLiteral("Ano"), QStringLiteral("2025"));
        set(QStringLiteral("Servidor"), QString());
        set(QStringLiteral("Caminho_Base_Dados"), base());
        set(QStringLiteral("Diretorio_Servidor"), servidor());
        setPastaPrograma(m_dir.path());
    }
    ~Instalacao() { setPastaPrograma(QString()); }

    // Opens VOVERER.INI afresh on each call and writes under the VOVERER section.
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
