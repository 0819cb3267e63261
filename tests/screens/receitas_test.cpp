// The revenue-mapping window and the court revenue search on fixture databases: the automatic
// mapping by exercise, the save, the search's sources and filter, the keys of both grids, the
// mapping file, the question on closing with unsaved changes, and the side bar's "Receitas" and
// its accelerators.
#include "app/TrataErros.h"
#include "app/UPrincipal.h"
#include "manutencao_teste.h"
#include "platform/db/datapacket.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/groupbar.h"
#include "screens/UConfigREC.h"
#include "screens/Upesqrec.h"
#include "screens/uDm_ConfigREC.h"
#include "screens/uDm_PesqRec.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QToolButton>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace testscreens;
using platform::db::DataPacket;
using platform::db::FieldDef;
using platform::db::FieldType;
using platform::db::Value;

namespace {

// A court revenue table file with these codes and descriptions.
void gravaTabelaTCE(const QString &caminho, const std::vector<std::pair<QString, QString>> &linhas)
{
    // Four string fields are added: RECEITA 20, NOME 200, NIVEL 1 and REC_SUPERIOR 20. Each pair
    // then becomes one Unmodified row with level "5" and an empty REC_SUPERIOR.
    DataPacket p;
    for (const auto &[nome, largura] :
         {std::pair{"RECEITA", 20}, std::pair{"NOME", 200}, std::pair{"NIVEL", 1}, std::pair{"REC_SUPERIOR", 20}}) {
        FieldDef d;
        d.name = QString::fromLatin1(nome);
        d.type = FieldType::String;
        d.size = largura;
        p.fields << d;
    }
    for (const auto &[receita, nome] : linhas)
        p.rows.append({platform::db::packetrow::Unmodified,
                       {Value(receita), Value(nome), Value(QStringLiteral("5")), Value(QString())}});
    // The packet is written to the given path, which in the tests below is the table file the
    // fixture copied into TABDEF.
    p.saveToFile(caminho);
}

// This fixture opens no data module itself. Each test changes the databases first and then calls
// abre.
class ReceitasTest : public ManutencaoTest {
protected:
    // The file that the ManutencaoTest constructor copies into the installation.
    QString arquivoTCE() const { return inst.base() + QStringLiteral("TABDEF/AM_RECEITAS_2015.xml"); }

    // The grid rows as "CODRE/FICHA=COD_TCE" (NULL as <null>), in the grid's order.
    static QStringList grade(platform::db::ClientDataSet &cds)
    {
        QStringList out;
        const auto &s = *cds.store();
        const int fCodre = s.fieldIndex(QStringLiteral("CODRE")), fFicha = s.fieldIndex(QStringLiteral("FICHA")),
                  fCod = s.fieldIndex(QStringLiteral("COD_TCE"));
        // view() walks the rows in the current index order, so setIndexFieldNames changes the
        // order of this list.
        for (platform::db::RowId r : cds.view())
            out << platform::db::valueAsString(s.value(r, fCodre)) + u'/' + platform::db::valueAsString(s.value(r, fFicha))
                       + u'='
                       + (s.isNull(r, fCod) ? QStringLiteral("<null>") : platform::db::valueAsString(s.value(r, fCod)));
        return out;
    }
    // Moves the cursor to a row with that revenue code and returns false when there is none.
    static bool vaiPara(platform::db::ClientDataSet &cds, const QString &codre)
    {
        return cds.locate(QStringLiteral("CODRE"), {Value(codre)});
    }
};

// ---- automatic mapping ---------------------------------------------------------------------

// Revenue codes "4.1.c.s.00.00": c the number of court candidates of its eight-digit key
// "41cs0000" in the exercise's source, s the court code it holds.
const char *const kEstados[] = {"NULL", "''", "'  '", "'555'"};

// For example, codre(1, 3) gives "4.1.1.3.00.00".
QString codre(int c, int s) { return QStringLiteral("4.1.%1.%2.00.00").arg(c).arg(s); }

struct CasoMapeamento {
    int exercicio;
    bool ordenado;      // the grid sorted by "Receita TCE" first
    const char *codigo; // the code a row with one candidate gets, with its s as "#"
};

// SetUp replaces every revenue with twelve, c from 0 to 2 and s from 0 to 3, each on budget item
// 100+10c+s of entity 1. A revenue with c candidates gets c rows per year in the correlation table
// and c rows in the table file.
class MapeamentoTest : public ReceitasTest, public ::testing::WithParamInterface<CasoMapeamento> {
protected:
    void SetUp() override
    {
        ReceitasTest::SetUp();
        // Deleting the budget items and revenues first leaves only the twelve fixture rows in the
        // grid.
        QString contabil = QStringLiteral("DELETE FROM RECDIS;\nDELETE FROM RECTAB;\n");
        QString referencia = QStringLiteral("DELETE FROM CORRELACAO_RECEITA;\n");
        std::vector<std::pair<QString, QString>> arquivo;
        // Appends one correlation row for the given state, year, current code and previous code.
        // The state defaults to "AM".
        auto correlacao = [&](int ano, const QString &atual, const QString &ant, const char *uf = "AM") {
            referencia += QStringLiteral("INSERT INTO CORRELACAO_RECEITA (UF, ANO, CODRE_ATUAL, CODRE_ANT) VALUES "
                                         "('%1', %2, '%3', '%4');\n")
                              .arg(QString::fromLatin1(uf))
                              .arg(ano)
                              .arg(atual, ant);
        };
        for (int c = 0; c < 3; ++c)
            for (int s = 0; s < 4; ++s) {
                contabil += QStringLiteral("INSERT INTO RECTAB (CODRE, COD_TCE, NOMRE) VALUES ('%1', %2, 'Receita %3%4');\n"
                                           "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (%5, 1, '%1', 'N');\n")
                                .arg(codre(c, s), QString::fromLatin1(kEstados[s]))
                                .arg(c)
                                .arg(s)
                                .arg(100 + 10 * c + s);
                // For c=1 and s=0, k is "41100000". Its candidates are k followed by "01" up to
                // "0c", for example "4110000001".
                const QString k = QStringLiteral("41") + QString::number(c) + QString::number(s) + QStringLiteral("0000");
                for (int n = 1; n <= c; ++n) {
                    // In 2019 the current code is the candidate and the previous code differs, for
                    // example "711000001". The expected "411#000001" thus shows that 2019 takes
                    // the current code.
                    correlacao(2019, k + QStringLiteral("0%1").arg(n), QStringLiteral("7") + k.mid(1) + QString::number(n));
                    // In 2018 the previous code holds dots, for example "8.1.1.0.0000.1". Its
                    // digits "811000001" are what the 2018 cases expect.
                    correlacao(2018, k + QStringLiteral("0%1").arg(n),
                               QStringLiteral("8.1.%1.%2.0000.%3").arg(c).arg(s).arg(n));
                    // The file's codes end in n+2, for example "4110000003", so the 2017 cases,
                    // which read the file, get values that differ from both database years.
                    arquivo.emplace_back(k + QStringLiteral("0%1").arg(n + 2), QStringLiteral("Receita do TCE"));
                }
                // another state's row and the rows of 2017 must not count
                if (c == 1)
                    correlacao(2019, k + QStringLiteral("09"), QStringLiteral("99999999"), "SP");
                // Without the year filter, the c=0 revenues would gain a candidate.
                if (c == 0)
                    correlacao(2017, k + QStringLiteral("01"), QStringLiteral("99999999"));
            }
        // All three sources are written before abre, so the data module opens on them.
        preparaContabil(contabil);
        preparaReferencia(referencia);
        gravaTabelaTCE(arquivoTCE(), arquivo);
        abre();
    }
};

} // namespace

