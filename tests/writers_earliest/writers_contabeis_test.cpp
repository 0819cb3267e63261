// The accounting files of the fixed-width edition on the 1999 fixture: the twins' selections
// and checks, this edition's records, byte for byte against hand-checked files.
#include "writers_earliest/writers_contabeis.h"

#include "motor_fixo_teste.h"
#include "support/qt_print.h"

using namespace Qt::StringLiterals;
using namespace generator::escritores;

namespace {

class ContabeisFixoTest : public testfixo::MotorFixoTest {
protected:
    void SetUp() override
    {
        MotorFixoTest::SetUp();
        tela.tipos({u"CONTAS"_s, u"MOVCONINICIAL"_s, u"MOVCONMENSAL"_s, u"MOVCONFINAL"_s});
    }
    void todos(qint64 empresa, int mes)
    {
        for (const Escritor &e : {writers_earliest::CONTAS(), writers_earliest::MOVCONINICIAL(),
                                  writers_earliest::MOVCONMENSAL(), writers_earliest::MOVCONFINAL()})
            executa(e, empresa, mes);
    }
    // Positions `de` to `ate` (from 1) of line `n` (from 0) of a file.
    QString posicoes(const QString &tipo, int n, int de, int ate) const
    {
        const QList<QByteArray> linhas = arquivo(tipo).split('\n');
        return QString::fromLatin1(linhas.value(n).mid(de - 1, ate - de + 1));
    }
};

} // namespace

TEST_F(ContabeisFixoTest, JanuaryFilesAreTheHandCheckedOnes)
{
    todos(19, 1);
    EXPECT_EQ(arquivo(u"CONTAS"_s), esperado(u"contas_01.rem"_s));
    EXPECT_EQ(arquivo(u"MOVCONINICIAL"_s), esperado(u"movconinicial_01.rem"_s));
    EXPECT_EQ(arquivo(u"MOVCONMENSAL"_s), esperado(u"movconmensal_01.rem"_s));
    // no closing entry in January: an empty file
    EXPECT_EQ(arquivo(u"MOVCONFINAL"_s), QByteArray());
    EXPECT_TRUE(achados().empty());
}

// A few positions of the Part's tables, read off the written files.
TEST_F(ContabeisFixoTest, FieldsStandWhereTheLayoutPutsThem)
{
    todos(19, 1);
    // chart: a title of 60 characters keeps 50 (43-92), one of 10 is followed by 40 blanks;
    // an account without ancestor has blanks in 97-130; the exercise raw (5-8) and last (172-175)
    EXPECT_EQ(posicoes(u"CONTAS"_s, 3, 43, 92), u"Fornecedores e Contas a Pagar do Exerc\u00EDcio - Servi"_s);
    EXPECT_EQ(posicoes(u"CONTAS"_s, 4, 43, 92), u"Or\u00E7amentos"_s + QString(40, u' '));
    EXPECT_EQ(posicoes(u"CONTAS"_s, 4, 97, 130), QString(34, u' '));
    EXPECT_EQ(posicoes(u"CONTAS"_s, 1, 97, 130), u"100000000"_s + QString(25, u' '));
    EXPECT_EQ(posicoes(u"CONTAS"_s, 3, 96, 96), u"M"_s); // nature X
    EXPECT_EQ(posicoes(u"CONTAS"_s, 1, 5, 8), u"1999"_s);
    EXPECT_EQ(posicoes(u"CONTAS"_s, 1, 172, 175), u"1999"_s);
    // balance: the debit of 1500 in 21-36, the negative debit with its sign over the first zero
    EXPECT_EQ(posicoes(u"MOVCONMENSAL"_s, 0, 21, 36), u"0000000001500.00"_s);
    EXPECT_EQ(posicoes(u"MOVCONMENSAL"_s, 1, 21, 36), u"-000000000250.00"_s);
    EXPECT_EQ(posicoes(u"MOVCONMENSAL"_s, 1, 53, 59), u"199901P"_s);
}

TEST_F(ContabeisFixoTest, AClosingAmountTooWideForItsFieldIsWrittenCutAndReported)
{
    todos(19, 2);
    EXPECT_EQ(arquivo(u"MOVCONMENSAL"_s), esperado(u"movconmensal_02.rem"_s));
    EXPECT_EQ(arquivo(u"MOVCONFINAL"_s), esperado(u"movconfinal_02.rem"_s));
    const std::vector<testfixo::Achado> esperados = {
        {u"MOVCONFINAL.REM"_s, 1,
         u"VALOR EXCEDE O TAMANHO DO CAMPO vlDebito: O VALOR 12345678901234567.89 NÃO CABE EM 16 POSIÇÕES E FOI "
         u"GRAVADO CORTADO."_s,
         u"CONFIRA O VALOR NO BANCO DE DADOS: O LEIAUTE DO TCE NÃO COMPORTA UM VALOR DESTE TAMANHO NESTE CAMPO."_s},
    };
    EXPECT_EQ(achados(), esperados);
}

TEST_F(ContabeisFixoTest, TheCouncilGetsItsOwnBalancesAndTheSameChart)
{
    todos(3, 1);
    EXPECT_EQ(arquivo(u"CONTAS"_s), esperado(u"contas_01.rem"_s));
    EXPECT_EQ(arquivo(u"MOVCONINICIAL"_s), QByteArray("0101011999111110601"
                                                      "1"
                                                      "0000000007777.77"
                                                      "0000000000000.00"
                                                      "199901F\r\n"));
    EXPECT_EQ(arquivo(u"MOVCONMENSAL"_s), QByteArray());
    EXPECT_EQ(arquivo(u"MOVCONFINAL"_s), QByteArray("0101011999111110601"
                                                    "3"
                                                    "0000000000000.00"
                                                    "0000000007777.77"
                                                    "199901F\r\n"));
}

// The twin's check and its texts: a balance row without unit is reported and still written.
TEST_F(ContabeisFixoTest, ABalanceRowWithoutUnitIsReportedAndWritten)
{
    alteraBase(u"UPDATE TABEMPRESA SET CODLO_TCE = NULL WHERE EMPRESA = 19; COMMIT;"_s);
    executa(writers_earliest::MOVCONINICIAL(), 19, 1);
    EXPECT_EQ(arquivo(u"MOVCONINICIAL"_s), QByteArray("0000001999111110601"
                                                      "1"
                                                      "0000000015320.40"
                                                      "0000000000000.00"
                                                      "199901F\r\n"));
    const auto a = achados();
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(std::get<0>(a[0]), u"MOVCONINICIAL.REM"_s);
    EXPECT_EQ(std::get<1>(a[0]), 1);
    EXPECT_EQ(std::get<2>(a[0]), u"CÓD. UNIDADE ORÇAMENTÁRIA VAZIO."_s);
}
