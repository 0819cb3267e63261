// The voluntary-transfer writers on the seed rows of seed_transferencias.sql: entity 1
// generated, entity 2 the decoy.
#include "writers2025/writers_transferencias.h"

#include "support/escritores_teste.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

using namespace testgen;

namespace {

// The standard accounting database with the transfers seed only.
QString contabilTransferencias() { return testsupport::prebuiltDb(u"contabil_transferencias"_s); }

// The five types ticked before each test. EVENTOSPLANOTRABALHO is not among them, and the last
// test expects its file never to appear.
const QStringList kTipos = {u"TRANSFERENCIAVOLUNTARIA"_s, u"CRONOGRAMATRANSFERENCIAVOLUNTARIA"_s, u"CONVENENTETV"_s,
                            u"CERTIDAOTV"_s, u"TRANSFERENCIAVOLUNTARIAEMPENHO"_s};

// Fixture over the transfers database: each test starts with kTipos ticked. rodaMarco runs one
// writer for March under the "ATOS JURÍDICOS" group, and the findings are then read back through
// the base's achados().
class TransferenciasTest : public EscritoresTest {
protected:
    TransferenciasTest() : EscritoresTest(contabilTransferencias()) {}
    void SetUp() override
    {
        EscritoresTest::SetUp();
        tela.tipos(kTipos);
    }
    // The month goes in quoted, "'03'", in the same form as the mes of the parametrized cases.
    // kJuridicos can be used here before its declaration because member function bodies see the
    // whole class.
    void rodaMarco(Escritor (*escritor)()) { roda(escritor, u"'03'"_s, S(kJuridicos)); }
    static constexpr const char16_t *kJuridicos = u"ATOS JURÍDICOS";
};

// One parametrized case. tipo names the output file (lower-cased plus ".json"), mes is the quoted
// two-digit month, and a null esperado means the file must be exactly "[]\r\n".
struct CasoArquivo {
    const char *tipo;
    Escritor (*escritor)();
    const char *mes;
    const char *esperado; // expected file, or nullptr for "[]"
};

// gtest calls this to print a parameter in failure messages, e.g. "CERTIDAOTV '02'
// certidaotv_02.json", or "CONVENENTETV '06' []" for a null expected file.
void PrintTo(const CasoArquivo &c, std::ostream *os)
{
    *os << c.tipo << ' ' << c.mes << ' ' << (c.esperado ? c.esperado : "[]");
}

class ArquivoTransferenciasTest : public TransferenciasTest, public ::testing::WithParamInterface<CasoArquivo> {};

} // namespace

// Each writer's file for the month, byte for byte. The decoy's agreement, amendment and
// commitments never show, nor agreements of kind '5' or of 2024, nor the empty date.
TEST_P(ArquivoTransferenciasTest, FileMatchesTheHandWrittenOne)
{
    const CasoArquivo &c = GetParam();
    roda(c.escritor, QString::fromLatin1(c.mes), u"ATOS JURÍDICOS"_s);
    // The file name comes from the type, e.g. "TRANSFERENCIAVOLUNTARIAEMPENHO" gives
    // "transferenciavoluntariaempenho.json".
    const QByteArray feito = conteudo(QString::fromLatin1(c.tipo).toLower() + u".json"_s);
    // Without a hand-written file, the writer must still produce an empty JSON array ended by CR
    // LF, not an absent or zero-byte file.
    EXPECT_EQ(feito, c.esperado ? esperado(QString::fromLatin1(c.esperado)) : QByteArray("[]\r\n"));
    // Each case, including the empty ones, is scanned for strings from rows that must not be
    // written. A hit names the string that leaked.
    for (const char *alheio : {"090/2025", "ALHEIO", "\"990\"", "\"991\"", "9999.00", "005/2025", "K5/2025", "\"304\"",
                               "030/2024", "\"305\"", "4444.44", "1899", "OUTRO ASSINANTE", "77777777777"})
        EXPECT_FALSE(feito.contains(alheio)) << alheio;
}