// Every row whose court code is NULL or exactly empty and whose key has one candidate in the
// exercise's source gets that candidate's digits; rows with blanks or a code, and rows with
// none or two candidates, are left as they were; nothing reaches the database; the run ends
// with the warning. Sorting the grid by the code being set changes none of it.
TEST_P(MapeamentoTest, FillsOnlyEmptyCodesWithASingleCandidate)
{
    const CasoMapeamento &caso = GetParam();
    // Writes the year into CADCLI and reopens QRCliente so the data module reads the new exercise.
    exercicio(caso.exercicio);
    TdmConfigREC m;
    m.iniciaForm();
    ASSERT_EQ(m.CdsConfigRec.recordCount(), 12);
    // The run writes the very column the view is ordered by. The expected result is the same as
    // for the unsorted case.
    if (caso.ordenado)
        m.CdsConfigRec.setIndexFieldNames(QStringLiteral("COD_TCE"));
    m.botaoAutomatico();

    // FICHA 100+10c+s follows the nesting of the loops, so the expected list can be built in the
    // same order.
    m.CdsConfigRec.setIndexFieldNames(QStringLiteral("FICHA"));
    QStringList esperado;
    for (int c = 0; c < 3; ++c)
        for (int s = 0; s < 4; ++s) {
            const QString antes[] = {QStringLiteral("<null>"), QString(), QStringLiteral("  "), QStringLiteral("555")};
            // Only c=1 with s below 2 has a single candidate and a NULL or exactly empty code. For
            // 2019 and s=1 that row gets "4111000001"; every other row keeps its value.
            const QString valor =
                c == 1 && s < 2 ? QString::fromLatin1(caso.codigo).replace(u'#', QString::number(s)) : antes[s];
            esperado << codre(c, s) + QStringLiteral("/%1=").arg(100 + 10 * c + s) + valor;
        }
    EXPECT_EQ(grade(m.CdsConfigRec), esperado);
    // Exactly those two rows are pending. The query below confirms that none of the mapped codes,
    // which start with "4" or "8", was written.
    EXPECT_EQ(m.CdsConfigRec.changeCount(), 2);
    EXPECT_EQ(mensagens(), QStringList(S(u"Aviso: Finalizado. \nPorem nem todas as Contas foram parametrizadas por "
                                         u"conter vários registros a definir.\nLocalize-as e defina manualmente!")));
    EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM RECTAB WHERE COD_TCE STARTING WITH '4' OR "
                                   "COD_TCE STARTING WITH '8'")),
              QStringList(QStringLiteral("0")));
    // The run leaves the main data module's CdsPCasp closed.
    EXPECT_FALSE(dm->CdsPCasp.active());
}

// 2019 takes the current code, 2018 the digits of the previous code, and 2017 the table file, each
// with and without the grid sorted first.
INSTANTIATE_TEST_SUITE_P(Exercicios, MapeamentoTest,
                         ::testing::Values(CasoMapeamento{2019, false, "411#000001"},
                                           CasoMapeamento{2019, true, "411#000001"},
                                           CasoMapeamento{2018, false, "811#00001"}, CasoMapeamento{2018, true, "811#00001"},
                                           CasoMapeamento{2017, false, "411#000003"},
                                           CasoMapeamento{2017, true, "411#000003"}),
                         [](const ::testing::TestParamInfo<CasoMapeamento> &i) {
                             // Produces names such as "Exercicio2018Ordenado", which are unique
                             // for each parameter set.
                             return "Exercicio" + std::to_string(i.param.exercicio) + (i.param.ordenado ? "Ordenado" : "");
                         });

TEST_F(ReceitasTest, MappingEveryHandledRowOrNoneEndsWithTheSuccessMessage)
{
    // The NULL and the exactly empty code end with the digits of their own revenue, for example
    // "1.3.2.1.00.11" to "13210011". The row holding a code and the blank row are left alone.
    preparaContabil(
        QStringLiteral("DELETE FROM RECDIS;\nDELETE FROM RECTAB;\n"
                       "INSERT INTO RECTAB (CODRE, COD_TCE, NOMRE) VALUES ('1.7.1.1.51.11', NULL, 'FPM');\n"
                       "INSERT INTO RECTAB (CODRE, COD_TCE, NOMRE) VALUES ('1.3.2.1.00.11', '', 'Depositos');\n"
                       "INSERT INTO RECTAB (CODRE, COD_TCE, NOMRE) VALUES ('1.1.1.2.50.01', '11125001', 'IPTU');\n"
                       "INSERT INTO RECTAB (CODRE, COD_TCE, NOMRE) VALUES ('1.9.9.9.99.99', '   ', 'Em branco');\n"
                       "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (1, 1, '1.7.1.1.51.11', 'N');\n"
                       "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (2, 1, '1.3.2.1.00.11', 'N');\n"
                       "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (3, 1, '1.1.1.2.50.01', 'N');\n"
                       "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (4, 1, '1.9.9.9.99.99', 'N');\n"));
    abre();
    TdmConfigREC m;
    m.iniciaForm();
    m.botaoAutomatico();
    m.CdsConfigRec.setIndexFieldNames(QStringLiteral("FICHA"));
    EXPECT_EQ(grade(m.CdsConfigRec),
              QStringList({QStringLiteral("1.7.1.1.51.11/1=17115111"), QStringLiteral("1.3.2.1.00.11/2=13210011"),
                           QStringLiteral("1.1.1.2.50.01/3=11125001"), QStringLiteral("1.9.9.9.99.99/4=   ")}));
    EXPECT_EQ(mensagens(), QStringList(S(u"Informação: Todas as Contas foram Parametrizadas com Sucesso!")));

    rec.clear();
    m.botaoAutomatico(); // nothing left to handle
    // The second run finds nothing empty and still reports full success.
    EXPECT_EQ(mensagens(), QStringList(S(u"Informação: Todas as Contas foram Parametrizadas com Sucesso!")));
}

// Before 2018 the court table loaded when the window opened serves every later run.
TEST_F(ReceitasTest, ASecondMappingBefore2018UsesTheTableLoadedAtOpen)
{
    preparaContabil(
        QStringLiteral("DELETE FROM RECDIS;\nDELETE FROM RECTAB;\n"
                       "INSERT INTO RECTAB (CODRE, COD_TCE, NOMRE) VALUES ('1.1.1.2.02.00', NULL, 'IPTU');\n"
                       "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (1, 1, '1.1.1.2.02.00', 'N');\n"));
    abre();
    // The year is set before the window opens, so iniciaForm loads the table file for 2016.
    exercicio(2016);
    TdmConfigREC m;
    m.iniciaForm();
    // The file is deleted after opening. Both runs below still fill the code, so they use the
    // table loaded at open.
    ASSERT_TRUE(QFile::remove(arquivoTCE()));
    m.botaoAutomatico();
    EXPECT_EQ(grade(m.CdsConfigRec), QStringList(QStringLiteral("1.1.1.2.02.00/1=1112020000")));
    // apagaCodigo leaves an empty string rather than NULL, and the next run counts that as empty
    // and fills it again.
    m.apagaCodigo();
    EXPECT_EQ(grade(m.CdsConfigRec), QStringList(QStringLiteral("1.1.1.2.02.00/1=")));
    m.botaoAutomatico();
    EXPECT_EQ(grade(m.CdsConfigRec), QStringList(QStringLiteral("1.1.1.2.02.00/1=1112020000")));
    // The list holds the same success message twice, one for each run.
    EXPECT_EQ(mensagens(), QStringList(2, S(u"Informação: Todas as Contas foram Parametrizadas com Sucesso!")));
}

// ---- opening -------------------------------------------------------------------------------

