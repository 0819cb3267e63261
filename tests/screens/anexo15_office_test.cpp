// The Anexo XV fill with the real engine: LibreOffice, started once for the whole program
// (it is slow to come up), on a template workbook that the office converts from the flat
// XML fixture at test time. Also the engine's own failures (office missing, silent, dying)
// with stand-in programs, and the window opened from the main window's side bar.
#include "screens/UAnexo15.h"
#include "screens/anexo15.h"
#include "screens/workbook.h"

#include "app/BaseDados.h"
#include "app/UPrincipal.h"
#include "app/encerra_programa.h"
#include "app/instalacao_teste.h"
#include "app/uDMImg.h"
#include "platform/ui/messages.h"
#include "support/fixture_db.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <csignal>

using anexo15::Resultado;
using platform::ui::Icon;

namespace {

// ---- the shared office and the template ------------------------------------------------------

std::unique_ptr<screens::WorkbookEngine> g_motor;
std::unique_ptr<testsupport::TempDir> g_pasta;
QString g_modelo;

// Ends the office before the program's own end.
class OfficeEnvironment : public ::testing::Environment {
public:
    void TearDown() override
    {
        g_motor.reset();
        g_pasta.reset();
    }
};
const auto *const g_ambiente = ::testing::AddGlobalTestEnvironment(new OfficeEnvironment);

screens::WorkbookEngine &motor()
{
    if (!g_motor) {
        try {
            // a generous start for a machine busy with the other tests
            g_motor = screens::createOfficeEngine({QString(), 300});
        } catch (const screens::EngineUnavailable &e) {
            ADD_FAILURE() << "LibreOffice indisponível (bash scripts/deps.sh instala libreoffice-calc-nogui e "
                             "libreoffice-dev): "
                          << e.what();
            throw;
        }
    }
    return *g_motor;
}

// The court's workbook as the tests know it: the flat XML fixture saved as Excel 97-2003.
const QString &modelo()
{
    if (g_modelo.isEmpty()) {
        g_pasta = std::make_unique<testsupport::TempDir>();
        const QString destino = g_pasta->file(QStringLiteral("modelo.xls"));
        auto pasta = motor().open(testsupport::fixture(QStringLiteral("screens/anexo15_modelo.fods")));
        pasta->saveAsExcel97(destino);
        g_modelo = destino;
    }
    return g_modelo;
}

// The accounting database with the demo's first bimester and the tests' fifth.
const QString &contabilAnexo()
{
    static testsupport::TempDir dir;
    static const QString p = [] {
        const QString caminho = dir.file(QStringLiteral("contabil_anexo15.fdb"));
        testsupport::createDatabase(caminho, testsupport::accountingSql()
                                                 << testsupport::fixture(QStringLiteral("accounting/seed_anexo15.sql"))
                                                 << testsupport::fixture(QStringLiteral("screens/anexo15_fonte.sql")));
        return caminho;
    }();
    return p;
}

// The shared engine, lent to each fill; a hook may stand in front of the save.
class Emprestado : public screens::WorkbookEngine {
public:
    explicit Emprestado(std::function<void(const QString &)> antesDeSalvar = {}) : m_antes(std::move(antesDeSalvar)) {}
    std::unique_ptr<screens::Workbook> open(const QString &path) override
    {
        auto pasta = motor().open(path);
        if (!m_antes)
            return pasta;
        return std::make_unique<Interceptada>(std::move(pasta), m_antes);
    }

private:
    class Interceptada : public screens::Workbook {
    public:
        Interceptada(std::unique_ptr<screens::Workbook> p, std::function<void(const QString &)> antes)
            : m_p(std::move(p)), m_antes(std::move(antes))
        {}
        bool isExcel97() const override { return m_p->isExcel97(); }
        int sheetCount() const override { return m_p->sheetCount(); }
        QString sheetName(int s) const override { return m_p->sheetName(s); }
        void activateSheet(int s) override { m_p->activateSheet(s); }
        std::optional<double> number(int s, int r, int c) const override { return m_p->number(s, r, c); }
        bool hasFormula(int s, int r, int c) const override { return m_p->hasFormula(s, r, c); }
        QString formatCode(int s, int r, int c) const override { return m_p->formatCode(s, r, c); }
        void setNumber(int s, int r, int c, double v) override { m_p->setNumber(s, r, c, v); }
        void recalculate() override { m_p->recalculate(); }
        void saveAsExcel97(const QString &path) override
        {
            m_antes(path);
            m_p->saveAsExcel97(path);
        }