// Test names join the type and the bare month: "'04'" gives "04", so "CERTIDAOTV_04". gtest needs
// these names unique, so no two cases may share a type and month.
INSTANTIATE_TEST_SUITE_P(
    Transferencias, ArquivoTransferenciasTest,
    ::testing::Values(CasoArquivo{"TRANSFERENCIAVOLUNTARIA", writers2025::TRANSFERENCIAVOLUNTARIA, "'03'",
                                  "transferenciavoluntaria_03.json"},
                      CasoArquivo{"TRANSFERENCIAVOLUNTARIA", writers2025::TRANSFERENCIAVOLUNTARIA, "'04'", nullptr},
                      CasoArquivo{"CONVENENTETV", writers2025::CONVENENTETV, "'03'", "convenentetv_03.json"},
                      CasoArquivo{"CONVENENTETV", writers2025::CONVENENTETV, "'06'", nullptr},
                      CasoArquivo{"CERTIDAOTV", writers2025::CERTIDAOTV, "'03'", "certidaotv_03.json"},
                      CasoArquivo{"CERTIDAOTV", writers2025::CERTIDAOTV, "'02'", "certidaotv_02.json"},
                      CasoArquivo{"CERTIDAOTV", writers2025::CERTIDAOTV, "'06'", nullptr},
                      CasoArquivo{"TRANSFERENCIAVOLUNTARIAEMPENHO", writers2025::TRANSFERENCIAVOLUNTARIAEMPENHO, "'03'",
                                  "transferenciavoluntariaempenho_03.json"},
                      CasoArquivo{"TRANSFERENCIAVOLUNTARIAEMPENHO", writers2025::TRANSFERENCIAVOLUNTARIAEMPENHO, "'04'",
                                  "transferenciavoluntariaempenho_04.json"},
                      CasoArquivo{"TRANSFERENCIAVOLUNTARIAEMPENHO", writers2025::TRANSFERENCIAVOLUNTARIAEMPENHO, "'06'",
                                  nullptr}),
    [](const auto &info) { return std::string(info.param.tipo) + "_" + std::string(info.param.mes).substr(1, 2); });

namespace {

// One expected finding: the record's number in the file, the problem text and the remedy text.
// tabela adds the file name to make an AchadoLinha.
struct AchadoEsperado {
    int linha;
    QString problema;
    QString remedio;
};

// The remedy that points to the agreement register. meio sits between the fixed path and the
// number, so r1("002/2025") ends "CONTRIBUIÇÕES) - (CONVÊNIO N.º 002/2025)" and r3 puts
// "RESPONSÁVEIS - " before the parenthesis.
QString remedioConvenio(const char16_t *meio, const char *numero)
{
    return u"MÓDULO RARAZ - CADASTRO DE AUXILIARES - CONVÊNIOS/TERMOS(AUXÍLIOS, SUBVENÇÕES E CONTRIBUIÇÕES) - "_s + S(meio)
           + u"(CONVÊNIO N.º "_s + QString::fromLatin1(numero) + u')';
}
// r1 is the plain agreement path, r2 the same after "VERIFICAR EM: ", and r3 the
// responsible-persons page.
QString r1(const char *n) { return remedioConvenio(u"", n); }
QString r2(const char *n) { return u"VERIFICAR EM: "_s + r1(n); }
QString r3(const char *n) { return remedioConvenio(u"RESPONSÁVEIS - ", n); }
// The supplier-register remedy. With an empty code, as at the signatory test, it ends "(FORNECEDOR
// N.º )".
QString r4(const char *codigo)
{
    return u"MÓDULO RARAZ - CADASTRO DE FORNECEDORES - (FORNECEDOR N.º "_s + QString::fromLatin1(codigo) + u')';
}

// The four findings of a row without certificate data.
std::vector<AchadoEsperado> semCertidao(int linha, const char *convenio)
{
    // Each of the four remedies differs only in the quoted field label.
    const auto remedio = [convenio](const char16_t *rotulo) {
        return u"INFORMAR EM MÓDULO RARAZ - CADASTRO DE AUXILIARES - FORNECEDORES - CERTIDÃO DE REGISTRO CADASTRAL DO "
               "FORNECEDOR - INFORMAR CAMPO \""_s
               + S(rotulo) + u"\" PARA O ÓRGÃO FAVORECIDO (CONVÊNIO N.º "_s + QString::fromLatin1(convenio) + u')';
    };
    // Compared by vector equality, so the writer must log them in this order: type, number, issue
    // date, validity date.
    return {{linha, u"TIPO DA CERTIDÃO NÃO PODE SER VAZIO"_s, remedio(u"TIPO CRC TCE")},
            {linha, u"NÚMERO DA CERTIDÃO NÃO PODE SER VAZIO"_s, remedio(u"Nº DOCUMENTO")},
            {linha, u"DATA DA CERTIDÃO NÃO PODE SER VAZIO"_s, remedio(u"DT. EMISSÃO DOC.")},
            {linha, u"DATA DE VALIDADE DA CERTIDÃO NÃO PODE SER VAZIO"_s, remedio(u"DT. VALIDADE DOC.")}};
}

// Tags each expected finding with the file. Passing QString() on both sides compares only record,
// problem and remedy.
std::vector<AchadoLinha> tabela(const QString &arquivo, const std::vector<AchadoEsperado> &achados)
{
    std::vector<AchadoLinha> r;
    for (const AchadoEsperado &a : achados)
        r.emplace_back(arquivo, a.linha, a.problema, a.remedio);
    return r;
}

} // namespace

