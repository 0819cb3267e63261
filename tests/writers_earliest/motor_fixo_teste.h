#pragma once
// The fixed-width engine on a program folder of the 1999 exercise, for the tests of the
// fixed-width writers: the main data module and TdmGerar opened as the program opens them,
// a writer run at a time into a temporary folder, its file, the expected one and the findings
// read back.
#include "writers_earliest/uDm_Gerar.h"

#include "app/BaseDados.h"
#include "app/encerra_programa.h"
#include "app/instalacao_teste.h"
#include "generator/fake_tela.h"
#include "generator/writers_base.h"
#include "platform/ui/messages.h"
#include "support/fixture_db.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <memory>
#include <tuple>
#include <vector>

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

// file, row, problem, remedy
using Achado = std::tuple<QString, int, QString, QString>;

class MotorFixoTest : public ::testing::Test {
protected:
    explicit MotorFixoTest(const QStringList &sql = sqlDemo1999()) : inst(sql) {}

    void SetUp() override
    {
        setEncerraPrograma([](int) {});
        TDM::setVerificaBibliotecaCliente(nullptr);
        tela.pastaAtual = saida.path() + u'/';
        abre();
    }
    void TearDown() override
    {
        eng.reset();
        dm.reset();
        setEncerraPrograma(nullptr);
    }
    void abre()
    {
        dm = std::make_unique<TDM>();
        ASSERT_TRUE(rec.shown().empty()) << rec.shown()[0].text.toStdString();
        eng = std::make_unique<TdmGerar>();
        eng->tela = &tela;
        eng->aoErro = [this](std::exception_ptr p) {
            try {
                std::rethrow_exception(p);
            } catch (const std::exception &e) {
                erros << QString::fromUtf8(e.what());
            }
        };
        eng->reiniciaLog();
    }
    // Changes the exercise's database with the program closed, then opens it again.
    void alteraBase(const QString &sql)
    {
        eng.reset();
        dm.reset();
        testsupport::isql(inst.exercicio(), sql);
        abre();
    }
    // The writer for the entity and month of 1999, in the group `grupo`; the types ticked
    // are the window's (tela).
    void executa(const generator::escritores::Escritor &e, qint64 empresa, int mes,
                 const QString &grupo = QStringLiteral("CONTÁBEIS"))
    {
        eng->definePeriodo({empresa, mes, 1999});
        eng->TipoREM = grupo;
        ASSERT_TRUE(eng->executaGeracao([&] { generator::escritores::executaEscritor(*eng, e); }))
            << erros.join(u'\n').toStdString();
        ASSERT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    }
    QByteArray arquivo(const QString &tipo) const
    {
        QFile f(saida.file(tipo.toLower() + QStringLiteral(".rem")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
    }
    static QByteArray esperado(const QString &nome)
    {
        QFile f(testsupport::fixture(QStringLiteral("accounting/expected_1999/") + nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sem arquivo esperado>");
    }
    std::vector<Achado> achados()
    {
        std::vector<Achado> r;
        platform::db::ClientDataSet &log = eng->CdsLog;
        for (log.first(); !log.eof(); log.next()) {
            const auto campo = [&](const char *n) { return log.fieldByName(QString::fromLatin1(n)).asString().trimmed(); };
            r.emplace_back(campo("ARQUIVO"), int(log.fieldByName(QStringLiteral("REGISTRO")).asInteger()),
                           campo("DESCRICAO"), campo("RESOLVER"));
        }
        return r;
    }

    platform::ui::RecordingMessageService rec;
    platform::ui::ScopedMessageService guarda{rec};
    Instalacao1999 inst;
    testsupport::TempDir saida;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TdmGerar> eng;
    testgen::FakeTela tela;
    QStringList erros;
};

} // namespace testfixo
