#pragma once
// The one base of the writers' tests, for every edition: the main data module and the
// edition's engine opened as the program opens them on a program folder of one exercise, a
// writer run at a time into a temporary folder through the fake window, its file read back
// beside the hand-written expected one, and the findings as a table.
#include "app/BaseDados.h"
#include "app/encerra_programa.h"
#include "support/instalacao_teste.h"
#include "support/fake_tela.h"
#include "generator/itens_gerar.h"
#include "generator/periodo.h"
#include "generator/uDm_GerarBase.h"
#include "generator/writers_base.h"
#include "platform/ui/messages.h"
#include "support/fixture_db.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace testgen {

// file, row, problem, remedy
using AchadoCompleto = std::tuple<QString, int, QString, QString>;

// Motor: the edition's engine; Instalacao: the program folder of its exercise, made from the
// constructor's arguments (exercicio(): the exercise's database). Extensao and Esperados: the
// edition's file extension and its hand-written files under tests/fixtures.
template<class Motor, class Instalacao>
class MotorTest : public ::testing::Test {
protected:
    template<class... Args>
    explicit MotorTest(Args &&...args) : inst(std::forward<Args>(args)...)
    {}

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
    // The edition's engine, as the program makes it (an engine without a default one: the
    // fixture's own).
    virtual std::unique_ptr<Motor> criaMotor()
    {
        if constexpr (std::is_default_constructible_v<Motor>)
            return std::make_unique<Motor>();
        else
            return nullptr;
    }
    void abre(bool semMensagens = true)
    {
        dm = std::make_unique<TDM>();
        if (semMensagens) {
            ASSERT_TRUE(rec.shown().empty()) << rec.shown()[0].text.toStdString();
        }
        eng = criaMotor();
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
    void alteraBase(const QString &sql, bool semMensagens = true)
    {
        eng.reset();
        dm.reset();
        testsupport::isql(inst.exercicio(), sql);
        abre(semMensagens);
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
    // A file the run wrote into the temporary folder, by its name.
    QByteArray conteudo(const QString &nome) const
    {
        QFile f(saida.file(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
    }
    // A hand-written file under tests/fixtures/accounting/<pasta>.
    static QByteArray esperadoEm(const QString &pasta, const QString &nome)
    {
        QFile f(testsupport::fixture(QStringLiteral("accounting/") + pasta + nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sem arquivo esperado>");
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

// ---------------------------------------------------------------- the 2025 writers

using namespace Qt::StringLiterals;

// The standard accounting database plus the seeds of the accounting, revenue and budget writers.
inline QString contabilComEscritores() { return testsupport::prebuiltDb(u"contabil_escritores"_s); }

// Those writers' types: the 2025 items of the budget and accounting groups, and RECEITALANCADA.
inline QStringList tiposComSemente()
{
    QStringList r;
    for (const generator::ItemGerar &i : generator::kItensGerar)
        if ((i.grupo == generator::Caixa::Orcam || i.grupo == generator::Caixa::Contab) && i.edicoes & generator::Edicao2025)
            r << i.tipo();
    return r << u"RECEITALANCADA"_s;
}

using generator::escritores::Escritor;

// file, row, problem, remedy
using AchadoLinha = AchadoCompleto;

inline QString S(const char16_t *s) { return QString::fromUtf16(s); }

// The 2025 writers on a fixture installation whose accounting database carries the writers'
// seed rows (entity 1 generated, entity 2 the decoy): the engine has no plan of its own (each
// test runs one writer), its files are compared byte for byte with expected_2025/.
class EscritoresTest : public MotorTest<TdmGerarBase, testapp::Instalacao> {
protected:
    EscritoresTest() : EscritoresTest(contabilComEscritores()) {}
    // A fixture on a database of its own (the standard rows plus the writer's seed only).
    explicit EscritoresTest(const QString &base) : MotorTest(true, base) {}
    void SetUp() override
    {
        tela.tipos(tiposComSemente());
        MotorTest::SetUp();
    }
    std::unique_ptr<TdmGerarBase> criaMotor() override
    {
        auto m = std::make_unique<TdmGerarBase>(
            std::make_shared<generator::TEdicaoJson>(generator::PlanoGeracao{}, &pcaspGlobal));
        m->Mexer = u"2025"_s;
        m->EMPRESA = u"1"_s;
        return m;
    }

    // Runs one writer for the month ("'03'") under the engine's run guard, for the entity
    // in EMPRESA and the exercise in Mexer.
    void roda(const Escritor &escritor, const QString &mes, const QString &grupo)
    {
        rodaNoPeriodo(escritor, {eng->EMPRESA.toLongLong(), mes.mid(1, 2).toInt(), eng->Mexer.toInt()}, grupo);
    }
    void roda(Escritor (*escritor)(), const QString &mes, const QString &grupo) { roda(escritor(), mes, grupo); }

    static QByteArray esperado(const QString &nome) { return esperadoEm(u"expected_2025/"_s, nome); }

    pcasp::IPCASPPtr pcaspGlobal;
};

} // namespace testgen
