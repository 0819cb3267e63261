/*
 * Holds the application's name, version, IDs, license and edition behind one mutex. Its fluent
 * setters return the same shared object, so calls can be chained. PrepareParams is how these
 * values reach a hit.
 */
#pragma once
// The application information sent with every hit: only the name and the version are used.
#include "analytics/GA_Interfaces.h"

#include <QString>
#include <mutex>

class TGoogleAppInfo : public IGoogleAppInfo, public std::enable_shared_from_this<TGoogleAppInfo> {
public:
    // New is the only way to build an instance, since the constructor is private; this keeps every
    // instance owned by a shared_ptr, which shared_from_this in the setters requires.
    static IGoogleAppInfoPtr New();

    QString AppName() const override { return get(FAppName); }
    IGoogleAppInfoPtr AppName(const QString &value) override { return set(FAppName, value); }
    QString AppVersion() const override { return get(FAppVersion); }
    IGoogleAppInfoPtr AppVersion(const QString &value) override { return set(FAppVersion, value); }
    QString AppID() const override { return get(FAppID); }
    IGoogleAppInfoPtr AppID(const QString &value) override { return set(FAppID, value); }
    QString AppInstalerID() const override { return get(FAppInstalerID); }
    IGoogleAppInfoPtr AppInstalerID(const QString &value) override { return set(FAppInstalerID, value); }
    QString AppLicense() const override { return get(FAppLicense); }
    IGoogleAppInfoPtr AppLicense(const QString &value) override { return set(FAppLicense, value); }
    QString AppEdition() const override { return get(FAppEdition); }
    IGoogleAppInfoPtr AppEdition(const QString &value) override { return set(FAppEdition, value); }
    void PrepareParams(TGAParams &params) const override;

private:
    TGoogleAppInfo() = default;
    QString get(const QString &field) const;
    // set writes the field while holding the lock and then returns the shared owner, so a chain
    // like AppName(...)->AppVersion(...) keeps acting on one object.
    IGoogleAppInfoPtr set(QString &field, const QString &value);

    // Hits may be asked for from any thread while the program sets these.
    mutable std::mutex FLock;
    QString FAppName, FAppVersion, FAppID, FAppInstalerID, FAppLicense, FAppEdition;
};