    private:
        std::unique_ptr<screens::Workbook> m_p;
        std::function<void(const QString &)> m_antes;
    };
    std::function<void(const QString &)> m_antes;
};

int aba(const screens::Workbook &p, const char *nome)
{
    for (int i = 0; i < p.sheetCount(); ++i)
        if (p.sheetName(i) == QString::fromUtf8(nome))
            return i;
    return -1;
}

QByteArray le(const QString &p)
{
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

class Anexo15Office : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_THROW(modelo());
        screens::setEngineFactory([this] { return std::make_unique<Emprestado>(antesDeSalvar); });
        caminho = dir.file(QStringLiteral("Anexo XV 2025.xls"));
        ASSERT_TRUE(QFile::copy(modelo(), caminho));
        conn.params().database = contabilAnexo();
        conn.params().user = QString::fromLatin1(testsupport::kDbUser);
        conn.params().password = QString::fromLatin1(testsupport::kDbPassword);
        conn.open();
        ambiente.exercicio = [] { return QStringLiteral("2025"); };
        ambiente.fonte = [this](int b) { return anexo15::LeFonte(conn, b); };
        ambiente.abre = [this](const QString &p) {
            abertos << p;
            return true;
        };
    }
    void TearDown() override { screens::setEngineFactory(nullptr); }

    QStringList mensagens() const
    {
        QStringList t;
        for (const auto &m : rec.shown())
            t << m.text;
        return t;
    }
    QStringList arquivosDaPasta() const
    {
        QStringList l = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        l.sort();
        return l;
    }

    platform::ui::RecordingMessageService rec;
    platform::ui::ScopedMessageService guarda{rec};
    testsupport::TempDir dir;
    QString caminho;
    Intercept_FireDAC::TFDConnection conn;
    anexo15::Ambiente ambiente;
    QStringList abertos;
    std::function<void(const QString &)> antesDeSalvar;
};

TEST_F(Anexo15Office, TemplateConvertedByTheOfficeHoldsTheSheetsFormatsAndFormula)
{
    auto p = motor().open(modelo());
    EXPECT_TRUE(p->isExcel97());
    ASSERT_EQ(p->sheetCount(), 3);
    const int fev = aba(*p, "Relação DC-RC Fev 2025");
    ASSERT_GE(fev, 0);
    EXPECT_TRUE(p->hasFormula(fev, 24, 3));
    EXPECT_TRUE(p->hasFormula(fev, 12, 3));
    EXPECT_FALSE(p->hasFormula(fev, 13, 3));
    EXPECT_EQ(p->number(fev, 24, 3), 0.0);
    EXPECT_EQ(p->number(fev, 28, 3), 95.0);
    EXPECT_EQ(p->number(fev, 13, 3), std::nullopt); // empty
    EXPECT_EQ(p->number(fev, 13, 2), std::nullopt); // text
    EXPECT_EQ(p->formatCode(fev, 13, 3), QStringLiteral("#,##0.00"));
    EXPECT_EQ(p->formatCode(fev, 28, 4), QStringLiteral("0.00"));
    EXPECT_EQ(p->formatCode(fev, 24, 3), QStringLiteral("0.00%"));
}

