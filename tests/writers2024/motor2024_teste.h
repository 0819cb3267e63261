#pragma once
// The 2024 engine on a program folder of the 2024 exercise, for the tests of the 2024 writers:
// the main data module and TdmGerar24 opened as the program opens them, the writer run one at a
// time into a temporary folder, its file, the expected one and the findings read back.
#include "writers2024/uDm_Gerar24.h"

#include "app/BaseDados.h"
#include "app/encerra_programa.h"
#include "generator/fake_tela.h"
#include "generator/writers_base.h"
#include "platform/ui/messages.h"
#include "writers2024/exercicio2024.h"

#include <gtest/gtest.h>

#include <QFile>

#include <memory>
#include <tuple>
#include <vector>

namespace test2024 {

// file, row, problem, remedy
using Achado = std::tuple<QString, int, QString, QString>;

class Motor2024Test : public ::testing::Test {
protected:
    explicit Motor2024Test(const QStringList &sql = sqlDemo2024()) : inst(sql) {}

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
        eng = std::make_unique<TdmGerar24>();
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
    // Changes the exercise's database with the program closed, then opens it again (log emptied).
    void alteraBase(const QString &sql)
    {
        eng.reset();
        dm.reset();
        testsupport::isql(inst.exercicio(), sql);
        abre();
    }
    // The writer for the entity, month and exercise, in the group `grupo`; the types ticked
    // are the window's (tela).
    void executa(const generator::escritores::Escritor &e, qint64 empresa, int mes, int ano, const QString &grupo)
    {
        eng->definePeriodo({empresa, mes, ano});
        eng->TipoREM = grupo;
        ASSERT_TRUE(eng->executaGeracao([&] { generator::escritores::executaEscritor(*eng, e); }))
            << erros.join(u'\n').toStdString();
        ASSERT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    }
    QByteArray arquivo(const QString &tipo) const
    {
        QFile f(saida.file(tipo.toLower() + QStringLiteral(".json")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
    }
    static QByteArray esperado(const QString &nome)
    {
        QFile f(testsupport::fixture(QStringLiteral("accounting/expected_2024/") + nome));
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
    Instalacao2024 inst;
    testsupport::TempDir saida;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TdmGerar24> eng;
    testgen::FakeTela tela;
    QStringList erros;
};

} // namespace test2024
