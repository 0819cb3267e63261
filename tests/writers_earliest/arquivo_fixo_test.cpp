// The file of the fixed-width edition: its name, its bytes (Windows-1252, CR LF after every
// record, nothing for no rows), a line break in a text that never splits a record, and an
// amount too wide for its field, which is written as the layout cuts it and reported.
#include "writers_earliest/edicao_fixa.h"
#include "writers_earliest/leiaute.h"

#include "support/file_size_limit.h"
#include "motor_fixo_teste.h"
#include "support/qt_print.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;
using namespace generator::escritores;
using generator::ListaMarcavel;
using writers_earliest::bruto;

namespace {

class ArquivoFixoTest : public testfixo::MotorFixoTest {
protected:
    ArquivoFixoTest() : MotorFixoTest(testfixo::sqlBase1999()) {}

    // A writer of type TESTE over `selecao` (rows of entity 19 are the run's) with `campos`.
    static Escritor teste(const char *selecao, std::vector<Campo> campos)
    {
        Escritor e;
        e.tipo = u"TESTE"_s;
        e.consulta = [s = QString::fromUtf8(selecao)](const generator::Periodo &) { return Consulta{s, {}}; };
        e.campos = std::move(campos);
        return e;
    }
};

using testsupport::FileSizeLimit;

const char *const kDuasLinhas =
    "SELECT 19 AS EMPRESA, CAST(12345678901234567.8 AS NUMERIC(18,2)) AS VALOR FROM RDB$DATABASE "
    "UNION ALL SELECT 3, 1 FROM RDB$DATABASE UNION ALL SELECT 19, -5 FROM RDB$DATABASE";

} // namespace

TEST_F(ArquivoFixoTest, RecordsAreWindows1252LinesEndedByCrLfUnderTheLowerCaseName)
{
    EXPECT_EQ(eng->edicao().extensao(), u".REM"_s);
    tela.tipos({u"TESTE"_s});
    executa(teste(kDuasLinhas, {campo("texto", "S", 6, texto("AÇÃO")), campo("simbolos", "S", 3, texto("º€")),
                                campo("fora", "S", 2, texto("Ωé")), campo("quebra", "S", 6, texto("A\r\nB")),
                                campo("limpo", "C", 4, texto("x\ny")), bruto("exercicio", exercicio())}),
            19, 1);
    const QByteArray linha = QByteArray("A\xC7\xC3O  ") + "\xBA\x80 " + "?\xE9" + "A  B  " + "x y " + "1999" + "\r\n";
    EXPECT_EQ(arquivo(u"TESTE"_s), linha + linha); // entity 3's row is not the run's
    EXPECT_TRUE(QFileInfo::exists(saida.file(u"teste.rem"_s)));
    EXPECT_TRUE(achados().empty());
}

TEST_F(ArquivoFixoTest, AnEmptySelectionLeavesAnEmptyFileAndAnUntickedTypeNone)
{
    tela.tipos({u"TESTE"_s});
    executa(teste(kDuasLinhas, {campo("texto", "S", 6, texto("AÇÃO"))}), 7, 1);
    EXPECT_TRUE(QFileInfo::exists(saida.file(u"teste.rem"_s)));
    EXPECT_EQ(arquivo(u"TESTE"_s), QByteArray());

    tela.listas[ListaMarcavel::REM].clear();
    tela.tipos({u"TESTE"_s}, false);
    QFile::remove(saida.file(u"teste.rem"_s));
    executa(teste(kDuasLinhas, {campo("texto", "S", 6, texto("AÇÃO"))}), 19, 1);
    EXPECT_FALSE(QFileInfo::exists(saida.file(u"teste.rem"_s)));
}

// The court's width stays; a lost integer digit is a finding with the field and the row, so
// the run cannot end as a clean success over a cut amount.
TEST_F(ArquivoFixoTest, AnAmountWiderThanItsFieldIsWrittenCutAndReported)
{
    tela.tipos({u"TESTE"_s});
    executa(teste(kDuasLinhas, {campo("vlTeste", "V", 16, col("VALOR")), campo("fim", "S", 1, texto("F"))}), 19, 1);
    EXPECT_EQ(arquivo(u"TESTE"_s), QByteArray("1234567890123456F\r\n-000000000005.00F\r\n"));
    const auto a = achados();
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(std::get<0>(a[0]), u"TESTE.REM"_s);
    EXPECT_EQ(std::get<1>(a[0]), 1);
    EXPECT_TRUE(std::get<2>(a[0]).startsWith(u"VALOR EXCEDE O TAMANHO DO CAMPO vlTeste"_s))
        << std::get<2>(a[0]).toStdString();
    EXPECT_TRUE(std::get<2>(a[0]).contains(u"12345678901234567.80"_s)) << std::get<2>(a[0]).toStdString();
    EXPECT_EQ(eng->ErrosGeral, 1);
}

// Records are not written one system call each, so a write that fails (a full disk) may only
// show when the file is closed: either way the run stops with the message and no file, whole
// or cut, is left under the name or a temporary one.
TEST_F(ArquivoFixoTest, AFileThatCannotBeWrittenWholeIsNotLeftBehind)
{
    const struct {
        const char *caso;
        const char *selecao;
    } casos[] = {
        // a few kilobytes: still in the buffer when the file is closed
        {"falha ao fechar", "SELECT FIRST 20 19 AS EMPRESA FROM RDB$RELATIONS"},
        // far beyond the buffer: the failure comes amid the records
        {"falha entre os registros", "SELECT 19 AS EMPRESA FROM RDB$RELATIONS A, RDB$RELATIONS B"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        erros.clear();
        tela.listas[ListaMarcavel::REM].clear();
        tela.tipos({u"TESTE"_s});
        eng->PararProgresso = false; // as a new run starts
        eng->definePeriodo({19, 1, 1999});
        eng->TipoREM = u"CONTÁBEIS"_s;
        Escritor e = teste(c.selecao, {campo("texto", "S", 200, texto("REGISTRO"))});
        // the limit from the first record on, once the database has been read
        FileSizeLimit limite;
        e.edita = [&limite](TdmGerarBase &g) {
            if (g.CDS.recNo() == 1)
                limite.apply(1000);
        };
        const bool ok = eng->executaGeracao([&] { executaEscritor(*eng, e); });
        limite.restore();
        EXPECT_FALSE(ok);
        ASSERT_EQ(erros.size(), 1);
        EXPECT_TRUE(erros[0].contains(u"Não foi possível gravar o arquivo"_s)) << erros[0].toStdString();
        EXPECT_EQ(QDir(saida.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
}
