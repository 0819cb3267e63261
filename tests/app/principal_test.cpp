// The main window: its side bar, status bar and title, the exit button and the portal
// button; and on fixture installations the show step with its checks, the amendment
// numbering and the revenue warning.
#include "app/Aguarde.h"
#include "app/BaseDados.h"
#include "app/Funcoes.h"
#include "app/TrataErros.h"
#include "app/UPrincipal.h"
#include "app/encerra_programa.h"
#include "app/uDMImg.h"
#include "support/instalacao_teste.h"
#include "platform/text/inifile.h"
#include "platform/ui/desktop.h"
#include "platform/ui/groupbar.h"
#include "platform/ui/marquee.h"
#include "platform/ui/messages.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QToolButton>
#include <map>

using platform::ui::Icon;

namespace {

// Fixture for every test here: each test runs with a recording message service in place of real
// dialogs, and with a program-ending hook that only stores the exit code. TearDown then checks
// that the test left no data module or main window alive.
class PrincipalTest : public ::testing::Test {
protected:
    // The hook replaces the real program end, so a check that would stop the program leaves the
    // code in encerrou and the test keeps running.
    void SetUp() override
    {
        setEncerraPrograma([this](int codigo) { encerrou = codigo; });
        // Clears the data module's client-library check so that constructing TDM on a fixture
        // installation does not depend on it.
        TDM::setVerificaBibliotecaCliente(nullptr);
    }
    // Puts back the default hooks that tests may have replaced, so one test's window factories or
    // URL opener never reach the next test.
    void TearDown() override
    {
        setEncerraPrograma(nullptr);
        setAbreEndereco(nullptr);
        setJanelasPrincipal({});
        // DM and FrmPrincipal are globals set while a TDM or TFrmPrincipal is alive; both must be
        // null here, which proves each test destroyed every instance it created.
        ASSERT_EQ(DM, nullptr);
        ASSERT_EQ(FrmPrincipal, nullptr);
    }
    // Joins every recorded message as "caption: text", separated by " | ". Failing assertions
    // print it, so an unexpected dialog shows up in the test output.
    QString textos() const
    {
        QStringList t;
        for (const auto &m : rec.shown())
            t << m.caption + QStringLiteral(": ") + m.text;
        return t.join(QStringLiteral(" | "));
    }

