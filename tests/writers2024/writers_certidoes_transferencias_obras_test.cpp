// The certificate, participant, publication and contract-commitment writers, the voluntary
// transfers and the public works of the 2024 plan on the demo's 2024 database, April 2024 of
// entity 20, whose rows come from ex2024/seed_certidoes_transferencias_obras.sql; entity 2 is
// the decoy. Each file byte for byte against its hand-checked one, the findings as tables.
#include "writers2024/motor2024_teste.h"

#include "support/fake_tela.h"
#include "generator/writers_base.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <QFileInfo>

using namespace Qt::StringLiterals;

using generator::escritores::Escritor;

namespace {

using LinhaAchado = test2024::Achado;

// The types ticked in the window for every test of this fixture. Together with kObras and the
// schedule they are exactly the types passed to `tela.tipos` in SetUp, so any writer outside these
// lists runs unticked.
const QStringList kAtos = {
    u"CERTIDAOLICITACAO"_s, u"CERTIDAODISPENSA"_s, u"PARTICIPANTELICITACAO"_s,
    u"CONTRATOEMPENHO"_s,   u"PUBLICACAO"_s,       u"TRANSFERENCIAVOLUNTARIA"_s,
    u"CONVENENTETV"_s,      u"CERTIDAOTV"_s,       u"TRANSFERENCIAVOLUNTARIAEMPENHO"_s,
};
// The public-works types, plus the units. UNIDADE is the one type whose file is expected to have
// content in every month, June included.
const QStringList kObras = {u"OBRA"_s, u"OBRAMEDICAO"_s, u"OBRALOCALIZACAO"_s, u"OBRARESPONSAVEL"_s, u"UNIDADE"_s};

// The plan's entry for the type, with its group.
std::pair<Escritor, QString> doPlano(const QString &tipo)
{
    // Walks the 2024 plan in its own order and returns the first entry whose type matches, paired
    // with the TipoREM of the group holding it. Each test runs that entry under that group name,
    // as a full run would.
    for (const generator::GrupoPlano &g : TdmGerar24::Plano())
        for (const generator::EntradaPlano &e : g.escritores)
            if (e.escritor.tipo == tipo)
                return {e.escritor, g.TipoREM};
    // An unknown type is a non-fatal failure. The default-constructed pair comes back, so `roda`
    // still runs an empty writer under an empty group, and the test goes on to report its own
    // mismatches.
    ADD_FAILURE() << "fora do plano: " << tipo.toStdString();
    return {};
}

// A fixture that runs a single plan entry for entity 20 in a chosen month of 2024. The engine, the
// window and the output folder come from Motor2024Test.
class Parte2024Test : public test2024::Motor2024Test {
protected:
    void SetUp() override
    {
        // The ticked types are set before the base SetUp runs. EVENTOSPLANOTRABALHO is left out on
        // purpose, and the last test relies on that.
        tela.tipos(kAtos + kObras + QStringList{u"CRONOGRAMATRANSFERENCIAVOLUNTARIA"_s}); // as the window's lists hold them
        Motor2024Test::SetUp();
    }
    // Looks up the type's writer and group in the plan, then executes it for entity 20, month
    // `mes`, exercise 2024, under that group's name.
    void roda(const QString &tipo, int mes)
    {
        const auto [escritor, grupo] = doPlano(tipo);
        executa(escritor, 20, mes, 2024, grupo);
    }
};

// One file case: a type, the month it runs for, and the hand-checked file it must equal.
struct CasoArquivo {
    const char *tipo;
    int mes;
    const char *esperado; // expected file; nullptr: "[]"
};

// The parameterized form of the fixture, fed by the CasoArquivo values instantiated below.
class Arquivo2024Test : public Parte2024Test, public ::testing::WithParamInterface<CasoArquivo> {};

} // namespace

