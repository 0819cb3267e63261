// The budget-execution writers of the 2024 edition on the demo's 2024 database (its seeds,
// ex2024/seed_execucao.sql among them): entity 20 generated, entity 2 the decoy. January 2024
// is the demo month (its files are compared in edicao2024_test); here the files of other
// months and exercises, the findings, the exercise rules and the cases of the mends.
#include "writers2024/motor2024_teste.h"
#include "writers2024/writers_empenho.h"
#include "writers2024/writers_pagamento.h"

#include "app/BaseDados.h"
#include "app/encerra_programa.h"
#include "support/fake_tela.h"
#include "generator/log_erros.h"
#include "generator/writers_base.h"
#include "platform/ui/messages.h"
#include "support/qt_print.h"
#include "writers2024/exercicio2024.h"
#include "writers2025/writers_empenho.h"
#include "writers2025/writers_pagamento.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

using namespace testgen;
using generator::escritores::Escritor;

namespace {

using AchadoExec = test2024::Achado;

const QString kExecucao = u"EXECUÇÃO ORÇAMENTÁRIA"_s;

class Execucao2024Test : public test2024::Motor2024Test {
protected:
    // One writer, its type ticked, for entity 20 (or `empresa`), the month and the exercise.
    void roda(const Escritor &e, int mes, int ano, qint64 empresa = 20)
    {
        tela.tipos({e.tipo});
        executa(e, empresa, mes, ano, kExecucao);
    }
};

} // namespace

// The files of the exercises before 2024 that the seeds reach, byte for byte; a month without
// rows gives the empty array (or, for the text lines of 2014, an empty file).
TEST_F(Execucao2024Test, FilesOfOtherExercisesMatchTheHandCheckedOnes)
{
    struct Caso {
        Escritor (*escritor)();
        int mes, ano;
        const char *esperado; // nullptr: no row
    };
    const Caso casos[] = {
        {writers2024::RETENCAOEMPENHO, 3, 2014, "retencaoempenho_2014_03.json"},
        {writers2024::PAGAMENTORETENCAOEMPENHO, 3, 2014, "pagamentoretencaoempenho_2014_03.json"},
        {writers2024::PAGAMENTORETENCAOEMPENHO, 4, 2014, nullptr},
        {writers2024::EMPENHO, 3, 2022, "empenho_2022_03.json"},
        {writers2024::REFORCOEMPENHO, 3, 2022, "reforcoempenho_2022_03.json"},
        {writers2024::RETENCAOEMPENHO, 3, 2022, "retencaoempenho_2022_03.json"},
        {writers2024::EMPENHO, 3, 2023, "empenho_2023_03.json"},
        {writers2024::REFORCOEMPENHO, 3, 2023, "reforcoempenho_2023_03.json"},
        {writers2024::PAGAMENTOMENSAL, 2, 2024, nullptr},
        {writers2024::RETENCAOEMPENHO, 2, 2024, nullptr},
    };
    for (const Caso &c : casos) {
        const Escritor e = c.escritor();
        SCOPED_TRACE(u"%1 %2/%3"_s.arg(e.tipo).arg(c.mes).arg(c.ano).toStdString());
        roda(e, c.mes, c.ano);
        const QByteArray vazio = e.tipo == u"PAGAMENTORETENCAOEMPENHO"_s ? QByteArray() : QByteArray("[]\r\n");
        EXPECT_EQ(arquivo(e.tipo), c.esperado ? esperado(QString::fromLatin1(c.esperado)) : vazio);
        EXPECT_TRUE(QFileInfo::exists(saida.file(e.tipo.toLower() + u".json"_s)));
    }
    EXPECT_EQ(achados(), std::vector<AchadoExec>{});
}

