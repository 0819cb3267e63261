/*
 * Keeps commands in the order added and runs each one on every Execute, swallowing any exception
 * so one failing command never stops the rest.
 */
#include "analytics/GA_Invoker.h"

IInvokerPtr TGoogleAnalyticsInvoker::New() { return std::shared_ptr<TGoogleAnalyticsInvoker>(new TGoogleAnalyticsInvoker); }

IInvokerPtr TGoogleAnalyticsInvoker::Add(const ICommandPtr &value)
{
    // A null command is skipped, not stored.
    if (value)
        FCommands.append(value);
    return shared_from_this();
}

IInvokerPtr TGoogleAnalyticsInvoker::Execute()
{
    for (const ICommandPtr &command : FCommands) {
        try {
            command->Execute();
        } catch (...) {
            // Usage reports never disturb the program.
        }
    }
    return shared_from_this();
}