// Rows: 001/2025, 002/2025, then the amendments 1/2025, 2/2025, 3/2025 of 010/2025. The
// grantor's signatory of 002/2025 has an address without complement (no finding), the same
// CPF as the favoured body's and the supplier code of its only row with a supplier record.
TEST_F(TransferenciasTest, AgreementFindings)
{
    // March holds five records: the two agreements, then the three amendments.
    rodaMarco(writers2025::TRANSFERENCIAVOLUNTARIA);
    // Record 4 is the amendment 2/2025, and its remedy names its agreement, 010/2025. Record 2
    // carries seventeen findings. The whole list, order included, must match.
    const std::vector<AchadoEsperado> esperados = {
        {2, u"DATA DE PUBLICAÇÃO NÃO PODE SER VAZIO"_s, r1("002/2025")},
        {2, u"BANCO VAZIO OU NÃO HÁ CONTA BANCÁRIA VINCULADA AO CONVÊNIO"_s, r2("002/2025")},
        {2, u"AGÊNCIA VAZIA OU NÃO HÁ CONTA BANCÁRIA VINCULADA AO CONVÊNIO"_s, r2("002/2025")},
        {2, u"CONTA VAZIA OU NÃO VINCULADA AO CONVÊNIO"_s, r2("002/2025")},
        {2, u"NOME DO FISCAL DO ÓRGÃO CONCESSOR NÃO PODE SER VAZIO"_s, r1("002/2025")},
        {2, u"CPF DO FISCAL DO ÓRGÃO CONCESSOR NÃO PODE SER VAZIO"_s, r1("002/2025")},
        {2, u"E-MAIL DO FISCAL DO ÓRGÃO CONCESSOR NÃO PODE SER VAZIO"_s, r1("002/2025")},
        {2, u"CARGO DO FISCAL DO ÓRGÃO CONCESSOR NÃO PODE SER VAZIO"_s, r1("002/2025")},
        {2, u"NOME DO RESPONSÁVEL PELA EXECUÇÃO NO ÓRGÃO FAVORECIDO NÃO PODE SER VAZIO"_s, r1("002/2025")},
        {2, u"CPF DO RESPONSÁVEL PELA EXECUÇÃO NO ÓRGÃO FAVORECIDO NÃO PODE SER VAZIO"_s, r1("002/2025")},
        {2, u"E-MAIL DO RESPONSÁVEL PELA EXECUÇÃO NO ÓRGÃO FAVORECIDO NÃO PODE SER VAZIO"_s, r1("002/2025")},
        {2, u"CARGO DO RESPONSÁVEL PELA EXECUÇÃO NO ÓRGÃO FAVORECIDO NÃO PODE SER VAZIO"_s, r1("002/2025")},
        {2, u"TIPO DE ATIVIDADE PRINCIPAL NÃO PODE SER VAZIO"_s, r1("002/2025")},
        {2, u"CPF DO RESPONSÁVEL PELA ASSINATURA DO ÓRGÃO CONCESSOR E FAVORECIDO NÃO PODEM SER IGUAIS"_s, r3("002/2025")},
        {2, u"CEP DO RESPONSÁVEL PELA ASSINATURA DO ÓRGÃO CONCESSOR NÃO PODE ESTAR VAZIO"_s, r4("1714")},
        {2, u"TELEFONE DO RESPONSÁVEL PELA ASSINATURA DO ÓRGÃO CONCESSOR NÃO PODE ESTAR VAZIO"_s, r4("1714")},
        {2, u"EMAIL DO RESPONSÁVEL PELA ASSINATURA DO ÓRGÃO CONCESSOR NÃO PODE ESTAR VAZIO"_s, r4("1714")},
        {4, u"DATA DE PUBLICAÇÃO NÃO PODE SER VAZIO"_s, r1("010/2025")},
    };
    EXPECT_EQ(achados(), tabela(u"TRANSFERENCIAVOLUNTARIA.JSON"_s, esperados));
}