// The exercise decides the source of funds (FONCODIGO before 2023, the digits of FONTE_STN
// with the kind 710 from 2023, in both widths of the kind) and where RETENCAOEMPENHO takes
// its payment date: the split row's in 2014 (a split row without cheque text counts), the
// payment order's otherwise.
TEST_F(Execucao2024Test, TheExerciseDecidesTheSourceOfFundsAndThePaymentDate)
{
    struct Caso {
        Escritor (*escritor)();
        int ano;
        QStringList pares;
    };
    const std::vector<Caso> casos = {
        {writers2024::EMPENHO, 2022, {u"\"codFonteRecurso\":\"0000001001\""_s, u"\"tpFonteRecurso\":\"00000000\""_s}},
        {writers2024::EMPENHO, 2023, {u"\"codFonteRecurso\":\"0015500000\""_s, u"\"tpFonteRecurso\":\"00000710\""_s}},
        {writers2024::REFORCOEMPENHO, 2022, {u"\"codFonteRecurso\":\"0000001001\""_s, u"\"tpFonteRecurso\":\"000\""_s}},
        {writers2024::REFORCOEMPENHO, 2023, {u"\"codFonteRecurso\":\"0015500000\""_s, u"\"tpFonteRecurso\":\"710\""_s}},
        {writers2024::RETENCAOEMPENHO,
         2014,
         {u"\"dtPagamentoEmpenho\":\"20140310\""_s, u"\"vlRetencao\":\"60.00\""_s, u"\"numOrdemBancaria\":\"00070\""_s}},
        {writers2024::RETENCAOEMPENHO, 2022, {u"\"dtPagamentoEmpenho\":\"20220316\""_s, u"\"vlRetencao\":\"4.40\""_s}},
        {writers2024::RETENCAOEMPENHO, 2023, {u"\"dtPagamentoEmpenho\":\"20230317\""_s, u"\"vlRetencao\":\"8.80\""_s}},
    };
    for (const Caso &c : casos) {
        const Escritor e = c.escritor();
        SCOPED_TRACE(u"%1 %2"_s.arg(e.tipo).arg(c.ano).toStdString());
        roda(e, 3, c.ano);
        const QByteArray feito = arquivo(e.tipo);
        for (const QString &par : c.pares)
            EXPECT_TRUE(feito.contains(par.toLatin1())) << par.toStdString() << "\n" << feito.constData();
    }
    // the 2014 discount row stays out: its withholding of 11.11 is no row of the file
    roda(writers2024::RETENCAOEMPENHO(), 3, 2014);
    EXPECT_FALSE(arquivo(u"RETENCAOEMPENHO"_s).contains("11.11"));
}

// An annulment whose commitment is missing has no commitment kind in 2024 (written "0").
TEST_F(Execucao2024Test, AnAnnulmentWithoutItsCommitmentHasNoCommitmentKind)
{
    roda(writers2024::EMPENHO(), 5, 2022);
    const QByteArray de2024 = arquivo(u"EMPENHO"_s);
    EXPECT_TRUE(de2024.contains("\"numEmpenho\":\"00044\"")) << de2024.constData();
    EXPECT_TRUE(de2024.contains("\"tpEmpenho\":\"0\"")) << de2024.constData();
}

// The source-of-funds checks, in their order and with their texts, on the row of the
// commitment (and of the reinforcement) whose allocation has neither source; the rows are
// still written.
TEST_F(Execucao2024Test, EmptySourcesOfFundsAreFindingsInTheirOrder)
{
    const QString ficha = u"MÓDULO RARAZ - DESPESA - FICHAS DA DESPESA - MANUTENÇÃO DE FICHA"_s;
    roda(writers2024::EMPENHO(), 1, 2024);
    roda(writers2024::REFORCOEMPENHO(), 1, 2024);
    const std::vector<AchadoExec> esperados = {
        {u"EMPENHO.JSON"_s, 2, u"NÚMERO DA FONTE DE RECURSO NÃO PODE SER VAZIO"_s,
         u"MÓDULO RARAZ - EMPENHO - (EMPENHO N° 0102/2024)"_s},
        {u"EMPENHO.JSON"_s, 2, u"A FONTE DE RECURSO NÃO PODE SER VAZIO"_s, ficha},
        {u"REFORCOEMPENHO.JSON"_s, 2, u"A FONTE DE RECURSO NÃO PODE SER VAZIO"_s, ficha},
    };
    EXPECT_EQ(achados(), esperados);
    EXPECT_TRUE(arquivo(u"EMPENHO"_s).contains("\"numEmpenho\":\"0102/2024\""));
    EXPECT_TRUE(arquivo(u"REFORCOEMPENHO"_s).contains("\"numReforcoEmpenho\":\"00104\""));
}

