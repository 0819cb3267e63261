/*
 * Implements the single analytics client and its hit path. Instancia keeps the client in a weak
 * global under a mutex, so callers share one client while any of them holds it. The constructor
 * fixes the platform, screen and location values and the client identifier. Each hit method checks
 * the property identifier, builds a command through the factory, runs it through a new invoker and
 * records the action time. While the command runs, PrepareParams fills the parameters common to
 * every hit, and SendRequest applies its gates, builds headers and address, and hands the hit to
 * the injected sender or the dispatcher thread.
 */
#include "analytics/GA_Core_GoogleAnalytics.h"
#include "analytics/GA_Constants.h"
#include "analytics/GA_Core_Factory.h"
#include "analytics/GA_Invoker.h"

#include "app/BaseDados.h"
#include "app/TrataErros.h"
#include "platform/text/exceptions.h"
#include "platform/text/inifile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QHostAddress>
#include <QNetworkInformation>
#include <QRandomGenerator>
#include <QScreen>
#include <QSysInfo>
#include <QThread>
#include <mutex>

namespace {

// Held for the whole of Instancia, so two threads cannot both find no client and each create one.
std::mutex g_instanceLock;
std::weak_ptr<TGoogleAnalytics> FInstance; // not an owner: the accessor holds the client

// Characters a query value may carry as they are; "&", "=", "+", "#" and "%" are encoded.
const QByteArray kMantidos = QByteArrayLiteral("!$'()*,;:@/?");

QString chave(const char *name) { return QString::fromLatin1(name); }

// The platform word of the "sec-ch-ua-platform" header.
QString PlataformaCliente()
{
    const QString kernel = QSysInfo::kernelType();
    if (kernel == u"linux")
        return QStringLiteral("Linux");
    if (kernel == u"winnt")
        return QStringLiteral("Windows");
    if (kernel == u"darwin")
        return QStringLiteral("macOS");
    return kernel;
}

QScreen *telaPrincipal()
{
    // primaryScreen needs a QGuiApplication. Under a plain QCoreApplication, or with no
    // application, this returns null, and the constructor falls back to "0x0" and "0-bits".
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
}

// The platform's connectivity test, loaded once on the user-interface thread; without it the
// machine counts as online.
void carregaInformacaoRede()
{
    static std::once_flag once;
    const QCoreApplication *app = QCoreApplication::instance();
    // Off the application's thread, or before an application exists, it returns without spending
    // the once flag, so a later client created on that thread can still load the backend.
    if (!app || QThread::currentThread() != app->thread())
        return;
    std::call_once(once, [] { QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability); });
}

} // namespace

TGAAmbiente TGAAmbiente::DoSistema()
{
    TGAAmbiente a;
    a.arquivoIni = ArquivoIniUsuario(QStringLiteral("VOVERER.INI"));
    // When DM or its CadCli is null, cidade and estado stay empty, and leGravando may then write
    // empty values.
    if (DM && DM->CadCli) {
        a.cidade = DM->CadCli->CIDADE();
        a.estado = DM->CadCli->Estado();
    }
    return a;
}

IGoogleAnalyticsPtr TGoogleAnalytics::New(const QString &AGooglePropertyID, const QString &AUserID)
{
    return Instancia(AGooglePropertyID, AUserID, nullptr);
}

IGoogleAnalyticsPtr TGoogleAnalytics::New(const QString &AGooglePropertyID, const QString &AUserID,
                                          const TGAAmbiente &ambiente)
{
    return Instancia(AGooglePropertyID, AUserID, &ambiente);
}

// An existing client is reused with only its property identifier and user replaced; a given
// ambiente is ignored then. Example: New("A", "u1", amb) creates the client, and a later New("B",
// "u2") returns that same object with tid B and uid u2 and amb still in force. Because FInstance
// is weak, once every holder drops its pointer the next call builds a new client, with a new
// client identifier and start time.
IGoogleAnalyticsPtr TGoogleAnalytics::Instancia(const QString &AGooglePropertyID, const QString &AUserID,
                                                const TGAAmbiente *ambiente)
{
    std::lock_guard lock(g_instanceLock);
    if (const std::shared_ptr<TGoogleAnalytics> inst = FInstance.lock()) {
        inst->GooglePropertyID(AGooglePropertyID);
        inst->UserID(AUserID);
        return inst;
    }
    // The constructor is private, so make_shared cannot reach it and the object is created with
    // new.
    std::shared_ptr<TGoogleAnalytics> inst(
        new TGoogleAnalytics(AGooglePropertyID, AUserID, ambiente ? *ambiente : TGAAmbiente::DoSistema()));
    FInstance = inst;
    return inst;
}

