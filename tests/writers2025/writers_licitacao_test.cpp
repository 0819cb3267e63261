// The procurement writers on the seed processes of seed_licitacao.sql: entity 1 generated,
// entity 2 the decoy. The writers run on a database of their own (the standard accounting
// database plus that seed), so that no other seed's processes mix with theirs.
#include "writers2025/writers_licitacao.h"

#include "support/escritores_teste.h"

using namespace Qt::StringLiterals;

using namespace testgen;

namespace {

QString baseLicitacoes() { return testsupport::prebuiltDb(u"contabil_licitacoes"_s); }

class LicitacaoTest : public EscritoresTest {
protected:
    LicitacaoTest() : EscritoresTest(baseLicitacoes()) {}
    void SetUp() override
    {
        EscritoresTest::SetUp();
        tela.tipos({u"LICITACAO"_s, u"ITEMLICITACAO"_s, u"LICITACAOHISTORICO"_s, u"COTACAO"_s, u"CERTIDAOLICITACAO"_s,
                    u"PARTICIPANTELICITACAO"_s, u"PUBLICACAO"_s, u"LICITACAOEMPENHO"_s, u"LICITACAODISPENSA"_s,
                    u"ITEMLICITACAODISPENSA"_s, u"CERTIDAODISPENSA"_s, u"DISPENSAEMPENHO"_s, u"ITEMADESAOATA"_s,
                    u"ADESAOATALICITACAO"_s, u"ADESAOATAEMPENHO"_s});
    }
};

const QString kAtos = QString::fromUtf16(u"ATOS JURÍDICOS");

struct CasoArquivo {
    const char *tipo;
    Escritor (*escritor)();
    const char *mes;
    const char *esperado; // expected file, or nullptr for "[]"
};

void PrintTo(const CasoArquivo &c, std::ostream *os)
{
    *os << c.tipo << ' ' << c.mes << ' ' << (c.esperado ? c.esperado : "[]");
}

class ArquivoLicitacaoTest : public LicitacaoTest, public ::testing::WithParamInterface<CasoArquivo> {};

} // namespace

