/*
 * Each factory method forwards to the matching command class's New, passing the client the command
 * will hold weakly. AppInfo forwards to TGoogleAppInfo::New. The factory keeps no state of its
 * own, so the client makes a new one wherever it needs a command.
 */
#include "analytics/GA_Core_Factory.h"
#include "analytics/GA_Core_AppInfo.h"
#include "analytics/GA_Core_Commands.h"

IGoogleAnalyticsFactoryPtr TGoogleAnalyticsFactory::New() { return std::make_shared<TGoogleAnalyticsFactory>(); }

IGoogleAppInfoPtr TGoogleAnalyticsFactory::AppInfo() { return TGoogleAppInfo::New(); }

// The name is spelled as the interface declares it, and callers use this spelling.
IGoogleScreenViewPtr TGoogleAnalyticsFactory::ScreeView(const IGoogleAnalyticsPtr &parent)
{
    return TGoogleAnalyticsScreenView::New(parent);
}

IGooglePageViewPtr TGoogleAnalyticsFactory::PageView(const IGoogleAnalyticsPtr &parent)
{
    return TGoogleAnalyticsPageView::New(parent);
}

IGoogleFirstVisitPtr TGoogleAnalyticsFactory::FirstVisit(const IGoogleAnalyticsPtr &parent)
{
    return TGoogleAnalyticsFirstVisit::New(parent);
}

IGoogleEventPtr TGoogleAnalyticsFactory::Event(const IGoogleAnalyticsPtr &parent)
{
    return TGoogleAnalyticsEvent::New(parent);
}

IGoogleExceptionPtr TGoogleAnalyticsFactory::Exception(const IGoogleAnalyticsPtr &parent)
{
    return TGoogleAnalyticsException::New(parent);
}