TGoogleAnalytics::TGoogleAnalytics(const QString &AGooglePropertyID, const QString &AUserID, const TGAAmbiente &ambiente)
    : FAmbiente(ambiente), FGooglePropertyID(AGooglePropertyID), FUserID(AUserID), FDespacho(std::make_unique<TGADespacho>())
{
    // The platform backend is loaded only when no connectivity test is injected, because Conected
    // only consults it in that case.
    if (!FAmbiente.conectado)
        carregaInformacaoRede();

    platform::IniFile ini(FAmbiente.arquivoIni);
    // Runs before anything reads FClienteID or FStartSession. It calls agora(), which relies on
    // FAmbiente, the first member, already being initialised.
    GuidCreate();

    FSystemPlatform = QSysInfo::prettyProductName();
    FSystemVersion = QSysInfo::kernelVersion();
    int depth = 0;
    if (const QScreen *tela = telaPrincipal()) {
        // Device pixels: a 1920x1080 logical screen at ratio 1.5 gives "2880x1620".
        const QSize size = tela->size() * tela->devicePixelRatio();
        FScreenResolution = QString::number(size.width()) + u'x' + QString::number(size.height());
        depth = tela->depth();
    } else {
        FScreenResolution = QStringLiteral("0x0");
    }
    FScreenDepth = QString::number(depth) + QStringLiteral("-bits");

    FSeguiment = 0;
    FLastAction = 0;

    // Written only when absent, so the values of the first run stay.
    const QString &secao = GA_Constants::SECAO;
    // Returns the stored value, writing the initial one first when the key is absent. If the
    // settings file throws, the result is an empty string, which then appears as an empty part of
    // geoid, for example ",PR,Brasil".
    auto leGravando = [&](const QString &key, const QString &inicial) {
        try {
            if (!ini.valueExists(secao, key))
                ini.writeString(secao, key, inicial);
            return ini.readString(secao, key);
        } catch (const std::exception &) {
            return QString();
        }
    };
    FCity = leGravando(chave("cidade"), FAmbiente.cidade);
    FRegion = leGravando(chave("estado"), FAmbiente.estado);
    FCountry = leGravando(chave("pais"), QStringLiteral("Brasil"));
    try {
        // An absent key means first open, and "N" is written so the next process start reads
        // false. A stored "S" reads as true and is left as it is.
        if (ini.valueExists(secao, chave("first_open"))) {
            FFirstOpen = ini.readString(secao, chave("first_open")) == u"S";
        } else {
            FFirstOpen = true;
            ini.writeString(secao, chave("first_open"), QStringLiteral("N"));
        }
    } catch (const std::exception &) {
        // A failing settings file counts as a first open.
        FFirstOpen = true;
    }

    // The host comes from the settings under CHAVE_HOST, defaulting to HOST, with ENDPOINT
    // appended. A refused address only warns here, but SendRequest checks it again on every hit
    // and then sends nothing.
    FURL = ini.readString(secao, GA_Constants::CHAVE_HOST, GA_Constants::HOST) + GA_Constants::ENDPOINT;
    const QUrl url(FURL);
    if (!EnderecoAceito(url))
        qWarning().noquote() << QStringLiteral("Estatísticas de uso: endereço do serviço recusado (aceitos https://, "
                                               "ou http:// no endereço local):")
                             << url.toString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery
                                             | QUrl::RemoveFragment);

    FAppInfo = TGoogleAnalyticsFactory::New()->AppInfo();
}

TGoogleAnalytics::~TGoogleAnalytics()
{
    FDespacho.reset(); // a short bounded wait for hits on their way
}

