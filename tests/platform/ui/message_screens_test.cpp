// The message boxes on the screens of a desktop: the offscreen platform of this program has two,
// 1366x768 and 1024x768 beside it (CMakeLists.txt gives it them at start).
#include "platform/ui/messages_qt.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

using namespace platform::ui;

namespace {

QScreen *tela(const QSize &tamanho)
{
    for (QScreen *s : QGuiApplication::screens())
        if (s->geometry().size() == tamanho)
            return s;
    return nullptr;
}

std::string ret(const QRect &r)
{
    return QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y()).toStdString();
}

// A run refused for `n` files in three folders, as the refusal names them, and its advice.
QString recusa(int n)
{
    const char *pastas[] = {"/home/contabilidade/Documentos/Remessas TCE/2025/01",
                            "/srv/compartilhado/contabilidade/VOVERER_8",
                            "/home/contabilidade/Documentos/Remessas TCE/2025/02"};
    QStringList paragrafos;
    for (int p = 0; p < 3; ++p) {
        QStringList nomes;
        for (int i = p; i < n; i += 3)
            nomes << QStringLiteral("\"arquivo_da_remessa_%1.json\"").arg(i + 1, 3, 10, QLatin1Char('0'));
        if (!nomes.isEmpty())
            paragrafos << QStringLiteral("Não foi possível gravar os arquivos %1 da pasta \"%2\": eles são do usuário "
                                         "maria (grupo maria, permissões 0644), e o usuário ana não pode substituí-los.")
                              .arg(nomes.join(QStringLiteral(", ")), QString::fromUtf8(pastas[p]));
    }
    return paragrafos.join(QStringLiteral("\n\n"))
           + QStringLiteral("\n\nNada foi gerado. Para vários usuários gravarem na mesma pasta, o administrador do "
                            "computador deve dar a elas um grupo comum a todos eles, com gravação para o grupo.");
}

// The height of Qt's own box for the text, as it shows it: it takes its size only when shown.
int alturaDaCaixaDoQt(const QString &texto)
{
    QMessageBox caixa(QMessageBox::Critical, QStringLiteral("Erro"), texto, QMessageBox::Ok);
    caixa.show();
    const int altura = caixa.height();
    caixa.hide();
    return altura;
}

// The fewest files whose refusal makes Qt's own box taller than `altura`; -1 if none up to 400.
int arquivosAlemDe(int altura)
{
    int cabe = 1, passa = 400;
    if (alturaDaCaixaDoQt(recusa(cabe)) > altura || alturaDaCaixaDoQt(recusa(passa)) <= altura)
        return -1;
    while (passa - cabe > 1) {
        const int meio = (cabe + passa) / 2;
        (alturaDaCaixaDoQt(recusa(meio)) > altura ? passa : cabe) = meio;
    }
    return passa;
}

// The title bar a window manager puts above a box (the offscreen platform adds a 2-pixel border
// only): a box must leave room for it on the screen.
constexpr int kBarraDeTitulo = 30;

} // namespace