// A finding that quotes a database value holding a control character is kept: the character
// stands as "?" in the log, and the log is saved and read back with it.
TEST_F(Execucao2024Test, AFindingQuotingAControlCharacterIsSavedWithAStandIn)
{
    alteraBase(u"UPDATE DESPES SET NEMPG_XML = '0102' || ASCII_CHAR(1) WHERE PKEMP = 23002;\nCOMMIT;\n"_s);
    roda(writers2024::EMPENHO(), 1, 2024);
    // problem and remedy both quoting a value that holds chr(1) and chr(7)
    Escritor e;
    e.tipo = u"LIQUIDACAO"_s;
    e.consulta = [](const generator::Periodo &) {
        return generator::escritores::Consulta{
            u"SELECT 20 AS EMPRESA, 'LQ' || ASCII_CHAR(1) || '9' || ASCII_CHAR(7) AS NUMERO FROM RDB$DATABASE"_s, {}};
    };
    e.verificacoes = {generator::escritores::verifica([](const TdmGerarBase &) { return true; },
                                                      generator::escritores::textoCom("LIQUIDAÇÃO ", "NUMERO", " SEM NOTA"),
                                                      generator::escritores::textoCom("INFORME A NOTA DA ", "NUMERO"))};
    e.campos = {generator::escritores::campo("numero", "C", 10, generator::escritores::col("NUMERO"))};
    roda(e, 1, 2024);

    const std::vector<AchadoExec> esperados = {
        {u"EMPENHO.JSON"_s, 2, u"NÚMERO DA FONTE DE RECURSO NÃO PODE SER VAZIO"_s,
         u"MÓDULO RARAZ - EMPENHO - (EMPENHO N° 0102?)"_s},
        {u"EMPENHO.JSON"_s, 2, u"A FONTE DE RECURSO NÃO PODE SER VAZIO"_s,
         u"MÓDULO RARAZ - DESPESA - FICHAS DA DESPESA - MANUTENÇÃO DE FICHA"_s},
        {u"LIQUIDACAO.JSON"_s, 1, u"LIQUIDAÇÃO LQ?9? SEM NOTA"_s, u"INFORME A NOTA DA LQ?9?"_s},
    };
    EXPECT_EQ(achados(), esperados);
    ASSERT_NO_THROW(eng->salvaLog());
    // what the main window's "Log de Erros" reads back
    generator::carregaLog(eng->CdsLog, eng->arquivoLog());
    EXPECT_EQ(achados(), esperados);
    // the file keeps the value as it is, escaped as JSON
    EXPECT_EQ(arquivo(u"LIQUIDACAO"_s), QByteArray("[{\"numero\":\"LQ\\u00019\\u0007\"}]\r\n"));
}

// The split payment's item: the lowest item above 1 of the account's split rows, whatever
// their cheque text, read in the payment's own statement (an account with an apostrophe is a
// value); a single-account order is the order alone. After the writer the window's SQL tab
// holds its query alone.
TEST_F(Execucao2024Test, PaymentEventsAndTheQueryShown)
{
    tela.memo = QStringList{u"texto de outro arquivo"_s};
    roda(writers2024::PAGAMENTOMENSAL(), 1, 2024);
    const QByteArray feito = arquivo(u"PAGAMENTOMENSAL"_s);
    for (const char *par : {"\"numContaPag1\":\"23001\",", "\"codEvento\":\"000572\"", "\"numContaPag1\":\"23'02\"",
                            "\"codEvento\":\"000573\"", "\"codEvento\":\"000058\"", "\"codEvento\":\"000123\""})
        EXPECT_TRUE(feito.contains(par)) << par << "\n" << feito.constData();
    // every commitment key is above 0: 'NL', and no receiving bank
    EXPECT_FALSE(feito.contains("\"OB\""));
    EXPECT_EQ(feito.count("\"codBancoRec\":\"0000\",\"codAgenciaRec\":\"000000\",\"numContaRec\":\"\""), 4);

    const QString consulta = eng->CDS.commandText();
    EXPECT_TRUE(consulta.contains(u"RI.ITEM > 1"_s)) << consulta.toStdString();
    EXPECT_FALSE(consulta.contains(u"CHEQN"_s));
    EXPECT_FALSE(consulta.contains(u"23'02"_s));

    ASSERT_EQ(tela.memo.size(), 1);
    EXPECT_EQ(tela.memo.first(), eng->CDS.commandText());
    EXPECT_TRUE(tela.memo.first().contains(u"RATEIO_PAGAMENTO"_s));
    EXPECT_FALSE(tela.memo.first().contains(u"NOTA"_s));
}

