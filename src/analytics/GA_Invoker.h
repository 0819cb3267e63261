#pragma once
// Runs hit commands in order. A command prepares its hit on the calling thread and the
// client's sending thread does the rest, so the invoker never waits for the network.
#include "analytics/GA_Interfaces.h"

#include <QList>

class TGoogleAnalyticsInvoker : public IInvoker, public std::enable_shared_from_this<TGoogleAnalyticsInvoker> {
public:
    static IInvokerPtr New();

    IInvokerPtr Add(const ICommandPtr &value) override;
    // A failing command is dropped silently; the next ones still run.
    IInvokerPtr Execute() override;

private:
    TGoogleAnalyticsInvoker() = default;
    QList<ICommandPtr> FCommands;
};
