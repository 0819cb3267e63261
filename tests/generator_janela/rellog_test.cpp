// The error-log report: its bands, groups and texts over a log, a finding text long enough
// for several pages (page count and a PDF), the window's "Imprimir", and the main window's
// "Log de Erros" over a missing, an empty and a filled LOG_ERROS.XML.
#include "generator/RelLog.h"

#include "app/BaseDados.h"
#include "app/Funcoes.h"
#include "app/UPrincipal.h"
#include "app/encerra_programa.h"
#include "support/instalacao_teste.h"
#include "generator/execucao_gerar.h"
#include "generator/log_erros.h"
#include "generator/uDm_GerarBase.h"
#include "generator_janela/visualiza_log.h"
#include "platform/report/preview.h"
#include "platform/text/inifile.h"
#include "platform/ui/messages.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <QChildEvent>
#include <QFile>
#include <QDir>
#include <QPointer>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QToolButton>
#include <algorithm>
#include <set>

using namespace Qt::StringLiterals;

using namespace platform::report;

namespace {

// Every finding made here shares one status, file type, date and time, so the header's "DATA/HORA
// DA GERAÇÃO: 07/03/2025 09:05:07" and the "07-03-2025" in the proposed PDF names come from these
// fixed values, not from the clock.
generator::Achado achado(const QString &arquivo, int registro, const QString &problema, const QString &solucao)
{
    generator::Achado a;
    a.STATUS = u"ERRO"_s;
    a.TIPOARQUIVO = u"EXECUÇÃO ORÇAMENTÁRIA"_s;
    a.ARQUIVO = arquivo;
    a.REGISTRO = registro;
    a.DESCRICAO = problema;
    a.RESOLVER = solucao;
    a.DATA = QDate(2025, 3, 7);
    a.HORA = QTime(9, 5, 7);
    return a;
}

// Returns -1 when the file cannot be opened. Latin-1 turns each byte into one character, so binary
// streams cannot break the scan. The look-ahead skips "/Pages" tree nodes and longer names, so
// only leaf page objects are counted.
int paginasDoPdf(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return int(QString::fromLatin1(f.readAll()).count(QRegularExpression(u"/Type\\s*/Page(?![s\\w])"_s)));
}

// What the preview was asked to show, instead of the modal dialog.
struct PreviewGravado {
    // The number of times the preview was asked for; the tests expect 0 when a warning replaces
    // it.
    int vezes = 0;
    QString pdf; // the PDF the last report proposed
    // Every text of the last layout in page order; each call overwrites this, as it does paginas.
    QStringList textos;
    int paginas = 0;
    // Installs a preview that lays the report out on a 600 dpi PDF writer instead of opening a
    // dialog. The layout then matches the fixture's layout(), and page counts agree.
    PreviewGravado()
    {
        setPreviewFunction([this](const Report &r, QWidget *) {
            ++vezes;
            pdf = r.proposedPdfPath();
            // The lambda reads dir only when a report is previewed, and that happens after the
            // whole object, dir included, has been built.
            QPdfWriter medidas(dir.file(u"m.pdf"_s));
            medidas.setResolution(600);
            const Document d = r.layout(medidas);
            paginas = d.pageCount();
            textos = d.texts();
        });
    }
    // Clears the global preview function so a later test never calls into this destroyed object.
    ~PreviewGravado() { setPreviewFunction({}); }
    testsupport::TempDir dir;
};

class RelLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installs a hook that ignores the code it receives. TearDown removes it only after the
        // data module has been destroyed.
        setEncerraPrograma([](int) {});
        TDM::setVerificaBibliotecaCliente(nullptr);
        // The data module is built after the message recorder is active, so any box shown while it
        // starts makes the next assertion fail and prints that box's text.
        dm = std::make_unique<TDM>();
        ASSERT_TRUE(rec.shown().empty()) << rec.shown()[0].text.toStdString();
        // Gives the log dataset its structure again with no rows, so each test starts from an
        // empty log before adding findings.
        generator::recriaLog(log);
    }
    void TearDown() override
    {
        // The module goes first, while the hook and the message recorder are still installed.
        dm.reset();
        setEncerraPrograma(nullptr);
    }
    // Lays out at 600 dpi, the same resolution PreviewGravado uses, so page counts and texts can
    // be compared between the two paths.
    Document layout(const Report &r)
    {
        QPdfWriter medidas(dir.file(u"medidas.pdf"_s));
        medidas.setResolution(600);
        return r.layout(medidas);
    }

    // Declared before dm, so the recorder is still the active message service while dm lives.
    platform::ui::RecordingMessageService rec;
    platform::ui::ScopedMessageService guard{rec};
    testapp::Instalacao inst;
    std::unique_ptr<TDM> dm;
    platform::db::ClientDataSet log{u"CdsLog"_s};
    testsupport::TempDir dir;
};

