/*
 * Each class is a fluent builder. A setter stores its value and returns the same object through
 * shared_from_this, so calls chain, and Send returns that same object as the ICommand to run.
 * Nothing goes out until Execute runs. Constructors are private or protected, so objects exist
 * only through the static New functions; this matters because shared_from_this needs a shared
 * owner. The factory's methods call these New functions with the client that the client's own hit
 * methods pass in.
 */
#pragma once
// The hit commands, one object per hit: event, error, page view, screen view and first
// visit. Each holds its client weakly; Execute builds the hit's parameters through the client
// on the calling thread and asks the client to send them. A command whose client is gone does
// nothing.
#include "analytics/GA_Interfaces.h"

// Carries an action name and a set of event parameters, both empty until set.
class TGoogleAnalyticsEvent : public ICommand,
                              public IGoogleEvent,
                              public std::enable_shared_from_this<TGoogleAnalyticsEvent> {
public:
    static IGoogleEventPtr New(const IGoogleAnalyticsPtr &parent);

    QString Action() const override { return FAction; }
    IGoogleEventPtr Action(const QString &value) override;
    TGAParams EventParams() const override { return FEventParams; }
    IGoogleEventPtr EventParams(const TGAParams &value) override;
    IGoogleEventPtr EventParam(const QString &name, const QString &value) override;
    // Sending happens only in Execute; this hands back the same object, so a value set after Send
    // is still the one Execute uses.
    ICommandPtr Send() override { return shared_from_this(); }
    ICommandPtr Execute() override;

private:
    explicit TGoogleAnalyticsEvent(const IGoogleAnalyticsPtr &parent) : FParent(parent) {}
    // Weak, so a command kept alive after its hit does not keep the client alive with it.
    IGoogleAnalyticsWeak FParent;
    QString FAction;
    TGAParams FEventParams;
};

class TGoogleAnalyticsException : public ICommand,
                                  public IGoogleException,
                                  public std::enable_shared_from_this<TGoogleAnalyticsException> {
public:
    static IGoogleExceptionPtr New(const IGoogleAnalyticsPtr &parent);

    QString Description() const override { return FDescription; }
    IGoogleExceptionPtr Description(const QString &value) override;
    bool isFatal() const override { return FIsFatal; }
    IGoogleExceptionPtr isFatal(bool value) override;
    ICommandPtr Send() override { return shared_from_this(); }
    ICommandPtr Execute() override;

private:
    explicit TGoogleAnalyticsException(const IGoogleAnalyticsPtr &parent) : FParent(parent) {}
    IGoogleAnalyticsWeak FParent;
    QString FDescription;
    // Defaults to false, so an error hit built without calling isFatal reports a non-fatal error.
    bool FIsFatal = false;
};

// Page view and first visit differ only in the event name.
template<class Interface>
class TGoogleAnalyticsPageBase : public ICommand,
                                 public Interface,
                                 public std::enable_shared_from_this<TGoogleAnalyticsPageBase<Interface>> {
public:
    using Ptr = std::shared_ptr<Interface>;

    QString DocumentHostName() const override { return FDocumentHostName; }
    Ptr DocumentHostName(const QString &value) override { return set(FDocumentHostName, value); }
    QString Page() const override { return FPage; }
    Ptr Page(const QString &value) override { return set(FPage, value); }
    QString Title() const override { return FTitle; }
    Ptr Title(const QString &value) override { return set(FTitle, value); }
    // The base is dependent on the template parameter, so shared_from_this must be reached through
    // this->.
    ICommandPtr Send() override { return this->shared_from_this(); }
    ICommandPtr Execute() override;

protected:
    // Protected, so only the two derived classes construct it, each passing its own event name.
    TGoogleAnalyticsPageBase(const IGoogleAnalyticsPtr &parent, QString eventName)
        : FParent(parent), FEventName(std::move(eventName))
    {}

private:
    // One helper for the three setters: it assigns the field and converts the shared pointer to
    // the interface type. The conversion works because the class derives from Interface.
    Ptr set(QString &field, const QString &value)
    {
        field = value;
        return this->shared_from_this();
    }

    IGoogleAnalyticsWeak FParent;
    QString FEventName;
    // Stored but not sent.
    QString FDocumentHostName;
    QString FPage;
    QString FTitle;
};

// A page view: it only passes its event name to the base, which holds all the fields and Execute.
class TGoogleAnalyticsPageView : public TGoogleAnalyticsPageBase<IGooglePageView> {
public:
    static IGooglePageViewPtr New(const IGoogleAnalyticsPtr &parent);

private:
    explicit TGoogleAnalyticsPageView(const IGoogleAnalyticsPtr &parent);
};

class TGoogleAnalyticsFirstVisit : public TGoogleAnalyticsPageBase<IGoogleFirstVisit> {
public:
    static IGoogleFirstVisitPtr New(const IGoogleAnalyticsPtr &parent);

private:
    explicit TGoogleAnalyticsFirstVisit(const IGoogleAnalyticsPtr &parent);
};

// Carries only a screen name, empty until set.
class TGoogleAnalyticsScreenView : public ICommand,
                                   public IGoogleScreenView,
                                   public std::enable_shared_from_this<TGoogleAnalyticsScreenView> {
public:
    static IGoogleScreenViewPtr New(const IGoogleAnalyticsPtr &parent);

    QString ScreenName() const override { return FScreenName; }
    IGoogleScreenViewPtr ScreenName(const QString &value) override;
    ICommandPtr Send() override { return shared_from_this(); }
    ICommandPtr Execute() override;

private:
    explicit TGoogleAnalyticsScreenView(const IGoogleAnalyticsPtr &parent) : FParent(parent) {}
    IGoogleAnalyticsWeak FParent;
    QString FScreenName;
};
