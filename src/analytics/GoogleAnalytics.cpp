#include "analytics/GoogleAnalytics.h"
#include "analytics/GA_Core_GoogleAnalytics.h"

#include "app/BaseDados.h"
#include "app/Funcoes.h"

#include <QCoreApplication>
#include <mutex>

namespace {
std::mutex g_lock;
IGoogleAnalyticsPtr GoogleAnalytics;
bool g_liberaRegistrado = false;
} // namespace

IGoogleAnalyticsPtr Analytics()
{
    IGoogleAnalyticsPtr client;
    {
        std::lock_guard lock(g_lock);
        if (!GoogleAnalytics) {
            GoogleAnalytics = TGoogleAnalytics::New(QString(), QString());
            // Released while the application still exists, so the sending thread stops
            // before Qt goes away.
            if (QCoreApplication::instance() && !g_liberaRegistrado) {
                qAddPostRoutine(LiberaAnalytics);
                g_liberaRegistrado = true;
            }
        }
        client = GoogleAnalytics;
    }
    client->AppInfo()->AppName(QString())->AppVersion(GetBuildInfo());
    try {
        client->UserID(Voverer_Login);
    } catch (...) {
        client->UserID(QString());
    }
    return client;
}

void LiberaAnalytics()
{
    IGoogleAnalyticsPtr client;
    {
        std::lock_guard lock(g_lock);
        client.swap(GoogleAnalytics);
    }
    // The client (and its short wait) goes here, outside the lock.
}