TEST_F(RelLogTest, HeadingsGroupFindingsByFileAndRowInTheLogsOrder)
{
    // two problems of one row share the file and row headings; the same problem on another
    // row, and the same row number in another file, get headings of their own
    generator::adicionaAchado(log, achado("EMPENHO.JSON", 3, "PROBLEMA A", "SOLUÇÃO A"));
    generator::adicionaAchado(log, achado("EMPENHO.JSON", 3, "PROBLEMA B", "SOLUÇÃO B"));
    generator::adicionaAchado(log, achado("EMPENHO.JSON", 5, "PROBLEMA A", "SOLUÇÃO A"));
    generator::adicionaAchado(log, achado("LIQUIDACAO.JSON", 5, "PROBLEMA A", "SOLUÇÃO C"));
    DM->RelLogBeforePrint();
    Report r = generator::TRelLog(log).relatorio();
    // A fixed print time makes the footer read "Data: 01/04/2025" and "Hora: 14:00:02" on every
    // run.
    r.setPrintTime(QDateTime(QDate(2025, 4, 1), QTime(14, 0, 2)));
    const Document doc = layout(r);
    // A single page makes the page counter read "Página: 1 de 1".
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.pages[0].texts(), (QStringList{"Página: 1 de 1",
                                                 "PREFEITURA MUNICIPAL DE SÃO JOÃO DO IGARAPÉ",
                                                 "Avenida Amazonas, 1500 - Centro",
                                                 "CNPJ:",
                                                 "04.312.401/0001-30",
                                                 "ARQUIVO DE LOG DA GERAÇÃO DOS ARQUIVOS",
                                                 "DATA/HORA DA GERAÇÃO: 07/03/2025 09:05:07",
                                                 "Arquivo: EMPENHO.JSON",
                                                 "Registro: 3",
                                                 "Problema:",
                                                 "PROBLEMA A",
                                                 "Solução:",
                                                 "SOLUÇÃO A",
                                                 "Problema:",
                                                 "PROBLEMA B",
                                                 "Solução:",
                                                 "SOLUÇÃO B",
                                                 "Registro: 5",
                                                 "Problema:",
                                                 "PROBLEMA A",
                                                 "Solução:",
                                                 "SOLUÇÃO A",
                                                 "Arquivo: LIQUIDACAO.JSON",
                                                 "Registro: 5",
                                                 "Problema:",
                                                 "PROBLEMA A",
                                                 "Solução:",
                                                 "SOLUÇÃO C",
                                                 "Data: 01/04/2025",
                                                 "Hora: 14:00:02"}));
    // the problem in red, the solution in black
    for (const Placed &p : doc.pages[0].items) {
        // Only memo items are checked: a memo whose text starts with "PROBLEMA" must be red and
        // every other memo black. Labels such as "Problema:" are not checked.
        if (p.kind == ItemKind::Memo) {
            EXPECT_EQ(p.item->color, p.text.startsWith(u"PROBLEMA"_s) ? QColor(Qt::red) : QColor(Qt::black));
        }
    }
}

