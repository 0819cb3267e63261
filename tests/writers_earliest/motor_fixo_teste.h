#pragma once
// The fixed-width engine on a program folder of the 1999 exercise, for the tests of the
// fixed-width writers: the main data module and TdmGerar opened as the program opens them,
// a writer run at a time into a temporary folder, its file, the expected one and the findings
// read back.
#include "writers_earliest/uDm_Gerar.h"

#include "support/instalacao_teste.h"
#include "support/escritores_teste.h"
#include "support/fixture_db.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace testfixo {

// The 2024 schema (schema*.sql, ex2024/sem_2025.sql), then `seeds` of ex1999 in byte order.
inline QStringList sql1999(const QStringList &seeds)
{
    QStringList sql;
    const QDir contabil(testsupport::fixture(QStringLiteral("accounting")));
    for (const QString &f : contabil.entryList({QStringLiteral("schema*.sql")}, QDir::Files, QDir::Name))
        sql << contabil.filePath(f);
    sql << testsupport::fixture(QStringLiteral("accounting/ex2024/sem_2025.sql"));
    const QDir ex(testsupport::fixture(QStringLiteral("accounting/ex1999")));
    for (const QString &f : ex.entryList(seeds, QDir::Files, QDir::Name))
        sql << ex.filePath(f);
    return sql;
}
// The base alone: client row, entities 19 and 3, the multi-year plan.
inline QStringList sqlBase1999() { return sql1999({QStringLiteral("seed.sql")}); }
// The demo's 1999 database: every ex1999/seed*.sql.
inline QStringList sqlDemo1999() { return sql1999({QStringLiteral("seed*.sql")}); }
// The writers' seeds: the demo's database without its demo month (seed_janeiro_demo.sql), whose
// rows would change the January and May files the writer tests hold.
inline QStringList sqlEscritores1999()
{
    return sql1999({QStringLiteral("seed.sql"), QStringLiteral("seed_contabeis.sql"),
                    QStringLiteral("seed_contratos_licitacao.sql"), QStringLiteral("seed_execucao.sql"),
                    QStringLiteral("seed_orcamento.sql"), QStringLiteral("seed_transferencias_obras.sql")});
}

// A program folder on a copy of the database made from `sql`, with Ano=1999.
class Instalacao1999 {
public:
    explicit Instalacao1999(const QStringList &sql) : m_db(sql), inst(true, m_db.path())
    {
        QDir().mkpath(inst.base() + QStringLiteral("ARQ1999"));
        QFile::copy(m_db.path(), exercicio());
        QFile(exercicio()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        inst.set(QStringLiteral("Ano"), QStringLiteral("1999"));
    }
    QString exercicio() const { return inst.base() + QStringLiteral("ARQ1999/VOVERER1999.FDB"); }

private:
    testsupport::FixtureDb m_db;

public:
    testapp::Instalacao inst;
};

using Achado = testgen::AchadoCompleto;

class MotorFixoTest : public testgen::MotorTest<TdmGerar, Instalacao1999> {
protected:
    explicit MotorFixoTest(const QStringList &sql = sqlEscritores1999()) : MotorTest(sql) {}

    // The writer for the entity and month of 1999, in the group `grupo`; the types ticked
    // are the window's (tela).
    void executa(const generator::escritores::Escritor &e, qint64 empresa, int mes,
                 const QString &grupo = QStringLiteral("CONTÁBEIS"))
    {
        rodaNoPeriodo(e, {empresa, mes, 1999}, grupo);
    }
    QByteArray arquivo(const QString &tipo) const { return conteudo(tipo.toLower() + QStringLiteral(".rem")); }
    static QByteArray esperado(const QString &nome) { return esperadoEm(QStringLiteral("expected_1999/"), nome); }
};

} // namespace testfixo
