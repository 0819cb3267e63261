// The contract, adhesion, tender and waiver writers of the 2024 plan on the demo's 2024
// database (no procurement-portal table or column), March 2024 of entity 20, whose rows come
// from ex2024/seed_contratos_licitacoes.sql; entity 2 is the decoy. Each file byte for byte
// against its hand-checked one, the findings as tables.
#include "writers2024/motor2024_teste.h"

#include "app/BaseDados.h"
#include "app/encerra_programa.h"
#include "support/fake_tela.h"
#include "generator/writers_base.h"
#include "platform/db/dataset.h"
#include "platform/ui/messages.h"
#include "support/qt_print.h"
#include "writers2024/exercicio2024.h"
#include "writers2025/writers_licitacao.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

using namespace testgen;
using generator::escritores::Escritor;

namespace {

using LinhaAchado = test2024::Achado;

const QStringList kTipos = {
    u"CONTRATO"_s,         u"RESPONSAVELCONTRATO"_s, u"ITEMADESAOATA"_s,     u"ADESAOATALICITACAO"_s,
    u"ADESAOATAEMPENHO"_s, u"LICITACAO"_s,           u"ITEMLICITACAO"_s,     u"LICITACAOHISTORICO"_s,
    u"COTACAO"_s,          u"LICITACAOEMPENHO"_s,    u"LICITACAODISPENSA"_s, u"ITEMLICITACAODISPENSA"_s,
    u"DISPENSAEMPENHO"_s,
};

// The entry of the 2024 plan for the type (DISPENSAEMPENHO included: its gate closes in 2024
// but the writer is the plan's).
Escritor doPlano(const QString &tipo)
{
    for (const generator::GrupoPlano &g : TdmGerar24::Plano())
        for (const generator::EntradaPlano &e : g.escritores)
            if (e.escritor.tipo == tipo)
                return e.escritor;
    ADD_FAILURE() << "fora do plano: " << tipo.toStdString();
    return {};
}

class Atos2024Test : public test2024::Motor2024Test {
protected:
    void SetUp() override
    {
        tela.tipos(kTipos);
        Motor2024Test::SetUp();
    }
    // The plan's writer of the type for the month of 2024, entity 20.
    void roda(const QString &tipo, int mes) { executa(doPlano(tipo), 20, mes, 2024, u"ATOS JURÍDICOS"_s); }
};

struct CasoArquivo {
    const char *tipo;
    int mes;
    const char *esperado; // expected file, or nullptr for "[]"
};

class Arquivo2024Test : public Atos2024Test, public ::testing::WithParamInterface<CasoArquivo> {};

} // namespace

// Each file of the month byte for byte; the decoy's rows and the empty date 30.12.1899 never
// reach it. June has no process, contract or amendment: "[]", but for the managers and
// inspectors, which every month reports.
TEST_P(Arquivo2024Test, FileMatchesTheHandCheckedOne)
{
    const CasoArquivo &c = GetParam();
    const QString tipo = QString::fromLatin1(c.tipo);
    roda(tipo, c.mes);
    const QByteArray feito = arquivo(tipo);
    EXPECT_EQ(feito, c.esperado ? esperado(QString::fromLatin1(c.esperado)) : QByteArray("[]\r\n"));
    for (const char *alheio : {"0090/2024", "090/2024", "091/2024", "092/2024", "alhei", "010109", "99888777", "777777",
                               "4444.44", "1899", "901"})
        EXPECT_FALSE(feito.contains(alheio)) << alheio;
}

