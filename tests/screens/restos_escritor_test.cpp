// A court liquidation number cleared in the unpaid-commitment liquidation window is stored as
// NULL, so the next 2025 run writes the program's own number for that liquidation.
#include "screens/uDm_ConfigRestos.h"
#include "writers2025/writers_empenho.h"
#include "support/escritores_teste.h"

using namespace testgen;

namespace {

// Fixture on the prebuilt "contabil_empenhos" database, in which SetUp turns commitment 15116 into
// an unpaid one carried over, so that its liquidations are listed by the window under test.
class RestosEscritorTest : public EscritoresTest {
protected:
    RestosEscritorTest() : EscritoresTest(testsupport::prebuiltDb(QStringLiteral("contabil_empenhos"))) {}
    void SetUp() override
    {
        EscritoresTest::SetUp();
        tela.tipos({QStringLiteral("LIQUIDACAO")});
        // Both are reset before the isql edits below, and abre() runs only after those edits.
        eng.reset();
        dm.reset();
        // the 2024 commitment 15116 carried over unpaid, with its liquidations
        const QString saida =
            inst.isql(QStringLiteral("UPDATE DESPES SET PK_DESPES = 15116, PKEMPR = 1 WHERE PKEMP = 15116;\n"
                                     "UPDATE VIEWLIQ SET FK_DESPES = 15116 WHERE PKEMP = 15116;\n"));
        // A failing statement appears as "Statement failed" in isql's output, which is printed if
        // this check fails.
        ASSERT_FALSE(saida.contains(QStringLiteral("Statement failed"))) << saida.toStdString();
        abre();
        eng->EMPRESA = QStringLiteral("15");
    }
    QByteArray liquidacaoDeMarco()
    {
        roda(writers2025::LIQUIDACAO, QStringLiteral("'03'"), S(u"EXECUÇÃO ORÇAMENTÁRIA"));
        return conteudo(QStringLiteral("liquidacao.json"));
    }
};

} // namespace

TEST_F(RestosEscritorTest, ClearedCourtNumberFallsBackToTheProgramsOwn)
{
    const QByteArray antes = liquidacaoDeMarco();
    ASSERT_EQ(antes, esperado(QStringLiteral("liquidacao_03.json")));
    ASSERT_TRUE(antes.contains("\"numEmpenho\":\"0000000900\",\"dtLiquidacao\":\"20250305\",\"vlLiquidacao\":\"900.00\","
                               "\"tpLiquidacao\":\"1\",\"numNotaLiquidacao\":\"00012\""));

    {
        TdmConfigRestos m;
        m.iniciaForm();
        ASSERT_TRUE(m.CdsConfigRestos.locate(QStringLiteral("PK_VIEWLIQ"), {platform::db::Value(15206)}));
        // This "12" is the "00012" in the first run's output, padded to five digits by the writer.
        EXPECT_EQ(m.CdsConfigRestos.fieldByName(QStringLiteral("NUMSUB_TCE")).asString(), QStringLiteral("12"));
        m.apagaCodigo();
        ASSERT_TRUE(m.botaoConfirmar());
    }
    rec.clear();

    const QByteArray depois = liquidacaoDeMarco();
    QByteArray esperadoDepois = antes;
    // Only numNotaLiquidacao may differ: once NUMSUB_TCE is NULL, "00012" becomes "00001" and the
    // rest of the file stays byte for byte the same.
    esperadoDepois.replace("\"vlLiquidacao\":\"900.00\",\"tpLiquidacao\":\"1\",\"numNotaLiquidacao\":\"00012\"",
                           "\"vlLiquidacao\":\"900.00\",\"tpLiquidacao\":\"1\",\"numNotaLiquidacao\":\"00001\"");
    // This guards the replace. Had the pattern not matched, esperadoDepois would still equal
    // antes, and the last check could pass with nothing changed.
    EXPECT_NE(esperadoDepois, antes);
    EXPECT_EQ(depois, esperadoDepois);
}
