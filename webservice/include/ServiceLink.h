#pragma once

#include "ServiceLinkExport.h"

#include <QString>

// The library's face to the program: a process-wide singleton, initialised once with the product
// identifier, version and configuration folder. It sends the install report on the first run of
// a version and asks the web service whether a newer version exists.
class SERVICELINK_EXPORT ServiceLink
{
public:
    ServiceLink();

    // The singleton, created on the first call and never freed. Never null.
    static ServiceLink* gInstance();

    // Stores the three values and computes the device identifier; on the first run of `version`
    // sends the install report. True exactly when this is the first run.
    bool ServiceLinkInitApp(QString productId, QString version, QString configDir);

    // One update query. `code` is always written: the HTTP status when that was not 200 (0 after
    // a time-out or a network failure), otherwise the service's code (0 when unreadable).
    // True for 201 (this version is the newest) and for 400 (a newer version exists), whose
    // "version" and "download_url" then land in `newVersion` and `downloadUrl` as given (empty
    // when missing); otherwise those two keep their values.
    bool checkVersionUpdate(int& code, QString& newVersion, QString& downloadUrl);

    // Sends the install report with the stored values; waits at most about three seconds.
    void checkFirstRun();

private:
    QString m_productId;
    QString m_version;
    QString m_configDir;
    QString m_deviceId;
};
