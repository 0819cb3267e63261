#pragma once
// Helpers of the analytics tests: a settings folder, surroundings with a fixed clock and the
// hits captured before the network, the parameters of a hit address, and a loopback HTTP
// server.
#include "analytics/GA_Core_GoogleAnalytics.h"
#include "support/fixture_db.h"

#include <QByteArray>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <memory>
#include <utility>

namespace gatest {

using Pares = QList<std::pair<QString, QString>>;

// The name=value pairs of a hit address, decoded, in order.
inline Pares paresDaUrl(const QUrl &url)
{
    Pares out;
    const QByteArray query = url.query(QUrl::FullyEncoded).toLatin1();
    if (query.isEmpty())
        return out;
    for (const QByteArray &pair : query.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        out.append({QUrl::fromPercentEncoding(pair.left(eq)), QUrl::fromPercentEncoding(pair.mid(eq + 1))});
    }
    return out;
}

inline QString valor(const Pares &pares, const QString &name)
{
    for (const auto &[n, v] : pares)
        if (n == name)
            return v;
    return QString();
}

inline bool tem(const Pares &pares, const QString &name)
{
    for (const auto &p : pares)
        if (p.first == name)
            return true;
    return false;
}

inline QStringList nomes(const Pares &pares)
{
    QStringList out;
    for (const auto &p : pares)
        out << p.first;
    return out;
}

// Surroundings of one client: a settings file in a temporary folder, a clock the test moves,
// a connectivity switch and the captured hits.
struct Cenario {
    testsupport::TempDir dir;
    qint64 relogio = 1700000000;
    bool online = true;
    std::shared_ptr<QList<TGAHit>> hits = std::make_shared<QList<TGAHit>>();

    QString ini() const { return dir.file(QStringLiteral("VOVERER.INI")); }

    // capturar: hits go to the list instead of the network.
    TGAAmbiente ambiente(bool capturar = true)
    {
        TGAAmbiente a;
        a.arquivoIni = ini();
        a.cidade = QStringLiteral("Manaus");
        a.estado = QStringLiteral("AM");
        a.conectado = [this] { return online; };
        a.agora = [this] { return relogio; };
        if (capturar)
            a.envio = [h = hits](const TGAHit &hit) { h->append(hit); };
        return a;
    }

    // A ready client: property "G-TESTE", user "ana", application "VAZERAV2018" 8.0.0.1.
    std::shared_ptr<TGoogleAnalytics> cliente(bool capturar = true)
    {
        auto c = std::dynamic_pointer_cast<TGoogleAnalytics>(
            TGoogleAnalytics::New(QStringLiteral("G-TESTE"), QStringLiteral("ana"), ambiente(capturar)));
        c->AppInfo()->AppName(QStringLiteral("VAZERAV2018"))->AppVersion(QStringLiteral("8.0.0.1"));
        return c;
    }

    Pares pares(int i) const { return paresDaUrl(hits->at(i).url); }
};

// One request as the server read it.
struct Pedido {
    QByteArray metodo;
    QByteArray alvo;                                  // path and query as sent
    QList<std::pair<QByteArray, QByteArray>> headers; // names in lower case, in order
};

// HTTP server on 127.0.0.1: answers each request with 204 and closes; a mute server reads the
// request and never answers.
class ServidorTeste {
public:
    explicit ServidorTeste(bool mudo = false) : m_mudo(mudo)
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                auto buffer = std::make_shared<QByteArray>();
                m_abertas.append(s);
                QObject::connect(s, &QTcpSocket::disconnected, [this, s] { m_abertas.removeAll(s); });
                QObject::connect(s, &QTcpSocket::readyRead, [this, s, buffer] {
                    buffer->append(s->readAll());
                    const qsizetype end = buffer->indexOf("\r\n\r\n");
                    if (end < 0)
                        return;
                    pedidos.append(interpreta(buffer->left(end)));
                    buffer->remove(0, end + 4);
                    if (!m_mudo) {
                        s->write("HTTP/1.1 204 No Content\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                        s->disconnectFromHost();
                    }
                });
            }
        });
    }

    ~ServidorTeste()
    {
        // Sockets close as the server goes; their handlers must not run by then.
        for (QTcpSocket *s : m_server.findChildren<QTcpSocket *>())
            QObject::disconnect(s, nullptr, nullptr, nullptr);
    }
    ServidorTeste(const ServidorTeste &) = delete;
    ServidorTeste &operator=(const ServidorTeste &) = delete;

    bool ouvindo() const { return m_server.isListening(); }
    QString host() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    int conexoesAbertas() const { return int(m_abertas.size()); }

    QList<Pedido> pedidos;

private:
    static Pedido interpreta(const QByteArray &head)
    {
        Pedido p;
        const QList<QByteArray> linhas = head.split('\n');
        const QList<QByteArray> primeira = linhas.value(0).trimmed().split(' ');
        p.metodo = primeira.value(0);
        p.alvo = primeira.value(1);
        for (qsizetype i = 1; i < linhas.size(); ++i) {
            const QByteArray l = linhas[i].trimmed();
            const qsizetype colon = l.indexOf(':');
            if (colon > 0)
                p.headers.append({l.left(colon).trimmed().toLower(), l.mid(colon + 1).trimmed()});
        }
        return p;
    }

    bool m_mudo;
    QTcpServer m_server;
    QList<QTcpSocket *> m_abertas;
};

} // namespace gatest