TEST_F(Anexo15Office, FillsBothHalvesOfTheYearKeepingFormatsAndUpdatingTheFormula)
{
    EXPECT_EQ(anexo15::Preenche(caminho, 1, ambiente), Resultado::Preenchida);
    EXPECT_EQ(anexo15::Preenche(caminho, 5, ambiente), Resultado::Preenchida);
    EXPECT_EQ(mensagens(), (QStringList{QStringLiteral("Planilha preenchida com Sucesso!"),
                                        QStringLiteral("Planilha preenchida com Sucesso!")}));
    EXPECT_EQ(abertos, (QStringList{caminho, caminho}));
    EXPECT_EQ(arquivosDaPasta(), QStringList{QStringLiteral("Anexo XV 2025.xls")});

    auto p = motor().open(caminho);
    EXPECT_TRUE(p->isExcel97());
    const int fev = aba(*p, "Relação DC-RC Fev 2025"), jun = aba(*p, "Relação DC-RC Jun 2025"),
              out = aba(*p, "Relação DC-RC Out 2025");
    ASSERT_GE(fev, 0);
    ASSERT_GE(out, 0);
    auto n = [&](int s, int r, int c) { return p->number(s, r, c).value_or(-1); };

    // first bimester: B1..B6 and TOTAL of a revenue line
    const double r13[] = {207, 211, 215, 219, 223, 203, 203};
    for (int c = 3; c <= 9; ++c)
        EXPECT_DOUBLE_EQ(n(fev, 13, c), r13[c - 3]) << c;
    EXPECT_EQ(p->number(fev, 13, 10), std::nullopt);
    // an expense line of rows 19 and 20 has J to L, the next ones do not
    EXPECT_DOUBLE_EQ(n(fev, 19, 10), 500);
    EXPECT_DOUBLE_EQ(n(fev, 19, 11), 20);
    EXPECT_DOUBLE_EQ(n(fev, 19, 12), 676.91);
    EXPECT_DOUBLE_EQ(n(fev, 20, 10), 300);
    EXPECT_DOUBLE_EQ(n(fev, 21, 9), 19.40);
    EXPECT_EQ(p->number(fev, 21, 10), std::nullopt);
    // the report's totals (CODIGO 1 and 4) did not replace the sheet's own
    EXPECT_TRUE(p->hasFormula(fev, 12, 3));
    EXPECT_TRUE(p->hasFormula(fev, 18, 3));
    EXPECT_DOUBLE_EQ(n(fev, 12, 3), 207 + 100 + 20);
    // the ratio of what was written, and its excess over the 95 % limit
    EXPECT_NEAR(n(fev, 24, 3), 0.97, 1e-12);
    for (int c = 4; c <= 6; ++c)
        EXPECT_NEAR(n(fev, 28, c), 2, 1e-9) << c;
    // formats kept
    EXPECT_EQ(p->formatCode(fev, 13, 3), QStringLiteral("#,##0.00"));
    EXPECT_EQ(p->formatCode(fev, 19, 12), QStringLiteral("#,##0.00"));
    EXPECT_EQ(p->formatCode(fev, 28, 4), QStringLiteral("0.00"));

    // fifth bimester, three rows higher: revenue line 13 on row 10, expense line 19 on row 16
    const double r10[] = {2023, 2003, 2007, 2011, 2015, 2019, 9078};
    for (int c = 3; c <= 9; ++c)
        EXPECT_DOUBLE_EQ(n(out, 10, c), r10[c - 3]) << c;
    EXPECT_DOUBLE_EQ(n(out, 16, 3), 2300);
    EXPECT_DOUBLE_EQ(n(out, 16, 12), 2025);
    EXPECT_EQ(p->number(out, 13, 3), std::nullopt);
    // well below the limit: nothing beside it
    EXPECT_LT(n(out, 21, 3), 0.95);
    EXPECT_EQ(p->number(out, 25, 4), std::nullopt);
    // the sheet of another bimester is untouched
    EXPECT_EQ(p->number(jun, 13, 3), std::nullopt);
}

TEST_F(Anexo15Office, NoDataAndMissingSheetSaveTheWorkbookUnchangedAndOpenIt)
{
    EXPECT_EQ(anexo15::Preenche(caminho, 3, ambiente), Resultado::SemDados);
    EXPECT_EQ(anexo15::Preenche(caminho, 2, ambiente), Resultado::SemAba);
    EXPECT_EQ(mensagens(), (QStringList{anexo15::kMsgSemDados,
                                        QStringLiteral("A aba \"Relação DC-RC Ab 2025\" não foi encontrada na planilha.")}));
    EXPECT_EQ(abertos, (QStringList{caminho, caminho}));
    auto p = motor().open(caminho);
    EXPECT_TRUE(p->isExcel97());
    EXPECT_EQ(p->sheetCount(), 3);
    const int jun = aba(*p, "Relação DC-RC Jun 2025");
    for (int r = 13; r <= 23; ++r)
        if (r != 18) {
            EXPECT_EQ(p->number(jun, r, 3), std::nullopt) << r;
        }
    EXPECT_EQ(p->number(jun, 24, 3), 0.0);
    EXPECT_EQ(p->number(jun, 28, 4), std::nullopt);
}