TEST_F(RelLogTest, RowsPrintInTheSortOrderOfTheGridAndTheCursorStays)
{
    generator::adicionaAchado(log, achado("EMPENHO.JSON", 2, "P1", "S1"));
    generator::adicionaAchado(log, achado("CONTRATO.JSON", 1, "P2", "S2"));
    generator::adicionaAchado(log, achado("EMPENHO.JSON", 1, "P3", "S3"));
    // With this index the rows sort as CONTRATO/1, EMPENHO/1, EMPENHO/2, which differs from the
    // insertion order EMPENHO/2, CONTRATO/1, EMPENHO/1.
    log.setIndexFieldNames(u"ARQUIVO;REGISTRO"_s);
    // The cursor sits on the second row of the sorted order, EMPENHO/1. The report walks every row
    // and must put the cursor back here.
    log.setRecNo(2);
    const Document doc = layout(generator::TRelLog(log).relatorio());
    EXPECT_EQ(log.recNo(), 2);
    // "P\d" matches only P1 to P3, not "Problema:", because 'r' is not a digit. The expected order
    // is the sorted order, with one file heading per file and one row heading per row.
    EXPECT_EQ(doc.texts().filter(QRegularExpression(u"^(Arquivo|Registro|P\\d)"_s)),
              (QStringList{"Arquivo: CONTRATO.JSON", "Registro: 1", "P2", "Arquivo: EMPENHO.JSON", "Registro: 1", "P3",
                           "Registro: 2", "P1"}));
}

TEST_F(RelLogTest, FindingTextsOfSixThousandCharactersPrintCutToFiveThousandAcrossPages)
{
    QString problema, solucao;
    // The phrase is repeated until the text reaches at least 6000 characters and is then cut to
    // exactly 6000, so the 5000-character limit is crossed by 1000.
    while (problema.size() < 6000)
        problema += u"FALTA O CÓDIGO DA FONTE DE RECURSO NO EMPENHO "_s;
    while (solucao.size() < 6000)
        solucao += u"MÓDULO RIVAR AM > CADASTROS > FONTES "_s;
    problema.truncate(6000);
    solucao.truncate(6000);
    generator::adicionaAchado(log, achado("EMPENHO.JSON", 1, "CURTO", "MENU A"));
    generator::adicionaAchado(log, achado("EMPENHO.JSON", 2, problema, solucao));
    generator::adicionaAchado(log, achado("EMPENHO.JSON", 3, "DEPOIS", "MENU C"));
    const Report r = generator::TRelLog(log).relatorio();
    const Document doc = layout(r);
    // two memos of 5000 characters are taller than a page: the band is split
    ASSERT_GE(doc.pageCount(), 3);

    QString p, s;
    std::set<int> paginasComPedaco;
    for (int pg = 0; pg < doc.pageCount(); ++pg) {
        const QStringList t = doc.pages[pg].texts();
        // Every page repeats the page counter first and the report title, including the pages that
        // carry only part of the split band.
        EXPECT_EQ(t.first(), u"Página: %1 de %2"_s.arg(pg + 1).arg(doc.pageCount()));
        EXPECT_TRUE(t.contains(u"ARQUIVO DE LOG DA GERAÇÃO DOS ARQUIVOS"_s));
        for (const Placed &pl : doc.pages[pg].items) {
            // memoText is the memo's whole text and text is the piece placed on this page. Joining
            // the pieces in page order rebuilds what was printed.
            if (pl.kind == ItemKind::Memo && pl.memoText.startsWith(u"FALTA"_s)) {
                p += pl.text;
                paginasComPedaco.insert(pg);
            }
            if (pl.kind == ItemKind::Memo && pl.memoText.startsWith(u"MÓDULO"_s))
                s += pl.text;
        }
    }
    // The problem memo itself is cut, so its pieces land on at least two pages.
    EXPECT_GE(paginasComPedaco.size(), 2u);
    // Line wrapping can turn a space into a line break, so spaces and newlines are removed on both
    // sides. Comparing with the first 5000 characters shows that the last 1000 were dropped.
    EXPECT_EQ(p.remove(u'\n').remove(u' '), problema.left(5000).remove(u' '));
    EXPECT_EQ(s.remove(u'\n').remove(u' '), solucao.left(5000).remove(u' '));
    // the next row follows the end of the long solution
    const QStringList textos = doc.texts();
    // The labels keep the row order, so row 3 prints after the end of row 2's split solution.
    EXPECT_EQ(textos.filter(QRegularExpression(u"^(Registro|Problema|Solução)"_s)),
              (QStringList{"Registro: 1", "Problema:", "Solução:", "Registro: 2", "Problema:", "Solução:", "Registro: 3",
                           "Problema:", "Solução:"}));

    const QString pdf = dir.file(u"log.pdf"_s);
    QString erro;
    ASSERT_TRUE(r.writePdf(pdf, &erro)) << erro.toStdString();
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A PDF starts with the "%PDF" header; the file is closed before paginasDoPdf opens it again.
    EXPECT_EQ(f.read(4), QByteArray("%PDF"));
    f.close();
    // The written PDF has as many page objects as the layout has pages.
    EXPECT_EQ(paginasDoPdf(pdf), doc.pageCount());
}