// Without any responsible person or supplier data the signatories' findings name their
// register; an empty street empties the whole address.
TEST_F(TransferenciasTest, SignatoriesWithoutDataGetTheirFindings)
{
    // Agreement 1701 is the one written as 001/2025 (see the kind test). Its AC and AF responsible
    // rows are removed, and supplier 1714 loses its street.
    alteraBase(u"DELETE FROM CADCONV_RESPONSAVEL WHERE CONVENIO = 1701 AND TIPO IN ('AC', 'AF'); "
               "UPDATE DESFOR SET ENDER = NULL WHERE CODIF = 1714; COMMIT;"_s);
    rodaMarco(writers2025::TRANSFERENCIAVOLUNTARIA);
    std::vector<AchadoEsperado> linha1, linha2;
    // Record 1 is kept whole. From record 2 only the address findings are kept, since its other
    // findings do not change here.
    for (const AchadoLinha &a : achados()) {
        if (std::get<1>(a) == 1)
            linha1.push_back({1, std::get<2>(a), std::get<3>(a)});
        if (std::get<1>(a) == 2 && std::get<2>(a).startsWith(u"ENDEREÇO"_s))
            linha2.push_back({2, std::get<2>(a), std::get<3>(a)});
    }
    // Record 1 has no supplier, so its concessor-signatory remedies carry an empty supplier code.
    const QString semCodigo = r4("");
    const std::vector<AchadoEsperado> esperados1 = {
        {1, u"NOME DO RESPONSÁVEL PELA ASSINATURA DO ÓRGÃO CONCESSOR NÃO PODE SER VAZIO"_s, r3("001/2025")},
        {1, u"CPF DO RESPONSÁVEL PELA ASSINATURA DO ÓRGÃO CONCESSOR NÃO PODE SER VAZIO"_s, r3("001/2025")},
        {1, u"NOME DO RESPONSÁVEL PELA ASSINATURA DO ÓRGÃO FAVORECIDO NÃO PODE SER VAZIO"_s, r3("001/2025")},
        {1, u"CPF DO RESPONSÁVEL PELA ASSINATURA DO ÓRGÃO FAVORECIDO NÃO PODE SER VAZIO"_s, r3("001/2025")},
        {1, u"CEP DO RESPONSÁVEL PELA ASSINATURA DO ÓRGÃO CONCESSOR NÃO PODE ESTAR VAZIO"_s, semCodigo},
        {1, u"TELEFONE DO RESPONSÁVEL PELA ASSINATURA DO ÓRGÃO CONCESSOR NÃO PODE ESTAR VAZIO"_s, semCodigo},
        {1, u"ENDEREÇO DO RESPONSÁVEL PELA ASSINATURA DO ÓRGÃO CONCESSOR NÃO PODE ESTAR VAZIO"_s, semCodigo},
        {1, u"CIDADE DO RESPONSÁVEL PELA ASSINATURA DO ÓRGÃO CONCESSOR NÃO PODE ESTAR VAZIO"_s, semCodigo},
        {1, u"ESTADO DO RESPONSÁVEL PELA ASSINATURA DO ÓRGÃO CONCESSOR NÃO PODE ESTAR VAZIO"_s, semCodigo},
        {1, u"EMAIL DO RESPONSÁVEL PELA ASSINATURA DO ÓRGÃO CONCESSOR NÃO PODE ESTAR VAZIO"_s, semCodigo},
    };
    EXPECT_EQ(tabela(QString(), linha1), tabela(QString(), esperados1));
    const std::vector<AchadoEsperado> esperados2 = {
        {2, u"ENDEREÇO DO RESPONSÁVEL PELA ASSINATURA DO ÓRGÃO CONCESSOR NÃO PODE ESTAR VAZIO"_s, r4("1714")}};
    EXPECT_EQ(tabela(QString(), linha2), tabela(QString(), esperados2));
    // The finding does not drop the field: the address is written empty while the city of the same
    // supplier is still written.
    EXPECT_TRUE(
        conteudo(u"transferenciavoluntaria.json"_s)
            .contains(
                "\"enderecoResponsavelAssinaturaConvenente\":\"\",\"cidadeResponsavelAssinaturaConvenente\":\"Manaus\""));
}