TEST_F(Anexo15Office, AFailedSaveLeavesTheOriginalByteForByte)
{
    const QByteArray antes = le(caminho);
    // the office's target turns into a folder just before it writes
    QString alvo;
    antesDeSalvar = [&](const QString &p) {
        alvo = p;
        QFile::remove(p);
        QDir().mkpath(p);
    };
    EXPECT_EQ(anexo15::Preenche(caminho, 1, ambiente), Resultado::Erro);
    EXPECT_EQ(mensagens(), QStringList{anexo15::kMsgErro});
    EXPECT_EQ(rec.shown()[0].icon, Icon::Error);
    EXPECT_EQ(le(caminho), antes);
    EXPECT_TRUE(abertos.isEmpty());
    EXPECT_EQ(QFileInfo(alvo).absolutePath(), dir.path());
    QStringList esperado{QFileInfo(alvo).fileName(), QStringLiteral("Anexo XV 2025.xls")};
    esperado.sort();
    EXPECT_EQ(arquivosDaPasta(), esperado);
}

TEST_F(Anexo15Office, OnlyAnExcel97WorkbookIsWrittenWhateverTheCaseOfItsExtension)
{
    // a text file that the office would gladly open as a document
    const QString texto = dir.file(QStringLiteral("texto.xls"));
    {
        QFile f(texto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("RECEITA;DESPESA\n1;2\n");
    }
    // a spreadsheet of another format under the expected extension
    const QString ods = dir.file(QStringLiteral("outra.xls"));
    ASSERT_TRUE(QFile::copy(testsupport::fixture(QStringLiteral("screens/anexo15_modelo.fods")), ods));
    for (const QString &p : {texto, ods}) {
        SCOPED_TRACE(p.toStdString());
        rec.clear();
        const QByteArray antes = le(p);
        EXPECT_EQ(anexo15::Preenche(p, 1, ambiente), Resultado::Erro);
        EXPECT_EQ(mensagens(), QStringList{anexo15::kMsgErro});
        EXPECT_EQ(le(p), antes);
    }
    EXPECT_TRUE(abertos.isEmpty());

    rec.clear();
    const QString maiusculas = dir.file(QStringLiteral("ANEXO.XLS"));
    ASSERT_TRUE(QFile::copy(modelo(), maiusculas));
    EXPECT_EQ(anexo15::Preenche(maiusculas, 1, ambiente), Resultado::Preenchida);
    auto p = motor().open(maiusculas);
    EXPECT_TRUE(p->isExcel97());
    EXPECT_DOUBLE_EQ(p->number(aba(*p, "Relação DC-RC Fev 2025"), 13, 3).value_or(-1), 207);
    EXPECT_EQ(arquivosDaPasta(), (QStringList{QStringLiteral("ANEXO.XLS"), QStringLiteral("Anexo XV 2025.xls"),
                                              QStringLiteral("outra.xls"), QStringLiteral("texto.xls")}));
}

// ---- the engine's own failures, with stand-in office programs -----------------------------------

class OfficeFalha : public ::testing::Test {
protected:
    // A stand-in for soffice.bin: a shell script with the given body.
    QString programa(const QString &corpo)
    {
        const QString p = dir.file(QStringLiteral("soffice.bin"));
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("#!/bin/sh\n" + corpo + "\n").toUtf8());
        f.close();
        QFile::setPermissions(p, QFile::permissions(p) | QFileDevice::ExeOwner);
        return p;
    }
    // The message of the engine that cannot run.
    static QString falha(const QString &programa, int segundos = 5)
    {
        try {
            auto m = screens::createOfficeEngine({programa, segundos});
            m->open(testsupport::fixture(QStringLiteral("screens/anexo15_modelo.fods")));
        } catch (const screens::EngineUnavailable &e) {
            return QString::fromUtf8(e.what());
        } catch (const std::exception &e) {
            return QStringLiteral("outro erro: ") + QString::fromUtf8(e.what());
        }
        return QStringLiteral("abriu");
    }
    testsupport::TempDir dir;
};

TEST_F(OfficeFalha, MissingSilentAndDyingOfficesGiveClearMessages)
{
    EXPECT_EQ(falha(dir.file(QStringLiteral("nao_instalado/soffice.bin"))),
              QStringLiteral("O LibreOffice Calc não está instalado neste computador; ele é necessário para preencher a "
                             "planilha."));

    // never listens: waited for up to the limit, then ended
    const QString pid = dir.file(QStringLiteral("pid"));
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(falha(programa(QStringLiteral("echo $$ > '%1'\nexec sleep 300").arg(pid)), 2),
              QStringLiteral("O LibreOffice não respondeu em 2 segundos; a planilha não foi alterada."));
    EXPECT_LT(t.elapsed(), 30000);
    const int processo = le(pid).trimmed().toInt();
    ASSERT_GT(processo, 0);
    EXPECT_NE(::kill(processo, 0), 0) << "o programa ficou rodando";

    // asks for the restart after setting up its profile, then fails: started twice
    const QString vezes = dir.file(QStringLiteral("vezes"));
    EXPECT_EQ(falha(programa(QStringLiteral("echo x >> '%1'\n[ $(wc -l < '%1') -ge 2 ] && exit 3\nexit 81").arg(vezes))),
              QStringLiteral("O LibreOffice encerrou ao iniciar (código 3); a planilha não foi alterada."));
    EXPECT_EQ(le(vezes), QByteArray("x\nx\n"));
}