TEST_F(RelLogTest, ImprimirWarnsOnAnEmptyOrClosedLogAndPreviewsAFilledOne)
{
    PreviewGravado preview;
    TdmGerarBase eng(std::make_shared<generator::TEdicaoJson>());
    // The engine's own log, just as the engine was built, holds no rows and gets the warning.
    generator::imprimirLOG(eng);
    // A closed log gets the same warning, not a failure from reading a closed dataset.
    eng.CdsLog.close();
    generator::imprimirLOG(eng);
    ASSERT_EQ(rec.shown().size(), 2u);
    for (const auto &m : rec.shown()) {
        EXPECT_EQ(m.text, u"Não há registros para Imprimir!!!"_s);
        EXPECT_EQ(m.caption, u"Aviso"_s);
    }
    EXPECT_EQ(preview.vezes, 0);

    // Reopens the log empty before the finding is added, since it was closed above.
    generator::recriaLog(eng.CdsLog);
    generator::adicionaAchado(eng.CdsLog, achado("EMPENHO.JSON", 4, "SEM FONTE", "MENU X"));
    // the header shows the entity as it is now: the report reads DM's row again
    ASSERT_TRUE(ExecutaSQL(DM->Conexao, u"UPDATE CADCLI SET CLNT1 = 'PREFEITURA NOVA'"_s));
    generator::imprimirLOG(eng);
    EXPECT_EQ(preview.vezes, 1);
    EXPECT_TRUE(preview.textos.contains(u"PREFEITURA NOVA"_s)) << preview.textos.join(u'|').toStdString();
    EXPECT_TRUE(preview.textos.contains(u"SEM FONTE"_s));
    // The filled log adds no message; the count is still the two warnings above.
    EXPECT_EQ(rec.shown().size(), 2u);
}

// Watches the modules that the main window gets while "Log de Erros" runs.
// An engine of the JSON editions, as the program's factory makes one for the log's preview.
std::unique_ptr<TdmGerarBase> motorDeTeste(int, QObject *dono)
{
    // The exercise is ignored. dono is handed to each new engine, and Modulos sees every engine
    // made this way as a child of dono.
    return std::make_unique<TdmGerarBase>(std::make_shared<generator::TEdicaoJson>(), dono);
}

// Counts the children ever added to one owner and how many of them still exist, to show that the
// log's engine is freed on every path.
class Modulos : public QObject {
public:
    explicit Modulos(QObject *dono) { dono->installEventFilter(this); }
    int criados() const { return int(m_filhos.size()); }
    int vivos() const
    {
        // A QPointer becomes null when its object is destroyed, so this counts only the children
        // still alive.
        return int(std::count_if(m_filhos.begin(), m_filhos.end(), [](const QPointer<QObject> &p) { return !p.isNull(); }));
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        // the child is still being built when its owner hears of it: no type yet
        if (e->type() == QEvent::ChildAdded)
            m_filhos.emplace_back(static_cast<QChildEvent *>(e)->child());
        // Returning false lets the owner still receive the event.
        return false;
    }

private:
    std::vector<QPointer<QObject>> m_filhos;
};