// More invoices on the parcels only decide the document type: the withholdings are never
// repeated, so the file stays as it was (a plain join on NOTA doubles them).
TEST_F(Execucao2024Test, MoreInvoicesLeaveTheWithholdingsAsTheyAre)
{
    roda(writers2024::RETENCAOEMPENHO(), 1, 2024);
    const QByteArray antes = arquivo(u"RETENCAOEMPENHO"_s);
    ASSERT_TRUE(antes.contains("\"vlRetencao\":\"105.00\"")) << antes.constData();
    roda(writers2024::RETENCAOEMPENHO(), 3, 2014);
    const QByteArray antes2014 = arquivo(u"RETENCAOEMPENHO"_s);
    alteraBase(u"INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, VALOR) VALUES (23001, 1, '000126', 1.00);\n"
               "INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, VALOR) VALUES (23001, 3, '000127', 1.00);\n"
               "INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, VALOR) VALUES (23030, 1, '000128', 1.00);\n"
               "INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, VALOR) VALUES (23030, 1, '000129', 1.00);\n"
               "COMMIT;\n"_s);
    roda(writers2024::RETENCAOEMPENHO(), 1, 2024);
    EXPECT_EQ(arquivo(u"RETENCAOEMPENHO"_s), antes);
    roda(writers2024::RETENCAOEMPENHO(), 3, 2014);
    // the 2014 withholding now has invoices: the same row and amount, as 'NL'
    QByteArray nl = antes2014;
    nl.replace("\"tpDocumento\":\"OB\"", "\"tpDocumento\":\"NL\"");
    EXPECT_EQ(arquivo(u"RETENCAOEMPENHO"_s), nl);
}

// The decoy's rows are rows of each query: generated for entity 2 they show, so it is the
// entity filter that keeps them out of entity 20's files.
TEST_F(Execucao2024Test, DecoyRowsBelongToTheDecoyEntity)
{
    struct Caso {
        Escritor (*escritor)();
        const char *marca;
    };
    for (const Caso &c : {Caso{writers2024::EMPENHO, "\"vlEmpenho\":\"9999.99\""},
                          Caso{writers2024::PAGAMENTOMENSAL, "\"vlPagamento\":\"9999.99\""},
                          Caso{writers2024::RETENCAOEMPENHO, "\"vlRetencao\":\"99.99\""},
                          Caso{writers2025::LIQUIDACAO, "\"vlLiquidacao\":\"9999.99\""},
                          Caso{writers2025::NOTAFISCAL, "\"vlLiquido\":\"9999.99\""},
                          Caso{writers2025::ADIANTAMENTO, "\"valor\":\"9999.99\""},
                          Caso{writers2025::RESTOSAPAGAR, "\"valorOriginalEmpenho\":\"8888.88\""}}) {
        const Escritor e = c.escritor();
        SCOPED_TRACE(e.tipo.toStdString());
        roda(e, 1, 2024, 2);
        EXPECT_TRUE(arquivo(e.tipo).contains(c.marca)) << arquivo(e.tipo).constData();
        roda(e, 1, 2024, 20);
        EXPECT_FALSE(arquivo(e.tipo).contains("9999.99"));
        EXPECT_FALSE(arquivo(e.tipo).contains("8888.88"));
    }
}

// In a 2014 run through the plan the vetoed checklist entry stops PAGAMENTORETENCAOEMPENHO
// before its query: no file of that name is created, and an older one stays as it was.
TEST_F(Execucao2024Test, In2014TheVetoedEntryWritesNothing)
{
    // the execution group's types ticked; the window lists this one only as vetoed, disabled and
    // unticked
    for (const generator::GrupoPlano &g : eng->edicao().plano())
        if (g.caixa == generator::Caixa::Execucao)
            for (const generator::EntradaPlano &e : g.escritores)
                if (e.escritor.tipo != u"PAGAMENTORETENCAOEMPENHO"_s)
                    tela.tipos({e.escritor.tipo});
    tela.listas[generator::ListaMarcavel::REM].push_back(ItemLista{u"PAGAMENTORETENCAOEMPENHO (Vetado)"_s, false, false});
    for (generator::Caixa c :
         {generator::Caixa::Orcam, generator::Caixa::Contab, generator::Caixa::Jurid, generator::Caixa::Obras})
        tela.caixas[c] = false;

    for (const bool antigo : {false, true}) {
        SCOPED_TRACE(antigo);
        testsupport::TempDir pasta;
        const QString nome = pasta.file(u"pagamentoretencaoempenho.json"_s);
        if (antigo) {
            QFile f(nome);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("arquivo de outra geração");
        }
        tela.pastaAtual = pasta.path() + u'/';
        eng->definePeriodo({20, 3, 2014});
        ASSERT_TRUE(eng->executaGeracao([&] { eng->executaPlano(); })) << erros.join(u'\n').toStdString();
        EXPECT_TRUE(QFileInfo::exists(pasta.file(u"retencaoempenho.json"_s)));
        QFile f(nome);
        EXPECT_EQ(f.exists(), antigo);
        if (antigo) {
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("arquivo de outra geração"));
        }
    }
}
