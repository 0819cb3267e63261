// The current-account detail file in the fixed-width edition: the 2024 writer with this
// edition's Ret and line output, on an account of each record length.
#include "writers_earliest/writers_contabeis.h"

#include "motor_fixo_teste.h"
#include "support/qt_print.h"

using namespace Qt::StringLiterals;

namespace {

class MovconDetalheFixoTest : public testfixo::MotorFixoTest {
protected:
    MovconDetalheFixoTest()
        : MotorFixoTest(testfixo::sql1999({u"seed.sql"_s}) << testsupport::fixture(u"accounting/ex1999/movcondetalhe.sql"_s))
    {}
    void SetUp() override
    {
        MotorFixoTest::SetUp();
        tela.tipos({u"MOVCONDETALHE"_s});
    }
    // The lines of the file, each with its CR (the LF is the split).
    QList<QByteArray> linhas() const
    {
        const QByteArray a = arquivo(u"MOVCONDETALHE"_s);
        EXPECT_TRUE(a.endsWith("\r\n"));
        QList<QByteArray> l = a.split('\n');
        l.removeLast();
        return l;
    }
};

} // namespace

TEST_F(MovconDetalheFixoTest, EachKindGivesALineOfItsLength)
{
    ASSERT_TRUE(writers_earliest::PCASP_OBJ) << "o plano de contas do TCE não foi carregado";
    executa(writers_earliest::MOVCONDETALHE(), 19, 1);
    const QList<QByteArray> l = linhas();
    // accounts in code order: kind 2, kind 8, kind 0; every line ends in CR LF and holds none
    ASSERT_EQ(l.size(), 3) << arquivo(u"MOVCONDETALHE"_s).toStdString();
    for (QByteArray linha : l) {
        ASSERT_TRUE(linha.endsWith('\r'));
        linha.chop(1);
        EXPECT_FALSE(linha.contains('\r')) << linha.toStdString();
    }
    EXPECT_EQ(l[0].size() - 1, 626);
    EXPECT_EQ(l[1].size() - 1, 612);
    EXPECT_EQ(l[2].size() - 1, 122);

    // kind 2: source, bank, branch and account in 120-149 (the account's line break a blank),
    // blanks from 150 to 623, "000" in 624-626 before 2023
    const QByteArray dois = l[0];
    EXPECT_EQ(dois.left(8), QByteArray("02070101"));
    EXPECT_EQ(dois.mid(87, 32), QByteArray("0000000001500.000000000000000.00"));
    EXPECT_EQ(dois.mid(119, 30), QByteArray("0000001001000100356312345-6   "));
    EXPECT_EQ(dois.mid(149, 474), QByteArray(474, ' '));
    EXPECT_EQ(dois.mid(623, 3), QByteArray("000"));
    // kind 8 without identifier: the supplier's name (its line break a blank) right after the
    // person type and the 15 positions of `ig`, the dates in their place
    const QByteArray oito = l[1];
    EXPECT_EQ(oito.left(2), QByteArray("08"));
    EXPECT_EQ(oito.mid(180, 50), QByteArray("JOAO DA SILVA  PRECATORIO").leftJustified(50, ' '));
    EXPECT_EQ(oito.mid(232, 8), QByteArray("19981130"));
    // kind 0: the common positions 1-119 and the source type; the negative debit signed
    const QByteArray zero = l[2];
    EXPECT_EQ(zero.left(2), QByteArray("00"));
    EXPECT_EQ(zero.mid(87, 16), QByteArray("-000000000075.50"));
    EXPECT_EQ(zero.mid(119, 3), QByteArray("000"));

    // the finding of kind 8 (no identifier) is the 2024 writer's, with its text
    bool cpfVazio = false;
    for (const testfixo::Achado &a : achados())
        cpfVazio = cpfVazio || std::get<2>(a) == u"CPF/CNPJ VAZIO"_s;
    EXPECT_TRUE(cpfVazio);
}

TEST_F(MovconDetalheFixoTest, NoAccountInTheMonthLeavesAnEmptyFile)
{
    ASSERT_TRUE(writers_earliest::PCASP_OBJ);
    executa(writers_earliest::MOVCONDETALHE(), 19, 3);
    EXPECT_EQ(arquivo(u"MOVCONDETALHE"_s), QByteArray());
}