QString TGoogleAnalytics::GooglePropertyID() const
{
    std::lock_guard lock(FLock);
    return FGooglePropertyID;
}

// Each setter holds the lock only for the assignment and returns the shared pointer for chaining.
// self() needs the object to be shared-owned, which Instancia ensures.
IGoogleAnalyticsPtr TGoogleAnalytics::GooglePropertyID(const QString &value)
{
    {
        std::lock_guard lock(FLock);
        FGooglePropertyID = value;
    }
    return self();
}

QString TGoogleAnalytics::ClienteID() const
{
    std::lock_guard lock(FLock);
    return FClienteID;
}

IGoogleAnalyticsPtr TGoogleAnalytics::ClienteID(const QString &value)
{
    {
        std::lock_guard lock(FLock);
        FClienteID = value;
    }
    return self();
}

QString TGoogleAnalytics::UserID() const
{
    std::lock_guard lock(FLock);
    return FUserID;
}

IGoogleAnalyticsPtr TGoogleAnalytics::UserID(const QString &value)
{
    {
        std::lock_guard lock(FLock);
        FUserID = value;
    }
    return self();
}

QString TGoogleAnalytics::URL() const
{
    std::lock_guard lock(FLock);
    return FURL;
}

IGoogleAnalyticsPtr TGoogleAnalytics::URL(const QString &value)
{
    {
        std::lock_guard lock(FLock);
        FURL = value;
    }
    return self();
}

// Hit operations

void TGoogleAnalytics::ValidaDados() const
{
    // A property identifier made only of spaces counts as missing. The throw happens before any
    // command is built, so nothing is counted or sent.
    if (GooglePropertyID().trimmed().isEmpty())
        throw platform::Exception(QStringLiteral("Google Property ID \"TID\" não informado!"));
}

void TGoogleAnalytics::despacha(const ICommandPtr &command)
{
    // The command runs before FLastAction is updated, so the PrepareParams it triggers sees the
    // time of the previous action.
    TGoogleAnalyticsInvoker::New()->Add(command)->Execute();
    FLastAction = agora();
}

IGoogleAnalyticsPtr TGoogleAnalytics::Event(const QString &action, const TGAParams *params)
{
    ValidaDados();
    const IGoogleEventPtr event = TGoogleAnalyticsFactory::New()->Event(self())->Action(action);
    // With no params the event keeps empty parameters.
    if (params)
        event->EventParams(*params);
    despacha(event->Send());
    return self();
}

IGoogleAnalyticsPtr TGoogleAnalytics::Exception(const QString &description, bool isFatal)
{
    ValidaDados();
    despacha(TGoogleAnalyticsFactory::New()->Exception(self())->Description(description)->isFatal(isFatal)->Send());
    return self();
}

IGoogleAnalyticsPtr TGoogleAnalytics::ScreenView(const QString &screenName)
{
    ValidaDados();
    despacha(TGoogleAnalyticsFactory::New()->ScreeView(self())->ScreenName(screenName)->Send());
    return self();
}

IGoogleAnalyticsPtr TGoogleAnalytics::PageView(const QString &page, const QString &title)
{
    ValidaDados();
    despacha(TGoogleAnalyticsFactory::New()->PageView(self())->Page(page)->Title(title)->Send());
    return self();
}

IGoogleAnalyticsPtr TGoogleAnalytics::FirstVisit(const QString &page, const QString &title)
{
    ValidaDados();
    despacha(TGoogleAnalyticsFactory::New()->FirstVisit(self())->Page(page)->Title(title)->Send());
    return self();
}

IGoogleAnalyticsPtr TGoogleAnalytics::FormOpen(const QString &formName)
{
    ValidaDados();
    // A page view whose page is the form name, with an empty title and the application name as
    // host name.
    despacha(TGoogleAnalyticsFactory::New()
                 ->PageView(self())
                 ->DocumentHostName(FAppInfo->AppName())
                 ->Page(formName)
                 ->Title(QString())
                 ->Send());
    return self();
}

