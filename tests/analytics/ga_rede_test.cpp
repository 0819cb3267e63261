// Hits on the wire: a server started by the test on 127.0.0.1 receives them. Every wait is
// bounded.
#include "analytics/GA_Core_GoogleAnalytics.h"
#include "analytics/GoogleAnalytics.h"
#include "app/BaseDados.h"
#include "app/Funcoes.h"
#include "app/TrataErros.h"
#include "ga_test_support.h"
#include "platform/text/exceptions.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

using namespace gatest;

namespace {

// Every qWaitFor below is bounded by this value, so a hit that never arrives fails its assertion
// after five seconds instead of hanging the test.
constexpr int kEspera = 5000; // ms; each wait for the server

// A client that really sends, to the given server.
std::shared_ptr<TGoogleAnalytics> clienteEm(Cenario &cen, const ServidorTeste &servidor)
{
    // Passing false leaves the environment's envio unset, so hits go out over HTTP instead of into
    // Cenario::hits. The URL then aims them at this test's loopback server.
    auto c = cen.cliente(false);
    c->URL(servidor.host() + "/g/collect");
    return c;
}

// Returns the header names in the order the server read them, already lower-cased by its parser,
// so the test can compare order as well as presence.
QList<QByteArray> nomesDosHeaders(const Pedido &p)
{
    QList<QByteArray> out;
    for (const auto &h : p.headers)
        out << h.first;
    return out;
}

// Returns the first header with this name. An absent header gives an empty QByteArray, which never
// equals a non-empty expected value.
QByteArray header(const Pedido &p, const QByteArray &name)
{
    for (const auto &h : p.headers)
        if (h.first == name)
            return h.second;
    return QByteArray();
}

// alvo holds only the path and query. Prefixing a scheme and host makes it a full URL that QUrl
// can parse, and paresDaUrl then splits and decodes it.
Pares paresDoPedido(const Pedido &p) { return paresDaUrl(QUrl::fromEncoded("http://x" + p.alvo)); }

} // namespace

TEST(GARede, OneGetWithHeadersInOrderAndBodyPairs)
{
    ServidorTeste servidor;
    ASSERT_TRUE(servidor.ouvindo());
    Cenario cen;
    auto c = clienteEm(cen, servidor);
    c->Exception("Erro: a&b=c+d #1", true);

    ASSERT_TRUE(QTest::qWaitFor([&] { return servidor.pedidos.size() >= 1; }, kEspera));
    // This extra pause lets a second request, if one were sent, reach the server before the count
    // is asserted to be exactly one.
    QTest::qWait(100);
    ASSERT_EQ(servidor.pedidos.size(), 1);
    const Pedido &p = servidor.pedidos[0];
    EXPECT_EQ(p.metodo, "GET");
    EXPECT_TRUE(p.alvo.startsWith("/g/collect?v=2&tid=G-TESTE&cid=")) << p.alvo.toStdString();

    // Ours in the order given (the HTTP client adds its own, such as Host, around them).
    const QList<QByteArray> nossos = {"authority",          "accept",         "accept-language",
                                      "content-length",     "sec-ch-ua",      "sec-ch-ua-mobile",
                                      "sec-ch-ua-platform", "sec-fetch-mode", "sec-fetch-site"};
    QList<QByteArray> vistos;
    // Dropping the headers the HTTP client adds and keeping ours in arrival order means the list
    // comparison checks both which headers were sent and their order.
    for (const QByteArray &n : nomesDosHeaders(p))
        if (nossos.contains(n))
            vistos << n;
    EXPECT_EQ(vistos, nossos);
    EXPECT_EQ(header(p, "authority"), "127.0.0.1");
    EXPECT_EQ(header(p, "accept-language"), "pt-BR,pt;q=0.9,en-US;q=0.8,en;q=0.7");
    EXPECT_EQ(header(p, "sec-ch-ua"), "\"VAZERAV2018\";v=\"8.0.0.1\"");
    EXPECT_EQ(header(p, "sec-ch-ua-platform"), "\"Linux\"");

    const Pares pares = paresDoPedido(p);
    EXPECT_EQ(valor(pares, "en"), "error");
    EXPECT_EQ(valor(pares, "ep.description"), "Erro: a&b=c+d #1");
    // The fatal flag passed as true is expected on the wire as -1, and the last assertion checks
    // it is the final query parameter.
    EXPECT_EQ(valor(pares, "ep.fatal"), "-1");
    EXPECT_EQ(valor(pares, "uid"), "ana");
    EXPECT_EQ(valor(pares, "seg"), "1");
    EXPECT_EQ(nomes(pares).last(), "ep.fatal");
}

