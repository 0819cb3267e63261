// The program on the Linux desktop: Qt's Portuguese texts, the display locale, the Tahoma
// font, the programs named by the settings, and the grid lines of the file list.
#include "platform/text/brformat.h"
#include "platform/ui/desktop.h"
#include "platform/ui/gridlines.h"
#include "support/fixture_db.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QListView>
#include <QRegularExpression>
#include <QTranslator>
#include <QElapsedTimer>
#include <QUrl>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QHeaderView>
#include <QImage>
#include <QLocale>
#include <QTreeWidget>
#include <QProcess>
#include <QTimer>

#include <optional>

using namespace platform::ui;

namespace {

// PATH for the life of the object.
class CaminhoDeBusca {
public:
    explicit CaminhoDeBusca(const QString &path) : m_antes(qgetenv("PATH")) { qputenv("PATH", path.toLocal8Bit()); }
    ~CaminhoDeBusca() { qputenv("PATH", m_antes); }

private:
    QByteArray m_antes;
};

QString criaArquivo(const QString &caminho, bool executavel)
{
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\nexit 0\n");
    f.close();
    f.setPermissions(executavel ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                : QFile::ReadOwner | QFile::WriteOwner);
    return caminho;
}

} // namespace

TEST(QtTranslations, DialogsAndFileErrorsComeInPortuguese)
{
    ASSERT_NE(installQtTranslations(), nullptr) << "qt6-translations-l10n (scripts/deps.sh) installs Qt's translations";
    // what the user meets: the file dialogs, the edit fields' context menu, the print preview
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Save As"), QStringLiteral("Salvar como"));
    EXPECT_NE(QCoreApplication::translate("QLineEdit", "&Undo"), QStringLiteral("&Undo"));
    EXPECT_NE(QCoreApplication::translate("QPrintPreviewDialog", "Next page"), QStringLiteral("Next page"));
    // the operating system's error inside Qt's file errors
    QFile f(QStringLiteral("/nao/existe/pasta/arquivo.json"));
    ASSERT_FALSE(f.open(QIODevice::WriteOnly));
    EXPECT_NE(f.errorString(), QStringLiteral("No such file or directory"));
    EXPECT_EQ(f.errorString(), QCoreApplication::translate("QIODevice", "No such file or directory"));
}

TEST(DisplayLocale, BrazilianForDisplayWhileTheProgramsConversionsStayFixed)
{
    const QLocale antes;
    setDisplayLocale();
    EXPECT_EQ(QLocale().name(), QStringLiteral("pt_BR"));
    using namespace platform::br;
    // a conversion through the default locale would read "1.234,5" as 1234.5 and write "1.234,5"
    double v = 0;
    EXPECT_FALSE(tryStrToFloat(u"1.234,5", v));
    EXPECT_EQ(floatToStr(1234.5), QStringLiteral("1234,5"));
    EXPECT_EQ(floatToStrF(1234567.891, 2), QStringLiteral("1234567,89"));
    EXPECT_EQ(intToStr(1234567), QStringLiteral("1234567"));
    EXPECT_EQ(dateToStr(QDate(2025, 1, 31)), QStringLiteral("31/01/2025"));
    EXPECT_EQ(strToDate(u"31/01/2025"), QDate(2025, 1, 31));
    EXPECT_EQ(QString::number(1234.5), QStringLiteral("1234.5"));
    QLocale::setDefault(antes);
}

TEST(TahomaFont, ResolvesToAFontOfThatName)
{
    ASSERT_TRUE(registerTahomaFont()) << "fonts-wine (scripts/deps.sh) holds the metric copy of Tahoma";
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Tahoma"), 8)).family(), QStringLiteral("Tahoma"));
    QFont negrito(QStringLiteral("Tahoma"), 10);
    negrito.setBold(true);
    EXPECT_EQ(QFontInfo(negrito).family(), QStringLiteral("Tahoma"));
    EXPECT_TRUE(QFontInfo(negrito).bold());
    EXPECT_TRUE(registerTahomaFont()); // a second call finds it registered
}