// ---- the window from the side bar ----------------------------------------------------------------

TEST(Anexo15Janela, SideBarOpensTheWindowThatFillsTheWorkbook)
{
    platform::ui::RecordingMessageService rec;
    platform::ui::ScopedMessageService guarda{rec};
    ASSERT_NO_THROW(modelo());
    setEncerraPrograma([](int) {});
    TDM::setVerificaBibliotecaCliente(nullptr);
    testapp::Instalacao inst(true, contabilAnexo());
    testsupport::TempDir dir;
    const QString caminho = dir.file(QStringLiteral("anexo.xls"));
    ASSERT_TRUE(QFile::copy(modelo(), caminho));
    QStringList abertos;
    setAbrePlanilha([&](const QString &p) {
        abertos << p;
        return true;
    });
    screens::setEngineFactory([] { return std::make_unique<Emprestado>(); });
    {
        TDM dm;
        TDMImg img;
        TFrmPrincipal principal;
        JanelasPrincipal janelas;
        janelas.anexo15 = &AbreAnexo15;
        setJanelasPrincipal(janelas);

        struct Visto {
            QString titulo, grupo, rotulo, gerar, cancelar;
            QStringList itens;
            int item = -1;
            bool iconeGerar = false;
        } visto;
        QTimer::singleShot(0, [&] {
            TfrmAnexo15 *j = frmAnexo15;
            ASSERT_NE(j, nullptr);
            EXPECT_TRUE(j->isModal());
            visto.titulo = j->PnTitulo->text();
            visto.grupo = j->GbBimestre->title();
            visto.rotulo = j->LblCaminho->text();
            visto.gerar = j->BtnGerar->text();
            visto.cancelar = j->BtnCancelar->text();
            for (int i = 0; i < j->combobim->count(); ++i)
                visto.itens << j->combobim->itemText(i);
            visto.item = j->combobim->currentIndex();
            visto.iconeGerar = !j->BtnGerar->icon().isNull();
            j->EdtLocal->setText(caminho);
            j->BtnGerar->click();
            j->BtnCancelar->click();
        });
        principal.btnPlanilha->click();

        EXPECT_EQ(frmAnexo15, nullptr);
        EXPECT_EQ(visto.titulo, QStringLiteral("       Art 167-A da CF - Receitas/Despesas Correntes "));
        EXPECT_EQ(visto.grupo, QStringLiteral("Bimestre de Referência"));
        EXPECT_EQ(visto.rotulo, QStringLiteral("Informe o Caminho da Planilha"));
        EXPECT_EQ(visto.gerar, QStringLiteral("&Gerar"));
        EXPECT_EQ(visto.cancelar, QStringLiteral("Cancela&r"));
        EXPECT_EQ(visto.itens,
                  (QStringList{QStringLiteral("1 - Janeiro - Fevereiro"), QStringLiteral("2 - Março - Abril"),
                               QStringLiteral("3 - Maio - Junho"), QStringLiteral("4 - Julho -  Agosto"),
                               QStringLiteral("5 - Setembro - Outubro "), QStringLiteral("6 - Novembro - Dezembro")}));
        EXPECT_EQ(visto.item, 0);
        EXPECT_TRUE(visto.iconeGerar);
    }
    setJanelasPrincipal({});
    setAbrePlanilha(nullptr);
    screens::setEngineFactory(nullptr);
    setEncerraPrograma(nullptr);

    QStringList textos;
    for (const auto &m : rec.shown())
        textos << m.text;
    EXPECT_EQ(textos, QStringList{QStringLiteral("Planilha preenchida com Sucesso!")});
    EXPECT_EQ(abertos, QStringList{caminho});
    auto p = motor().open(caminho);
    EXPECT_DOUBLE_EQ(p->number(aba(*p, "Relação DC-RC Fev 2025"), 13, 3).value_or(-1), 207);
}

} // namespace