TEST(GARede, SeveralHitsFromTheInterfaceThreadGetDistinctSequenceNumbers)
{
    ServidorTeste servidor;
    Cenario cen;
    auto c = clienteEm(cen, servidor);
    for (int i = 0; i < 8; ++i)
        c->PageView(QStringLiteral("Tela%1").arg(i), "t");

    ASSERT_TRUE(QTest::qWaitFor([&] { return servidor.pedidos.size() >= 8; }, kEspera));
    // The eight requests may reach the server in any order, so sequence numbers are keyed by the
    // page name in dl. Tela0 must carry seg 1 and Tela7 seg 8.
    QMap<QString, QString> segPorTela;
    for (const Pedido &p : servidor.pedidos) {
        const Pares pares = paresDoPedido(p);
        segPorTela.insert(valor(pares, "dl"), valor(pares, "seg"));
    }
    ASSERT_EQ(segPorTela.size(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(segPorTela.value(QStringLiteral("Tela%1").arg(i)), QString::number(i + 1));
}

TEST(GARede, GatedHitsSendNoRequest)
{
    ServidorTeste servidor;
    Cenario cen;
    auto c = clienteEm(cen, servidor);

    // Each of the first three views is stopped by a different gate: being offline, the user
    // MASTER, and a blank user. Only the fourth, with user ana, may be sent.
    cen.online = false;
    c->PageView("offline", "t");
    cen.online = true;
    c->UserID("MASTER");
    c->PageView("master", "t");
    c->UserID("");
    c->PageView("vazio", "t");
    c->UserID("ana");
    c->PageView("valido", "t");

    ASSERT_TRUE(QTest::qWaitFor([&] { return servidor.pedidos.size() >= 1; }, kEspera));
    // After the first request arrives, this 300 ms pause gives any request from a gated hit time
    // to show up before asserting there is exactly one.
    QTest::qWait(300);
    ASSERT_EQ(servidor.pedidos.size(), 1);
    EXPECT_EQ(valor(paresDoPedido(servidor.pedidos[0]), "dl"), "valido");
    // The gated hits were still counted: the parameters are made before the gates.
    EXPECT_EQ(valor(paresDoPedido(servidor.pedidos[0]), "seg"), "4");
}

TEST(GARede, HitCarriesTheValuesOfTheMomentItWasAskedFor)
{
    ServidorTeste servidor;
    Cenario cen;
    auto c = clienteEm(cen, servidor);
    c->PageView("p", "t");
    // Changed at once, while the hit may still be on its way.
    c->UserID("outra");
    c->AppInfo()->AppName("Outro")->AppVersion("9");
    // Port 1 on loopback would not receive the hit. The hit still reaching the test server shows
    // the address, user and application name were fixed when PageView was called.
    c->URL("http://127.0.0.1:1/g/collect");

    ASSERT_TRUE(QTest::qWaitFor([&] { return servidor.pedidos.size() >= 1; }, kEspera));
    const Pedido &p = servidor.pedidos[0];
    const Pares pares = paresDoPedido(p);
    EXPECT_EQ(valor(pares, "uid"), "ana");
    EXPECT_EQ(valor(pares, "an"), "VAZERAV2018 8.0.0.1");
    EXPECT_EQ(header(p, "sec-ch-ua"), "\"VAZERAV2018\";v=\"8.0.0.1\"");
}

TEST(GARede, ReleasingTheClientWaitsBrieflyThenDropsPendingHits)
{
    // A mute server reads the request and never answers, so the hit stays pending and its
    // connection stays open.
    ServidorTeste mudo(true);
    Cenario cen;
    auto c = clienteEm(cen, mudo);
    c->PageView("p", "t");
    ASSERT_TRUE(QTest::qWaitFor([&] { return mudo.pedidos.size() >= 1; }, kEspera));
    ASSERT_EQ(mudo.conexoesAbertas(), 1);

    QElapsedTimer relogio;
    relogio.start();
    // Dropping the only reference destroys the client. The elapsed time must be at least 400 ms
    // and under 2000 ms: a bounded wait for the pending hit, then abandoning it.
    c.reset();
    const qint64 ms = relogio.elapsed();
    EXPECT_GE(ms, 400) << "pending hits get their short wait";
    EXPECT_LT(ms, 2000) << "and are then dropped";
    // The request was aborted: the connection closes.
    EXPECT_TRUE(QTest::qWaitFor([&] { return mudo.conexoesAbertas() == 0; }, kEspera));
}

TEST(GARede, ReleasingWithNothingPendingDoesNotWait)
{
    ServidorTeste servidor;
    Cenario cen;
    auto c = clienteEm(cen, servidor);
    c->PageView("p", "t");
    ASSERT_TRUE(QTest::qWaitFor([&] { return servidor.pedidos.size() >= 1; }, kEspera));
    QTest::qWait(100); // the answer arrives
    QElapsedTimer relogio;
    relogio.start();
    c.reset();
    // With the 204 already received, nothing is pending, so destruction must finish well inside
    // the short wait seen in the previous test.
    EXPECT_LT(relogio.elapsed(), 300);
}

TEST(GARede, AccessorIsInertInNormalOperation)
{
    ServidorTeste servidor;
    Cenario cen;
    // The settings point at the test's server: still nothing may reach it.
    {
        QFile f(cen.ini());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The settings name the test server as the analytics host, so any hit the accessor sent
        // would be captured and fail the later isEmpty check.
        f.write("[VOVERER]\r\nAno=2025\r\n[analytics]\r\nhost=" + servidor.host().toLatin1() + "\r\n");
    }
    // The program folder and login are global. They are saved here and restored at the end so
    // later tests see them unchanged.
    const QString pastaAntes = PastaPrograma();
    setPastaPrograma(cen.dir.path());
    const QString loginAntes = Voverer_Login;
    Voverer_Login.clear();

    const IGoogleAnalyticsPtr a = Analytics();
    const IGoogleAnalyticsPtr b = Analytics();
    // Two calls return the same instance.
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(a->AppInfo()->AppName(), "");
    EXPECT_EQ(a->AppInfo()->AppVersion(), GetBuildInfo());
    EXPECT_EQ(a->GooglePropertyID(), "");
    EXPECT_EQ(a->UserID(), "");
    EXPECT_EQ(a->URL(), servidor.host() + "/g/collect");
    // With no property identifier, PageView throws platform::Exception instead of silently doing
    // nothing.
    EXPECT_THROW(a->PageView("TFrmPrincipal", "TFrmPrincipal"), platform::Exception);

    // Even with a property identifier the blank user stops every hit.
    a->GooglePropertyID("G-TESTE");
    a->PageView("TFrmPrincipal", "TFrmPrincipal");
    a->StartSession("TFrmPrincipal", "TFrmPrincipal");

    // The accessor takes the signed-in login on each call.
    Voverer_Login = "joao";
    EXPECT_EQ(Analytics()->UserID(), "joao");

    // This pause gives any hit sent above time to reach the server before asserting that none did.
    QTest::qWait(300);
    EXPECT_TRUE(servidor.pedidos.isEmpty());

    // Created with the program's surroundings: the settings file in force got its section.
    QFile f(cen.ini());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray ini = f.readAll();
    EXPECT_TRUE(ini.contains("first_open=N")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("pais=Brasil"));

    // The shared instance is released before the login and folder are restored, so the next call
    // to Analytics() builds a fresh one.
    LiberaAnalytics();
    Voverer_Login = loginAntes;
    setPastaPrograma(pastaAntes);
}
