/*
 * Declares the concrete factory behind IGoogleAnalyticsFactory. It has no fields, so a new
 * instance per use costs nothing and no two uses share anything.
 */
#pragma once
// Makes the application information and the hit commands.
#include "analytics/GA_Interfaces.h"

class TGoogleAnalyticsFactory : public IGoogleAnalyticsFactory {
public:
    static IGoogleAnalyticsFactoryPtr New();

    IGoogleAppInfoPtr AppInfo() override;
    IGoogleScreenViewPtr ScreeView(const IGoogleAnalyticsPtr &parent) override;
    IGooglePageViewPtr PageView(const IGoogleAnalyticsPtr &parent) override;
    IGoogleFirstVisitPtr FirstVisit(const IGoogleAnalyticsPtr &parent) override;
    IGoogleEventPtr Event(const IGoogleAnalyticsPtr &parent) override;
    IGoogleExceptionPtr Exception(const IGoogleAnalyticsPtr &parent) override;
};