INSTANTIATE_TEST_SUITE_P(
    Atos2024, Arquivo2024Test,
    ::testing::Values(
        CasoArquivo{"CONTRATO", 3, "contrato_03.json"}, CasoArquivo{"CONTRATO", 6, nullptr},
        CasoArquivo{"RESPONSAVELCONTRATO", 3, "responsavelcontrato.json"},
        CasoArquivo{"RESPONSAVELCONTRATO", 6, "responsavelcontrato.json"},
        CasoArquivo{"ITEMADESAOATA", 3, "itemadesaoata_03.json"}, CasoArquivo{"ITEMADESAOATA", 6, nullptr},
        CasoArquivo{"ADESAOATALICITACAO", 3, "adesaoatalicitacao_03.json"}, CasoArquivo{"ADESAOATALICITACAO", 6, nullptr},
        CasoArquivo{"ADESAOATAEMPENHO", 3, "adesaoataempenho_03.json"}, CasoArquivo{"ADESAOATAEMPENHO", 11, nullptr},
        CasoArquivo{"LICITACAO", 3, "licitacao_03.json"}, CasoArquivo{"LICITACAO", 6, nullptr},
        CasoArquivo{"ITEMLICITACAO", 3, "itemlicitacao_03.json"}, CasoArquivo{"ITEMLICITACAO", 6, nullptr},
        CasoArquivo{"LICITACAOHISTORICO", 3, "licitacaohistorico_03.json"}, CasoArquivo{"LICITACAOHISTORICO", 6, nullptr},
        CasoArquivo{"COTACAO", 3, "cotacao_03.json"}, CasoArquivo{"COTACAO", 6, nullptr},
        CasoArquivo{"LICITACAOEMPENHO", 3, "licitacaoempenho_03.json"}, CasoArquivo{"LICITACAOEMPENHO", 11, nullptr},
        CasoArquivo{"LICITACAODISPENSA", 3, "licitacaodispensa_03.json"}, CasoArquivo{"LICITACAODISPENSA", 6, nullptr},
        CasoArquivo{"ITEMLICITACAODISPENSA", 3, "itemlicitacaodispensa_03.json"},
        CasoArquivo{"ITEMLICITACAODISPENSA", 6, nullptr}, CasoArquivo{"DISPENSAEMPENHO", 3, "dispensaempenho_03.json"},
        CasoArquivo{"DISPENSAEMPENHO", 11, nullptr}),
    [](const auto &info) { return std::string(info.param.tipo) + "_" + std::to_string(info.param.mes); });

namespace {

const char16_t *const kUnidade =
    u"UNIDADE ORÇAMENTÁRIA DO CONTRATO NÃO PODE SER VAZIO. INFORME A UNIDADE PADRÃO PARA A ENTIDADE.";
const char16_t *const kEntidades = u"MÓDULO RIVAR AM - MENU CONFIGURAÇÕES > BOTÃO ENTIDADES";
const char16_t *const kProcesso = u"NÚMERO DO PROCESSO LICITATÓRIO";
const char16_t *const kCadastro0012 = u"MÓDULO RARAZ - MENU CADASTROS AUXILIARES > CONTRATOS - (CONTRATO N.º 0012/2024)";
const char16_t *const kCadastro0014 = u"MÓDULO RARAZ - MENU CADASTROS AUXILIARES > CONTRATOS - (CONTRATO N.º 0014/2024)";
#define INFORMAR u"INFORMAR EM MÓDULO RARAZ >> CADASTROS AUXILIARES >> CONTRATOS. CONTRATO NRO: "
#define PUBLICACOES u"MÓDULO ROREZ - CADASTRO DE LICITAÇÕES - PUBLICAÇÕES (LICITAÇÃO N.º "
#define PRODUTO u"MÓDULO ROREZ - CADASTRO DE PRODUTOS - (PRODUTO N.º "

struct AchadoEsperado {
    int linha;
    const char16_t *problema;
    const char16_t *remedio;
};

struct CasoAchados {
    const char *tipo;
    std::vector<AchadoEsperado> achados;
};

class Achados2024Test : public Atos2024Test, public ::testing::WithParamInterface<CasoAchados> {};

} // namespace

// The findings of March, in row order (row numbers as the files list them).
TEST_P(Achados2024Test, FindingsOfMarch)
{
    const CasoAchados &c = GetParam();
    const QString tipo = QString::fromLatin1(c.tipo);
    roda(tipo, 3);
    std::vector<LinhaAchado> esperados;
    for (const AchadoEsperado &a : c.achados)
        esperados.emplace_back(tipo + u".JSON"_s, a.linha, QString::fromUtf16(a.problema), QString::fromUtf16(a.remedio));
    EXPECT_EQ(achados(), esperados);
}