    // Every dialog the code under test shows is captured here rather than displayed. Answers given
    // in advance with queueAnswer are returned in order.
    platform::ui::RecordingMessageService rec;
    // Installs rec for the fixture's lifetime. Members are destroyed in reverse order, so the
    // guard, declared after rec, is removed before rec goes away.
    platform::ui::ScopedMessageService guard{rec};
    // -1 means the program-ending hook was never called; a check that stops the program sets it to
    // the code it passes (1 in the tests below).
    int encerrou = -1;
};

// A program folder of its own, without a database, for the window's own behaviour.
class PastaSimples {
public:
    // m_dir is constructed before this body runs, so its path is valid when it becomes the program
    // folder; the destructor resets the folder to an empty string.
    PastaSimples() { setPastaPrograma(m_dir.path()); }
    ~PastaSimples() { setPastaPrograma(QString()); }
    QString arquivo(const QString &nome) const { return m_dir.file(nome); }
    // Creates an empty file of that name in the program folder. Its presence alone is what the
    // title and log tests look for.
    void cria(const QString &nome) const
    {
        QFile f(arquivo(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

private:
    testsupport::TempDir m_dir;
};

} // namespace

// Checks, for each side-bar button, which group holds it, its caption including trailing spaces,
// its tooltip, whether it is visible and its hand cursor. It then checks the three group captions
// and the fixed sizes of the panels.
TEST_F(PrincipalTest, SideBarHoldsTheGroupsButtonsCaptionsAndHints)
{
    PastaSimples pasta;
    TFrmPrincipal w;
    struct Botao {
        const char *nome, *grupo, *titulo, *dica;
        bool visivel;
    };
    // Only btnClassif and btnDotacao are expected to be hidden. Captions are compared exactly, so
    // padding spaces and the "&" accelerator markers are part of the expected text.
    const Botao botoes[] = {
        {"BtnGerar", "GrGerar", "Gerador  Mensal ",
         "Gerar os arquivos de remessa \"Abertura de Exercício\" e \"Movimento Mensal\"", true},
        {"BtnErros", "GrGerar", " Log de Erros      ", "Relatório de erros.", true},
        {"BtnSite", "GrGerar", "E-Contas", "Site do E-Contas", true},
        {"BtnEntidade", "RzGroup1", "Entidades          ", "", true},
        {"BtnRec", "RzGroup1", "&Receitas                ",
         "Manutenção de Receitas.\nPreencher Nº de Documento e Tipo de Documento Financeiro por Grid.", true},
        {"btnRestos", "RzGroup1", "Restos à &Pagar     ",
         "Manutenção de Restos à Pagar.\nPreencher Nº de Liquidação de acordo com o exercício anterior.", true},
        {"btnClassif", "RzGroup1", "Classif. das Contas", "", false},
        {"btnDotacao", "RzGroup1", "Dotações", "", false},
        {"btnPlanilha", "RzGroup2", "Anexo XV", "", true},
    };
    for (const Botao &b : botoes) {
        SCOPED_TRACE(b.nome);
        auto *bt = w.findChild<QToolButton *>(QString::fromUtf8(b.nome));
        ASSERT_NE(bt, nullptr);
        auto *grupo = w.findChild<platform::ui::Group *>(QString::fromUtf8(b.grupo));
        ASSERT_NE(grupo, nullptr);
        // The button must sit somewhere inside its group, not only be found somewhere in the
        // window.
        EXPECT_TRUE(grupo->isAncestorOf(bt));
        EXPECT_EQ(bt->text(), QString::fromUtf8(b.titulo));
        EXPECT_EQ(bt->toolTip(), QString::fromUtf8(b.dica));
        // isHidden reflects the button's own flag, so this holds even though the window is never
        // shown.
        EXPECT_EQ(!bt->isHidden(), b.visivel);
        EXPECT_EQ(bt->cursor().shape(), Qt::PointingHandCursor);
    }
    const std::map<QString, QString> grupos{{QStringLiteral("GrGerar"), QStringLiteral("Gerador E-Contas")},
                                            {QStringLiteral("RzGroup1"), QStringLiteral("Configurações")},
                                            {QStringLiteral("RzGroup2"), QStringLiteral("Utilitários")}};
    // Exactly three groups are expected. grupos.at throws for any other objectName, which also
    // fails the test.
    ASSERT_EQ(w.GrPrinc->groups().size(), 3);
    for (auto *g : w.GrPrinc->groups())
        EXPECT_EQ(g->caption(), grupos.at(g->objectName()));
    EXPECT_TRUE(w.GrPrinc->exclusive());
    EXPECT_EQ(w.PnBotoes->width(), 164);
    EXPECT_EQ(w.PnTopo->height(), 71);
    EXPECT_EQ(w.SbSair->text(), QStringLiteral("Sair"));
    EXPECT_EQ(w.SbSair->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    // the banner came through the JPEG decoder
    ASSERT_FALSE(w.ImgBanner->pixmap().isNull());
    // The banner is as tall as the top panel (71), so it fills PnTopo with no gap.
    EXPECT_EQ(w.ImgBanner->pixmap().height(), 71);
}

// Before any database is read, the status bar shows the court's name in a marquee that ticks every
// 50 ms, the clock timer is already running at 100 ms, and the layout pane shows its built-in
// default. The date and time helpers are tested directly with fixed inputs.
TEST_F(PrincipalTest, StatusBarBeforeTheFirstShowingAndItsClocks)
{
    PastaSimples pasta;
    TFrmPrincipal w;
    EXPECT_EQ(w.Tribunal->text(), QStringLiteral("Tribunal de Contas do Estado do Amazonas"));
    EXPECT_EQ(w.Tribunal->interval(), 50);
    EXPECT_TRUE(w.Tribunal->running());
    EXPECT_EQ(w.Relogio.interval(), 100);
    EXPECT_TRUE(w.Relogio.isActive());
    EXPECT_EQ(w.Layout->text(), QStringLiteral("Layout vs. 2018-01-01"));
    // The live clock text is not compared because it changes; two colons are enough to show an
    // h:mm:ss form.
    EXPECT_EQ(w.Hora->text().count(u':'), 2);
    EXPECT_FALSE(w.Data->text().isEmpty());

    struct Caso {
        QDate data;
        const char16_t *extenso;
    };
    // Each case pairs a date with its Portuguese long form, weekday included, across the change of
    // year and from the first day of a month to the sixteenth.
    for (const Caso &c : {Caso{QDate(2025, 1, 3), u"sexta-feira, 3 de janeiro de 2025"},
                          Caso{QDate(2024, 3, 16), u"sábado, 16 de março de 2024"},
                          Caso{QDate(2026, 12, 13), u"domingo, 13 de dezembro de 2026"},
                          Caso{QDate(2025, 9, 1), u"segunda-feira, 1 de setembro de 2025"}})
        EXPECT_EQ(TFrmPrincipal::DataPorExtenso(c.data), QString::fromUtf16(c.extenso));
    // Hours have no leading zero, while minutes and seconds are always two digits: 9:05:07 rather
    // than 09:05:07.
    EXPECT_EQ(TFrmPrincipal::HoraCurta(QTime(9, 5, 7)), QStringLiteral("9:05:07"));
    EXPECT_EQ(TFrmPrincipal::HoraCurta(QTime(23, 59, 0)), QStringLiteral("23:59:00"));
}

// The title is empty until a file named VAZERAV2018 exists in the program folder. Once it does, a
// window built afterwards shows the fixed product text followed by the build info.
TEST_F(PrincipalTest, TitleCarriesTheVersionOnlyWhenTheProgramFileIsInTheProgramFolder)
{
    PastaSimples pasta;
    {
        TFrmPrincipal w;
        // This first window is destroyed at the end of its block, before the file is created, so
        // each window reads the folder only when it is constructed.
        EXPECT_EQ(w.windowTitle(), QString());
    }
    pasta.cria(QStringLiteral("VAZERAV2018"));
    TFrmPrincipal w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("VOVERER 8.0 - MÓDULO RIVAR-AM Versão : ") + GetBuildInfo());
    // Three dots means the build info has four dot-separated parts.
    EXPECT_EQ(GetBuildInfo().count(u'.'), 3);
}

TEST_F(PrincipalTest, PortalAddressFromTheSettingAndItsDefault)
{
    struct Caso {
        const char *host;
        const char *endereco;
    };
    const Caso casos[] = {
        {"", "https://econtas.tce.am.gov.br/eContas/login.jsf"},
        {"  ", "https://econtas.tce.am.gov.br/eContas/login.jsf"},
        {"econtas.exemplo.gov.br", "https://econtas.exemplo.gov.br/eContas/login.jsf"},
        {"http://10.0.0.5:8080/", "http://10.0.0.5:8080/eContas/login.jsf"},
        {"https://portal.exemplo.gov.br//", "https://portal.exemplo.gov.br/eContas/login.jsf"},
        {"ftp://econtas.exemplo.gov.br", ""},
        {"javascript:alert(1)", ""},
        {"https://", ""},
        {"https://host.exemplo/?x=1", ""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TFrmPrincipal::EnderecoEContas(QString::fromUtf8(c.host)), QString::fromUtf8(c.endereco)) << c.host;
}

// The portal button reads HOST_ECONTAS from section ZUZODIDE2013 of VOVERER.INI and opens the
// resulting address through the replaceable opener. The opener here records each URL and returns
// consegue, so the test can simulate a machine with no browser.
TEST_F(PrincipalTest, PortalButtonOpensTheConfiguredHostOrSaysWhyNot)
{
    PastaSimples pasta;
    TFrmPrincipal w;
    std::vector<QUrl> abertos;
    bool consegue = true;
    setAbreEndereco([&](const QUrl &u) {
        abertos.push_back(u);
        return consegue;
    });
    const QString ini = pasta.arquivo(QStringLiteral("VOVERER.INI"));
    // The INI file exists from here on but has no HOST_ECONTAS key, so the first click must fall
    // back to the default host.
    platform::IniFile(ini).writeString(QStringLiteral("VOVERER"), QStringLiteral("Ano"), QStringLiteral("2025"));

    w.btnSite_Click(); // no key: the default host
    ASSERT_EQ(abertos.size(), 1u);
    EXPECT_EQ(abertos[0].toString(), QStringLiteral("https://econtas.tce.am.gov.br/eContas/login.jsf"));
    EXPECT_TRUE(rec.shown().empty()) << textos().toStdString();

    platform::IniFile(ini).writeString(QStringLiteral("ZUZODIDE2013"), QStringLiteral("HOST_ECONTAS"),
                                       QStringLiteral("econtas.homologa.am.gov.br"));
    w.btnSite_Click();
    ASSERT_EQ(abertos.size(), 2u);
    EXPECT_EQ(abertos[1].toString(), QStringLiteral("https://econtas.homologa.am.gov.br/eContas/login.jsf"));

    // The opener still records this attempt, which brings abertos to 3. The failure then has to
    // surface as a message that names the address.
    consegue = false; // no browser: say so instead of doing nothing
    w.btnSite_Click();
    ASSERT_EQ(rec.shown().size(), 1u);
    EXPECT_TRUE(rec.shown()[0].text.contains(QStringLiteral("econtas.homologa.am.gov.br/eContas/login.jsf")));

    rec.clear();
    platform::IniFile(ini).writeString(QStringLiteral("ZUZODIDE2013"), QStringLiteral("HOST_ECONTAS"),
                                       QStringLiteral("ftp://x"));
    w.btnSite_Click();
    // Still 3: an unusable setting is rejected before the opener is called, and the message names
    // the key to correct.
    EXPECT_EQ(abertos.size(), 3u); // nothing opened for an unusable setting
    ASSERT_EQ(rec.shown().size(), 1u);
    EXPECT_TRUE(rec.shown()[0].text.contains(QStringLiteral("HOST_ECONTAS")));
}

// SbSairClick asks "Deseja sair do Sistema?" with Yes and No, No being the default. When an MDI
// child is open, the same click instead closes that child and asks nothing. Only an answer of Yes
// hides the main window.
TEST_F(PrincipalTest, ExitButtonAsksWithNoAsDefaultOrClosesTheOpenChildWithoutAsking)
{
    PastaSimples pasta;
    TFrmPrincipal w;
    w.setAttribute(Qt::WA_DontShowOnScreen);
    // With no database the show step reports an error to rec. That message is cleared so that only
    // the exit dialogs are counted below.
    w.show(); // without a database the show step only reports its error
    ASSERT_TRUE(w.isVisible());
    rec.clear();

    rec.queueAnswer(platform::ui::No);
    w.SbSairClick();
    ASSERT_EQ(rec.shown().size(), 1u);
    const auto &m = rec.shown()[0];
    EXPECT_EQ(m.caption, QStringLiteral("Atenção"));
    EXPECT_EQ(m.text, QStringLiteral("Deseja sair do Sistema?"));
    EXPECT_EQ(m.icon, Icon::None);
    EXPECT_EQ(m.buttons, platform::ui::Buttons(platform::ui::Yes | platform::ui::No));
    EXPECT_EQ(m.defaultButton, platform::ui::No);
    EXPECT_TRUE(w.isVisible()); // No keeps the program running

    // an open child is closed and freed, and nothing is asked
    rec.clear();
    // QPointer becomes null when its object is deleted, which lets the test see that the child and
    // its frame were freed rather than just hidden.
    QPointer<QWidget> filha = new QWidget;
    QPointer<QMdiSubWindow> sub = w.AreaMDI->addSubWindow(filha);
    sub->show();
    w.SbSairClick();
    EXPECT_TRUE(rec.shown().empty()) << textos().toStdString();
    // The closed child is deleted by deferred deletion, so posted DeferredDelete events must be
    // processed before the pointers can be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sub.isNull());
    EXPECT_TRUE(filha.isNull());
    EXPECT_TRUE(w.isVisible());

    // Yes closes the window
    rec.queueAnswer(platform::ui::Yes);
    w.SbSairClick();
    EXPECT_EQ(rec.shown().size(), 1u);
    EXPECT_FALSE(w.isVisible());
}

// Replaces the main window's child factories so clicks can be observed. geracao records the
// exercise and returns a numbered widget, and logErros records the exercise negated. The
// installation's exercise is 2025.
TEST_F(PrincipalTest, GenerationButtonKeepsOneChildAndErrorButtonNeedsTheLogFile)
{
    testapp::Instalacao inst;
    TDM dm;
    TFrmPrincipal w;
    w.setAttribute(Qt::WA_DontShowOnScreen);
    std::vector<int> exercicios;
    JanelasPrincipal j;
    j.geracao = [&](int exercicio) {
        exercicios.push_back(exercicio);
        auto *janela = new QWidget;
        janela->setObjectName(QStringLiteral("Geracao%1").arg(exercicios.size()));
        return janela;
    };
    j.logErros = [&](int exercicio, QObject *dono) {
        exercicios.push_back(-exercicio);
        EXPECT_EQ(dono, &w);
    };
    setJanelasPrincipal(j);
    // The MDI area is shown so that the new child's maximised state can be checked.
    w.AreaMDI->show();

    // Two clicks call the factory twice, but the first child is closed when the second opens;
    // after deferred deletion only Geracao2 remains, maximised. Updates must be enabled again
    // afterwards.
    w.BtnGerarClick();
    w.BtnGerarClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(exercicios, (std::vector<int>{2025, 2025}));
    ASSERT_EQ(w.AreaMDI->subWindowList().size(), 1);
    EXPECT_EQ(w.AreaMDI->subWindowList()[0]->widget()->objectName(), QStringLiteral("Geracao2"));
    EXPECT_TRUE(w.AreaMDI->subWindowList()[0]->isMaximized());
    EXPECT_TRUE(w.updatesEnabled());

    // LOG_ERROS.XML is looked for in the program folder. If it is missing, an error message with
    // this exact text is shown and logErros is never called, so exercicios still holds two
    // entries.
    w.BtnErrosClick(); // no LOG_ERROS.XML
    ASSERT_EQ(rec.shown().size(), 1u);
    EXPECT_EQ(rec.shown()[0].text, QStringLiteral("Arquivo de Log não Econtrado!"));
    EXPECT_EQ(rec.shown()[0].caption, QStringLiteral("Atenção"));
    EXPECT_EQ(rec.shown()[0].icon, Icon::Error);
    EXPECT_EQ(exercicios.size(), 2u);

    QFile log(PastaPrograma() + QStringLiteral("LOG_ERROS.XML"));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.close();
    // With the file present (even empty), logErros receives 2025, recorded as -2025, and the
    // window is its owner; no further message is shown.
    w.BtnErrosClick();
    EXPECT_EQ(exercicios.back(), -2025);
    EXPECT_EQ(rec.shown().size(), 1u);
}

// TDMImg and TFrmAguarde each register themselves in a global (DMImg, FrmAguarde) while alive.
// DMImg is expected to be null again once the image module is destroyed.
TEST_F(PrincipalTest, ImageListsAndWaitWindow)
{
    {
        TDMImg img;
        EXPECT_EQ(DMImg, &img);
        struct Lista {
            const platform::ui::TImageList &lista;
            int tamanho, total;
        };
        // Each entry gives a list's icon size and count. Both lists named 26x26 are expected to
        // hold 24-pixel icons, and every icon must render at exactly that size.
        const Lista listas[] = {{img.Img16x16, 16, 45},       {img.ImgImpressao, 24, 6},      {img.ImgCadastro32x32, 32, 34},
                                {img.Img24x24, 24, 15},       {img.ImgCadastro26x26, 24, 16}, {img.ImgGeral32x32, 32, 64},
                                {img.ImgGeral26x26, 24, 123}, {img.ImgGeral48x48, 48, 2}};
        for (const Lista &l : listas) {
            SCOPED_TRACE(l.lista.name().toStdString());
            EXPECT_EQ(l.lista.size(), l.tamanho);
            ASSERT_EQ(l.lista.count(), l.total);
            for (int i = 0; i < l.total; ++i)
                EXPECT_EQ(l.lista.icon(i).pixmap(l.tamanho, l.tamanho).size(), QSize(l.tamanho, l.tamanho));
        }
        // the glyphs other windows take by index differ from their neighbours
        EXPECT_NE(img.ImgGeral26x26.icon(34).pixmap(24).toImage(), img.ImgGeral26x26.icon(33).pixmap(24).toImage());
        EXPECT_NE(img.ImgImpressao.icon(0).pixmap(24).toImage(), img.ImgImpressao.icon(1).pixmap(24).toImage());
        EXPECT_NE(img.ImgCadastro26x26.icon(2).pixmap(24).toImage(), img.ImgCadastro26x26.icon(3).pixmap(24).toImage());
        // Index 45 is one past the end of a 45-icon list, and an out-of-range index gives a null
        // icon.
        EXPECT_TRUE(img.Img16x16.icon(45).isNull());
    }
    EXPECT_EQ(DMImg, nullptr);

    // The wait window is 682 x 99, frameless and always on top. Showing it sets a busy override
    // cursor, and hiding it removes that cursor again.
    TFrmAguarde a;
    EXPECT_EQ(FrmAguarde, &a);
    EXPECT_EQ(a.size(), QSize(682, 99));
    EXPECT_EQ(a.LblAviso->text(), QStringLiteral("  Aguarde..."));
    EXPECT_EQ(a.lblTitulo->text(), QStringLiteral("  Aguarde..."));
    EXPECT_FALSE(a.progresso->isTextVisible());
    EXPECT_TRUE(a.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(a.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    a.show();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    // The count is capped at the total: six increments against a total of 4 leave the bar at 4.
    a.setTotal(4);
    for (int i = 0; i < 6; ++i)
        a.incrementa();
    EXPECT_EQ(a.progresso->value(), 4);
    a.hide();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// ---- the show step on fixture installations ------------------------------------------

namespace {

// The installation with the court's revenue table in place and extra amendments.
class InstalacaoPrincipal : public testapp::Instalacao {
public:
    // Copies the court's revenue table into the installation's TD folder. With comReceitas false
    // the file is absent, which makes the start-up check end the program.
    explicit InstalacaoPrincipal(bool comReceitas = true)
    {
        if (comReceitas)
            QFile::copy(testsupport::fixture(QStringLiteral("tabdef/AM_RECEITAS_2015.xml")),
                        CaminhoDB(QStringLiteral("TD")) + QStringLiteral("AM_RECEITAS_2015.xml"));
    }
};

struct Aditivo {
    QString contrato, termo;
    QDate data;
    // Per contract and term, SEQ_TERMO is the amendment's number; NULL rows are the ones the show
    // step numbers.
    qint64 seq; // -1: NULL
};

// Reads every amendment in primary-key order, so element i is the row with key i + 1 and the
// result can be compared with kNumerados and kIntactos by position.
std::vector<Aditivo> aditivos(TDM &dm)
{
    Intercept_FireDAC::TFDQuery q(QStringLiteral("q"), &dm.Conexao);
    q.setSQL(
        QStringLiteral("SELECT CONTRATO, TERMO, DTLAN, SEQ_TERMO FROM CONTRATOSADITAMENTO ORDER BY PK_CONTRATOSADITAMENTO"));
    q.open();
    std::vector<Aditivo> r;
    for (q.first(); !q.eof(); q.next())
        r.push_back({q.fieldByName(QStringLiteral("CONTRATO")).asString(), q.fieldByName(QStringLiteral("TERMO")).asString(),
                     q.fieldByName(QStringLiteral("DTLAN")).asDate(),
                     q.fieldByName(QStringLiteral("SEQ_TERMO")).isNull()
                         ? -1
                         : q.fieldByName(QStringLiteral("SEQ_TERMO")).asInteger()});
    return r;
}

// Only the SEQ_TERMO values of aditivos, still in primary-key order.
std::vector<qint64> sequencias(TDM &dm)
{
    std::vector<qint64> r;
    for (const auto &a : aditivos(dm))
        r.push_back(a.seq);
    return r;
}

// Rows 1 and 2 come with the seed (one contract, two terms, both unnumbered).
const char *const kAditivos = "INSERT INTO CONTRATOSADITAMENTO (PK_CONTRATOSADITAMENTO, CONTRATO, TERMO, DTLAN, SEQ_TERMO) "
                              "VALUES (3, 'C-10', 'T1', '2025-06-01', 2);\n"
                              "INSERT INTO CONTRATOSADITAMENTO (PK_CONTRATOSADITAMENTO, CONTRATO, TERMO, DTLAN, SEQ_TERMO) "
                              "VALUES (4, 'C-10', 'T1', '2025-03-05', NULL);\n"
                              "INSERT INTO CONTRATOSADITAMENTO (PK_CONTRATOSADITAMENTO, CONTRATO, TERMO, DTLAN, SEQ_TERMO) "
                              "VALUES (5, 'C-10', 'T1', '2025-01-05', NULL);\n"
                              "INSERT INTO CONTRATOSADITAMENTO (PK_CONTRATOSADITAMENTO, CONTRATO, TERMO, DTLAN, SEQ_TERMO) "
                              "VALUES (6, 'C-10', 'T1', '2025-02-05', NULL);\n"
                              "INSERT INTO CONTRATOSADITAMENTO (PK_CONTRATOSADITAMENTO, CONTRATO, TERMO, DTLAN, SEQ_TERMO) "
                              "VALUES (7, 'C-20', 'T1', '2025-04-01', NULL);\n"
                              "INSERT INTO CONTRATOSADITAMENTO (PK_CONTRATOSADITAMENTO, CONTRATO, TERMO, DTLAN, SEQ_TERMO) "
                              "VALUES (8, 'C-20', 'T1', '2025-04-01', NULL);\n"
                              "INSERT INTO CONTRATOSADITAMENTO (PK_CONTRATOSADITAMENTO, CONTRATO, TERMO, DTLAN, SEQ_TERMO) "
                              "VALUES (9, 'C-20', 'T2', '2025-04-01', 7);\n"
                              "COMMIT;\n";

// Expected numbers after the show step, by key. Rows already numbered keep their values. In
// C-10/T1 the number 2 is already taken, so the NULL rows get 3, 4 and 5 in date order: January
// (key 5) 3, February (key 6) 4, March (key 4) 5. The two C-20/T1 rows share a date and both
// expect 1. C-20/T2 keeps 7.
const std::vector<qint64> kNumerados{1, 1, 2, 5, 3, 4, 1, 1, 7};
// The values as inserted, expected whenever the numbering step has not run.
const std::vector<qint64> kIntactos{-1, -1, 2, -1, -1, -1, -1, -1, 7};

} // namespace

// A normal start on a fixture installation. It fills the status panes from the database, leaves
// only the utilities group open, numbers the amendments, and removes the wait window and its busy
// cursor.
TEST_F(PrincipalTest, NormalStartFillsThePanesAndNumbersTheAmendmentsPerContractInDateOrder)
{
    InstalacaoPrincipal inst;
    inst.isql(QString::fromUtf8(kAditivos));
    // Creating VAZERAV2018 before the window is built makes the title carry the version.
    QFile(PastaPrograma() + QStringLiteral("VAZERAV2018")).open(QIODevice::WriteOnly);
    TDM dm;
    ASSERT_TRUE(rec.shown().empty()) << textos().toStdString();
    TFrmPrincipal w;
    w.setAttribute(Qt::WA_DontShowOnScreen);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("VOVERER 8.0 - MÓDULO RIVAR-AM Versão : ") + GetBuildInfo());
    w.show();
    // mostrado reports that the show step ran, and encerrado reports that it did not end the
    // program.
    EXPECT_TRUE(w.mostrado());
    EXPECT_FALSE(w.encerrado());
    EXPECT_EQ(encerrou, -1);
    EXPECT_TRUE(rec.shown().empty()) << textos().toStdString(); // 2025: no revenue warning
    EXPECT_EQ(w.Cliente->text(), QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOÃO DO IGARAPÉ"));
    EXPECT_EQ(w.Exercicio->text(), QStringLiteral("EXERC:2025"));
    EXPECT_EQ(w.Versao->text(), QStringLiteral("VRS: ") + GetBuildInfo());
    // This date differs from the default seen before a database is read, so the show step replaced
    // it.
    EXPECT_EQ(w.Layout->text(), QStringLiteral("Layout vs. 2024-01-06"));
    EXPECT_FALSE(w.GrGerar->isOpen());
    EXPECT_FALSE(w.RzGroup1->isOpen());
    EXPECT_TRUE(w.RzGroup2->isOpen());
    EXPECT_EQ(sequencias(dm), kNumerados);
    EXPECT_EQ(FrmAguarde, nullptr); // the wait window is gone
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // a second showing runs nothing again
    ASSERT_TRUE(ExecutaSQL(
        dm.Conexao, QStringLiteral("UPDATE CONTRATOSADITAMENTO SET SEQ_TERMO = NULL WHERE PK_CONTRATOSADITAMENTO = 1")));
    w.hide();
    w.show();
    EXPECT_EQ(sequencias(dm)[0], -1);
}

// For each case a fresh installation is built with its NROSCRIPT and with or without the revenue
// table. When a check fails, one message is shown, the hook gets 1, the window is not left
// visible, and no amendment is numbered.
TEST_F(PrincipalTest, StartUpChecksEndTheProgramBeforeAnyAmendmentIsNumbered)
{
    struct Caso {
        const char *nome;
        int nroscript;
        bool receitas;
        const char *caption;
        const char *texto;
        Icon icone;
        bool encerra;
    };
    const Caso casos[] = {
        {"script 7244", 7244, true, "",
         "A Tabela de Definições (TABDEF) está desatualizada!!!\nEntre no Módulo Principal > Menu Atualização e efetue a "
         "atualização do mesmo!!!",
         Icon::None, true},
        {"script 7245", 7245, true, nullptr, nullptr, Icon::None, false},
        {"no revenue table", 7300, false, "Importante",
         "Atualize os arquivos auxiliares do Tabdef. \"VOVERER - Auxiliares (Tabdef)\" \nNão é possível prosseguir!",
         Icon::Warning, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        rec.clear();
        encerrou = -1;
        // Built inside the loop, so each case's installation, data module and window are destroyed
        // before the next one starts, which TearDown's null checks rely on.
        InstalacaoPrincipal inst(c.receitas);
        inst.isql(QString::fromUtf8(kAditivos)
                  + QStringLiteral("UPDATE VERSAO SET NROSCRIPT = %1;\nCOMMIT;\n").arg(c.nroscript));
        TDM dm;
        ASSERT_TRUE(rec.shown().empty()) << textos().toStdString();
        TFrmPrincipal w;
        w.setAttribute(Qt::WA_DontShowOnScreen);
        w.show();
        if (!c.encerra) {
            EXPECT_TRUE(rec.shown().empty()) << textos().toStdString();
            EXPECT_FALSE(w.encerrado());
            EXPECT_EQ(sequencias(dm), kNumerados);
            continue;
        }
        ASSERT_EQ(rec.shown().size(), 1u) << textos().toStdString();
        const auto &m = rec.shown()[0];
        // An empty expected caption means the message uses the application title, the same caption
        // as a Custom dialog.
        if (*c.caption)
            EXPECT_EQ(m.caption, QString::fromUtf8(c.caption));
        else
            EXPECT_EQ(m.caption, platform::ui::captionOf(platform::ui::DlgType::Custom)); // the application's title
        EXPECT_EQ(m.text, QString::fromUtf8(c.texto));
        EXPECT_EQ(m.icon, c.icone);
        EXPECT_EQ(encerrou, 1);
        EXPECT_TRUE(w.encerrado());
        EXPECT_EQ(w.codigoSaida(), 1);
        EXPECT_FALSE(w.isVisible()); // no main window stays open
        EXPECT_EQ(sequencias(dm), kIntactos);
    }
}

// The message about revenues not linked to the court's table appears only when MEXER is before
// 2019 and at least one counted revenue lacks COD_TCE. In the extra cases, revenues are marked
// EXTRA, links are moved between codes, and revenues are added whose codes start with 95 or with
// 19.
TEST_F(PrincipalTest, RevenueWarningOnlyForExercisesBefore2019)
{
    struct Caso {
        const char *mexer;
        const char *sql; // further changes
        bool aviso;
    };
    const Caso casos[] = {
        {"2018", "", true},
        {"2019", "", false},
        // only non-extra revenues outside group 95 count
        {"2018", "UPDATE RECDIS SET EXTRA = 'S' WHERE CODRE = '1.7.1.1.51.11';\n", false},
        {"2018",
         "UPDATE RECTAB SET COD_TCE = '' WHERE CODRE = '1.1.1.2.50.01';\nUPDATE RECTAB SET COD_TCE = '17115111' WHERE CODRE "
         "= '1.7.1.1.51.11';\n",
         true},
        // the group test reads the code's first two characters as they are written
        {"2010",
         "INSERT INTO RECTAB (CODRE, COD_TCE) VALUES ('95100000', NULL);\nUPDATE RECTAB SET COD_TCE = '17115111' WHERE "
         "CODRE = '1.7.1.1.51.11';\nINSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (9, 1, '95100000', 'N');\n",
         false},
        {"2010",
         "INSERT INTO RECTAB (CODRE, COD_TCE) VALUES ('19100000', NULL);\nUPDATE RECTAB SET COD_TCE = '17115111' WHERE "
         "CODRE = '1.7.1.1.51.11';\nINSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (9, 1, '19100000', 'N');\n",
         true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.mexer) + " " + c.sql);
        rec.clear();
        InstalacaoPrincipal inst;
        // Each case sets MEXER and then applies its own SQL in a single committed script before
        // the data module opens.
        inst.isql(QStringLiteral("UPDATE CADCLI SET MEXER = '%1';\n").arg(QString::fromUtf8(c.mexer))
                  + QString::fromUtf8(c.sql) + QStringLiteral("COMMIT;\n"));
        TDM dm;
        // Cleared again after TDM is built, so that only messages from the window's show step are
        // counted.
        rec.clear(); // the chart-of-accounts object may complain about an old exercise; not under test
        TFrmPrincipal w;
        w.setAttribute(Qt::WA_DontShowOnScreen);
        w.show();
        EXPECT_FALSE(w.encerrado());
        if (!c.aviso) {
            EXPECT_TRUE(rec.shown().empty()) << textos().toStdString();
            continue;
        }
        ASSERT_EQ(rec.shown().size(), 1u) << textos().toStdString();
        EXPECT_EQ(rec.shown()[0].caption, QStringLiteral("Receitas (VOVERER x TCE)"));
        EXPECT_EQ(rec.shown()[0].icon, Icon::Warning);
        EXPECT_EQ(rec.shown()[0].text,
                  QStringLiteral("Existe(m) código(s) de receita do VOVERER não relacionado \ncom a receita do TCE\n"
                                 "Acesse o formulário pelo menu lateral \nConfigurações>>Relacionar Receitas"));
    }
}

// Contract and term values contain apostrophes, written doubled in the SQL literals. They must be
// stored as written and numbered only against rows with the same contract and term.
TEST_F(PrincipalTest, ContractNumbersWithApostrophesAreNumberedAndMatchNothingElse)
{
    InstalacaoPrincipal inst;
    // a contract whose number would close the quoted literal and widen the update
    inst.isql(QStringLiteral("DELETE FROM CONTRATOSADITAMENTO;\n"
                             "INSERT INTO CONTRATOSADITAMENTO (PK_CONTRATOSADITAMENTO, CONTRATO, TERMO, DTLAN, SEQ_TERMO) "
                             "VALUES (1, 'D''AVILA 01/2025', 'T''1', '2025-02-01', NULL);\n"
                             "INSERT INTO CONTRATOSADITAMENTO (PK_CONTRATOSADITAMENTO, CONTRATO, TERMO, DTLAN, SEQ_TERMO) "
                             "VALUES (2, 'D''AVILA 01/2025', 'T''1', '2025-01-01', NULL);\n"
                             "INSERT INTO CONTRATOSADITAMENTO (PK_CONTRATOSADITAMENTO, CONTRATO, TERMO, DTLAN, SEQ_TERMO) "
                             "VALUES (3, 'X'' OR ''1''=''1', 'T1', '2025-01-01', NULL);\n"
                             "INSERT INTO CONTRATOSADITAMENTO (PK_CONTRATOSADITAMENTO, CONTRATO, TERMO, DTLAN, SEQ_TERMO) "
                             "VALUES (4, 'Z-9', 'T1', '2025-05-01', 4);\n"
                             "INSERT INTO CONTRATOSADITAMENTO (PK_CONTRATOSADITAMENTO, CONTRATO, TERMO, DTLAN, SEQ_TERMO) "
                             "VALUES (5, 'Z-9', 'T1', '2025-06-01', NULL);\n"
                             "COMMIT;\n"));
    TDM dm;
    TFrmPrincipal w;
    w.setAttribute(Qt::WA_DontShowOnScreen);
    w.show();
    EXPECT_TRUE(rec.shown().empty()) << textos().toStdString();
    const auto r = aditivos(dm);
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0].contrato, QStringLiteral("D'AVILA 01/2025"));
    // The D'AVILA rows get 2 and 1 by date (February, January). Row 3's contract matches no other
    // row and gets 1. Z-9 keeps 4 and its NULL row gets 5, so row 3's value did not reach the
    // other contracts.
    EXPECT_EQ(sequencias(dm), (std::vector<qint64>{2, 1, 1, 4, 5}));
}

TEST_F(PrincipalTest, DatabaseErrorInTheShowStepGoesToTheHandlerAndTheWindowStays)
{
    InstalacaoPrincipal inst;
    inst.isql(QString::fromUtf8(kAditivos));
    // Once TDM is built, VERSAO has already been read, and dropping it makes only the show step's
    // own query fail.
    TDM dm; // the entity parameters read VERSAO themselves: it goes once they are read
    ASSERT_TRUE(rec.shown().empty()) << textos().toStdString();
    ASSERT_TRUE(ExecutaSQL(dm.Conexao, QStringLiteral("DROP TABLE VERSAO")));
    TFrmPrincipal w;
    w.setAttribute(Qt::WA_DontShowOnScreen);
    w.show();
    // The error reaches the handler as a single message naming the table. The program does not end
    // and the window stays visible.
    ASSERT_EQ(rec.shown().size(), 1u) << textos().toStdString();
    EXPECT_TRUE(rec.shown()[0].text.contains(QStringLiteral("VERSAO"))) << textos().toStdString();
    EXPECT_FALSE(w.encerrado());
    EXPECT_EQ(encerrou, -1);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.Layout->text(), QStringLiteral("Layout vs. 2024-01-06")); // the steps before it ran
    EXPECT_EQ(sequencias(dm), kIntactos);                                 // the later ones did not
}

// The window asks for Tahoma: it resolves, and at it no caption of the side bar, the top bar
// or the status bar is cut.
// At 1280 x 800 with the longest texts of the panes, the status bar's panes sit side by side
// within the bar: none over another; the entity's name gets what is left.
TEST_F(PrincipalTest, StatusPanesDoNotOverlapOnANarrowScreen)
{
    // Pane texts are set to long values and the clock is stopped, so no timer tick rewrites Data
    // or Hora while geometries are compared.
    PastaSimples pasta;
    ASSERT_TRUE(platform::ui::registerTahomaFont());
    TFrmPrincipal w;
    w.setAttribute(Qt::WA_DontShowOnScreen);
    w.Cliente->setText(QStringLiteral("FUNDO MUNICIPAL DE EDUCAÇÃO DE SÃO JOÃO DO IGARAPÉ"));
    w.Exercicio->setText(QStringLiteral("EXERC:2025"));
    w.Versao->setText(QStringLiteral("VRS: 8.0.0.1"));
    w.Layout->setText(QStringLiteral("Layout vs. 2024-01-06"));
    w.Data->setText(QStringLiteral("quarta-feira, 31 de dezembro de 2025"));
    w.Relogio.stop();
    for (const int largura : {1280, 1366}) {
        SCOPED_TRACE(largura);
        w.resize(largura, 800);
        w.show();
        QCoreApplication::processEvents();
        // Listed in the left-to-right order expected. Each pane's right edge must not pass the
        // next pane's left edge.
        std::vector<QWidget *> paineis{w.Tribunal, w.Exercicio, w.Data, w.Hora, w.Versao, w.Layout, w.Cliente};
        for (std::size_t i = 0; i + 1 < paineis.size(); ++i)
            EXPECT_LE(paineis[i]->geometry().right(), paineis[i + 1]->geometry().left())
                << paineis[i]->objectName().toStdString() << " over " << paineis[i + 1]->objectName().toStdString();
        // Every pane except Cliente must get at least its preferred width; Cliente takes what is
        // left and must end before Fabricante starts.
        for (QWidget *p : std::initializer_list<QWidget *>{w.Tribunal, w.Exercicio, w.Data, w.Hora, w.Versao, w.Layout})
            EXPECT_GE(p->width(), p->sizeHint().width()) << p->objectName().toStdString();
        EXPECT_LE(w.Cliente->geometry().right(), w.Fabricante->geometry().left());
    }
}

// Opens each side-bar group in turn and, after layout, checks every visible label and tool button
// for width at least its size hint and height at least its minimum size hint. Empty labels and
// Cliente are skipped.
TEST_F(PrincipalTest, AtTahomaNoCaptionIsCut)
{
    PastaSimples pasta;
    ASSERT_TRUE(platform::ui::registerTahomaFont());
    TFrmPrincipal w;
    w.setAttribute(Qt::WA_DontShowOnScreen);
    w.Cliente->setText(QStringLiteral("FUNDO MUNICIPAL DE EDUCAÇÃO DE SÃO JOÃO DO IGARAPÉ"));
    w.Exercicio->setText(QStringLiteral("EXERC:2025"));
    w.Versao->setText(QStringLiteral("VRS: 8.0.0.1"));
    w.Data->setText(QStringLiteral("quarta-feira, 31 de dezembro de 2025")); // the longest date of the clock
    w.Relogio.stop();
    // a desktop of 1280 points across, the window maximised
    w.resize(1280, 720);
    w.show();
    // QFontInfo gives the family actually resolved, so this fails if the registered font was
    // replaced by another one.
    EXPECT_EQ(QFontInfo(w.font()).family(), QStringLiteral("Tahoma"));
    for (platform::ui::Group *g : w.GrPrinc->groups()) {
        g->setOpen(true);
        // Processing events lets the group's opening finish its layout before sizes are read.
        QCoreApplication::processEvents();
        for (QWidget *c : w.findChildren<QWidget *>()) {
            if (!c->isVisible() || !(qobject_cast<QLabel *>(c) || qobject_cast<QToolButton *>(c)))
                continue;
            if (auto *l = qobject_cast<QLabel *>(c); l && (l->text().isEmpty() || l == w.Cliente))
                continue;
            EXPECT_GE(c->width(), c->sizeHint().width()) << c->objectName().toStdString();
            EXPECT_GE(c->height(), c->minimumSizeHint().height()) << c->objectName().toStdString();
        }
    }
}