TEST_F(ReceitasTest, GridListsBudgetaryRevenueItemsOutsideGroup95WithTheirDescriptions)
{
    abre();
    TdmConfigREC m;
    m.iniciaForm();
    m.CdsConfigRec.setIndexFieldNames(QStringLiteral("FICHA"));
    EXPECT_EQ(grade(m.CdsConfigRec),
              QStringList({QStringLiteral("1.1.1.2.50.01/1=11125001"), QStringLiteral("1.1.1.4.51.11/2=11145111"),
                           QStringLiteral("1.7.1.1.51.11/3=<null>")}));
    ASSERT_TRUE(vaiPara(m.CdsConfigRec, QStringLiteral("1.7.1.1.51.11")));
    EXPECT_EQ(m.CdsConfigRec.fieldByName(QStringLiteral("NOMRE")).asString(), QStringLiteral("Cota-Parte do FPM"));
    // The table file is loaded when the window opens, ordered by RECEITA, with the five rows of
    // the fixture file.
    EXPECT_TRUE(m.cdsARQUIVO.active());
    EXPECT_EQ(m.cdsARQUIVO.indexFieldNames(), QStringLiteral("RECEITA"));
    EXPECT_EQ(m.cdsARQUIVO.recordCount(), 5);
}

// The court table file is found whatever the case of its name; a missing one raises and the
// grid stays closed.
TEST_F(ReceitasTest, CourtTableFileNameInAnyCaseAndAMissingFile)
{
    abre();
    exercicio(2017);
    // Renaming to a lower-case name with an upper-case extension checks that the file is still
    // found.
    ASSERT_TRUE(QFile::rename(arquivoTCE(), inst.base() + QStringLiteral("TABDEF/am_receitas_2015.XML")));
    {
        // The inner scope lets the second half reuse the names m and p.
        TdmConfigREC m;
        EXPECT_NO_THROW(m.iniciaForm());
        EXPECT_TRUE(m.CdsConfigRec.active());
        TdmPesqRec p;
        EXPECT_NO_THROW(p.preparaReceitas(2017));
        EXPECT_EQ(p.CdsReceitaTCE.recordCount(), 5);
    }
    ASSERT_TRUE(QFile::remove(inst.base() + QStringLiteral("TABDEF/am_receitas_2015.XML")));
    TdmConfigREC m;
    // try and catch are used rather than EXPECT_THROW so the exception's message can be checked
    // too.
    try {
        m.iniciaForm();
        ADD_FAILURE() << "sem exceção";
    } catch (const platform::Exception &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Não foi possível abrir o arquivo"))) << e.message().toStdString();
    }
    // The failed open leaves the grid closed.
    EXPECT_FALSE(m.CdsConfigRec.active());
    TdmPesqRec p;
    EXPECT_THROW(p.preparaReceitas(2017), platform::Exception);
}

// ---- saving --------------------------------------------------------------------------------