// Each file of the month byte for byte; the decoy's rows never reach it. June has none of
// these rows: "[]", but for the units, which every month reports.
TEST_P(Arquivo2024Test, FileMatchesTheHandCheckedOne)
{
    // The test takes its case, runs the type for that month, and compares the whole written file
    // with the expected bytes.
    const CasoArquivo &c = GetParam();
    const QString tipo = QString::fromLatin1(c.tipo);
    roda(tipo, c.mes);
    // The bytes the run wrote for this type, read back through the base fixture's `arquivo`.
    const QByteArray feito = arquivo(tipo);
    // With no expected file the output must be exactly "[]\r\n": an empty array followed by CRLF.
    // Neither an empty file nor a bare LF passes.
    EXPECT_EQ(feito, c.esperado ? esperado(QString::fromLatin1(c.esperado)) : QByteArray("[]\r\n"));
    // Each of these fragments must be absent from the written file, whatever the case expects.
    // This check runs even when the expected file already matched, so it also covers the June
    // runs.
    for (const char *alheio : {"095/2024", "ALHEIO", "alhei", "99888777", "9999", "951", "961", "010101"})
        EXPECT_FALSE(feito.contains(alheio)) << alheio;
}

// Each type runs in April against its "_04" file and in June against "[]". OBRARESPONSAVEL expects
// "[]" even in April, and UNIDADE uses the same unidade.json for both months. Test names are type
// and month, e.g. "OBRA_4".
INSTANTIATE_TEST_SUITE_P(
    Parte2024, Arquivo2024Test,
    ::testing::Values(
        CasoArquivo{"CERTIDAOLICITACAO", 4, "certidaolicitacao_04.json"}, CasoArquivo{"CERTIDAOLICITACAO", 6, nullptr},
        CasoArquivo{"CERTIDAODISPENSA", 4, "certidaodispensa_04.json"}, CasoArquivo{"CERTIDAODISPENSA", 6, nullptr},
        CasoArquivo{"PARTICIPANTELICITACAO", 4, "participantelicitacao_04.json"},
        CasoArquivo{"PARTICIPANTELICITACAO", 6, nullptr}, CasoArquivo{"CONTRATOEMPENHO", 4, "contratoempenho_04.json"},
        CasoArquivo{"CONTRATOEMPENHO", 6, nullptr}, CasoArquivo{"PUBLICACAO", 4, "publicacao_04.json"},
        CasoArquivo{"PUBLICACAO", 6, nullptr}, CasoArquivo{"TRANSFERENCIAVOLUNTARIA", 4, "transferenciavoluntaria_04.json"},
        CasoArquivo{"TRANSFERENCIAVOLUNTARIA", 6, nullptr}, CasoArquivo{"CONVENENTETV", 4, "convenentetv_04.json"},
        CasoArquivo{"CONVENENTETV", 6, nullptr}, CasoArquivo{"CERTIDAOTV", 4, "certidaotv_04.json"},
        CasoArquivo{"CERTIDAOTV", 6, nullptr},
        CasoArquivo{"TRANSFERENCIAVOLUNTARIAEMPENHO", 4, "transferenciavoluntariaempenho_04.json"},
        CasoArquivo{"TRANSFERENCIAVOLUNTARIAEMPENHO", 6, nullptr}, CasoArquivo{"OBRA", 4, "obra_04.json"},
        CasoArquivo{"OBRA", 6, nullptr}, CasoArquivo{"OBRAMEDICAO", 4, "obramedicao_04.json"},
        CasoArquivo{"OBRAMEDICAO", 6, nullptr}, CasoArquivo{"OBRALOCALIZACAO", 4, "obralocalizacao_04.json"},
        CasoArquivo{"OBRALOCALIZACAO", 6, nullptr}, CasoArquivo{"OBRARESPONSAVEL", 4, nullptr},
        CasoArquivo{"UNIDADE", 4, "unidade.json"}, CasoArquivo{"UNIDADE", 6, "unidade.json"}),
    [](const auto &info) { return std::string(info.param.tipo) + "_" + std::to_string(info.param.mes); });