// The address keeps its complement when there is one; a blank complement is left out like a
// NULL one; the number missing empties it.
TEST_F(TransferenciasTest, SignatoryAddressParts)
{
    struct Caso {
        const char *atualiza;
        const char *endereco; // key 49 of row 2, JSON text
    };
    // Nothing restores DESFOR between iterations, so the updates stack up in the listed order. The
    // NULL number case comes last, with the complement already NULL.
    for (const Caso &c :
         {Caso{"COMPL = 'BLOCO B'", "AV BRASIL, N\\u00BA55, BLOCO B"}, Caso{"COMPL = '  '", "AV BRASIL, N\\u00BA55"},
          Caso{"COMPL = NULL", "AV BRASIL, N\\u00BA55"}, Caso{"NUMERO = NULL", ""}}) {
        alteraBase(u"UPDATE DESFOR SET %1 WHERE CODIF = 1714; COMMIT;"_s.arg(QLatin1String(c.atualiza)));
        rodaMarco(writers2025::TRANSFERENCIAVOLUNTARIA);
        const QByteArray chave = QByteArray("\"enderecoResponsavelAssinaturaConvenente\":\"") + c.endereco
                                 + "\",\"cidadeResponsavelAssinaturaConvenente\":\"Manaus\"";
        EXPECT_TRUE(conteudo(u"transferenciavoluntaria.json"_s).contains(chave)) << c.atualiza;
        bool semEndereco = false;
        for (const AchadoLinha &a : achados())
            semEndereco |= std::get<1>(a) == 2 && std::get<2>(a).startsWith(u"ENDEREÇO"_s);
        // An address finding on record 2 is expected exactly when the written address is empty,
        // i.e. only in the NULL number case.
        EXPECT_EQ(semEndereco, QByteArray(c.endereco).isEmpty()) << c.atualiza;
    }
}

// The agreement's kind decides the transfer kind, in the agreements' file, the certificates'
// and the commitments' (where only kind '8' makes the participation "2").
TEST_F(TransferenciasTest, AgreementKindGivesTheTransferKind)
{
    struct Caso {
        const char *tipo;
        const char *transferencia;
        const char *participacao;
    };
    // Each pair maps an agreement kind to its codes, e.g. "8" gives transfer "008" with
    // participation "2", "9" gives "002", and "1" to "3" all give "003".
    for (const Caso &c : {Caso{"1", "003", "1"}, Caso{"2", "003", "1"}, Caso{"3", "003", "1"}, Caso{"8", "008", "2"},
                          Caso{"9", "002", "1"}, Caso{"10", "001", "1"}}) {
        // Only agreement 1701 changes, and its record is first in both the agreements' and the
        // certificates' files, so a prefix check reaches it.
        alteraBase(u"UPDATE CADCONV SET TIPO = '%1' WHERE CONVENIO = 1701; COMMIT;"_s.arg(QLatin1String(c.tipo)));
        const QByteArray tp = QByteArray("\"tpTransferencia\":\"") + c.transferencia + '"';
        rodaMarco(writers2025::TRANSFERENCIAVOLUNTARIA);
        EXPECT_TRUE(conteudo(u"transferenciavoluntaria.json"_s)
                        .startsWith("[{\"codUnidadeOrcamentaria\":\"020101\",\"cnpjConvenente\":\"11222333000181\","
                                    "\"numTransferenciaVoluntaria\":\"001/2025\","
                                    + tp))
            << c.tipo;
        rodaMarco(writers2025::CERTIDAOTV);
        EXPECT_TRUE(conteudo(u"certidaotv.json"_s).startsWith("[{\"cnpjConvenente\":\"11222333000181\"," + tp)) << c.tipo;
        // In the commitments' file the transfer code appears as the instrument kind, right after
        // the participation.
        rodaMarco(writers2025::TRANSFERENCIAVOLUNTARIAEMPENHO);
        EXPECT_TRUE(conteudo(u"transferenciavoluntariaempenho.json"_s)
                        .contains(QByteArray("\"tpParticipacaoVoluntaria\":\"") + c.participacao
                                  + "\",\"tpInstrumentoTransferencia\":\"" + c.transferencia + '"'))
            << c.tipo;
    }
}