// Each writer's file for the month, byte for byte. The decoy's process, the April process
// and the process of March 2024 never show in March; the direct purchases only in the
// direct-purchase files, the competitive processes never there.
TEST_P(ArquivoLicitacaoTest, FileMatchesTheHandWrittenOne)
{
    const CasoArquivo &c = GetParam();
    roda(c.escritor, QString::fromLatin1(c.mes), kAtos);
    const QByteArray feito = conteudo(QString::fromLatin1(c.tipo).toLower() + u".json"_s);
    EXPECT_EQ(feito, c.esperado ? esperado(QString::fromLatin1(c.esperado)) : QByteArray("[]\r\n"));
    if (std::string(c.mes) != "'03'")
        return;
    for (const char *alheio : {"901/2025", "ALHEI", "lheio", "99999999", "9999.99", "006/2024", "005/2025"})
        EXPECT_FALSE(feito.contains(alheio)) << alheio;
    if (QString::fromLatin1(c.tipo).contains(u"ADESAO"_s))
        return; // adhesions are of any modality
    const bool direta = QString::fromLatin1(c.tipo).contains(u"DISPENSA"_s);
    for (const char *outro :
         {"001/2025", "002/2025", "003/2025", "004/2025", "007/2025", "011/2025", "012/2025", "013/2025", "014/2025"}) {
        const bool daDireta = QByteArray(outro) >= QByteArray("011/2025");
        if (daDireta != direta) {
            EXPECT_FALSE(feito.contains(outro)) << outro;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Licitacao, ArquivoLicitacaoTest,
    ::testing::Values(
        CasoArquivo{"LICITACAO", writers2025::LICITACAO, "'03'", "licitacao_03.json"},
        CasoArquivo{"LICITACAO", writers2025::LICITACAO, "'04'", "licitacao_04.json"},
        CasoArquivo{"LICITACAO", writers2025::LICITACAO, "'02'", nullptr},
        CasoArquivo{"ITEMLICITACAO", writers2025::ITEMLICITACAO, "'03'", "itemlicitacao_03.json"},
        CasoArquivo{"ITEMLICITACAO", writers2025::ITEMLICITACAO, "'02'", nullptr},
        CasoArquivo{"LICITACAOHISTORICO", writers2025::LICITACAOHISTORICO, "'03'", "licitacaohistorico_03.json"},
        CasoArquivo{"LICITACAOHISTORICO", writers2025::LICITACAOHISTORICO, "'02'", nullptr},
        CasoArquivo{"COTACAO", writers2025::COTACAO, "'03'", "cotacao_03.json"},
        CasoArquivo{"COTACAO", writers2025::COTACAO, "'02'", nullptr},
        CasoArquivo{"CERTIDAOLICITACAO", writers2025::CERTIDAOLICITACAO, "'03'", "certidaolicitacao_03.json"},
        CasoArquivo{"CERTIDAOLICITACAO", writers2025::CERTIDAOLICITACAO, "'04'", "certidaolicitacao_04.json"},
        CasoArquivo{"CERTIDAOLICITACAO", writers2025::CERTIDAOLICITACAO, "'02'", nullptr},
        CasoArquivo{"PARTICIPANTELICITACAO", writers2025::PARTICIPANTELICITACAO, "'03'", "participantelicitacao_03.json"},
        CasoArquivo{"PARTICIPANTELICITACAO", writers2025::PARTICIPANTELICITACAO, "'02'", nullptr},
        CasoArquivo{"PUBLICACAO", writers2025::PUBLICACAO, "'03'", "publicacao_03.json"},
        CasoArquivo{"PUBLICACAO", writers2025::PUBLICACAO, "'02'", nullptr},
        CasoArquivo{"LICITACAOEMPENHO", writers2025::LICITACAOEMPENHO, "'03'", "licitacaoempenho_03.json"},
        CasoArquivo{"LICITACAOEMPENHO", writers2025::LICITACAOEMPENHO, "'04'", "licitacaoempenho_04.json"},
        CasoArquivo{"LICITACAOEMPENHO", writers2025::LICITACAOEMPENHO, "'02'", nullptr},
        CasoArquivo{"LICITACAODISPENSA", writers2025::LICITACAODISPENSA, "'03'", "licitacaodispensa_03.json"},
        CasoArquivo{"LICITACAODISPENSA", writers2025::LICITACAODISPENSA, "'02'", nullptr},
        CasoArquivo{"ITEMLICITACAODISPENSA", writers2025::ITEMLICITACAODISPENSA, "'03'", "itemlicitacaodispensa_03.json"},
        CasoArquivo{"ITEMLICITACAODISPENSA", writers2025::ITEMLICITACAODISPENSA, "'02'", nullptr},
        CasoArquivo{"CERTIDAODISPENSA", writers2025::CERTIDAODISPENSA, "'03'", "certidaodispensa_03.json"},
        CasoArquivo{"CERTIDAODISPENSA", writers2025::CERTIDAODISPENSA, "'02'", nullptr},
        CasoArquivo{"DISPENSAEMPENHO", writers2025::DISPENSAEMPENHO, "'03'", "dispensaempenho_03.json"},
        CasoArquivo{"DISPENSAEMPENHO", writers2025::DISPENSAEMPENHO, "'02'", nullptr},
        // the process joined by two entities: its items and commitments twice
        CasoArquivo{"ITEMADESAOATA", writers2025::ITEMADESAOATA, "'03'", "itemadesaoata_03.json"},
        CasoArquivo{"ITEMADESAOATA", writers2025::ITEMADESAOATA, "'02'", nullptr},
        CasoArquivo{"ADESAOATALICITACAO", writers2025::ADESAOATALICITACAO, "'03'", "adesaoatalicitacao_03.json"},
        CasoArquivo{"ADESAOATALICITACAO", writers2025::ADESAOATALICITACAO, "'02'", nullptr},
        CasoArquivo{"ADESAOATAEMPENHO", writers2025::ADESAOATAEMPENHO, "'03'", "adesaoataempenho_03.json"},
        CasoArquivo{"ADESAOATAEMPENHO", writers2025::ADESAOATAEMPENHO, "'02'", nullptr}),
    [](const auto &info) { return std::string(info.param.tipo) + "_" + std::string(info.param.mes).substr(1, 2); });

// A supplier registered twice (two codes, one document) presented the same certificate in a
// direct purchase: the certificate is one row of the file, not one per registration.
TEST_F(LicitacaoTest, TheCertificateOfASupplierRegisteredTwiceIsWrittenOnce)
{
    roda(writers2025::CERTIDAODISPENSA, u"'03'"_s, kAtos);
    EXPECT_EQ(conteudo(u"certidaodispensa.json"_s).count("\"numCertidao\":\"CND FEDERAL 44\""), 1);
}

namespace {

struct CasoAchados {
    const char *tipo;
    Escritor (*escritor)();
    std::vector<std::tuple<int, const char16_t *, const char16_t *>> achados; // row, problem, remedy
};

void PrintTo(const CasoAchados &c, std::ostream *os) { *os << c.tipo << ", " << c.achados.size() << " achado(s)"; }

class AchadosLicitacaoTest : public LicitacaoTest, public ::testing::WithParamInterface<CasoAchados> {};

const char16_t *const kRegime = u"INFORMAR EM ROREZ >> LICITAÇÕES >> FASES DA LICITAÇÃO >> ITENS >> CAMPO \"TIPO DE "
                                u"EXECUÇÃO\". PROCESSO NRO: 001/2025";
const char16_t *const kPublicacoes101 =
    u"INFORMAR EM ROREZ >> LICITAÇÕES >> FASES DA LICITAÇÃO >> PUBLICAÇÕES. PROCESSO NRO: 001/2025";
const char16_t *const kCertidao903 =
    u"INFORMAR EM RARAZ >> CADASTROS AUXILIARES >> FORNECEDORES >> CERTIDÃO DE REGISTRO "
    u"CADASTRAL DO FORNECEDOR >> CÓD. FORNECEDOR: 903, DOCUMENTO:"; // the empty number (the log is read trimmed)

const char16_t *const kInscricao903 = u"INFORMAR EM RARAZ >> CADASTROS AUXILIARES >> FORNECEDORES >> CERTIDÃO DE "
                                      u"REGISTRO CADASTRAL DO FORNECEDOR >> Nº INSCRIÇÃO: INS-903"; // read trimmed

} // namespace

// The findings of March as a table, on the rows of the entity's file; February has none.
TEST_P(AchadosLicitacaoTest, FindingsOfTheMonthOnTheirRows)
{
    const CasoAchados &c = GetParam();
    roda(c.escritor, u"'02'"_s, kAtos);
    EXPECT_EQ(achados(), std::vector<AchadoLinha>{});
    roda(c.escritor, u"'03'"_s, kAtos);
    std::vector<AchadoLinha> esperados;
    for (const auto &[linha, problema, remedio] : c.achados)
        esperados.emplace_back(QString::fromLatin1(c.tipo) + u".JSON"_s, linha, S(problema), S(remedio));
    EXPECT_EQ(achados(), esperados);
}

INSTANTIATE_TEST_SUITE_P(
    Licitacao, AchadosLicitacaoTest,
    ::testing::Values(
        // the works auction's item without a known execution kind; the contest without object
        // (a works object too, but a contest has no object nature)
        CasoAchados{"LICITACAO",
                    writers2025::LICITACAO,
                    {{1, u"REGIME DE EXECUÇÃO VAZIO", kRegime},
                     {3, u"OBJETO DA LICITAÇÃO VAZIO",
                      u"INFORMAR EM ROREZ >> LICITAÇÕES >> FASES DA LICITAÇÃO >> CADASTRO DE LICITAÇÃO >> ABA OBJETO. "
                      u"PROCESSO NRO: 002/2025"}}},
        CasoAchados{"ITEMLICITACAO",
                    writers2025::ITEMLICITACAO,
                    {{3, u"UNIDADE DE MEDIDA DO PRODUTO NÃO PODE SER VAZIO",
                      u"MÓDULO ROREZ - CADASTRO DE PRODUTOS - (PRODUTO N.º P003)"}}},
        // the contest and the purchase of kind 5 have no publication; the adhesion neither
        CasoAchados{"LICITACAOHISTORICO",
                    writers2025::LICITACAOHISTORICO,
                    {{2, u"NÚMERO DE PUBLICAÇÃO DE DIÁRIO OFICIAL DA LICITAÇÃO NÃO PODE SER VAZIO",
                      u"MÓDULO ROREZ - CADASTRO DE LICITAÇÕES - PUBLICAÇÕES (LICITAÇÃO N.º 002/2025)"},
                     {2, u"DATA DE PUBLICAÇÃO DO TIPO EDITAL DA LICITAÇÃO NÃO PODE SER VAZIO",
                      u"MÓDULO ROREZ - CADASTRO DE LICITAÇÕES - PUBLICAÇÕES (LICITAÇÃO N.º 002/2025)"},
                     {4, u"NÚMERO DE PUBLICAÇÃO DE DIÁRIO OFICIAL DA LICITAÇÃO NÃO PODE SER VAZIO",
                      u"MÓDULO ROREZ - CADASTRO DE LICITAÇÕES - PUBLICAÇÕES (LICITAÇÃO N.º 004/2025)"},
                     {4, u"DATA DE PUBLICAÇÃO DO TIPO EDITAL DA LICITAÇÃO NÃO PODE SER VAZIO",
                      u"MÓDULO ROREZ - CADASTRO DE LICITAÇÕES - PUBLICAÇÕES (LICITAÇÃO N.º 004/2025)"},
                     {5, u"NÚMERO DE PUBLICAÇÃO DE DIÁRIO OFICIAL DA LICITAÇÃO NÃO PODE SER VAZIO",
                      u"MÓDULO ROREZ - CADASTRO DE LICITAÇÕES - PUBLICAÇÕES (LICITAÇÃO N.º 007/2025)"},
                     {5, u"DATA DE PUBLICAÇÃO DO TIPO EDITAL DA LICITAÇÃO NÃO PODE SER VAZIO",
                      u"MÓDULO ROREZ - CADASTRO DE LICITAÇÕES - PUBLICAÇÕES (LICITAÇÃO N.º 007/2025)"}}},
        CasoAchados{"COTACAO", writers2025::COTACAO, {}},
        // the second-session bidder's certificate without type, number and dates
        CasoAchados{"CERTIDAOLICITACAO",
                    writers2025::CERTIDAOLICITACAO,
                    {{2, u"TIPO DE CERTIDÃO NÃO PODE SER VAZIO", kCertidao903},
                     {2, u"NÚMERO DA CERTIDÃO NÃO PODE SER VAZIO", kCertidao903},
                     {2, u"DATA DE EMISSÃO DA CERTIDÃO NÃO PODE SER VAZIO", kCertidao903},
                     {2, u"DATA DE VALIDADE DA CERTIDÃO NÃO PODE SER VAZIO", kCertidao903}}},
        CasoAchados{"PARTICIPANTELICITACAO", writers2025::PARTICIPANTELICITACAO, {}},
        // the wall publication with the empty date
        CasoAchados{"PUBLICACAO", writers2025::PUBLICACAO, {{4, u"DATA DE PUBLICAÇÃO NÃO PODE SER VAZIO", kPublicacoes101}}},
        CasoAchados{"LICITACAOEMPENHO", writers2025::LICITACAOEMPENHO, {}},
        // the unenforceability with a publication of the empty date only and without object,
        // justification or reason (blanks only); the waiver without publications
        CasoAchados{
            "LICITACAODISPENSA",
            writers2025::LICITACAODISPENSA,
            {{2, u"DATA DE PUBLICAÇÃO DA LICITAÇÃO NÃO PODE SER VAZIO",
              u"MÓDULO ROREZ - CADASTRO DE LICITAÇÕES - PUBLICAÇÕES (LICITAÇÃO N.º 013/2025)"},
             {2, u"JUSTIFICATIVA", u"MÓDULO ROREZ - CADASTRO DE LICITAÇÕES - TRIBUNAL DE CONTAS - (LICITAÇÃO N.º 013/2025)"},
             {2, u"RAZÃO", u"MÓDULO ROREZ - CADASTRO DE LICITAÇÕES - TRIBUNAL DE CONTAS - (LICITAÇÃO N.º 013/2025)"},
             {2, u"OBJETO",
              u"INFORMAR EM ROREZ >> LICITAÇÕES >> FASES DA LICITAÇÃO >> CADASTRO DE LICITAÇÃO >> ABA OBJETO. "
              u"PROCESSO NRO: 013/2025"},
             {3, u"DATA DE PUBLICAÇÃO DA LICITAÇÃO NÃO PODE SER VAZIO",
              u"MÓDULO ROREZ - CADASTRO DE LICITAÇÕES - PUBLICAÇÕES (LICITAÇÃO N.º 014/2025)"}}},
        // a product without unit; the item of a process whose latest session has no supplier,
        // its product without description
        CasoAchados{
            "ITEMLICITACAODISPENSA",
            writers2025::ITEMLICITACAODISPENSA,
            {{3, u"UNIDADE DE MEDIDA DO PRODUTO NÃO PODE SER VAZIO",
              u"MÓDULO ROREZ - CADASTRO DE PRODUTOS - (PRODUTO N.º P003)"},
             {5, u"DESCRIÇÃO DO PRODUTO NÃO PODE SER VAZIO", u"MÓDULO ROREZ - CADASTRO DE PRODUTOS - (PRODUTO N.º P006)"},
             {5, u"DOCUMENTO (CNPJ / CPF) DO FORNECEDOR NÃO PODE SER VAZIO",
              u"VERIFIQUE SE FOI INFORMADO UM FORNECEDOR PARA A DISPENSA 014/2025 NO MÓDULO ROREZ - LICITAÇÕES - "
              u"FASES DA LICITAÇÃO - PROPONENTES/CREDENCIAMENTO"}}},
        // the supplier's registration number, not its code
        CasoAchados{"CERTIDAODISPENSA",
                    writers2025::CERTIDAODISPENSA,
                    {{2, u"TIPO DE CERTIDÃO NÃO PODE SER VAZIO", kInscricao903},
                     {2, u"NÚMERO DA CERTIDÃO NÃO PODE SER VAZIO", kInscricao903},
                     {2, u"DATA DE EMISSÃO DA CERTIDÃO NÃO PODE SER VAZIO", kInscricao903},
                     {2, u"DATA DE VALIDADE DA CERTIDÃO NÃO PODE SER VAZIO", kInscricao903}}},
        CasoAchados{"DISPENSAEMPENHO", writers2025::DISPENSAEMPENHO, {}},
        // the item without unit, once per joining entity
        CasoAchados{"ITEMADESAOATA",
                    writers2025::ITEMADESAOATA,
                    {{5, u"UNIDADE DE MEDIDA DO PRODUTO NÃO PODE SER VAZIO",
                      u"MÓDULO ROREZ - CADASTRO DE PRODUTOS - (PRODUTO N.º P003)"},
                     {6, u"UNIDADE DE MEDIDA DO PRODUTO NÃO PODE SER VAZIO",
                      u"MÓDULO ROREZ - CADASTRO DE PRODUTOS - (PRODUTO N.º P003)"}}},
        // the adhesion without a DIÁRIO OFICIAL publication and with the empty adhesion date
        CasoAchados{"ADESAOATALICITACAO",
                    writers2025::ADESAOATALICITACAO,
                    {{2, u"DATA DE PUBLICAÇÃO DA LICITAÇÃO NÃO PODE SER VAZIO",
                      u"MÓDULO ROREZ - CADASTRO DE LICITAÇÕES - PUBLICAÇÕES (LICITAÇÃO N.º 007/2025)"},
                     {2, u"NÚMERO DE PUBLICAÇÃO DA LICITAÇÃO NÃO PODE SER VAZIO",
                      u"MÓDULO ROREZ - CADASTRO DE LICITAÇÕES - PUBLICAÇÕES (LICITAÇÃO N.º 007/2025)"},
                     {2, u"DATA DE REALIZAÇÃO DA LICITAÇÃO NÃO PODE SER VAZIO",
                      u"MÓDULO ROREZ - CADASTRO DE LICITAÇÕES (LICITAÇÃO N.º 007/2025)"}}},
        CasoAchados{"ADESAOATAEMPENHO", writers2025::ADESAOATAEMPENHO, {}}),
    [](const auto &info) { return std::string(info.param.tipo); });

// Without the portal's columns (the option of an edition before the portal): the statements
// neither join nor select the portal's record and still run, their rows are those of the
// 2025 files, and the portal's field goes by key.
TEST_F(LicitacaoTest, WithoutThePortalColumnsTheStatementsRunAndTheRowsStay)
{
    const struct {
        const char *tipo;
        Escritor (*escritor)(const generator::escritores::OpcoesConsulta &);
        const char *arquivo;
    } casos[] = {
        {"LICITACAO", writers2025::LICITACAO, "licitacao_03.json"},
        {"LICITACAODISPENSA", writers2025::LICITACAODISPENSA, "licitacaodispensa_03.json"},
        {"ADESAOATALICITACAO", writers2025::ADESAOATALICITACAO, "adesaoatalicitacao_03.json"},
    };
    static const QRegularExpression portal(uR"(,"idContratacaoPNCP":"[^"]*")"_s);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tipo);
        Escritor e = c.escritor({.colunasPortal = false});
        const QString sql = e.consulta({1, 3, 2025}).sql;
        EXPECT_FALSE(sql.contains(u"PNCP"_s)) << sql.toStdString();
        generator::escritores::retira(e, "idContratacaoPNCP");
        roda(e, u"'03'"_s, kAtos);
        QString semPortal = QString::fromLatin1(esperado(QString::fromLatin1(c.arquivo)));
        semPortal.remove(portal);
        EXPECT_EQ(conteudo(QString::fromLatin1(c.tipo).toLower() + u".json"_s), semPortal.toLatin1());
    }
}