INSTANTIATE_TEST_SUITE_P(
    Atos2024, Achados2024Test,
    ::testing::Values(
        // rows: 0012/2024, its amendments 001, 002, 003 and 006/2024, 0013/2024, 0014/2024,
        // 0015/2024
        CasoAchados{"CONTRATO",
                    {{2, u"DATA DO ENCERRAMENTO DO ADITIVO 001/2024 NÃO PODE SER VAZIO", kCadastro0012},
                     {4, u"DATA DE PUBLICAÇÃO DO ADITIVO 003/2024 NÃO PODE SER VAZIO", kCadastro0012},
                     {5, u"DATA DO ENCERRAMENTO DO ADITIVO 006/2024 NÃO PODE SER VAZIO", kCadastro0012},
                     {6, kProcesso, INFORMAR u"0013/2024"},
                     {7, kUnidade, kEntidades},
                     {7, u"DATA DO ENCERRAMENTO DO CONTRATO NÃO PODE SER VAZIO", kCadastro0014},
                     {7, kProcesso, INFORMAR u"0014/2024"},
                     {8, u"DATA DE PUBLICAÇÃO DO CONTRATO NÃO PODE SER VAZIO", INFORMAR u"0015/2024"}}},
        // rows: the demo month's 001/2024-FME inspector and manager, 0012/2024 inspector and
        // manager, 0014/2024 inspector, the demo's 002/2024-FME inspector and manager
        CasoAchados{"RESPONSAVELCONTRATO", {{5, kUnidade, kEntidades}}},
        // rows: 020/2024 twice (two adhering entities), 021/2024
        CasoAchados{"ITEMADESAOATA", {{3, u"UNIDADE DE MEDIDA DO PRODUTO NÃO PODE SER VAZIO", PRODUTO u"24002)"}}},
        CasoAchados{"ADESAOATALICITACAO",
                    {{2, u"DATA DE PUBLICAÇÃO DA LICITAÇÃO NÃO PODE SER VAZIO", PUBLICACOES u"021/2024)"},
                     {2, u"NÚMERO DE PUBLICAÇÃO DA LICITAÇÃO NÃO PODE SER VAZIO", PUBLICACOES u"021/2024)"},
                     {2, u"DATA DE REALIZAÇÃO DA LICITAÇÃO NÃO PODE SER VAZIO",
                      u"MÓDULO ROREZ - CADASTRO DE LICITAÇÕES (LICITAÇÃO N.º 021/2024)"}}},
        CasoAchados{"ADESAOATAEMPENHO", {}},
        // rows: 030/2024 twice (two execution regimes), 032/2024, 033/2024, 031/2024 (by unit)
        CasoAchados{"LICITACAO",
                    {{3, u"REGIME DE EXECUÇÃO VAZIO",
                      u"INFORMAR EM ROREZ >> LICITAÇÕES >> FASES DA LICITAÇÃO >> ITENS >> CAMPO \"TIPO DE EXECUÇÃO\". "
                      u"PROCESSO NRO: 032/2024"},
                     {3, u"OBJETO DA LICITAÇÃO VAZIO",
                      u"INFORMAR EM ROREZ >> LICITAÇÕES >> FASES DA LICITAÇÃO >> CADASTRO DE LICITAÇÃO >> ABA OBJETO. "
                      u"PROCESSO NRO: 032/2024"}}},
        CasoAchados{"ITEMLICITACAO", {}},
        // rows: 030/2024, 032/2024, 033/2024, 031/2024 (by unit)
        CasoAchados{
            "LICITACAOHISTORICO",
            {{3, u"DATA DE PUBLICAÇÃO DO TIPO EDITAL DA LICITAÇÃO NÃO PODE SER VAZIO", PUBLICACOES u"033/2024)"},
             {4, u"NÚMERO DE PUBLICAÇÃO DE DIÁRIO OFICIAL DA LICITAÇÃO NÃO PODE SER VAZIO", PUBLICACOES u"031/2024)"},
             {4, u"DATA DE PUBLICAÇÃO DO TIPO EDITAL DA LICITAÇÃO NÃO PODE SER VAZIO", PUBLICACOES u"031/2024)"}}},
        CasoAchados{"COTACAO", {}}, CasoAchados{"LICITACAOEMPENHO", {}},
        // rows: 040/2024, 042/2024 (041 has no adjudication)
        CasoAchados{"LICITACAODISPENSA",
                    {{1, u"DATA DE PUBLICAÇÃO DA LICITAÇÃO NÃO PODE SER VAZIO", PUBLICACOES u"040/2024)"},
                     {2, u"JUSTIFICATIVA",
                      u"MÓDULO ROREZ - CADASTRO DE LICITAÇÕES - TRIBUNAL DE CONTAS - (LICITAÇÃO N.º 042/2024)"}}},
        // rows: 040/2024 twice (two participants), 042/2024, INE-041/2024-SAUDE01
        CasoAchados{"ITEMLICITACAODISPENSA",
                    {{3, u"DESCRIÇÃO DO PRODUTO NÃO PODE SER VAZIO", PRODUTO u"24023)"},
                     {4, u"DOCUMENTO (CNPJ / CPF) DO FORNECEDOR NÃO PODE SER VAZIO",
                      u"VERIFIQUE SE FOI INFORMADO UM FORNECEDOR PARA A DISPENSA INE-041/2024-SAUDE01 NO MÓDULO ROREZ - "
                      u"LICITAÇÕES - FASES DA LICITAÇÃO - PROPONENTES/CREDENCIAMENTO"}}},
        CasoAchados{"DISPENSAEMPENHO", {}}),
    [](const auto &info) { return std::string(info.param.tipo); });

