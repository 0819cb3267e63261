/*
 * Builds event, exception, page view, first visit and screen view hits as commands that hold only
 * a weak reference to the analytics object. Setters store values and return the same shared
 * command for chaining. Execute locks the parent, lets it fill the common parameters, sets the
 * event name under "en", and passes these plus an optional body to the parent's SendRequest. If
 * the parent is gone, Execute sends nothing but still returns the command.
 */
#include "analytics/GA_Core_Commands.h"

namespace {
// Key that every Execute below writes its event name to, after the parent's common values.
const QString kEn = QStringLiteral("en");
}

// Event

IGoogleEventPtr TGoogleAnalyticsEvent::New(const IGoogleAnalyticsPtr &parent)
{
    return std::shared_ptr<TGoogleAnalyticsEvent>(new TGoogleAnalyticsEvent(parent));
}

IGoogleEventPtr TGoogleAnalyticsEvent::Action(const QString &value)
{
    FAction = value;
    return shared_from_this();
}

IGoogleEventPtr TGoogleAnalyticsEvent::EventParams(const TGAParams &value)
{
    // Replaces the whole stored set, so EventParam calls made before this are lost; calls made
    // after it add to the new set.
    FEventParams = value;
    return shared_from_this();
}

IGoogleEventPtr TGoogleAnalyticsEvent::EventParam(const QString &name, const QString &value)
{
    FEventParams.setValue(name, value);
    return shared_from_this();
}

ICommandPtr TGoogleAnalyticsEvent::Execute()
{
    // Locking keeps the parent alive for the duration of the send; if it has already been
    // destroyed, the hit is dropped without error.
    if (const IGoogleAnalyticsPtr parent = FParent.lock()) {
        TGAParams params;
        parent->PrepareParams(params);
        params.setValue(kEn, FAction);
        // The body is passed by address and is a member of this command, so it stays valid for the
        // whole call.
        parent->SendRequest(params, &FEventParams);
    }
    return shared_from_this();
}

// Exception

IGoogleExceptionPtr TGoogleAnalyticsException::New(const IGoogleAnalyticsPtr &parent)
{
    return std::shared_ptr<TGoogleAnalyticsException>(new TGoogleAnalyticsException(parent));
}

IGoogleExceptionPtr TGoogleAnalyticsException::Description(const QString &value)
{
    FDescription = value;
    return shared_from_this();
}

IGoogleExceptionPtr TGoogleAnalyticsException::isFatal(bool value)
{
    FIsFatal = value;
    return shared_from_this();
}

ICommandPtr TGoogleAnalyticsException::Execute()
{
    if (const IGoogleAnalyticsPtr parent = FParent.lock()) {
        TGAParams params;
        parent->PrepareParams(params);
        params.setValue(kEn, QStringLiteral("error"));
        // body is a local, so its address given to SendRequest is valid only during that call.
        const TGAParams body{{QStringLiteral("description"), FDescription},
                             {QStringLiteral("fatal"), FIsFatal ? QStringLiteral("-1") : QStringLiteral("0")}};
        parent->SendRequest(params, &body);
    }
    return shared_from_this();
}

// Page view and first visit

template<class Interface>
ICommandPtr TGoogleAnalyticsPageBase<Interface>::Execute()
{
    if (const IGoogleAnalyticsPtr parent = FParent.lock()) {
        TGAParams params;
        parent->PrepareParams(params);
        params.setValue(kEn, FEventName);
        params.setValue(QStringLiteral("dl"), FPage);
        params.setValue(QStringLiteral("dt"), FTitle);
        // Page hits carry their data as "dl" and "dt" among the main parameters and send no body.
        parent->SendRequest(params, nullptr);
    }
    return this->shared_from_this();
}

// Execute is defined in this file rather than in the header, so these explicit instantiations are
// what provide it for the two page classes.
template class TGoogleAnalyticsPageBase<IGooglePageView>;
template class TGoogleAnalyticsPageBase<IGoogleFirstVisit>;

// The page classes differ only in the event name handed to the base, here "page_view" and below
// "first_visit".
TGoogleAnalyticsPageView::TGoogleAnalyticsPageView(const IGoogleAnalyticsPtr &parent)
    : TGoogleAnalyticsPageBase(parent, QStringLiteral("page_view"))
{}

IGooglePageViewPtr TGoogleAnalyticsPageView::New(const IGoogleAnalyticsPtr &parent)
{
    return std::shared_ptr<TGoogleAnalyticsPageView>(new TGoogleAnalyticsPageView(parent));
}

TGoogleAnalyticsFirstVisit::TGoogleAnalyticsFirstVisit(const IGoogleAnalyticsPtr &parent)
    : TGoogleAnalyticsPageBase(parent, QStringLiteral("first_visit"))
{}

IGoogleFirstVisitPtr TGoogleAnalyticsFirstVisit::New(const IGoogleAnalyticsPtr &parent)
{
    return std::shared_ptr<TGoogleAnalyticsFirstVisit>(new TGoogleAnalyticsFirstVisit(parent));
}

// Screen view

IGoogleScreenViewPtr TGoogleAnalyticsScreenView::New(const IGoogleAnalyticsPtr &parent)
{
    return std::shared_ptr<TGoogleAnalyticsScreenView>(new TGoogleAnalyticsScreenView(parent));
}

IGoogleScreenViewPtr TGoogleAnalyticsScreenView::ScreenName(const QString &value)
{
    FScreenName = value;
    return shared_from_this();
}

ICommandPtr TGoogleAnalyticsScreenView::Execute()
{
    if (const IGoogleAnalyticsPtr parent = FParent.lock()) {
        TGAParams params;
        parent->PrepareParams(params);
        params.setValue(kEn, QStringLiteral("screen_view"));
        // The app name is read from the parent's AppInfo when the hit is sent, so a later AppName
        // change shows up in subsequent screen views.
        const TGAParams body{{QStringLiteral("app_name"), parent->AppInfo()->AppName()},
                             {QStringLiteral("screen_name"), FScreenName}};
        parent->SendRequest(params, &body);
    }
    return shared_from_this();
}
