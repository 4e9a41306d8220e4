#pragma once

#include <QObject>
#include <QString>

class QSettings;
class QUrl;
class ServiceLink;

// The program's side of the web service: binds libServiceLink, initialises it once and runs the
// update check, silently at start and on request from the menu. It offers a newer version,
// remembers the version the user chose to skip ("Ignore_version"), opens the download link and,
// for a check the user asked for, says that the version is current or that the check failed.
// (The library has an HTTP class of the same name; it stays inside the library.)
class QNetWorkProcess : public QObject
{
    Q_OBJECT

public:
    // The one instance, created with parent on the first call (which initialises the library
    // and, on the first run of this version, sends the install report); never freed.
    static QNetWorkProcess* shareInstance(QObject* parent);

    explicit QNetWorkProcess(QObject* parent);
    ~QNetWorkProcess() override;

    // From now on every check is one the user asked for.
    void version_check_clicked();
    // One update check (blocks for up to about three seconds), then its outcome.
    void checkUpdate();

    // Whether a service offering newVersion should be asked about when skippedVersion is the
    // version the user chose to skip (empty: none). Versions compare by their numbers,
    // part by part: 5.10.0 is newer than 5.9.0, and 5.4 is 5.4.0. A version that does not begin
    // with a number is offered unless it is the skipped one.
    static bool offerNewerThanSkipped(const QString& newVersion, const QString& skippedVersion);
    // Whether a download link from the service may be handed to the desktop: an http or https
    // address with a host.
    static bool isWebLink(const QUrl& link);

private:
    void offerNewVersion(const QString& newVersion, const QString& downloadUrl);

    ServiceLink* m_serviceLink = nullptr;
    QSettings* m_updateSettings = nullptr;
    bool m_explicitCheck = false;
};