// The item number follows the purchasing parameters: ITEM_AG when row 1 groups items
// (AGRUPACAO '1', the seed, or NULL), ITEM when it is '2' or the row is missing; in every file
// that carries it (the waiver items' file has no item number).
TEST_F(Atos2024Test, ItemNumberFollowsThePurchasingParameters)
{
    struct Caso {
        const char *nome;
        const char16_t *sql;
        bool agrupado;
    };
    // type, its key, the item's ITEM_AG and ITEM in the seed (first row of the file)
    struct Item {
        const char *tipo;
        const char *chave;
        const char *agrupado;
        const char *simples;
    };
    const std::vector<Item> itens = {
        {"ITEMADESAOATA", "sequencial", "00011", "00001"},
        {"ITEMLICITACAO", "numSequencialItem", "00101", "00001"},
        {"COTACAO", "numSequencialItem", "00101", "00001"},
    };
    for (const Caso &c : {Caso{"AGRUPACAO 2", u"UPDATE PARAMCOPRAS SET AGRUPACAO = '2' WHERE ID = 1; COMMIT;", false},
                          Caso{"AGRUPACAO nula", u"UPDATE PARAMCOPRAS SET AGRUPACAO = NULL WHERE ID = 1; COMMIT;", true},
                          Caso{"sem parâmetros", u"DELETE FROM PARAMCOPRAS; COMMIT;", false}}) {
        SCOPED_TRACE(c.nome);
        alteraBase(QString::fromUtf16(c.sql));
        for (const Item &i : itens) {
            SCOPED_TRACE(i.tipo);
            roda(QString::fromLatin1(i.tipo), 3);
            const QString feito = QString::fromUtf8(arquivo(QString::fromLatin1(i.tipo)));
            const QRegularExpressionMatch m =
                QRegularExpression(u"\"%1\":\"([^\"]*)\""_s.arg(QString::fromLatin1(i.chave))).match(feito);
            ASSERT_TRUE(m.hasMatch()) << feito.toStdString();
            EXPECT_EQ(m.captured(1), QString::fromLatin1(c.agrupado ? i.agrupado : i.simples));
        }
    }
}

// LICITACAO and LICITACAODISPENSA no longer join the entity, whose row only fed the portal
// identifier (the portal's own objects are not in the 2024 database, so reading one would fail
// every file above).
TEST_F(Atos2024Test, TenderAndWaiverQueriesJoinNoEntityRow)
{
    for (const char *tipo : {"LICITACAO", "LICITACAODISPENSA"}) {
        const QString sql = doPlano(QString::fromLatin1(tipo)).consulta({20, 3, 2024}).sql;
        EXPECT_FALSE(sql.contains(u"TABEMPRESA"_s, Qt::CaseInsensitive)) << tipo << sql.toStdString();
    }
}

// The 2024 item file takes its result publication among the flagged ones only: the tender's
// unflagged publication of 20 March, earlier than the result's of 26 March, is the 2025
// writer's choice and never the 2024 one's (item 103, the only homologated one).
TEST_F(Atos2024Test, ResultPublicationOfAnItemIsAFlaggedOneIn2024)
{
    struct Caso {
        const char *nome;
        Escritor escritor;
        const char *data;
    };
    for (const Caso &c :
         {Caso{"2024", doPlano(u"ITEMLICITACAO"_s), "20240326"}, Caso{"2025", writers2025::ITEMLICITACAO(), "20240320"}}) {
        SCOPED_TRACE(c.nome);
        eng->definePeriodo({20, 3, 2024});
        eng->TipoREM = u"ATOS JURÍDICOS"_s;
        ASSERT_TRUE(eng->executaGeracao([&] { generator::escritores::executaEscritor(*eng, c.escritor); }));
        const QString feito = QString::fromUtf8(arquivo(u"ITEMLICITACAO"_s));
        const QRegularExpressionMatch m =
            QRegularExpression(u"\"numSequencialItem\":\"00103\"[^}]*\"dtPublicacaoHomologacao\":\"(\\d{8})\""_s)
                .match(feito);
        ASSERT_TRUE(m.hasMatch()) << feito.toStdString();
        EXPECT_EQ(m.captured(1), QString::fromLatin1(c.data));
    }
}
