#pragma once
// Interfaces of the usage-analytics client, its hit commands, their factory and invoker, and
// the application information. Objects are shared through std::shared_ptr; a command holds
// its client weakly, so it never keeps the client alive. A setter returns the same object,
// so calls chain.
#include "analytics/GA_Params.h"

#include <QString>
#include <memory>

class ICommand;
class IGoogleAnalytics;
class IGoogleAppInfo;
class IGoogleEvent;
class IGoogleException;
class IGooglePageView;
class IGoogleFirstVisit;
class IGoogleScreenView;
class IGoogleAnalyticsFactory;
class IInvoker;

using ICommandPtr = std::shared_ptr<ICommand>;
using IGoogleAnalyticsPtr = std::shared_ptr<IGoogleAnalytics>;
using IGoogleAnalyticsWeak = std::weak_ptr<IGoogleAnalytics>;
using IGoogleAppInfoPtr = std::shared_ptr<IGoogleAppInfo>;
using IGoogleEventPtr = std::shared_ptr<IGoogleEvent>;
using IGoogleExceptionPtr = std::shared_ptr<IGoogleException>;
using IGooglePageViewPtr = std::shared_ptr<IGooglePageView>;
using IGoogleFirstVisitPtr = std::shared_ptr<IGoogleFirstVisit>;
using IGoogleScreenViewPtr = std::shared_ptr<IGoogleScreenView>;
using IGoogleAnalyticsFactoryPtr = std::shared_ptr<IGoogleAnalyticsFactory>;
using IInvokerPtr = std::shared_ptr<IInvoker>;

class ICommand {
public:
    virtual ~ICommand() = default;
    // Prepares the hit on the calling thread and hands it to the client's sender.
    virtual ICommandPtr Execute() = 0;
};

class IGoogleAppInfo {
public:
    virtual ~IGoogleAppInfo() = default;
    virtual QString AppName() const = 0;
    virtual IGoogleAppInfoPtr AppName(const QString &value) = 0;
    virtual QString AppVersion() const = 0;
    virtual IGoogleAppInfoPtr AppVersion(const QString &value) = 0;
    virtual QString AppID() const = 0;
    virtual IGoogleAppInfoPtr AppID(const QString &value) = 0;
    virtual QString AppInstalerID() const = 0;
    virtual IGoogleAppInfoPtr AppInstalerID(const QString &value) = 0;
    virtual QString AppLicense() const = 0;
    virtual IGoogleAppInfoPtr AppLicense(const QString &value) = 0;
    virtual QString AppEdition() const = 0;
    virtual IGoogleAppInfoPtr AppEdition(const QString &value) = 0;
    // "an": the name, a blank and the version.
    virtual void PrepareParams(TGAParams &params) const = 0;
};

class IGoogleEvent {
public:
    virtual ~IGoogleEvent() = default;
    virtual QString Action() const = 0;
    virtual IGoogleEventPtr Action(const QString &value) = 0;
    virtual TGAParams EventParams() const = 0;
    virtual IGoogleEventPtr EventParams(const TGAParams &value) = 0; // taken as a copy
    virtual IGoogleEventPtr EventParam(const QString &name, const QString &value) = 0;
    virtual ICommandPtr Send() = 0;
};

class IGoogleException {
public:
    virtual ~IGoogleException() = default;
    virtual QString Description() const = 0;
    virtual IGoogleExceptionPtr Description(const QString &value) = 0;
    virtual bool isFatal() const = 0;
    virtual IGoogleExceptionPtr isFatal(bool value) = 0;
    virtual ICommandPtr Send() = 0;
};

class IGooglePageView {
public:
    virtual ~IGooglePageView() = default;
    virtual QString DocumentHostName() const = 0;
    virtual IGooglePageViewPtr DocumentHostName(const QString &value) = 0;
    virtual QString Page() const = 0;
    virtual IGooglePageViewPtr Page(const QString &value) = 0;
    virtual QString Title() const = 0;
    virtual IGooglePageViewPtr Title(const QString &value) = 0;
    virtual ICommandPtr Send() = 0;
};