TEST(ProgramLookup, BareNamesOnPathPathsAsTheyAreNeverACommandLine)
{
    testsupport::TempDir bin, outra;
    const QString visualizador = criaArquivo(bin.file(QStringLiteral("visualizador")), true);
    criaArquivo(bin.file(QStringLiteral("sem-permissao")), false);
    const QString naOutra = criaArquivo(outra.file(QStringLiteral("editor")), true);
    const QString texto = criaArquivo(outra.file(QStringLiteral("texto.txt")), false);
    CaminhoDeBusca path(bin.path() + QStringLiteral(":/nao/existe"));
    struct Caso {
        QString programa, esperado;
    };
    const Caso casos[] = {
        {QStringLiteral("visualizador"), visualizador},
        {QStringLiteral("  visualizador "), visualizador},
        {QStringLiteral("sem-permissao"), QString()},
        {QStringLiteral("inexistente"), QString()},
        {QStringLiteral("editor"), QString()}, // not on PATH
        {naOutra, naOutra},
        {texto, QString()}, // not executable
        {outra.file(QStringLiteral("nada")), QString()},
        {QStringLiteral("visualizador --nova-janela"), QString()}, // no shell splits it
        {QStringLiteral("visualizador; rm -rf x"), QString()},
        {QString(), QString()},
        {QStringLiteral("   "), QString()},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(findProgram(c.programa), c.esperado) << c.programa.toStdString();
}

// Where the dialogs open: the folder the field names (or the folder of the file it names),
// else the program folder; never the working folder.
TEST(Dialogs, OpenInTheFolderTheFieldNamesElseTheProgramFolder)
{
    testsupport::TempDir d;
    QDir(d.path()).mkdir(QStringLiteral("sub"));
    const QString padrao = QStringLiteral("/programa/");
    const QString sub = QDir(d.path()).absoluteFilePath(QStringLiteral("sub"));
    const std::pair<QString, QString> casos[] = {
        {sub, sub},
        {sub + QStringLiteral("/"), sub},
        {QStringLiteral("  ") + sub + QStringLiteral(" "), sub},
        {sub + QStringLiteral("/planilha.xls"), sub}, // a file, there or not, in a folder that is
        {d.path() + QStringLiteral("/nada/"), padrao},
        {d.path() + QStringLiteral("/nada/planilha.xls"), padrao},
        {QStringLiteral("sub"), padrao}, // relative: never the working folder
        {QString(), padrao},
    };
    for (const auto &[campo, esperado] : casos)
        EXPECT_EQ(startFolder(campo, padrao), esperado) << campo.toStdString();
}

// Qt's file dialog as the program shows it: kinds of entry in Portuguese, dates in the display
// locale, the side bar's places whole.
TEST(Dialogs, FileDialogSpeaksPortugueseWithBrazilianDates)
{
    QTranslator *traducao = installQtTranslations();
    ASSERT_NE(traducao, nullptr);
    const QLocale antes;
    setDisplayLocale();
    testsupport::TempDir d;
    QDir(d.path()).mkdir(QStringLiteral("remessas"));
    {
        QFileDialog dialogo(nullptr, QStringLiteral("Escolha"), d.path());
        prepareFileDialog(dialogo);
        dialogo.setViewMode(QFileDialog::Detail);
        dialogo.show();
        QAbstractItemModel *m = dialogo.proxyModel();
        ASSERT_NE(m, nullptr);
        QModelIndex pasta;
        QElapsedTimer t;
        t.start();
        while (!pasta.isValid() && t.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            const QModelIndex raiz = dialogo.findChild<QAbstractItemView *>(QStringLiteral("treeView"))->rootIndex();
            for (int i = 0; i < m->rowCount(raiz); ++i)
                if (m->index(i, 0, raiz).data().toString() == QStringLiteral("remessas"))
                    pasta = m->index(i, 0, raiz);
        }
        ASSERT_TRUE(pasta.isValid());
        EXPECT_EQ(m->index(pasta.row(), 2, pasta.parent()).data().toString(), QStringLiteral("Pasta"));
        const QString data = m->index(pasta.row(), 3, pasta.parent()).data().toString();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d$")).match(data).hasMatch())
            << data.toStdString();
        auto *lado = dialogo.findChild<QListView *>(QStringLiteral("sidebar"));
        ASSERT_NE(lado, nullptr);
        for (int i = 0; i < lado->model()->rowCount(); ++i)
            EXPECT_GE(lado->viewport()->width(), lado->sizeHintForIndex(lado->model()->index(i, 0)).width())
                << lado->model()->index(i, 0).data().toString().toStdString();
    }
    QLocale::setDefault(antes);
    QCoreApplication::removeTranslator(traducao);
    delete traducao;
}

// A script for xdg-open on PATH: it keeps its arguments, one a line, then runs `corpo`.
QString xdgOpenFalso(const testsupport::TempDir &bin, const QString &registro, const char *corpo)
{
    const QString caminho = bin.file(QStringLiteral("xdg-open"));
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // the arguments appear whole, by a rename (by its full name: a test's PATH may hold only the
    // stand-in): a test reads them as soon as they exist
    const QByteArray r = registro.toLocal8Bit();
    f.write("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" + r + ".novo'\n/bin/mv '" + r + ".novo' '" + r + "'\n"
            + corpo + "\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return caminho;
}

// The browser opened or not, as xdg-open ends: its failure (no browser on the machine) is no
// success, nor is a machine without xdg-open; the address goes as one argument.
TEST(Browser, OpenedOnlyWhenXdgOpenSucceeds)
{
    testsupport::TempDir bin;
    const QString registro = bin.file(QStringLiteral("argumentos.txt"));
    CaminhoDeBusca path(bin.path());
    const QUrl url(QStringLiteral("https://econtas.tce.am.gov.br/eContas/login.jsf?a=1&b=x y"));
    EXPECT_FALSE(openInBrowser(url)); // no xdg-open at all

    xdgOpenFalso(bin, registro, "exit 3");
    EXPECT_FALSE(openInBrowser(url));
    QFile r(registro);
    ASSERT_TRUE(r.open(QIODevice::ReadOnly));
    EXPECT_EQ(r.readAll(), url.toString(QUrl::FullyEncoded).toUtf8() + "\n");
    r.close();

    xdgOpenFalso(bin, registro, "exit 0");
    EXPECT_TRUE(openInBrowser(url));

    // a browser that xdg-open runs itself: opened, and left running
    const QString fim = bin.file(QStringLiteral("fim.txt"));
    // (the browser takes far longer than the wait, so that a loaded machine's slow start of the
    // fake still tells returning after the wait from waiting for the browser)
    xdgOpenFalso(bin, registro, ("sleep 4; echo fim > '" + fim.toLocal8Bit() + "'").constData());
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(openInBrowser(url, 100));
    EXPECT_LT(t.elapsed(), 3500);
    while (!QFileInfo::exists(fim) && t.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(QFileInfo::exists(fim));
}

// A file handed to the desktop's program: the call returns at once, the event loop runs on while
// xdg-open looks for the program, and its answer comes whenever it ends, however long it took (a
// busy desktop took 6 to 11 s to say there is none). A stand-in xdg-open waits for the test's
// signal before it answers.
TEST(OpenFile, TheAnswerComesWhenXdgOpenEndsAndTheEventLoopRunsMeanwhile)
{
    testsupport::TempDir bin, dados;
    const QString registro = bin.file(QStringLiteral("argumentos.txt"));
    const QString sinal = bin.file(QStringLiteral("responda"));
    const QString planilha = dados.file(QStringLiteral("Anexo XV 2025.xls"));
    CaminhoDeBusca path(bin.path() + QStringLiteral(":/usr/bin:/bin"));
    std::optional<bool> resposta;
    const auto anota = [&resposta](bool aberta) { resposta = aberta; };

    // no xdg-open on the machine: answered before the return
    {
        CaminhoDeBusca vazio(bin.path());
        openFile(planilha, anota);
        ASSERT_TRUE(resposta.has_value());
        EXPECT_FALSE(*resposta);
        resposta.reset();
    }

    struct Caso {
        const char *nome, *fim;
        bool aberta;
    };
    const Caso casos[] = {
        {"sem programa para o tipo", "exit 3", false},
        {"abriu", "exit 0", true},
        // xdg-open that ran the program itself, which failed when it ended
        {"o programa falhou", "exit 4", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(registro);
        QFile::remove(sinal);
        // it waits (bounded) for the test's signal, so that it answers only after the call returned
        const QByteArray espera =
            "i=0; while [ ! -e '" + QFile::encodeName(sinal) + "' ] && [ $i -lt 1200 ]; do sleep 0.05; i=$((i+1)); done; ";
        xdgOpenFalso(bin, registro, (espera + c.fim).constData());
        resposta.reset();
        openFile(planilha, anota);
        EXPECT_FALSE(resposta.has_value()) << "respondeu antes de o xdg-open terminar";
        // the event loop runs while xdg-open works: a timer fires, no answer yet
        int disparos = 0;
        QTimer relogio;
        QObject::connect(&relogio, &QTimer::timeout, [&disparos] { ++disparos; });
        relogio.start(10);
        QElapsedTimer t;
        t.start();
        while ((!QFileInfo::exists(registro) || disparos < 5) && t.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_GE(disparos, 5);
        EXPECT_FALSE(resposta.has_value());
        // the workbook as one argument, absolute
        QFile r(registro);
        ASSERT_TRUE(r.open(QIODevice::ReadOnly));
        EXPECT_EQ(r.readAll(), QFile::encodeName(planilha) + "\n");
        r.close();
        {
            QFile s(sinal);
            ASSERT_TRUE(s.open(QIODevice::WriteOnly));
        }
        while (!resposta.has_value() && t.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        ASSERT_TRUE(resposta.has_value());
        EXPECT_EQ(*resposta, c.aberta);
    }
    // xdg-open is gone with its answer
    QElapsedTimer t;
    t.start();
    while (!QCoreApplication::instance()->findChildren<QProcess *>().isEmpty() && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(QCoreApplication::instance()->findChildren<QProcess *>().isEmpty());
}

// The file list's rows, drawn: a selected row keeps a readable text on the selection colour,
// a row with its own background shows it, and the grid lines are drawn between the cells.
TEST(GridLines, SelectionAndRowBackgroundsSurviveTheGridLines)
{
    QTreeWidget lista;
    lista.setAttribute(Qt::WA_DontShowOnScreen);
    lista.setRootIsDecorated(false);
    lista.setColumnCount(2);
    lista.setHeaderLabels({QStringLiteral("Arquivo"), QStringLiteral("Status")});
    lista.setItemDelegate(new GridLineDelegate(&lista));
    lista.header()->setStretchLastSection(false);
    lista.setColumnWidth(0, 150);
    lista.setColumnWidth(1, 150);
    const QColor vermelho(255, 230, 230);
    for (int i = 0; i < 3; ++i)
        new QTreeWidgetItem(&lista, {QStringLiteral("arquivo%1.json").arg(i), QStringLiteral("X")});
    for (int c = 0; c < 2; ++c)
        lista.topLevelItem(1)->setBackground(c, vermelho);
    lista.resize(340, 200);
    lista.show();
    lista.setFocus();
    lista.setCurrentItem(lista.topLevelItem(2));
    QCoreApplication::processEvents();

    const QImage img = lista.viewport()->grab().toImage();
    const QRect sel = lista.visualItemRect(lista.topLevelItem(2));
    const QRect erro = lista.visualItemRect(lista.topLevelItem(1));
    const QColor realce = lista.palette().color(QPalette::Active, QPalette::Highlight);
    const QColor textoRealce = lista.palette().color(QPalette::Active, QPalette::HighlightedText);
    // an empty spot of each row (right of its texts, off the lines)
    EXPECT_EQ(img.pixelColor(sel.left() + 140, sel.center().y()), realce);
    EXPECT_EQ(img.pixelColor(erro.left() + 140, erro.center().y()), vermelho);
    // the selected row's text is drawn in a colour of its own on the highlight
    int pontosDeTexto = 0;
    for (int x = sel.left(); x < sel.left() + 140; ++x)
        for (int y = sel.top() + 1; y < sel.bottom(); ++y) {
            const QColor p = img.pixelColor(x, y);
            if (p != realce && qAbs(p.lightness() - textoRealce.lightness()) < 80)
                ++pontosDeTexto;
        }
    EXPECT_GT(pontosDeTexto, 10);
    // the grid: the right edge of the first cell and the bottom edge of an unselected row
    const QRect primeira = lista.visualItemRect(lista.topLevelItem(0));
    EXPECT_EQ(img.pixelColor(149, primeira.center().y()), QColor(0xd0, 0xd0, 0xd0));
    EXPECT_EQ(img.pixelColor(60, primeira.bottom()), QColor(0xd0, 0xd0, 0xd0));
}
