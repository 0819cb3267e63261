#pragma once
// The 2024 exercise for the tests: its accounting database (the shared schema, less what only
// the 2025 layout has, then the seeds of tests/fixtures/accounting/ex2024) and a program folder
// whose settings file says Ano=2024, so that the database and the local exercise folder are
// ARQ2024's.
#include "support/instalacao_teste.h"
#include "support/fixture_db.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace test2024 {

// schema*.sql, ex2024/sem_2025.sql, then `seeds` of ex2024 in byte order of their names.
inline QStringList sql2024(const QStringList &seeds)
{
    QStringList sql;
    const QDir contabil(testsupport::fixture(QStringLiteral("accounting")));
    for (const QString &f : contabil.entryList({QStringLiteral("schema*.sql")}, QDir::Files, QDir::Name))
        sql << contabil.filePath(f);
    sql << testsupport::fixture(QStringLiteral("accounting/ex2024/sem_2025.sql"));
    const QDir ex(testsupport::fixture(QStringLiteral("accounting/ex2024")));
    for (const QString &f : ex.entryList(seeds, QDir::Files, QDir::Name))
        sql << ex.filePath(f);
    return sql;
}

// The base alone: entities, the plan row and the few rows of ex2024/seed.sql (no finding).
inline QStringList sqlBase2024() { return sql2024({QStringLiteral("seed.sql")}); }
// The demo's 2024 database, as scripts/make_demo.sh makes it: every ex2024/seed*.sql.
inline QStringList sqlDemo2024() { return sql2024({QStringLiteral("seed*.sql")}); }

// A program folder on a copy of the database made from `sql`, with Ano=2024.
class Instalacao2024 {
public:
    explicit Instalacao2024(const QStringList &sql) : m_db(sql), inst(true, m_db.path())
    {
        QDir().mkpath(inst.base() + QStringLiteral("ARQ2024"));
        QFile::copy(m_db.path(), exercicio());
        QFile(exercicio()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        inst.set(QStringLiteral("Ano"), QStringLiteral("2024"));
    }
    QString exercicio() const { return inst.base() + QStringLiteral("ARQ2024/VOVERER2024.FDB"); }
    // The folder of DIDAVIVOZIZU.INI (code "D" in local mode).
    QString pastaExercicio() const { return inst.base() + QStringLiteral("ARQ2024/"); }

private:
    testsupport::FixtureDb m_db;

public:
    testapp::Instalacao inst;
};

} // namespace test2024
