#pragma once
// An edition's engine on a program folder of one exercise, for the tests of that edition's
// writers: the main data module and the engine opened as the program opens them, a writer run
// at a time into a temporary folder, and the findings read back.
#include "app/BaseDados.h"
#include "app/encerra_programa.h"
#include "generator/fake_tela.h"
#include "generator/periodo.h"
#include "generator/writers_base.h"
#include "platform/ui/messages.h"
#include "support/fixture_db.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

namespace testgen {

// file, row, problem, remedy
using AchadoCompleto = std::tuple<QString, int, QString, QString>;

// Motor: the edition's engine; Instalacao: the program folder of its exercise, made from the
// SQL files given (exercicio(): the exercise's database).
template<class Motor, class Instalacao>
class MotorTest : public ::testing::Test {
protected:
    explicit MotorTest(const QStringList &sql) : inst(sql) {}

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
        eng = std::make_unique<Motor>();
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
    // The writer for the period, in the group `grupo`; the types ticked are the window's (tela).
    void rodaNoPeriodo(const generator::escritores::Escritor &e, const generator::Periodo &periodo, const QString &grupo)
    {
        eng->definePeriodo(periodo);
        eng->TipoREM = grupo;
        ASSERT_TRUE(eng->executaGeracao([&] { generator::escritores::executaEscritor(*eng, e); }))
            << erros.join(u'\n').toStdString();
        ASSERT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    }
    std::vector<AchadoCompleto> achados()
    {
        std::vector<AchadoCompleto> r;
        platform::db::ClientDataSet &log = eng->CdsLog;
        for (log.first(); !log.eof(); log.next()) {
            const auto campo = [&](const char *n) { return log.fieldByName(QString::fromLatin1(n)).asString().trimmed(); };
            r.emplace_back(campo("ARQUIVO"), int(log.fieldByName(QString::fromLatin1("REGISTRO")).asInteger()),
                           campo("DESCRICAO"), campo("RESOLVER"));
        }
        return r;
    }

    platform::ui::RecordingMessageService rec;
    platform::ui::ScopedMessageService guarda{rec};
    Instalacao inst;
    testsupport::TempDir saida;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<Motor> eng;
    FakeTela tela;
    QStringList erros;
};

} // namespace testgen
