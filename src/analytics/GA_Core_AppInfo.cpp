/*
 * Implements the mutex-guarded accessors for the application information and turns the name and
 * version into the single "an" parameter of a hit.
 */
#include "analytics/GA_Core_AppInfo.h"

IGoogleAppInfoPtr TGoogleAppInfo::New() { return std::shared_ptr<TGoogleAppInfo>(new TGoogleAppInfo); }

QString TGoogleAppInfo::get(const QString &field) const
{
    std::lock_guard lock(FLock);
    return field;
}

IGoogleAppInfoPtr TGoogleAppInfo::set(QString &field, const QString &value)
{
    {
        std::lock_guard lock(FLock);
        field = value;
    }
    return shared_from_this();
}

void TGoogleAppInfo::PrepareParams(TGAParams &params) const
{
    std::lock_guard lock(FLock);
    // Name and version are joined with one space, e.g. name "App" and version "1.2" give an="App
    // 1.2".
    params.setValue(QStringLiteral("an"), FAppName + u' ' + FAppVersion);
}
