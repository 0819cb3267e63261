/*
 * Sends hits over HTTP on a thread of its own, started with the first hit. Envia counts the hit as
 * pending and queues it to the worker, which issues a GET. When the reply finishes, the worker
 * calls terminou, which lowers the count and wakes Aguarda. The destructor waits up to
 * kEsperaPendentes for the count to reach zero, then aborts what is left on the worker's thread
 * and stops the thread. m_lock guards the thread pointers and the count.
 */
#include "analytics/GA_Despacho.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>
#include <QThread>
#include <functional>

// Lives on the sending thread; owns the HTTP client and the replies in flight.
class TGATrabalhador : public QObject {
public:
    explicit TGATrabalhador(std::function<void()> terminou) : m_terminou(std::move(terminou)) {}

    void envia(const TGAHit &hit)
    {
        // Created here, on the worker's thread, with the worker as parent, so the manager and its
        // replies belong to that thread.
        if (!m_rede)
            m_rede = new QNetworkAccessManager(this);
        QNetworkRequest request(hit.url);
        for (const auto &[name, value] : hit.headers)
            request.setRawHeader(name, value);
        // A redirect is not followed: it could lead off the accepted addresses.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        // A stalled transfer ends with finished after kTempoLimiteMs, so the pending count still
        // falls.
        request.setTransferTimeout(TGADespacho::kTempoLimiteMs);
        QNetworkReply *reply = m_rede->get(request);
        m_replies.insert(reply);
        // The answer is not read; errors are ignored.
        connect(reply, &QNetworkReply::finished, this, [this, reply] {
            // remove reports whether the reply was still tracked, so each reply lowers the count
            // once.
            if (m_replies.remove(reply)) {
                reply->deleteLater();
                m_terminou();
            }
        });
    }

    void abortaTodos()
    {
        // abort may emit finished at once, and its handler removes the reply from m_replies;
        // iterating a copy keeps the loop valid.
        const QSet<QNetworkReply *> replies = m_replies;
        for (QNetworkReply *reply : replies)
            reply->abort(); // emits finished, which counts the hit as ended
        // The replies are children of the manager, so any left are deleted with it.
        delete m_rede;
        m_rede = nullptr;
    }

private:
    std::function<void()> m_terminou;
    QNetworkAccessManager *m_rede = nullptr;
    QSet<QNetworkReply *> m_replies;
};

TGADespacho::~TGADespacho()
{
    // No hit was ever sent, so there is no thread to stop.
    if (!m_thread)
        return;
    // The result is not used; whatever is still pending after the wait is aborted next.
    Aguarda(kEsperaPendentes);
    // Runs on the worker's thread, where the manager and replies live, and blocks until it is
    // done. It must not be called from the analytics thread itself.
    QMetaObject::invokeMethod(
        m_trabalhador, [t = m_trabalhador] { t->abortaTodos(); }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    delete m_thread; // the worker went with the thread's last deferred deletions
}

void TGADespacho::Envia(TGAHit hit)
{
    std::lock_guard lock(m_lock);
    if (!m_thread) {
        m_thread = new QThread;
        m_thread->setObjectName(QStringLiteral("analytics"));
        // Capturing this is sound because the destructor stops the thread before the dispatcher
        // goes away.
        m_trabalhador = new TGATrabalhador([this] { terminou(); });
        m_trabalhador->moveToThread(m_thread);
        // The worker is deleted on its own thread as the thread ends, so the destructor deletes
        // only the thread.
        QObject::connect(m_thread, &QThread::finished, m_trabalhador, &QObject::deleteLater);
        m_thread->start();
    }
    // Counted before queuing, so an Aguarda that starts right after Envia already includes this
    // hit.
    ++m_pendentes;
    QMetaObject::invokeMethod(
        m_trabalhador, [t = m_trabalhador, hit = std::move(hit)] { t->envia(hit); }, Qt::QueuedConnection);
}

void TGADespacho::terminou()
{
    {
        std::lock_guard lock(m_lock);
        --m_pendentes;
    }
    m_cv.notify_all();
}

bool TGADespacho::Aguarda(std::chrono::milliseconds limite)
{
    std::unique_lock lock(m_lock);
    // True when the count reached zero within the limit, false on timeout. The lock is released
    // while waiting, so terminou can still run.
    return m_cv.wait_for(lock, limite, [this] { return m_pendentes == 0; });
}
