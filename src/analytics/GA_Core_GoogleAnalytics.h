#pragma once
// The usage-analytics client: one per process, reached through Analytics()
// (GoogleAnalytics.h). A hit is one HTTP GET to the collection service; nothing in normal
// operation sends one, as the property identifier and the user are never set.
//
// The parameters of a hit are built on the thread that asks for it and handed as an immutable
// value to the client's sending thread; the hit counter and the last-action time are atomic.
#include "analytics/GA_Despacho.h"
#include "analytics/GA_Interfaces.h"

#include <QString>
#include <QUrl>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// What the client takes from its surroundings when it is created. DoSistema() gives the
// program's own; tests replace parts.
struct TGAAmbiente {
    QString arquivoIni;                        // the settings file in force (VOVERER.INI)
    QString cidade, estado;                    // the entity's, written to the settings when absent
    std::function<bool()> conectado;           // empty: the platform's connectivity test
    std::function<qint64()> agora;             // empty: CurrentTimeStamp
    std::function<void(const TGAHit &)> envio; // empty: the sending thread (HTTP)

    static TGAAmbiente DoSistema();
};

class TGoogleAnalytics : public IGoogleAnalytics, public std::enable_shared_from_this<TGoogleAnalytics> {
public:
    // The one client: when it exists, the property identifier and the user are replaced on
    // it; otherwise it is created with the program's surroundings (or the ones given).
    static IGoogleAnalyticsPtr New(const QString &AGooglePropertyID, const QString &AUserID);
    static IGoogleAnalyticsPtr New(const QString &AGooglePropertyID, const QString &AUserID, const TGAAmbiente &ambiente);
    // Waits a short while for hits still on their way, then drops them.
    ~TGoogleAnalytics() override;

    QString GooglePropertyID() const override;
    IGoogleAnalyticsPtr GooglePropertyID(const QString &value) override;
    QString ClienteID() const override;
    IGoogleAnalyticsPtr ClienteID(const QString &value) override;
    QString UserID() const override;
    IGoogleAnalyticsPtr UserID(const QString &value) override;
    QString SystemPlatform() const override { return FSystemPlatform; }
    QString ScreenResolution() const override { return FScreenResolution; }
    QString URL() const override;
    IGoogleAnalyticsPtr URL(const QString &value) override;
    IGoogleAppInfoPtr AppInfo() const override { return FAppInfo; }

    IGoogleAnalyticsPtr Event(const QString &action, const TGAParams *params = nullptr) override;
    IGoogleAnalyticsPtr Exception(const QString &description, bool isFatal) override;
    IGoogleAnalyticsPtr ScreenView(const QString &screenName) override;
    IGoogleAnalyticsPtr PageView(const QString &page, const QString &title) override;
    IGoogleAnalyticsPtr FirstVisit(const QString &page, const QString &title) override;
    IGoogleAnalyticsPtr FormOpen(const QString &formName) override;
    IGoogleAnalyticsPtr StartSession(const QString &page, const QString &title) override;
    IGoogleAnalyticsPtr EndSession() override;

    void PrepareParams(TGAParams &params) override;
    void SendRequest(const TGAParams &params, const TGAParams *body) override;

    // Values read from the surroundings at creation.
    QString SystemVersion() const { return FSystemVersion; }
    QString ScreenDepth() const { return FScreenDepth; }
    QString City() const { return FCity; }
    QString Region() const { return FRegion; }
    QString Country() const { return FCountry; }
    bool FirstOpen() const { return FFirstOpen; }
    qint64 StartSessionTime() const { return FStartSession; }

    // The address of a hit: url, then "?" and the pairs as name=value joined by "&", each
    // name and value percent-encoded on its own.
    static QUrl FormatURLParams(const QString &url, const TGAParams &params);
    // The local date and time in whole seconds since 1970-01-01 as if it were UTC.
    static qint64 CurrentTimeStamp();
    // "https://" with a host, or "http://" on a loopback address.
    static bool EnderecoAceito(const QUrl &url);

private:
    TGoogleAnalytics(const QString &AGooglePropertyID, const QString &AUserID, const TGAAmbiente &ambiente);
    static IGoogleAnalyticsPtr Instancia(const QString &AGooglePropertyID, const QString &AUserID,
                                         const TGAAmbiente *ambiente);
    IGoogleAnalyticsPtr self() { return shared_from_this(); }

    void ValidaDados() const;
    bool Conected() const;
    qint64 agora() const;
    void GuidCreate();
    void despacha(const ICommandPtr &command);

    TGAAmbiente FAmbiente;

    // Texts the program may set while a hit is being prepared on another thread.
    mutable std::mutex FLock;
    QString FGooglePropertyID;
    QString FClienteID;
    QString FUserID;
    QString FURL;

    // Fixed at creation.
    QString FSystemPlatform;
    QString FSystemVersion;
    QString FScreenResolution;
    QString FScreenDepth;
    QString FCity, FRegion, FCountry;
    qint64 FStartSession = 0;
    IGoogleAppInfoPtr FAppInfo;

    std::atomic<qint64> FSeguiment{0};
    std::atomic<qint64> FLastAction{0};
    std::atomic<bool> FFirstOpen{false};

    std::unique_ptr<TGADespacho> FDespacho;
};