namespace {

// The remedy texts below are built from these prefixes by adjacent u"" literal concatenation. A
// macro followed by a literal forms one char16_t array at compile time.
#define FORNECEDOR                                                                                                          \
    u"INFORMAR EM RARAZ >> CADASTROS AUXILIARES >> FORNECEDORES >> CERTIDÃO DE REGISTRO CADASTRAL DO FORNECEDOR >> "
#define CONVENIO u"MÓDULO RARAZ - CADASTRO DE AUXILIARES - CONVÊNIOS/TERMOS(AUXÍLIOS, SUBVENÇÕES E CONTRIBUIÇÕES) - "
// P1 plus u"103/2024-TC)" yields CONVENIO followed by "(CONVÊNIO N.º 103/2024-TC)". Each caller
// must close the parenthesis itself.
#define P1 CONVENIO u"(CONVÊNIO N.º "
#define P2 u"VERIFICAR EM: " CONVENIO u"(CONVÊNIO N.º "
#define P3 CONVENIO u"RESPONSÁVEIS - (CONVÊNIO N.º "
// Callers append the supplier code and ")". In semPessoas only ")" is appended, because that
// signer has no supplier code.
#define P4 u"MÓDULO RARAZ - CADASTRO DE FORNECEDORES - (FORNECEDOR N.º "
#define CRC_TV                                                                                                              \
    u"INFORMAR EM MÓDULO RARAZ - CADASTRO DE AUXILIARES - FORNECEDORES - CERTIDÃO DE REGISTRO CADASTRAL DO FORNECEDOR - " \
    u"INFORMAR CAMPO "
#define OBRAS u"INFORMAR EM: RARAZ >> CADASTROS AUXILIARES >> CADASTRO DE OBRAS >> CADASTRO DE OBRAS >> "
#define VINCULAR u"VINCULAR A OBRA A UM CONTRATO EM: RARAZ >> CADASTROS AUXILIARES >> CONTRATOS >> CADASTRO >> ABA OBRAS"

// One expected finding: the row number, the problem and the remedy. Taking QStringView lets both
// the macro-built char16_t literals and QString values initialize it. The text is copied into
// owned QStrings.
struct AchadoEsperado {
    AchadoEsperado(int l, QStringView p, QStringView r) : linha(l), problema(p.toString()), remedio(r.toString()) {}
    int linha;
    QString problema;
    QString remedio;
};

// A findings case: the type and the full ordered list of findings expected for April.
struct CasoAchados {
    const char *tipo;
    std::vector<AchadoEsperado> achados;
};

// The parameterized fixture for the findings cases, fed by the CasoAchados values below.
class Achados2024Test : public Parte2024Test, public ::testing::WithParamInterface<CasoAchados> {};

// The findings of an agreement without any person (103/2024-TC): 5 to 16, then 19 to 24 of
// a grantor signer with no supplier code.
std::vector<AchadoEsperado> semPessoas(int linha)
{
    // All 19 findings fall on the same row. Their order matters, because the test compares whole
    // vectors with EXPECT_EQ, so a reordering of the writer's checks breaks the match.
    return {
        {linha, u"NOME DO FISCAL DO ÓRGÃO CONCESSOR NÃO PODE SER VAZIO", P1 u"103/2024-TC)"},
        {linha, u"CPF DO FISCAL DO ÓRGÃO CONCESSOR NÃO PODE SER VAZIO", P1 u"103/2024-TC)"},
        {linha, u"E-MAIL DO FISCAL DO ÓRGÃO CONCESSOR NÃO PODE SER VAZIO", P1 u"103/2024-TC)"},
        {linha, u"CARGO DO FISCAL DO ÓRGÃO CONCESSOR NÃO PODE SER VAZIO", P1 u"103/2024-TC)"},
        {linha, u"NOME DO RESPONSÁVEL PELA EXECUÇÃO NO ÓRGÃO FAVORECIDO NÃO PODE SER VAZIO", P1 u"103/2024-TC)"},
        {linha, u"CPF DO RESPONSÁVEL PELA EXECUÇÃO NO ÓRGÃO FAVORECIDO NÃO PODE SER VAZIO", P1 u"103/2024-TC)"},
        {linha, u"E-MAIL DO RESPONSÁVEL PELA EXECUÇÃO NO ÓRGÃO FAVORECIDO NÃO PODE SER VAZIO", P1 u"103/2024-TC)"},
        {linha, u"CARGO DO RESPONSÁVEL PELA EXECUÇÃO NO ÓRGÃO FAVORECIDO NÃO PODE SER VAZIO", P1 u"103/2024-TC)"},
        {linha, u"NOME DO RESPONSÁVEL PELA ASSINATURA DO ÓRGÃO CONCESSOR NÃO PODE SER VAZIO", P3 u"103/2024-TC)"},
        {linha, u"CPF DO RESPONSÁVEL PELA ASSINATURA DO ÓRGÃO CONCESSOR NÃO PODE SER VAZIO", P3 u"103/2024-TC)"},
        {linha, u"NOME DO RESPONSÁVEL PELA ASSINATURA DO ÓRGÃO FAVORECIDO NÃO PODE SER VAZIO", P3 u"103/2024-TC)"},
        {linha, u"CPF DO RESPONSÁVEL PELA ASSINATURA DO ÓRGÃO FAVORECIDO NÃO PODE SER VAZIO", P3 u"103/2024-TC)"},
        {linha, u"TIPO DE ATIVIDADE PRINCIPAL NÃO PODE SER VAZIO", P1 u"103/2024-TC)"},
        {linha, u"CEP DO RESPONSÁVEL PELA ASSINATURA DO ÓRGÃO CONCESSOR NÃO PODE ESTAR VAZIO", P4 u")"},
        {linha, u"TELEFONE DO RESPONSÁVEL PELA ASSINATURA DO ÓRGÃO CONCESSOR NÃO PODE ESTAR VAZIO", P4 u")"},
        {linha, u"ENDEREÇO DO RESPONSÁVEL PELA ASSINATURA DO ÓRGÃO CONCESSOR NÃO PODE ESTAR VAZIO", P4 u")"},
        {linha, u"CIDADE DO RESPONSÁVEL PELA ASSINATURA DO ÓRGÃO CONCESSOR NÃO PODE ESTAR VAZIO", P4 u")"},
        {linha, u"ESTADO DO RESPONSÁVEL PELA ASSINATURA DO ÓRGÃO CONCESSOR NÃO PODE ESTAR VAZIO", P4 u")"},
        {linha, u"EMAIL DO RESPONSÁVEL PELA ASSINATURA DO ÓRGÃO CONCESSOR NÃO PODE ESTAR VAZIO", P4 u")"},
    };
}

// Row numbers follow the file: 101 to 103 are rows 1 to 3, 105 and 106 are rows 4 and 5, and the
// amendments are rows 6 to 9. Row 5 and rows 6, 8 and 9 expect no finding.
std::vector<AchadoEsperado> achadosTransferencias()
{
    // rows: 101, 102, 103, 105, 106 (104's grantor is no supplier, 107 is of kind 4), then
    // the amendments 1/2024-TF90 to 4/2024-TF90. 101's grantor signer is the
    // first of two by supplier code, its supplier code in the remedy too.
    std::vector<AchadoEsperado> r = {
        {1, u"EMAIL DO RESPONSÁVEL PELA ASSINATURA DO ÓRGÃO CONCESSOR NÃO PODE ESTAR VAZIO", P4 u"25020)"},
        {2, u"BANCO VAZIO OU NÃO HÁ CONTA BANCÁRIA VINCULADA AO CONVÊNIO", P2 u"102/2024-TF)"},
        {2, u"AGÊNCIA VAZIA OU NÃO HÁ CONTA BANCÁRIA VINCULADA AO CONVÊNIO", P2 u"102/2024-TF)"},
        {2, u"CONTA VAZIA OU NÃO VINCULADA AO CONVÊNIO", P2 u"102/2024-TF)"},
        {3, u"DATA DE PUBLICAÇÃO NÃO PODE SER VAZIO", P1 u"103/2024-TC)"},
    };
    // Row 3 carries the publication-date finding first, then the 19 person findings, 20 in all.
    for (const AchadoEsperado &a : semPessoas(3))
        r.push_back(a);
    // Row 4 is 105/2024-AC. Its only finding is that the grantor's and grantee's signers share a
    // CPF.
    r.push_back(
        {4, u"CPF DO RESPONSÁVEL PELA ASSINATURA DO ÓRGÃO CONCESSOR E FAVORECIDO NÃO PODEM SER IGUAIS", P3 u"105/2024-AC)"});
    // Row 7 is the second amendment, 2/2024-TF90. Its remedy cites the agreement number
    // 090/2024-TF rather than the amendment's own number.
    r.push_back({7, u"DATA DE PUBLICAÇÃO NÃO PODE SER VAZIO", P1 u"090/2024-TF)"});
    return r;
}

// The four findings of a certificate row without data (a grantee without certificates).
std::vector<AchadoEsperado> certidaoVazia(int linha, const QString &convenio)
{
    // The remedy puts the field label in double quotes between CRC_TV and the agreement. For
    // example, remedio(u"Nº DOCUMENTO") with 105/2024-AC gives CRC_TV + "\"Nº DOCUMENTO\" PARA O
    // ÓRGÃO FAVORECIDO (CONVÊNIO N.º 105/2024-AC)".
    const auto remedio = [&](const char16_t *rotulo) {
        return QString::fromUtf16(CRC_TV) + u'"' + QString::fromUtf16(rotulo)
               + u"\" PARA O ÓRGÃO FAVORECIDO (CONVÊNIO N.º "_s + convenio + u')';
    };
    // The order the four findings must appear in: kind, number, issue date, validity date.
    return {
        {linha, u"TIPO DA CERTIDÃO NÃO PODE SER VAZIO"_s, remedio(u"TIPO CRC TCE")},
        {linha, u"NÚMERO DA CERTIDÃO NÃO PODE SER VAZIO"_s, remedio(u"Nº DOCUMENTO")},
        {linha, u"DATA DA CERTIDÃO NÃO PODE SER VAZIO"_s, remedio(u"DT. EMISSÃO DOC.")},
        {linha, u"DATA DE VALIDADE DA CERTIDÃO NÃO PODE SER VAZIO"_s, remedio(u"DT. VALIDADE DOC.")},
    };
}

// The issue date of 30.12.1899 of the body's second certificate, in the row of `convenio`.
AchadoEsperado semEmissao(int linha, const QString &convenio)
{
    // A single issue-date finding, with the same remedy shape that certidaoVazia builds for "DT.
    // EMISSÃO DOC.".
    return {linha, u"DATA DA CERTIDÃO NÃO PODE SER VAZIO"_s,
            QString::fromUtf16(CRC_TV) + u"\"DT. EMISSÃO DOC.\" PARA O ÓRGÃO FAVORECIDO (CONVÊNIO N.º "_s + convenio + u')'};
}

std::vector<AchadoEsperado> achadosCertidoesTv()
{
    // Agreements 101 to 104 fill rows 1 to 8, two rows each. Only the second row of each pair,
    // rows 2, 4, 6 and 8, is flagged.
    std::vector<AchadoEsperado> r = {semEmissao(2, u"101/2024-TF"_s), semEmissao(4, u"102/2024-TF"_s),
                                     semEmissao(6, u"103/2024-TC"_s), semEmissao(8, u"104/2024-CV"_s)};
    // Rows 9 to 14 have no certificate data, each adding four findings. That gives 4 + 6 × 4 = 28
    // findings in this case.
    for (const auto &[linha, convenio] : std::vector<std::pair<int, QString>>{{9, u"105/2024-AC"_s},
                                                                              {10, u"106/2024-CP"_s},
                                                                              {11, u"1/2024-TF90"_s},
                                                                              {12, u"2/2024-TF90"_s},
                                                                              {13, u"3/2024-TF90"_s},
                                                                              {14, u"4/2024-TF90"_s}})
        for (const AchadoEsperado &a : certidaoVazia(linha, convenio))
            r.push_back(a);
    return r;
}

} // namespace