TEST_F(RelLogTest, LogDeErrosOverAMissingAnEmptyAndAFilledFile)
{
    PreviewGravado preview;
    TFrmPrincipal w;
    // The window is built and its buttons clicked without ever appearing on screen.
    w.setAttribute(Qt::WA_DontShowOnScreen);
    JanelasPrincipal j;
    // The main window's "Log de Erros" is routed to VisualizaLogErros with the test engine, so the
    // engine becomes a child of the window that Modulos watches.
    j.logErros = [](int exercicio, QObject *dono) { generator::VisualizaLogErros(motorDeTeste, exercicio, dono); };
    setJanelasPrincipal(j);
    Modulos modulos(&w);
    const QString arquivo = PastaPrograma() + u"/LOG_ERROS.XML"_s;
    // Drops any box shown while the window was built, so only the button's messages are counted.
    rec.clear();

    // no file
    w.BtnErros->click();
    ASSERT_EQ(rec.shown().size(), 1u);
    EXPECT_EQ(rec.shown()[0].text, u"Arquivo de Log não Econtrado!"_s);
    EXPECT_EQ(rec.shown()[0].caption, u"Atenção"_s);
    // With no file, the warning comes before any engine is made.
    EXPECT_EQ(modulos.criados(), 0);

    // the file of a clean run: a log without rows
    generator::reiniciaLog(log, arquivo);
    rec.clear();
    w.BtnErros->click();
    ASSERT_EQ(rec.shown().size(), 1u);
    EXPECT_EQ(rec.shown()[0].text, u"Não existe(m) erro(s) para a última geração de arquivos\ndo módulo Duveduv."_s);
    EXPECT_EQ(rec.shown()[0].caption, u"Aviso"_s);
    EXPECT_EQ(preview.vezes, 0);
    // An empty log still makes one engine, and the check below shows it is gone after the warning.
    EXPECT_EQ(modulos.criados(), 1);
    EXPECT_EQ(modulos.vivos(), 0) << "the module is freed with an empty log too";

    // a run with three findings: the same three print
    generator::adicionaAchado(log, achado("EMPENHO.JSON", 1, "ACHADO 1", "MENU 1"));
    generator::adicionaAchado(log, achado("EMPENHO.JSON", 2, "ACHADO 2", "MENU 2"));
    generator::adicionaAchado(log, achado("PAGAMENTO.JSON", 1, "ACHADO 3", "MENU 3"));
    // The three findings are written to the file the button reads. The in-memory log is not what
    // gets printed.
    generator::salvaLog(log, arquivo);
    rec.clear();
    w.BtnErros->click();
    EXPECT_TRUE(rec.shown().empty());
    EXPECT_EQ(preview.vezes, 1);
    EXPECT_EQ(preview.textos.filter(u"ACHADO"_s), (QStringList{"ACHADO 1", "ACHADO 2", "ACHADO 3"}));
    // The count includes every engine made so far: the one for the empty file plus this one.
    EXPECT_EQ(modulos.criados(), 2);
    EXPECT_EQ(modulos.vivos(), 0);

    // Clears the window hooks so later tests do not call into this test's lambda.
    setJanelasPrincipal({});
}

TEST_F(RelLogTest, UnreadableLogFileRaisesNamingTheFileAndFreesTheModule)
{
    PreviewGravado preview;
    QObject dono;
    Modulos modulos(&dono);
    const QString arquivo = PastaPrograma() + u"/LOG_ERROS.XML"_s;
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Bytes that are not a data packet, so loading the file fails.
    f.write("isto não é um pacote de dados");
    f.close();
    try {
        generator::VisualizaLogErros(motorDeTeste, 2025, &dono);
        // Reached only if VisualizaLogErros returned normally.
        ADD_FAILURE() << "no error";
    } catch (const std::exception &e) {
        // The error message must name LOG_ERROS.XML so the user can tell which file could not be
        // read.
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(u"LOG_ERROS.XML"_s)) << e.what();
    }
    EXPECT_EQ(preview.vezes, 0);
    EXPECT_EQ(modulos.criados(), 1);
    // The engine was created once and is already destroyed, even though the call ended with an
    // exception.
    EXPECT_EQ(modulos.vivos(), 0);
}

TEST_F(RelLogTest, ExerciseBefore2025UsesTheSameLogAndReport)
{
    PreviewGravado preview;
    QObject dono;
    const QString arquivo = PastaPrograma() + u"/LOG_ERROS.XML"_s;
    generator::adicionaAchado(log, achado("EMPENHO.REM", 7, "ANTIGO", "MENU"));
    generator::salvaLog(log, arquivo);
    // Exercise 2019 goes through the same log file and report as 2025, and a ".REM" file name
    // prints unchanged in the file heading.
    generator::VisualizaLogErros(motorDeTeste, 2019, &dono);
    EXPECT_EQ(preview.vezes, 1);
    EXPECT_TRUE(preview.textos.contains(u"Arquivo: EMPENHO.REM"_s));
}

} // namespace