IGoogleAnalyticsPtr TGoogleAnalytics::StartSession(const QString &page, const QString &title)
{
    // These values reach the session_start event as its event parameters; all but the login were
    // fixed when the client was created.
    const TGAParams params{{QStringLiteral("user_city"), FCity},
                           {QStringLiteral("user_region"), FRegion},
                           {QStringLiteral("user_country"), FCountry},
                           {QStringLiteral("app_version"), FAppInfo->AppVersion()},
                           {QStringLiteral("user_login"), UserID()}};
    Event(QStringLiteral("session_start"), &params);
    // The first visit goes only with the first session of a first open, then the flag clears. If
    // Event throws, the flag is left set for the next attempt.
    if (FFirstOpen) {
        FirstVisit(page, title);
        FFirstOpen = false;
    }
    return self();
}

IGoogleAnalyticsPtr TGoogleAnalytics::EndSession()
{
    Event(QStringLiteral("session_end"));
    // Zero is below any current time, so the next hit carries _ss "1".
    FLastAction = 0;
    return self();
}

// Parameters and request

void TGoogleAnalytics::PrepareParams(TGAParams &params)
{
    // The atomic pre-increment yields the new value, so the first hit of the process has seg 1 and
    // concurrent hits get distinct numbers.
    const qint64 seg = ++FSeguiment;
    // The last action as it stood before this hit: hits are prepared before it is updated.
    const qint64 ultima = FLastAction;
    const qint64 momento = agora();
    QString tid, cid, uid;
    {
        std::lock_guard lock(FLock);
        tid = FGooglePropertyID;
        cid = FClienteID;
        uid = FUserID;
    }
    params.setValue(QStringLiteral("v"), GA_Constants::PROTOCOL_VERSION);
    params.setValue(QStringLiteral("tid"), tid);
    params.setValue(QStringLiteral("cid"), cid);
    params.setValue(QStringLiteral("uid"), uid);
    params.setValue(QStringLiteral("ul"), GA_Constants::LANGUAGE);
    params.setValue(QStringLiteral("sr"), FScreenResolution);
    params.setValue(QStringLiteral("uap"), FSystemPlatform);
    params.setValue(QStringLiteral("uapv"), FSystemVersion);
    FAppInfo->PrepareParams(params);
    params.setValue(QStringLiteral("ds"), QStringLiteral("app"));
    // For example "Curitiba,PR,Brasil".
    params.setValue(QStringLiteral("geoid"), FCity + u',' + FRegion + u',' + FCountry);
    params.setValue(QStringLiteral("de"), QStringLiteral("UTF-8"));
    params.setValue(QStringLiteral("sd"), FScreenDepth);
    params.setValue(QStringLiteral("gtm"), QStringLiteral("2oeb90"));
    params.setValue(QStringLiteral("uaw"), QStringLiteral("0"));
    params.setValue(QStringLiteral("_s"), QStringLiteral("1"));
    params.setValue(QStringLiteral("sid"), QString::number(FStartSession));
    params.setValue(QStringLiteral("sct"), QStringLiteral("1"));
    params.setValue(QStringLiteral("seg"), QString::number(seg));
    params.setValue(QStringLiteral("_ee"), QStringLiteral("1"));
    // Example: last action at second 1000 and a hit at 1000 gives "0"; at 1001 it gives "1". The
    // first hit, and the first after EndSession, always give "1".
    params.setValue(QStringLiteral("_ss"), ultima < momento ? QStringLiteral("1") : QStringLiteral("0"));
}