// On either screen, a box whose text would take it past the bottom of the screen, once a title
// bar is above it, shows the text in a scrolling area and fits with its OK button and the title
// bar, the whole text reachable; also a text just over, which measured at the box's whole width
// rather than its label's would seem to fit. A short text keeps Qt's own box.
TEST(QtMessageBoxesOnScreens, EveryBoxFitsTheScreenItOpensOn)
{
    ASSERT_EQ(QGuiApplication::screens().size(), 2) << "a plataforma offscreen não recebeu as duas telas";
    for (const QSize tamanho : {QSize(1366, 768), QSize(1024, 768)}) {
        QScreen *esta = tela(tamanho);
        ASSERT_NE(esta, nullptr) << tamanho.width() << 'x' << tamanho.height();
        const QRect livre = esta->availableGeometry();
        // with no window of the program open, a box opens on the screen of the mouse
        QCursor::setPos(QGuiApplication::primaryScreen(), livre.center());
        ASSERT_EQ(QGuiApplication::screenAt(QCursor::pos()), esta);

        // Qt's own box, just taller than the screen leaves it below a title bar; just taller
        // than the screen
        const int logoAlem = arquivosAlemDe(livre.height() - kBarraDeTitulo);
        const int alemDaTela = arquivosAlemDe(livre.height());
        ASSERT_GT(logoAlem, 0);
        ASSERT_GT(alemDaTela, 0);
        struct Caso {
            const char *nome;
            QString texto;
            bool rola;
        };
        const Caso casos[] = {
            {"curto", QStringLiteral("Nada foi gerado."), false},
            {"logo além do espaço sob a barra de título", recusa(logoAlem), true},
            {"logo além da tela", recusa(alemDaTela), true},
            {"muito além da tela", recusa(4 * alemDaTela), true},
        };
        QtMessageService servico;
        for (const Caso &c : casos) {
            SCOPED_TRACE(QStringLiteral("%1x%2, %3 (%4 caracteres)")
                             .arg(tamanho.width())
                             .arg(tamanho.height())
                             .arg(QString::fromUtf8(c.nome))
                             .arg(c.texto.size())
                             .toStdString());
            QRect caixaNaTela, botaoNaTela, areaNaCaixa;
            QSize tamanhoDaCaixa;
            QString textoNaArea;
            bool labelVisivel = false, areaVisivel = false, fimAlcancado = false, larguraInteira = false;
            QTimer::singleShot(0, [&] {
                auto *caixa = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                ASSERT_NE(caixa, nullptr);
                caixaNaTela = caixa->frameGeometry();
                tamanhoDaCaixa = caixa->size();
                if (QAbstractButton *ok = caixa->button(QMessageBox::Ok); ok && ok->isVisible())
                    botaoNaTela = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
                for (QLabel *l : caixa->findChildren<QLabel *>())
                    labelVisivel = labelVisivel || (l->isVisible() && l->text() == c.texto);
                if (auto *area = caixa->findChild<QScrollArea *>(); area && area->isVisible()) {
                    areaVisivel = true;
                    areaNaCaixa = QRect(area->mapTo(caixa, QPoint(0, 0)), area->size());
                    if (auto *rotulo = qobject_cast<QLabel *>(area->widget()); rotulo && rotulo->isVisible()) {
                        textoNaArea = rotulo->text();
                        // the text whole at its width, its end in view once scrolled down
                        larguraInteira = rotulo->width() <= area->viewport()->width()
                                         && rotulo->height() >= rotulo->heightForWidth(rotulo->width());
                        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
                        fimAlcancado =
                            rotulo->mapTo(area->viewport(), QPoint(0, rotulo->height())).y() <= area->viewport()->height();
                    }
                }
                caixa->button(QMessageBox::Ok)->click();
            });
            EXPECT_EQ(servico.show(Message{QStringLiteral("Erro"), c.texto, Icon::Error, Ok}), Ok);
            EXPECT_TRUE(livre.contains(caixaNaTela)) << ret(caixaNaTela) << " fora de " << ret(livre);
            EXPECT_LE(caixaNaTela.height() + kBarraDeTitulo, livre.height()) << "sem espaço para a barra de título";
            EXPECT_FALSE(botaoNaTela.isEmpty());
            EXPECT_TRUE(caixaNaTela.contains(botaoNaTela) && livre.contains(botaoNaTela))
                << ret(botaoNaTela) << " fora de " << ret(caixaNaTela) << " ou de " << ret(livre);
            EXPECT_TRUE(labelVisivel);
            EXPECT_EQ(areaVisivel, c.rola);
            if (areaVisivel) {
                EXPECT_TRUE(textoNaArea == c.texto) << "texto na área: " << textoNaArea.size() << " caracteres";
                EXPECT_TRUE(QRect(QPoint(0, 0), tamanhoDaCaixa).contains(areaNaCaixa))
                    << ret(areaNaCaixa) << " fora da caixa";
                EXPECT_TRUE(larguraInteira);
                EXPECT_TRUE(fimAlcancado);
            } else {
                // Qt's own box, untouched
                QMessageBox doQt(QMessageBox::Critical, QStringLiteral("Erro"), c.texto, QMessageBox::Ok);
                doQt.show();
                EXPECT_EQ(tamanhoDaCaixa, doQt.size());
            }
        }
    }
}