TEST_F(ReceitasTest, SaveWritesTheCourtCodesOfTheChangedRowsAndTheLastWriterWins)
{
    // A second budget item, 4, of entity 2 on revenue 1.7.1.1.51.11 makes two grid rows share one
    // RECTAB row.
    preparaContabil(
        QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (4, 2, '1.7.1.1.51.11', 'N');\n"));
    abre();
    TdmConfigREC m;
    m.iniciaForm();
    m.CdsConfigRec.setIndexFieldNames(QStringLiteral("FICHA"));
    ASSERT_TRUE(vaiPara(m.CdsConfigRec, QStringLiteral("1.1.1.4.51.11")));
    // apagaCodigo stores an empty string, which the query below shows as an empty column and not
    // as "<null>".
    m.apagaCodigo();
    // the same revenue on two budget items: both updates go, in grid order
    ASSERT_TRUE(m.CdsConfigRec.locate(QStringLiteral("FICHA"), {Value(3)}));
    // defineCodigo keeps only the digits, so item 3 gives "17115111". Item 4's "17115112" is
    // written after it and wins.
    m.defineCodigo(QStringLiteral("1.7.1.1.51.11-A"));
    ASSERT_TRUE(m.CdsConfigRec.locate(QStringLiteral("FICHA"), {Value(4)}));
    m.defineCodigo(QStringLiteral("17115112"));
    // Three changes are pending: the erased code and the two rows of the shared revenue.
    EXPECT_EQ(m.CdsConfigRec.changeCount(), 3);

    EXPECT_TRUE(m.botaoConfirmar());
    EXPECT_EQ(mensagens(), QStringList(S(u"Informação: Salvo com sucesso!")));
    EXPECT_EQ(m.Erros, 0);
    EXPECT_EQ(m.CdsConfigRec.changeCount(), 0);
    EXPECT_FALSE(dm->Conexao.inTransaction());
    EXPECT_EQ(banco(QStringLiteral("SELECT CODRE, COD_TCE, NOMRE FROM RECTAB WHERE CODRE STARTING WITH '1.' ORDER BY 1")),
              QStringList({QStringLiteral("1.1.1.2.50.01|11125001|IPTU - Principal"),
                           QStringLiteral("1.1.1.4.51.11||ISS - Principal"),
                           QStringLiteral("1.7.1.1.51.11|17115112|Cota-Parte do FPM")}));

    rec.clear();
    EXPECT_TRUE(m.botaoConfirmar()); // nothing pending
    EXPECT_EQ(mensagens(), QStringList(S(u"Informação: Salvo com sucesso!")));
}

// A revenue on two budget items, the second row still showing the code as read after a save
// from the first: setting that row back to the code it shows stores that code, and the window
// then takes as stored what was stored, so the next change is no conflict.
TEST_F(ReceitasTest, ACodeSetBackToTheValueAnotherRowStillShowsIsStored)
{
    // Budget item 20 of entity 2 is put on the IPTU revenue, so two rows show one stored code.
    preparaContabil(
        QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (20, 2, '1.1.1.2.50.01', 'N');\n"));
    abre();
    TdmConfigREC m;
    m.iniciaForm();
    auto ficha = [&m](int f) { return m.CdsConfigRec.locate(QStringLiteral("FICHA"), {Value(f)}); };
    const QString guardado = QStringLiteral("SELECT COD_TCE FROM RECTAB WHERE CODRE = '1.1.1.2.50.01'");
    const QStringList sucesso(S(u"Informação: Salvo com sucesso!"));

    // Item 1 saves "11125099". Item 20 still shows "11125001" as it was read.
    ASSERT_TRUE(ficha(1));
    m.defineCodigo(QStringLiteral("11125099"));
    EXPECT_TRUE(m.botaoConfirmar());
    EXPECT_EQ(banco(guardado), QStringList(QStringLiteral("11125099")));

    ASSERT_TRUE(ficha(20));
    EXPECT_EQ(m.CdsConfigRec.fieldByName(QStringLiteral("COD_TCE")).asString(), QStringLiteral("11125001"));
    // Setting item 20 to the value it shows still counts as a change, and the save stores it over
    // "11125099".
    m.defineCodigo(QStringLiteral("11125001"));
    rec.clear();
    EXPECT_TRUE(m.botaoConfirmar());
    EXPECT_EQ(mensagens(), sucesso);
    EXPECT_EQ(banco(guardado), QStringList(QStringLiteral("11125001")));

    // Item 1 last saved "11125099", but "11125001" is now stored. The save must accept this change
    // without reporting a conflict.
    ASSERT_TRUE(ficha(1));
    m.defineCodigo(QStringLiteral("11125077"));
    rec.clear();
    EXPECT_TRUE(m.botaoConfirmar());
    EXPECT_EQ(mensagens(), sucesso);
    EXPECT_EQ(banco(guardado), QStringList(QStringLiteral("11125077")));

    // Reading the grid again shows both rows of the revenue with the code last stored.
    m.iniciaForm();
    m.CdsConfigRec.setIndexFieldNames(QStringLiteral("FICHA"));
    EXPECT_EQ(grade(m.CdsConfigRec),
              QStringList({QStringLiteral("1.1.1.2.50.01/1=11125077"), QStringLiteral("1.1.1.4.51.11/2=11145111"),
                           QStringLiteral("1.7.1.1.51.11/3=<null>"), QStringLiteral("1.1.1.2.50.01/20=11125077")}));
}

// Within one save, the rows of one revenue are written in grid order and the last one wins,
// also when it was set back to the code it was read with; the next change is no conflict.
TEST_F(ReceitasTest, WithinOneSaveTheLastRowOfARevenueWinsAlsoWhenSetBackToTheCodeRead)
{
    preparaContabil(
        QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (20, 2, '1.1.1.2.50.01', 'N');\n"));
    abre();
    const QString guardado = QStringLiteral("SELECT COD_TCE FROM RECTAB WHERE CODRE = '1.1.1.2.50.01'");
    const QStringList sucesso(S(u"Informação: Salvo com sucesso!"));
    struct Caso {
        const char *primeiro, *segundo, *guardado; // nullptr: the code the row was read with
    };
    // In the first case item 1 gets "222" and the later row goes back to the code read, so the
    // code read is stored. In the second case the first row is set back and the later one gets
    // "222".
    for (const Caso &c : {Caso{"222", nullptr, nullptr}, Caso{nullptr, "222", "222"}}) {
        SCOPED_TRACE(std::string(c.primeiro ? c.primeiro : "lido") + " / " + (c.segundo ? c.segundo : "lido"));
        TdmConfigREC m;
        m.iniciaForm();
        auto &cds = m.CdsConfigRec;
        const auto &s = *cds.store();
        const int fCodre = s.fieldIndex(QStringLiteral("CODRE")), fCod = s.fieldIndex(QStringLiteral("COD_TCE"));
        std::vector<platform::db::RowId> linhas; // the revenue's rows in grid order
        // Collects the revenue's two rows in view order, because the save writes them in that
        // order.
        for (platform::db::RowId r : cds.view())
            if (platform::db::valueAsString(s.value(r, fCodre)) == QStringLiteral("1.1.1.2.50.01"))
                linhas.push_back(r);
        ASSERT_EQ(linhas.size(), 2u);
        const QString lido = platform::db::valueAsString(s.value(linhas[0], fCod));
        ASSERT_EQ(platform::db::valueAsString(s.value(linhas[1], fCod)), lido);
        const char *codigos[] = {c.primeiro, c.segundo};
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(cds.gotoRow(linhas[std::size_t(i)]));
            // nullptr means the code the row was read with.
            m.defineCodigo(codigos[i] ? QString::fromLatin1(codigos[i]) : lido);
        }
        rec.clear();
        EXPECT_TRUE(m.botaoConfirmar());
        EXPECT_EQ(mensagens(), sucesso);
        EXPECT_EQ(banco(guardado), QStringList(c.guardado ? QString::fromLatin1(c.guardado) : lido));

        // A later change from the first row must be stored without a conflict.
        ASSERT_TRUE(cds.gotoRow(linhas[0]));
        m.defineCodigo(QStringLiteral("555"));
        rec.clear();
        EXPECT_TRUE(m.botaoConfirmar());
        EXPECT_EQ(mensagens(), sucesso);
        EXPECT_EQ(banco(guardado), QStringList(QStringLiteral("555")));
    }
}

// A row refused by the database: its box, then the error; nothing of the save is stored and
// every change stays pending, so that the next save stores them all.
TEST_F(ReceitasTest, AFailedSaveStoresNothingAndKeepsEveryChangePending)
{
    // The trigger refuses the code "99999" unless this connection has set the context variable
    // LIBERA.
    preparaContabil(
        QStringLiteral("CREATE EXCEPTION E_TESTE 'codigo recusado pelo teste';\n"
                       "SET TERM ^ ;\n"
                       "CREATE TRIGGER RECTAB_TESTE FOR RECTAB BEFORE UPDATE AS BEGIN\n"
                       "  IF (NEW.COD_TCE = '99999' AND RDB$GET_CONTEXT('USER_SESSION', 'LIBERA') IS NULL) THEN\n"
                       "    EXCEPTION E_TESTE;\n"
                       "END^\n"
                       "SET TERM ; ^\n"));
    abre();
    TdmConfigREC m;
    m.iniciaForm();
    m.CdsConfigRec.setIndexFieldNames(QStringLiteral("FICHA"));
    const std::pair<const char *, const char *> codigos[] = {
        {"1.1.1.2.50.01", "1111"}, {"1.1.1.4.51.11", "99999"}, {"1.7.1.1.51.11", "3333"}};
    for (const auto &[c, cod] : codigos) {
        ASSERT_TRUE(vaiPara(m.CdsConfigRec, QString::fromLatin1(c)));
        m.defineCodigo(QString::fromLatin1(cod));
    }

    // The second row is refused. The save returns false after showing two boxes: the database
    // error with the trigger's text, then "Erro ao Gravar o Registro!".
    EXPECT_FALSE(m.botaoConfirmar());
    EXPECT_EQ(m.Erros, 1);
    const QStringList msgs = mensagens();
    ASSERT_EQ(msgs.size(), 2);
    EXPECT_TRUE(msgs[0].startsWith(S(u"Erro: Ocorreram Problemas...\n"))) << msgs[0].toStdString();
    EXPECT_TRUE(msgs[0].contains(QStringLiteral("codigo recusado pelo teste"))) << msgs[0].toStdString();
    EXPECT_EQ(msgs[1], S(u"Erro: Erro ao Gravar o Registro!"));
    // All three changes stay pending.
    EXPECT_EQ(m.CdsConfigRec.changeCount(), 3);
    EXPECT_FALSE(dm->Conexao.inTransaction());
    // The database keeps the values it was read with, so the first row written in the same save
    // was not kept either.
    EXPECT_EQ(banco(QStringLiteral("SELECT COD_TCE FROM RECTAB WHERE CODRE STARTING WITH '1.' ORDER BY CODRE")),
              QStringList({QStringLiteral("11125001"), QStringLiteral("11145111"), QStringLiteral("<null>")}));

    rec.clear();
    // USER_SESSION context belongs to the connection it is set on. This is the data module's
    // connection, which the save uses, so the trigger lets "99999" through.
    dm->Conexao.execute(QStringLiteral("SELECT RDB$SET_CONTEXT('USER_SESSION', 'LIBERA', 'S') FROM RDB$DATABASE"));
    EXPECT_TRUE(m.botaoConfirmar());
    EXPECT_EQ(mensagens(), QStringList(S(u"Informação: Salvo com sucesso!")));
    EXPECT_EQ(banco(QStringLiteral("SELECT COD_TCE FROM RECTAB WHERE CODRE STARTING WITH '1.' ORDER BY CODRE")),
              QStringList({QStringLiteral("1111"), QStringLiteral("99999"), QStringLiteral("3333")}));
}

// A transaction somebody else left open on the shared connection is neither committed nor
// rolled back by a save: the save stores nothing and says so.
TEST_F(ReceitasTest, SaveLeavesAnotherTransactionOfTheConnectionAlone)
{
    abre();
    TdmConfigREC m;
    m.iniciaForm();
    ASSERT_TRUE(vaiPara(m.CdsConfigRec, QStringLiteral("1.7.1.1.51.11")));
    m.defineCodigo(QStringLiteral("17115111"));
    // The test itself opens a transaction with a change on the shared connection before saving.
    dm->Conexao.startTransaction();
    dm->Conexao.execute(QStringLiteral("UPDATE RECTAB SET NOMRE = 'alheio' WHERE CODRE = '1.1.1.2.50.01'"));

    // The save refuses to start: it returns false, leaves the other transaction open, keeps the
    // change pending and shows two boxes, the first about the transaction in progress.
    EXPECT_FALSE(m.botaoConfirmar());
    EXPECT_TRUE(dm->Conexao.inTransaction());
    EXPECT_EQ(m.CdsConfigRec.changeCount(), 1);
    ASSERT_EQ(mensagens().size(), 2);
    EXPECT_TRUE(mensagens()[0].contains(S(u"transação em andamento")));
    // Rolling back here makes the name and the unset code come back as they were, as the query
    // confirms.
    dm->Conexao.rollback();
    EXPECT_EQ(banco(QStringLiteral("SELECT NOMRE, (SELECT COD_TCE FROM RECTAB WHERE CODRE = '1.7.1.1.51.11') FROM RECTAB "
                                   "WHERE CODRE = '1.1.1.2.50.01'")),
              QStringList(QStringLiteral("IPTU - Principal|<null>")));

    rec.clear();
    // With the connection free again, the same pending change is saved.
    EXPECT_TRUE(m.botaoConfirmar());
    EXPECT_EQ(banco(QStringLiteral("SELECT COD_TCE FROM RECTAB WHERE CODRE = '1.7.1.1.51.11'")),
              QStringList(QStringLiteral("17115111")));
}

// ---- the court revenue search --------------------------------------------------------------

class PesquisaTest : public ReceitasTest {
protected:
    void SetUp() override
    {
        ReceitasTest::SetUp();
        // Six AM rows for 2019, one from another state, and one AM row each for 2017 and 2018.
        preparaReferencia(QStringLiteral(
            "INSERT INTO TABRECEITA (CODRE, DESCRICAO, UF, ANO) VALUES ('19990300', 'Juros_de_mora', 'AM', 2019);\n"
            "INSERT INTO TABRECEITA (CODRE, DESCRICAO, UF, ANO) VALUES ('11120200', 'IPTU - Imposto Predial', 'AM', 2019);\n"
            "INSERT INTO TABRECEITA (CODRE, DESCRICAO, UF, ANO) VALUES ('11130500', 'ISS Servicos', 'AM', 2019);\n"
            "INSERT INTO TABRECEITA (CODRE, DESCRICAO, UF, ANO) VALUES ('17210102', 'Cota-parte FPM', 'AM', 2019);\n"
            "INSERT INTO TABRECEITA (CODRE, DESCRICAO, UF, ANO) VALUES ('19990100', 'Taxa D''ÁGUA', 'AM', 2019);\n"
            "INSERT INTO TABRECEITA (CODRE, DESCRICAO, UF, ANO) VALUES ('19990200', 'Multa 10% sobre atraso', 'AM', 2019);\n"
            "INSERT INTO TABRECEITA (CODRE, DESCRICAO, UF, ANO) VALUES ('88888888', 'Outro estado', 'SP', 2019);\n"
            "INSERT INTO TABRECEITA (CODRE, DESCRICAO, UF, ANO) VALUES ('11120299', 'IPTU de 2017', 'AM', 2017);\n"
            "INSERT INTO TABRECEITA (CODRE, DESCRICAO, UF, ANO) VALUES ('11120288', 'IPTU de 2018', 'AM', 2018);\n"));
        abre();
    }
    // Returns an empty list when the data set is closed, as it is for a year with no court rows.
    static QStringList lista(platform::db::ClientDataSet &cds)
    {
        QStringList out;
        if (!cds.active())
            return out;
        const int f = cds.fieldByName(QStringLiteral("RECEITA")).index();
        for (platform::db::RowId r : cds.view())
            out << platform::db::valueAsString(cds.store()->value(r, f));
        return out;
    }
};

TEST_F(PesquisaTest, ListComesFromTheExercisesSource)
{
    TdmPesqRec p;
    // Only the AM rows of 2019 are listed, sorted by RECEITA. For the database source NIVEL is
    // empty, and receitaAtual gives the first row's code.
    p.preparaReceitas(2019);
    EXPECT_EQ(lista(p.CdsReceitaTCE),
              QStringList({QStringLiteral("11120200"), QStringLiteral("11130500"), QStringLiteral("17210102"),
                           QStringLiteral("19990100"), QStringLiteral("19990200"), QStringLiteral("19990300")}));
    EXPECT_EQ(p.CdsReceitaTCE.indexFieldNames(), QStringLiteral("RECEITA"));
    EXPECT_EQ(p.CdsReceitaTCE.fieldByName(QStringLiteral("NIVEL")).asString(), QString());
    EXPECT_EQ(p.receitaAtual(), QStringLiteral("11120200"));

    p.preparaReceitas(2018); // the court's 2017 table
    // The AM row of 2018, "11120288", is not listed.
    EXPECT_EQ(lista(p.CdsReceitaTCE), QStringList(QStringLiteral("11120299")));

    p.preparaReceitas(2020); // no court row: an empty list
    EXPECT_FALSE(p.CdsReceitaTCE.active());
    EXPECT_EQ(p.receitaAtual(), QString());

    p.preparaReceitas(2017); // the table file
    EXPECT_EQ(lista(p.CdsReceitaTCE),
              QStringList({QStringLiteral("1000000000"), QStringLiteral("1100000000"), QStringLiteral("1112020000"),
                           QStringLiteral("1113050000"), QStringLiteral("1721010200")}));
    // The first file row, "1000000000", carries level "1".
    EXPECT_EQ(p.CdsReceitaTCE.fieldByName(QStringLiteral("NIVEL")).asString(), QStringLiteral("1"));
}

// The text is a literal piece of the code or of the description, compared without accents and
// case; quotes, "%" and "_" are plain characters.
TEST_F(PesquisaTest, FilterIsALiteralPieceOfCodeOrDescriptionAccentsAndCaseAside)
{
    TdmPesqRec p;
    p.preparaReceitas(2019);
    // Blanks alone do not filter. The trailing blank in "agua " is kept, so it matches nothing.
    // "0200" matches inside two codes, and "múlta" shows that accents in the typed text are
    // ignored too.
    const std::pair<const char16_t *, QStringList> casos[] = {
        {u"", {"11120200", "11130500", "17210102", "19990100", "19990200", "19990300"}},
        {u"   ", {"11120200", "11130500", "17210102", "19990100", "19990200", "19990300"}},
        {u"1112", {"11120200"}},
        {u"0200", {"11120200", "19990200"}},
        {u"Cota", {"17210102"}},
        {u"cota", {"17210102"}},
        {u"COTA-PARTE fpm", {"17210102"}},
        {u"D'ÁGUA", {"19990100"}},
        {u"d'agua", {"19990100"}},
        {u"Água", {"19990100"}},
        {u"AGUA", {"19990100"}},
        {u"servicos", {"11130500"}},
        {u"serviços", {"11130500"}},
        {u"múlta", {"19990200"}},
        {u"agua ", {}},
        {u"'", {"19990100"}},
        {u"%", {"19990200"}},
        {u"0%", {"19990200"}},
        {u"_", {"19990300"}},
        {u"_de", {"19990300"}},
        {u"a_o", {}},
    };
    for (const auto &[texto, esperado] : casos) {
        SCOPED_TRACE(QString::fromUtf16(texto).toStdString());
        p.filtra(QString::fromUtf16(texto));
        EXPECT_EQ(lista(p.CdsReceitaTCE), esperado);
        // receitaAtual follows the first row of the filtered list, or is empty when nothing
        // matches.
        EXPECT_EQ(p.receitaAtual(), esperado.isEmpty() ? QString() : esperado.first());
    }
    // the filter survives a title click
    p.filtra(QStringLiteral("1999"));
    // Sorting by NOME keeps the "1999" filter and orders the three rows by description.
    p.CdsReceitaTCE.setIndexFieldNames(QStringLiteral("NOME"));
    EXPECT_EQ(lista(p.CdsReceitaTCE),
              QStringList({QStringLiteral("19990300"), QStringLiteral("19990200"), QStringLiteral("19990100")}));
}

TEST_F(PesquisaTest, Before2018TheSearchOpensFilteredByTheRevenueCode)
{
    Tfrm_pesq_rec w;
    // Before 2018 the search text starts filled. Here that text is "11120", the first five digits
    // of "1.1.1.2.02.00", and it leaves only "1112020000" from the file.
    w.prepara(2017, QStringLiteral("1.1.1.2.02.00"));
    EXPECT_EQ(w.EdtPesquisa->text(), QStringLiteral("11120"));
    EXPECT_EQ(lista(w.dm()->CdsReceitaTCE), QStringList(QStringLiteral("1112020000")));
    EXPECT_EQ(w.EdtPesquisa->maxLength(), 150);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Pesquisa da Receita do TCE"));

    Tfrm_pesq_rec w19;
    // For 2019 the same call leaves the text empty and lists all six rows.
    w19.prepara(2019, QStringLiteral("1.1.1.2.02.00"));
    EXPECT_EQ(w19.EdtPesquisa->text(), QString());
    EXPECT_EQ(w19.dm()->CdsReceitaTCE.recordCount(), 6);
}

// ---- the window ----------------------------------------------------------------------------

class JanelaReceitasTest : public PesquisaTest {
protected:
    void SetUp() override
    {
        PesquisaTest::SetUp();
        // Every window test reads the 2019 exercise, so the search lists the six database rows.
        exercicio(2019);
    }
    void TearDown() override
    {
        // The file-chooser hook captures locals of the test by reference, so it is cleared before
        // those locals are gone.
        TFrmConfigREC::setEscolheArquivo(nullptr);
        PesquisaTest::TearDown();
    }
    // F3 on the grid; fn acts in the search window, which it must close.
    void pesquisa(TFrmConfigREC &w, std::function<void(Tfrm_pesq_rec &)> fn)
    {
        // abriu stays false unless the modal window is the search. A window that fn left visible
        // is rejected so the modal loop ends and the key click returns.
        bool abriu = false;
        naJanelaModal([&](QWidget *janela) {
            auto *p = qobject_cast<Tfrm_pesq_rec *>(janela);
            abriu = p != nullptr;
            if (p)
                fn(*p);
            if (janela->isVisible())
                static_cast<QDialog *>(janela)->reject();
        });
        QTest::keyClick(w.DbgFichas, Qt::Key_F3);
        EXPECT_TRUE(abriu);
    }
    // Gives the current row's court code, with NULL as "<null>".
    QString codigoAtual(TFrmConfigREC &w)
    {
        const auto &f = w.dm()->CdsConfigRec.fieldByName(QStringLiteral("COD_TCE"));
        return f.isNull() ? QStringLiteral("<null>") : f.asString();
    }
};

TEST_F(JanelaReceitasTest, LayoutOfTheWindowAndItsGrid)
{
    TFrmConfigREC w;
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Configurar Receitas (VOVERER x TCE)"));
    EXPECT_EQ(w.LblTitulo->text(), QStringLiteral("Configurar Receitas (VOVERER x TCE)"));
    QStringList titulos;
    for (int c = 0; c < w.DbgFichas->dataModel()->columnCount(); ++c)
        titulos << w.DbgFichas->dataModel()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, QStringList({QStringLiteral("Receita TCE"), S(u"Código Receita"), S(u"Descrição da Receita"),
                                    QStringLiteral("Ficha")}));
    EXPECT_EQ(w.LblAjuda->text(), S(u"     F3 - Pesquisa uma Conta de Receita do TCE. / DELETE - Apaga o Código da "
                                    u"Receita do TCE selecionada."));
    // The confirm and automatic buttons are visible, while import and export are hidden.
    EXPECT_FALSE(w.BtnConfirmar->isHidden());
    EXPECT_FALSE(w.BtnAutomatico->isHidden());
    EXPECT_EQ(w.BtnAutomatico->text(), S(u"Fazer Relacionamento Automático"));
    EXPECT_TRUE(w.BtnImportar->isHidden());
    EXPECT_TRUE(w.BtnExportar->isHidden());
    // Cells cannot be edited in place, so codes change only through F3, Delete, the automatic run
    // or an import.
    EXPECT_EQ(w.DbgFichas->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(w.DbgFichas->selectionBehavior(), QAbstractItemView::SelectRows);

    // rows by record-number parity, the selected cell in the third colour
    auto *m = w.DbgFichas->dataModel();
    // Rows 0 and 2 share a colour, which shows the colours alternating by record number.
    ASSERT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->data(m->index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(0xDA, 0xDA, 0xC5));
    EXPECT_EQ(m->data(m->index(1, 0), Qt::BackgroundRole).value<QColor>(), QColor(0xF9, 0xF9, 0xF7));
    EXPECT_EQ(m->data(m->index(2, 0), Qt::BackgroundRole).value<QColor>(), QColor(0xDA, 0xDA, 0xC5));
    EXPECT_EQ(w.DbgFichas->palette().color(QPalette::Active, QPalette::Highlight), QColor(0xFF, 0xB6, 0x6C));
    EXPECT_EQ(w.DbgFichas->palette().color(QPalette::Inactive, QPalette::HighlightedText), QColor(Qt::black));
}

TEST_F(JanelaReceitasTest, TitleClickSortsAscendingByThatColumnAndMovesToTheFirstRow)
{
    TFrmConfigREC w;
    w.show();
    auto &cds = w.dm()->CdsConfigRec;
    cds.last();
    // Column 2 is the description. "Cota-Parte do FPM" sorts before "IPTU - Principal" and "ISS -
    // Principal", and the cursor moves to the first row even though it was on the last.
    emit w.DbgFichas->horizontalHeader()->sectionClicked(2);
    EXPECT_EQ(grade(cds), QStringList({QStringLiteral("1.7.1.1.51.11/3=<null>"), QStringLiteral("1.1.1.2.50.01/1=11125001"),
                                       QStringLiteral("1.1.1.4.51.11/2=11145111")}));
    EXPECT_EQ(cds.recNo(), 1);
    EXPECT_EQ(w.DbgFichas->currentIndex().row(), 0);
    emit w.DbgFichas->horizontalHeader()->sectionClicked(2); // ascending again, not toggled
    EXPECT_EQ(cds.fieldByName(QStringLiteral("CODRE")).asString(), QStringLiteral("1.7.1.1.51.11"));
    // Column 3 sorts by budget item, so the first row becomes item 1.
    emit w.DbgFichas->horizontalHeader()->sectionClicked(3);
    EXPECT_EQ(cds.fieldByName(QStringLiteral("FICHA")).asInteger(), 1);
}

TEST_F(JanelaReceitasTest, DeleteClearsACodeThatIsNotBlank)
{
    TFrmConfigREC w;
    w.show();
    auto &cds = w.dm()->CdsConfigRec;
    cds.setIndexFieldNames(QStringLiteral("FICHA"));
    cds.first();
    // The first row by FICHA holds "11125001", and Delete turns it into an empty string.
    QTest::keyClick(w.DbgFichas, Qt::Key_Delete);
    EXPECT_EQ(codigoAtual(w), QString());
    EXPECT_EQ(cds.recordCount(), 3); // never a deleted row
    cds.last();                      // NULL: left alone
    QTest::keyClick(w.DbgFichas, Qt::Key_Delete);
    EXPECT_EQ(codigoAtual(w), QStringLiteral("<null>"));
    cds.edit();
    cds.fieldByName(QStringLiteral("COD_TCE")).setAsString(QStringLiteral("   "));
    cds.post();
    // Merging the change log accepts the blanks as read, along with the earlier Delete. The
    // changeCount of 0 below then proves that Delete on blanks added nothing.
    cds.mergeChangeLog();
    QTest::keyClick(w.DbgFichas, Qt::Key_Delete); // blanks: left alone
    EXPECT_EQ(codigoAtual(w), QStringLiteral("   "));
    EXPECT_EQ(cds.changeCount(), 0);
    // Insert adds no row either.
    QTest::keyClick(w.DbgFichas, Qt::Key_Insert);
    EXPECT_EQ(cds.recordCount(), 3);
}

// F3 puts the digits of the confirmed court code in the row; confirming an empty list (Enter or
// a double click with no row) and Esc change nothing.
TEST_F(JanelaReceitasTest, SearchSetsTheChosenCodeAndAnEmptyListChangesNothing)
{
    TFrmConfigREC w;
    w.show();
    auto &cds = w.dm()->CdsConfigRec;
    ASSERT_TRUE(vaiPara(cds, QStringLiteral("1.1.1.2.50.01")));

    // With the filter matching nothing, Return closes the search as rejected and the row keeps
    // "11125001".
    pesquisa(w, [](Tfrm_pesq_rec &p) {
        p.EdtPesquisa->setText(QStringLiteral("nada assim"));
        EXPECT_EQ(p.dm()->CdsReceitaTCE.recordCount(), 0);
        QTest::keyClick(p.DbgReceitas, Qt::Key_Return);
        EXPECT_FALSE(p.isVisible());
        EXPECT_EQ(p.result(), int(QDialog::Rejected));
    });
    EXPECT_EQ(codigoAtual(w), QStringLiteral("11125001"));
    pesquisa(w, [](Tfrm_pesq_rec &p) {
        p.EdtPesquisa->setText(QStringLiteral("nada assim"));
        // A double click on an invalid index also rejects.
        emit p.DbgReceitas->doubleClicked(QModelIndex());
        EXPECT_EQ(p.result(), int(QDialog::Rejected));
    });
    pesquisa(w, [](Tfrm_pesq_rec &p) {
        p.EdtPesquisa->setText(QStringLiteral("Cota"));
        QTest::keyClick(p.DbgReceitas, Qt::Key_Escape);
        EXPECT_FALSE(p.isVisible());
    });
    EXPECT_EQ(codigoAtual(w), QStringLiteral("11125001"));
    EXPECT_EQ(cds.changeCount(), 0);

    // "D'" matches only "Taxa D'ÁGUA". Return accepts it, its code goes into the row the cursor
    // was on, and one change becomes pending.
    pesquisa(w, [](Tfrm_pesq_rec &p) {
        p.EdtPesquisa->setText(QStringLiteral("D'"));
        QTest::keyClick(p.DbgReceitas, Qt::Key_Return);
        EXPECT_EQ(p.result(), int(QDialog::Accepted));
    });
    EXPECT_EQ(codigoAtual(w), QStringLiteral("19990100"));
    EXPECT_EQ(cds.fieldByName(QStringLiteral("CODRE")).asString(), QStringLiteral("1.1.1.2.50.01"));
    EXPECT_EQ(cds.changeCount(), 1);
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(u'\n').toStdString();
}

// The down arrow goes on from the search text to the list, where Enter confirms the row.
TEST_F(JanelaReceitasTest, DownArrowMovesFromTheSearchTextIntoTheList)
{
    TFrmConfigREC w;
    w.show();
    ASSERT_TRUE(vaiPara(w.dm()->CdsConfigRec, QStringLiteral("1.7.1.1.51.11")));
    pesquisa(w, [](Tfrm_pesq_rec &p) {
        p.EdtPesquisa->setFocus();
        // Typing filters at once, leaving one row.
        QTest::keyClicks(p.EdtPesquisa, QStringLiteral("agua"));
        EXPECT_EQ(p.dm()->CdsReceitaTCE.recordCount(), 1);
        QTest::keyClick(p.EdtPesquisa, Qt::Key_Down);
        EXPECT_EQ(p.focusWidget(), p.DbgReceitas);
        EXPECT_EQ(p.EdtPesquisa->text(), QStringLiteral("agua"));
        QTest::keyClick(p.focusWidget(), Qt::Key_Return);
        EXPECT_EQ(p.result(), int(QDialog::Accepted));
    });
    EXPECT_EQ(codigoAtual(w), QStringLiteral("19990100"));
}

// "Fechar" after a court code was set asks whether to save it: "Cancelar" stays, "Sim" saves
// and closes; after the save nothing is asked.
TEST_F(JanelaReceitasTest, ClosingWithUnsavedChangesAsksWhetherToSaveThem)
{
    TFrmConfigREC w;
    w.show();
    ASSERT_TRUE(vaiPara(w.dm()->CdsConfigRec, QStringLiteral("1.1.1.2.50.01")));
    // Delete empties the code of the IPTU row and leaves it pending.
    QTest::keyClick(w.DbgFichas, Qt::Key_Delete);
    rec.queueAnswer(platform::ui::Cancel);
    w.BtnFechar->click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(mensagens(), QStringList(S(u"Confirmação: Deseja salvar as alterações?")));
    rec.clear();
    rec.queueAnswer(platform::ui::Yes);
    // Escape asks the same question as "Fechar". "Sim" saves, shows the success message and
    // closes.
    QTest::keyClick(w.DbgFichas, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(mensagens(),
              QStringList({S(u"Confirmação: Deseja salvar as alterações?"), S(u"Informação: Salvo com sucesso!")}));
    // The stored code is an empty string, not NULL.
    EXPECT_EQ(banco(QStringLiteral("SELECT COD_TCE FROM RECTAB WHERE CODRE = '1.1.1.2.50.01'")),
              QStringList(QStringLiteral("")));
    w.show();
    rec.clear();
    // After the save nothing is pending, so "Fechar" closes without asking.
    w.BtnFechar->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(mensagens().isEmpty());
}

// ---- the mapping file ----------------------------------------------------------------------

TEST_F(JanelaReceitasTest, ExportAndImportCarryTheCourtCodesByRevenueAndBudgetItem)
{
    testsupport::TempDir pasta;
    const QString arquivo = pasta.file(QStringLiteral("relacionamento.xml"));
    QString escolhido = arquivo;
    QStringList pastas; // where each dialog opened
    // The hook stands in for the file dialog. It records the folder the dialog would open in and
    // returns escolhido, where an empty string means the dialog was cancelled.
    TFrmConfigREC::setEscolheArquivo([&](bool, const QString &inicial) {
        pastas << inicial;
        return escolhido;
    });

    TFrmConfigREC w;
    w.show();
    auto &cds = w.dm()->CdsConfigRec;
    ASSERT_TRUE(vaiPara(cds, QStringLiteral("1.1.1.4.51.11")));
    // defineCodigo keeps the digits, so the stored code becomes "1114511199".
    w.dm()->defineCodigo(QStringLiteral("1.1.1.4.51.11.99"));
    w.BtnExportar->click();
    EXPECT_EQ(mensagens(), QStringList(S(u"Informação: Arquivo: \"") + arquivo + S(u"\" foi Salvo com Sucesso!")));
    // The window remembers the exported file in Caminho, and the cursor ends on the first record.
    EXPECT_EQ(w.Caminho, arquivo);
    EXPECT_EQ(cds.recNo(), 1);

    // The file has four string fields. Its rows are only the revenues with a court code, so
    // 1.7.1.1.51.11 is absent. Each line starts with the row's state number, and the lines are
    // sorted so their order does not matter.
    const DataPacket p = DataPacket::loadFromFile(arquivo);
    QStringList campos;
    for (const FieldDef &d : p.fields)
        campos << QStringLiteral("%1:%2:%3").arg(d.name).arg(platform::db::fieldTypeName(d.type)).arg(d.size);
    EXPECT_EQ(campos, QStringList({QStringLiteral("CODIGO_TCE:String:30"), QStringLiteral("CODIGO_VOVERER:String:30"),
                                   QStringLiteral("DESCRICAO:String:150"), QStringLiteral("FICHA:String:10")}));
    QStringList linhas;
    for (const auto &r : p.rows) {
        QStringList v;
        for (const Value &x : r.values)
            v << platform::db::valueAsString(x);
        linhas << QString::number(r.state) + u':' + v.join(u'|');
    }
    linhas.sort();
    EXPECT_EQ(linhas, QStringList({QStringLiteral("4:11125001|1.1.1.2.50.01|IPTU - Principal|1"),
                                   QStringLiteral("4:1114511199|1.1.1.4.51.11|ISS - Principal|2")}));

    // a file of other rows: the matching one (revenue and item) is applied in memory only
    DataPacket outro = p;
    outro.rows.clear();
    auto linha = [&](const char *cod, const char *codre, const char *ficha) {
        outro.rows.append({platform::db::packetrow::Inserted,
                           {Value(QString::fromLatin1(cod)), Value(QString::fromLatin1(codre)), Value(QStringLiteral("x")),
                            Value(QString::fromLatin1(ficha))}});
    };
    linha("1.7.1.1", "1.7.1.1.51.11", "3");
    linha("55555", "1.7.1.1.51.11", "9");  // another budget item
    linha("66666", "1.9.9.9.99.99", "3");  // another revenue
    linha("77777", "1.1.1.2.50.01", "xx"); // not a number
    const QString entrada = pasta.file(QStringLiteral("entrada.XML"));
    // The upper-case extension is part of what is tried.
    outro.saveToFile(entrada);
    rec.clear();
    escolhido = entrada;
    w.BtnImportar->click();
    EXPECT_EQ(mensagens(), QStringList(S(u"Informação: Operação Concluída com Sucesso!")));
    // the first dialog in the program folder, the next in the folder of the file chosen before
    EXPECT_EQ(pastas, QStringList({PastaPrograma(), QFileInfo(arquivo).absolutePath()}));
    cds.setIndexFieldNames(QStringLiteral("FICHA"));
    EXPECT_EQ(grade(cds),
              QStringList({QStringLiteral("1.1.1.2.50.01/1=11125001"), QStringLiteral("1.1.1.4.51.11/2=1114511199"),
                           QStringLiteral("1.7.1.1.51.11/3=1711")}));
    EXPECT_EQ(banco(QStringLiteral("SELECT COD_TCE FROM RECTAB WHERE CODRE = '1.7.1.1.51.11'")),
              QStringList(QStringLiteral("<null>")));

    // a damaged file: a message, nothing changes
    rec.clear();
    QFile ruim(entrada);
    ASSERT_TRUE(ruim.open(QIODevice::WriteOnly));
    // A truncated file is refused with a message containing "inválido". The two changes from
    // before, the ISS code and the import, stay pending.
    ruim.write("<DATAPACKET");
    ruim.close();
    w.BtnImportar->click();
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_TRUE(mensagens()[0].contains(S(u"inválido"))) << mensagens()[0].toStdString();
    EXPECT_EQ(cds.changeCount(), 2);

    // a cancelled dialog and a folder that does not exist do nothing
    rec.clear();
    // An empty choice acts as a cancelled dialog. A path in a missing folder produces neither a
    // file nor a message.
    escolhido.clear();
    w.BtnExportar->click();
    escolhido = pasta.file(QStringLiteral("nao/existe.xml"));
    w.BtnExportar->click();
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(escolhido));
}

TEST_F(ReceitasTest, ExportWithoutCourtCodesWritesTheFieldsAlone)
{
    // With every court code NULL, the export writes the four fields and no rows, and still reports
    // success.
    preparaContabil(QStringLiteral("UPDATE RECTAB SET COD_TCE = NULL;\n"));
    abre();
    TdmConfigREC m;
    m.iniciaForm();
    testsupport::TempDir pasta;
    m.botaoExportar(pasta.file(QStringLiteral("vazio.xml")));
    const DataPacket p = DataPacket::loadFromFile(pasta.file(QStringLiteral("vazio.xml")));
    EXPECT_EQ(p.fields.size(), 4);
    EXPECT_TRUE(p.rows.isEmpty());
    EXPECT_EQ(mensagens().size(), 1);
    EXPECT_TRUE(mensagens()[0].endsWith(S(u"\" foi Salvo com Sucesso!")));
}

// ---- the side bar --------------------------------------------------------------------------

TEST_F(JanelaReceitasTest, SideBarButtonOpensTheWindowModallyAndFreesIt)
{
    TFrmPrincipal principal;
    JanelasPrincipal janelas;
    // Routes the side bar's "Receitas" button to MostraConfigREC. The click returns only after the
    // modal window closes.
    janelas.receitas = &MostraConfigREC;
    setJanelasPrincipal(janelas);
    int linhas = -1;
    bool modal = false;
    naJanelaModal([&](QWidget *janela) {
        auto *w = qobject_cast<TFrmConfigREC *>(janela);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(FrmConfigREC, w);
        modal = w->isModal();
        linhas = w->DbgFichas->dataModel()->rowCount();
        // The callback closes the window with "Fechar", so no question is asked and no message is
        // recorded.
        w->BtnFechar->click();
    });
    principal.BtnRec->click();
    setJanelasPrincipal({});
    EXPECT_TRUE(modal);
    EXPECT_EQ(linhas, 3);
    EXPECT_EQ(FrmConfigREC, nullptr);
    // After closing, the global is cleared and no TFrmConfigREC is left as a child of the main
    // window.
    EXPECT_TRUE(principal.findChildren<TFrmConfigREC *>().isEmpty());
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(u'\n').toStdString();
}

// Each of the side bar's maintenance buttons has an accelerator of its own that opens its window.
TEST_F(JanelaReceitasTest, SideBarAcceleratorsOpenReceitasAndRestos)
{
    TFrmPrincipal principal;
    QStringList abertas;
    JanelasPrincipal janelas;
    // Both routes only record their name, so the test can check which accelerator opened which
    // window without opening it.
    janelas.receitas = [&] { abertas << QStringLiteral("receitas"); };
    janelas.restos = [&] { abertas << QStringLiteral("restos"); };
    setJanelasPrincipal(janelas);
    principal.show();
    // The window has to be active for its shortcuts to receive keys.
    principal.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));
    principal.RzGroup1->setOpen(true); // the show step leaves "Utilitários" open
    ASSERT_TRUE(principal.BtnRec->isVisible());
    // Polls up to 100 times every 20 ms, about two seconds, until n windows have been recorded.
    auto espera = [&](int n) {
        for (int i = 0; i < 100 && abertas.size() < n; ++i)
            QTest::qWait(20);
    };
    // through the window, as the platform delivers keys, so that shortcuts apply
    QTest::keyClick(principal.windowHandle(), Qt::Key_R, Qt::AltModifier);
    // Waiting for the first route before the second key keeps abertas in the order the keys were
    // pressed.
    espera(1);
    QTest::keyClick(principal.windowHandle(), Qt::Key_P, Qt::AltModifier);
    espera(2);
    // Clears the routing so that later tests reach no lambda that captured this test's locals.
    setJanelasPrincipal({});
    EXPECT_EQ(abertas, QStringList({QStringLiteral("receitas"), QStringLiteral("restos")}));
    // Each button's text carries its own mnemonic: Alt+R for "Receitas" and Alt+P for "Restos".
    EXPECT_EQ(QKeySequence::mnemonic(principal.BtnRec->text()), QKeySequence(Qt::ALT | Qt::Key_R));
    EXPECT_EQ(QKeySequence::mnemonic(principal.btnRestos->text()), QKeySequence(Qt::ALT | Qt::Key_P));
}