// An amendment's closing date of 30.12.1899 is no closing date: written "00000000", and a
// value without a closing date makes it kind "009".
TEST_F(TransferenciasTest, EmptyClosingDateOfAnAmendment)
{
    // Amendment 2/2025 gets the 1899-12-30 date as its closing date and a nonzero value of 5.00.
    alteraBase(u"UPDATE CADCONVADITAMENTO SET DATAENCERRAMENTO = '1899-12-30', VALOR = 5.00 "
               "WHERE TERMO = '2/2025'; COMMIT;"_s);
    rodaMarco(writers2025::TRANSFERENCIAVOLUNTARIA);
    const QByteArray feito = conteudo(u"transferenciavoluntaria.json"_s);
    // The value without a real closing date turns the transfer kind into "009", with tpAditivo "0"
    // following it.
    EXPECT_TRUE(feito.contains("\"numTransferenciaVoluntaria\":\"2/2025\",\"tpTransferencia\":\"009\",\"tpAditivo\":\"0\","))
        << feito.constData();
    EXPECT_FALSE(feito.contains("1899"));
}

// The certificates' findings: one row of the favoured body without certificate data per
// agreement, per amendment and per empty certificate.
TEST_F(TransferenciasTest, CertificateFindings)
{
    // In the certificates' file the records are numbered 1 to 8, so the agreements and amendments
    // sit at other positions than in the agreements' file.
    rodaMarco(writers2025::CERTIDAOTV);
    std::vector<AchadoEsperado> esperados;
    // Six records lack certificate data, each giving the four findings of semCertidao in order:
    // twenty-four in all. Records 2 and 5 give none.
    for (const auto &[linha, convenio] : std::vector<std::pair<int, const char *>>{
             {1, "001/2025"}, {3, "002/2025"}, {4, "006/2025"}, {6, "1/2025"}, {7, "2/2025"}, {8, "3/2025"}})
        for (AchadoEsperado &a : semCertidao(linha, convenio))
            esperados.push_back(std::move(a));
    EXPECT_EQ(achados(), tabela(u"CERTIDAOTV.JSON"_s, esperados));
}

// Writers without checks log nothing.
TEST_F(TransferenciasTest, NoFindingsWithoutChecks)
{
    // Both writers run in turn on the same fixture, and each run's findings must be empty.
    for (Escritor (*escritor)() : {writers2025::CONVENENTETV, writers2025::TRANSFERENCIAVOLUNTARIAEMPENHO}) {
        rodaMarco(escritor);
        EXPECT_TRUE(achados().empty());
    }
}

// The schedule's file exists and holds nothing at all; the work-plan events' file is not
// among the group's files and is never written.
TEST_F(TransferenciasTest, ScheduleIsEmptyAndWorkPlanEventsAreNotWritten)
{
    rodaMarco(writers2025::CRONOGRAMATRANSFERENCIAVOLUNTARIA);
    const QFileInfo cronograma(saida.file(u"cronogramatransferenciavoluntaria.json"_s));
    EXPECT_TRUE(cronograma.exists());
    // Size zero: not even the "[]\r\n" that the other writers leave for a month without rows.
    EXPECT_EQ(cronograma.size(), 0);
    // This type is not in kTipos, and running its writer must leave no file at all.
    rodaMarco(writers2025::EVENTOSPLANOTRABALHO);
    EXPECT_FALSE(QFileInfo::exists(saida.file(u"eventosplanotrabalho.json"_s)));
}
