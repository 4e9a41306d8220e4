/*
 * Connects the host program to the web service. The initialization call stores the product,
 * version, configuration folder and computed device identifier, checks the first-run record and,
 * on a first run, sends the install report. The update query reuses those stored values, so
 * initialization must come first. Both requests go through the network process shared for the
 * configuration folder.
 */
#include "ServiceLink.h"

#include "DeviceIdentifier.h"
#include "QNetWorkProcess.h"
#include "QWriteFile.h"
#include "ServiceEndpoints.h"
#include "StandardOutput.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

ServiceLink::ServiceLink() = default;

ServiceLink* ServiceLink::gInstance()
{
    static ServiceLink* gServiceLink = nullptr;
    if (!gServiceLink) {
        gServiceLink = new ServiceLink;
    }
    return gServiceLink;
}

bool ServiceLink::ServiceLinkInitApp(QString productId, QString version, QString configDir)
{
    m_productId = productId;
    m_version = version;
    m_configDir = configDir;
    m_deviceId = DeviceIdentifier::compute();

    bool result = false;
    // The record is written before this returns true, so the report goes out once per version even
    // if sending it fails.
    if (QWriteFile::Instance()->checkFirstRun(configDir, version)) {
        writeStandardOutputLine("Is First Run:" + configDir.toUtf8() + "- " + version.toUtf8());
        checkFirstRun();
        result = true;
    }
    return result;
}

void ServiceLink::checkFirstRun()
{
    qDebug() << "checkFirskRun";
    QNetWorkProcess::shareInstance(m_configDir)->installSuccess(m_productId, m_version, m_deviceId);
}

bool ServiceLink::checkVersionUpdate(int& code, QString& newVersion, QString& downloadUrl)
{
    const QString url = g_query_pattern.arg(g_interface_check_update, m_productId, m_version, m_deviceId);
    QString response;
    int status = 0;
    QNetWorkProcess::shareInstance(m_configDir)->httpGET(url, response, status);

    code = 0;
    // On a non-200 HTTP status, code reports that status; otherwise it reports the service's own
    // code.
    if (status != 200) {
        code = status;
        return false;
    }

    qDebug() << response;

    // Everything from the first NUL onward is cut off, so the parser sees only the text before it.
    QByteArray bytes = response.toLocal8Bit();
    const int nul = bytes.indexOf('\0');
    if (nul >= 0) {
        bytes.truncate(nul);
    }
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    const QJsonObject object = document.object();
    // An unparsable body yields an empty object, so code is 0 before the function returns false.
    code = object.value(QLatin1String("code")).toInt(0);
    if (document.isNull()) {
        return false;
    }

    // For example, {"code":400,"version":"2.1"} fills newVersion, leaves downloadUrl empty and
    // returns true; 201 returns true without filling either.
    switch (code) {
    case 200:
        qDebug() << object.value(QLatin1String("msg")).toString();
        return false;
    case 201:
        return true;
    case 400:
        // The offer as the service gives it; what to show for an incomplete one is the caller's.
        newVersion = object.value(QLatin1String("version")).toString();
        downloadUrl = object.value(QLatin1String("download_url")).toString();
        return true;
    default:
        return false;
    }
}