// The findings of April, in row order (row numbers as the files list them).
TEST_P(Achados2024Test, FindingsOfApril)
{
    // The test takes the findings case for this type; every case runs in April.
    const CasoAchados &c = GetParam();
    const QString tipo = QString::fromLatin1(c.tipo);
    roda(tipo, 4);
    std::vector<LinhaAchado> esperados;
    for (const AchadoEsperado &a : c.achados)
        esperados.emplace_back(tipo + u".JSON"_s, a.linha, a.problema, a.remedio);
    // The comparison is ordered and complete: a missing, extra or reordered finding fails it.
    EXPECT_EQ(achados(), esperados);
}

// Each type appears once here, so the test name is just the type.
INSTANTIATE_TEST_SUITE_P(
    Parte2024, Achados2024Test,
    ::testing::Values(
        // rows: 050/2024's certificates of 25001, 25003 (without kind, dated 30.12.1899) and
        // 25002, by document
        CasoAchados{
            "CERTIDAOLICITACAO",
            {{2, u"TIPO DE CERTIDÃO NÃO PODE SER VAZIO", FORNECEDOR u"CÓD. FORNECEDOR: 25003, DOCUMENTO: CERT-SEM-TIPO"},
             {2, u"DATA DE EMISSÃO DA CERTIDÃO NÃO PODE SER VAZIO",
              FORNECEDOR u"CÓD. FORNECEDOR: 25003, DOCUMENTO: CERT-SEM-TIPO"},
             {2, u"DATA DE VALIDADE DA CERTIDÃO NÃO PODE SER VAZIO",
              FORNECEDOR u"CÓD. FORNECEDOR: 25003, DOCUMENTO: CERT-SEM-TIPO"}}},
        CasoAchados{"CERTIDAODISPENSA",
                    {{1, u"TIPO DE CERTIDÃO NÃO PODE SER VAZIO", FORNECEDOR u"Nº INSCRIÇÃO: CRC-0252"},
                     {1, u"DATA DE EMISSÃO DA CERTIDÃO NÃO PODE SER VAZIO", FORNECEDOR u"Nº INSCRIÇÃO: CRC-0252"},
                     {1, u"DATA DE VALIDADE DA CERTIDÃO NÃO PODE SER VAZIO", FORNECEDOR u"Nº INSCRIÇÃO: CRC-0252"}}},
        CasoAchados{"PARTICIPANTELICITACAO", {}}, CasoAchados{"CONTRATOEMPENHO", {}},
        // rows: 050/2024, 051/2024 (published on 30.12.1899), 052/2024
        CasoAchados{"PUBLICACAO",
                    {{2, u"DATA DE PUBLICAÇÃO NÃO PODE SER VAZIO",
                      u"INFORMAR EM ROREZ >> LICITAÇÕES >> FASES DA LICITAÇÃO >> PUBLICAÇÕES. PROCESSO NRO: 051/2024"}}},
        CasoAchados{"TRANSFERENCIAVOLUNTARIA", achadosTransferencias()}, CasoAchados{"CONVENENTETV", {}},
        // rows: 101, 102, 103 and 104 twice each (two certificates of the body, the second
        // issued on 30.12.1899), 105, 106 (a body without certificates), then the four
        // amendments of 090/2024-TF (same body)
        CasoAchados{"CERTIDAOTV", achadosCertidoesTv()}, CasoAchados{"TRANSFERENCIAVOLUNTARIAEMPENHO", {}},
        // rows: work 7 (no contract), work 123 with 0031/2024 and 0032/2024
        CasoAchados{"OBRA",
                    {{1, u"CONTRATO NÃO INFORMADO. OBRA NÚMERO: 7", VINCULAR},
                     {1,
                      u"NÚMERO DA ART (ANOTAÇÃO DE RESPONSABILIDADE TÉCNICA) OU RRT (REGISTRO DE RESPONSABILIDADE "
                      u"TÉCNICA) NÃO INFORMADO. OBRA NÚMERO: 7",
                      OBRAS u"FISCAIS"},
                     {1, u"NOME DO RESPONSÁVEL TÉCNICO NÃO INFORMADO. OBRA NÚMERO: 7", OBRAS u"FISCAIS"},
                     {1, u"NÚMERO DE REGISTRO DO RESPONSÁVEL TÉCNICO (CREA OU CAU) NÃO INFORMADO. OBRA NÚMERO: 7",
                      OBRAS u"FISCAIS"}}},
        // rows: work 7's measurement, work 123's with each contract
        CasoAchados{"OBRAMEDICAO",
                    {{1, u"CONTRATO NÃO INFORMADO. OBRA NÚMERO: 7", VINCULAR},
                     {1, u"OBSERVAÇÃO DA MEDIÇÃO NÃO INFORMADO. OBRA NÚMERO: 7", OBRAS u"MEDIÇÃO >> OBS"},
                     {1, u"NÚMERO DA NOTA FISCAL NÃO INFORMADO. OBRA NÚMERO: 7", OBRAS u"MEDIÇÃO >> NOTA FISCAL"},
                     {1, u"DATA DE EMISSÃO DA NOTA FISCAL NÃO INFORMADO. OBRA NÚMERO: 7",
                      OBRAS u"MEDIÇÃO >> DATA DE EMISSÃO DA NOTA"},
                     {1, u"TIPO DA NOTA FISCAL NÃO INFORMADO. OBRA NÚMERO: 7", OBRAS u"MEDIÇÃO >> TIPO DA NOTA"},
                     {2, u"DATA INÍCIO DA MEDIÇÃO NÃO INFORMADO. OBRA NÚMERO: 123", OBRAS u"MEDIÇÃO >> INÍCIO DA MEDIÇÃO"},
                     {2, u"DATA DE EMISSÃO DA NOTA FISCAL NÃO INFORMADO. OBRA NÚMERO: 123",
                      OBRAS u"MEDIÇÃO >> DATA DE EMISSÃO DA NOTA"},
                     {3, u"DATA INÍCIO DA MEDIÇÃO NÃO INFORMADO. OBRA NÚMERO: 123", OBRAS u"MEDIÇÃO >> INÍCIO DA MEDIÇÃO"},
                     {3, u"DATA DE EMISSÃO DA NOTA FISCAL NÃO INFORMADO. OBRA NÚMERO: 123",
                      OBRAS u"MEDIÇÃO >> DATA DE EMISSÃO DA NOTA"}}},
        CasoAchados{
            "OBRALOCALIZACAO",
            {{1, u"CONTRATO NÃO INFORMADO. OBRA NÚMERO: 7", VINCULAR},
             {1, u"ENDEREÇO DA OBRA NÃO INFORMADO. OBRA NÚMERO: 7", OBRAS u"LOCALIZAÇÃO DA OBRA"},
             {1, u"BAIRRO DA OBRA NÃO INFORMADO. OBRA NÚMERO: 7", OBRAS u"BAIRRO"},
             {1, u"LATITUDE DA OBRA NÃO INFORMADO. OBRA NÚMERO: 7", OBRAS u"DADOS ADICIONAIS >> LATITUDE INICIAL"},
             {1, u"LONGITUDE DA OBRA NÃO INFORMADO. OBRA NÚMERO: 7", OBRAS u"DADOS ADICIONAIS >> LONGITUDE INICIAL"}}},
        CasoAchados{"UNIDADE", {}}),
    [](const auto &info) { return std::string(info.param.tipo); });

// The schedule is an empty file (not even "[]") whatever the month holds; the work-plan
// events, in no list of the window, write nothing, not even when the run calls them.
TEST_F(Parte2024Test, TheScheduleIsEmptyAndTheWorkPlanEventsAreNeverWritten)
{
    // The schedule type is ticked in SetUp, so it runs for April like the others.
    roda(u"CRONOGRAMATRANSFERENCIAVOLUNTARIA"_s, 4);
    // Empty bytes, not "[]\r\n": the schedule file holds nothing, in contrast with the empty array
    // the other types write for a month without rows.
    EXPECT_EQ(arquivo(u"CRONOGRAMATRANSFERENCIAVOLUNTARIA"_s), QByteArray());
    // EVENTOSPLANOTRABALHO is not among the types ticked in SetUp, so running it directly must
    // still leave no file.
    roda(u"EVENTOSPLANOTRABALHO"_s, 4);
    EXPECT_FALSE(QFileInfo::exists(saida.file(u"eventosplanotrabalho.json"_s)));
    // Neither run left any finding.
    EXPECT_TRUE(achados().empty());
}
