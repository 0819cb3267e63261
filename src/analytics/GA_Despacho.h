#pragma once
// The sending side of the analytics client: one thread of its own, started with the first
// hit, that sends each hit as one HTTP GET and ignores the answer. Hits arrive as immutable
// values prepared on the thread that asked for them, so the sending thread reads nothing the
// program may be changing.
#include <QByteArray>
#include <QList>
#include <QUrl>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>

class QThread;
class TGATrabalhador;

// One hit as it goes on the wire: the full address and the headers in order.
struct TGAHit {
    QUrl url;
    QList<std::pair<QByteArray, QByteArray>> headers;
};

class TGADespacho {
public:
    // How long the destructor waits for hits still on their way before it drops them.
    static constexpr std::chrono::milliseconds kEsperaPendentes{500};
    // No answer within this time ends the request.
    static constexpr int kTempoLimiteMs = 30000;

    TGADespacho() = default;
    // Waits up to kEsperaPendentes for pending hits, then aborts the rest and stops the thread.
    ~TGADespacho();
    TGADespacho(const TGADespacho &) = delete;
    TGADespacho &operator=(const TGADespacho &) = delete;

    // Thread-safe; returns at once.
    void Envia(TGAHit hit);
    // True when no hit is pending (any more) within the time.
    bool Aguarda(std::chrono::milliseconds limite);

private:
    void terminou();

    std::mutex m_lock;
    std::condition_variable m_cv;
    int m_pendentes = 0;
    QThread *m_thread = nullptr;
    TGATrabalhador *m_trabalhador = nullptr;
};