class IGoogleFirstVisit {
public:
    virtual ~IGoogleFirstVisit() = default;
    virtual QString DocumentHostName() const = 0;
    virtual IGoogleFirstVisitPtr DocumentHostName(const QString &value) = 0;
    virtual QString Page() const = 0;
    virtual IGoogleFirstVisitPtr Page(const QString &value) = 0;
    virtual QString Title() const = 0;
    virtual IGoogleFirstVisitPtr Title(const QString &value) = 0;
    virtual ICommandPtr Send() = 0;
};

class IGoogleScreenView {
public:
    virtual ~IGoogleScreenView() = default;
    virtual QString ScreenName() const = 0;
    virtual IGoogleScreenViewPtr ScreenName(const QString &value) = 0;
    virtual ICommandPtr Send() = 0;
};

class IGoogleAnalyticsFactory {
public:
    virtual ~IGoogleAnalyticsFactory() = default;
    virtual IGoogleAppInfoPtr AppInfo() = 0;
    virtual IGoogleScreenViewPtr ScreeView(const IGoogleAnalyticsPtr &parent) = 0;
    virtual IGooglePageViewPtr PageView(const IGoogleAnalyticsPtr &parent) = 0;
    virtual IGoogleFirstVisitPtr FirstVisit(const IGoogleAnalyticsPtr &parent) = 0;
    virtual IGoogleEventPtr Event(const IGoogleAnalyticsPtr &parent) = 0;
    virtual IGoogleExceptionPtr Exception(const IGoogleAnalyticsPtr &parent) = 0;
};

class IInvoker {
public:
    virtual ~IInvoker() = default;
    virtual IInvokerPtr Add(const ICommandPtr &value) = 0;
    // Runs the commands in order and returns without waiting for any answer.
    virtual IInvokerPtr Execute() = 0;
};

class IGoogleAnalytics {
public:
    virtual ~IGoogleAnalytics() = default;

    virtual QString GooglePropertyID() const = 0;
    virtual IGoogleAnalyticsPtr GooglePropertyID(const QString &value) = 0;
    virtual QString ClienteID() const = 0;
    virtual IGoogleAnalyticsPtr ClienteID(const QString &value) = 0;
    virtual QString UserID() const = 0;
    virtual IGoogleAnalyticsPtr UserID(const QString &value) = 0;
    virtual QString SystemPlatform() const = 0;
    virtual QString ScreenResolution() const = 0;
    virtual QString URL() const = 0;
    virtual IGoogleAnalyticsPtr URL(const QString &value) = 0;
    virtual IGoogleAppInfoPtr AppInfo() const = 0;

    // Hit operations: each raises the validation error when the property identifier is
    // blank, before anything is dispatched.
    virtual IGoogleAnalyticsPtr Event(const QString &action, const TGAParams *params = nullptr) = 0;
    virtual IGoogleAnalyticsPtr Exception(const QString &description, bool isFatal) = 0;
    virtual IGoogleAnalyticsPtr ScreenView(const QString &screenName) = 0;
    virtual IGoogleAnalyticsPtr PageView(const QString &page, const QString &title) = 0;
    virtual IGoogleAnalyticsPtr FirstVisit(const QString &page, const QString &title) = 0;
    virtual IGoogleAnalyticsPtr FormOpen(const QString &formName) = 0;
    virtual IGoogleAnalyticsPtr StartSession(const QString &page, const QString &title) = 0;
    virtual IGoogleAnalyticsPtr EndSession() = 0;

    // The parameters common to every hit; counts the hit.
    virtual void PrepareParams(TGAParams &params) = 0;
    // Gates the hit (connectivity, user, address), adds the body pairs as "ep.<name>" and
    // hands an immutable copy of the request to the sending thread.
    virtual void SendRequest(const TGAParams &params, const TGAParams *body) = 0;
};