void TGoogleAnalytics::SendRequest(const TGAParams &params, const TGAParams *body)
{
    // The gates run in this order: connectivity, user, then address. Any failure drops the hit
    // silently.
    if (!Conected())
        return;
    QString usuario, url;
    {
        std::lock_guard lock(FLock);
        usuario = FUserID.trimmed();
        url = FURL;
    }
    // The comparison is exact after trimming: " MASTER " is blocked, but "master" passes.
    if (usuario == u"MASTER" || usuario.isEmpty())
        return;
    const QUrl base(url);
    if (!EnderecoAceito(base))
        return;

    const QByteArray nome = FAppInfo->AppName().toUtf8();
    const QByteArray versao = FAppInfo->AppVersion().toUtf8();
    TGAHit hit;
    hit.headers = {
        {"authority", base.host(QUrl::FullyEncoded).toLatin1()},
        {"accept", "*/*"},
        {"accept-language", "pt-BR,pt;q=0.9,en-US;q=0.8,en;q=0.7"},
        {"content-length", "0"},
        {"sec-ch-ua", '"' + nome + "\";v=\"" + versao + '"'},
        {"sec-ch-ua-mobile", "?0"},
        {"sec-ch-ua-platform", '"' + PlataformaCliente().toUtf8() + '"'},
        {"sec-fetch-mode", "no-cors"},
        {"sec-fetch-site", "cross-site"},
    };

    // A copy, so the caller's parameters are not changed. Each body pair is added with "ep."
    // before its name, so "action" becomes "ep.action".
    TGAParams todos = params;
    if (body)
        for (const auto &[name, value] : body->pairs())
            todos.setValue(QStringLiteral("ep.") + name, value);
    hit.url = FormatURLParams(url, todos);

    // An injected sender receives the hit on the calling thread. Otherwise the hit is moved to the
    // dispatcher and this call returns without waiting.
    if (FAmbiente.envio)
        FAmbiente.envio(hit);
    else
        FDespacho->Envia(std::move(hit));
}

// Internal

bool TGoogleAnalytics::Conected() const
{
    // An injected test decides alone. Without a backend the machine counts as online, and Unknown
    // counts as online too, so only Disconnected, Local and Site stop hits.
    if (FAmbiente.conectado)
        return FAmbiente.conectado();
    const QNetworkInformation *info = QNetworkInformation::instance();
    if (!info)
        return true;
    const QNetworkInformation::Reachability r = info->reachability();
    return r == QNetworkInformation::Reachability::Online || r == QNetworkInformation::Reachability::Unknown;
}

qint64 TGoogleAnalytics::CurrentTimeStamp()
{
    const QDateTime now = QDateTime::currentDateTime();
    // Example: with local time three hours behind UTC the offset is -10800, so the result equals
    // the epoch value of the same wall-clock time read as UTC.
    return now.toSecsSinceEpoch() + now.offsetFromUtc();
}

// The one clock used for the start time, the last action and _ss, which lets tests fix time
// through FAmbiente.
qint64 TGoogleAnalytics::agora() const { return FAmbiente.agora ? FAmbiente.agora() : CurrentTimeStamp(); }

void TGoogleAnalytics::GuidCreate()
{
    QRandomGenerator *rnd = QRandomGenerator::global();
    // bounded excludes its upper limit, so the first digit is 1 to 7 and each of the nine others 0
    // to 8. Digits "3048127365" and a start of 1000 give the client identifier "3048127365.1000".
    QString digits = QString::number(rnd->bounded(1, 8));
    for (int i = 0; i < 9; ++i)
        digits += QString::number(rnd->bounded(0, 9));
    FStartSession = agora();
    FClienteID = digits + u'.' + QString::number(FStartSession);
}

QUrl TGoogleAnalytics::FormatURLParams(const QString &url, const TGAParams &params)
{
    // The base address is encoded once, and the pairs are appended already encoded, so fromEncoded
    // does not encode them again.
    QByteArray out = QUrl(url).toEncoded();
    if (!params.isEmpty()) {
        out += '?';
        bool primeiro = true;
        for (const auto &[name, value] : params.pairs()) {
            if (!primeiro)
                out += '&';
            primeiro = false;
            // Unreserved characters and those in kMantidos stay as they are. Name "ep.x" with
            // value "a b&c" becomes "ep.x=a%20b%26c".
            out += QUrl::toPercentEncoding(name, kMantidos) + '=' + QUrl::toPercentEncoding(value, kMantidos);
        }
    }
    return QUrl::fromEncoded(out, QUrl::StrictMode);
}

bool TGoogleAnalytics::EnderecoAceito(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == u"https")
        return true;
    if (url.scheme() == u"http") {
        QHostAddress endereco;
        return endereco.setAddress(url.host()) && endereco.isLoopback();
    }
    return false;
}