// "Salvar em PDF" proposes the report's title, the entity and the run's date, in the folder of
// the last run's files; the preview's title is Portuguese.
TEST_F(RelLogTest, PdfIsProposedBesideTheFilesWithTitleEntityAndDate)
{
    generator::adicionaAchado(log, achado("EMPENHO.JSON", 3, "PROBLEMA A", "SOLUÇÃO A"));
    DM->RelLogBeforePrint();
    const QString nome = u"Log de Erros - PREFEITURA MUNICIPAL DE SÃO JOÃO DO IGARAPÉ - 07-03-2025.pdf"_s;

    platform::IniFile ini(generator::arquivoIni());
    // The remembered folder, with its trailing slash, is where the proposed PDF goes.
    ini.writeString(u"ZEVIZUV"_s, u"CAMINHO"_s, dir.path() + u'/');
    Report r = generator::TRelLog(log).relatorio();
    EXPECT_EQ(r.title(), u"Log de Erros da Geração"_s);
    EXPECT_EQ(r.def().documentName, u"Report"_s); // the print job's name
    // The name is the title's short form, the entity and the findings' date 2025-03-07 written as
    // 07-03-2025.
    EXPECT_EQ(r.proposedPdfPath(), QDir(dir.path()).filePath(nome));
    QString erro;
    EXPECT_TRUE(r.writePdf(r.proposedPdfPath(), &erro)) << erro.toStdString();

    // a remembered folder that is gone, or none: the home folder
    for (const QString &pasta : {dir.file(u"apagada"_s), QString()}) {
        ini.writeString(u"ZEVIZUV"_s, u"CAMINHO"_s, pasta);
        EXPECT_EQ(generator::TRelLog(log).relatorio().proposedPdfPath(), QDir::home().filePath(nome)) << pasta.toStdString();
    }
}

// The PDF is named after the run's entity and month, not after the client record: the logs
// of two entities or two months never take the same name. The saved log keeps whose run it
// is, so the main window's "Log de Erros" proposes the same name.
TEST_F(RelLogTest, PdfIsNamedAfterTheRunsEntityAndMonth)
{
    generator::adicionaAchado(log, achado("EMPENHO.JSON", 3, "PROBLEMA A", "SOLUÇÃO A"));
    DM->RelLogBeforePrint();
    platform::IniFile ini(generator::arquivoIni());
    ini.writeString(u"ZEVIZUV"_s, u"CAMINHO"_s, dir.path() + u'/');
    const QString arquivo = PastaPrograma() + u"/LOG_ERROS.XML"_s;
    struct Caso {
        generator::IdentificacaoLog id;
        QString nome;
    };
    // A slash in the entity name becomes a hyphen. Codes are padded to three digits, so 20 becomes
    // 020, while 1000 keeps its four digits. An empty name drops its segment altogether.
    const Caso casos[] = {
        {{20, u"FUNDO MUNICIPAL/SAÚDE"_s, 1, 2024}, u"Log de Erros - 020 - FUNDO MUNICIPAL-SAÚDE - 01-2024.pdf"_s},
        {{20, u"FUNDO MUNICIPAL/SAÚDE"_s, 2, 2024}, u"Log de Erros - 020 - FUNDO MUNICIPAL-SAÚDE - 02-2024.pdf"_s},
        {{3, u"CÂMARA MUNICIPAL"_s, 1, 2024}, u"Log de Erros - 003 - CÂMARA MUNICIPAL - 01-2024.pdf"_s},
        {{1000, QString(), 12, 2025}, u"Log de Erros - 1000 - 12-2025.pdf"_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome.toStdString());
        generator::TRelLog rel(log);
        // The identification is set directly, without a saved log, to check the name the report
        // builds.
        rel.identificacao = c.id;
        EXPECT_EQ(rel.relatorio().proposedPdfPath(), QDir(dir.path()).filePath(c.nome));

        // The identification is saved with the log, so the main window's path must propose the
        // same name as the direct report above.
        generator::salvaLog(log, arquivo, c.id);
        // A new recorder for each case makes vezes count only that case's preview.
        PreviewGravado preview;
        QObject dono;
        generator::VisualizaLogErros(motorDeTeste, 2025, &dono);
        EXPECT_EQ(preview.vezes, 1);
        EXPECT_EQ(preview.pdf, QDir(dir.path()).filePath(c.nome));
    }
}
