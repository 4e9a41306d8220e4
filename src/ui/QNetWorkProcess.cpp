/*
 * Runs the update check through the service library and turns its answer into dialogs. The
 * constructor names the application, opens a native per-user store and initialises the library
 * with the product id, version and a config folder under the home folder. checkUpdate asks the
 * library once. A showable offered version goes to offerNewVersion, which asks only when that
 * version is newer than the stored skipped one. It opens the download link only if isWebLink
 * accepts it. Other answers show a dialog only after version_check_clicked has marked checks as
 * explicit.
 */
#include "QNetWorkProcess.h"

#include "GLanguage.h"
#include "LocatedLine.h"
#include "ProductConstants.h"
#include "mainwindow.h"

#include <ServiceLink.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QMessageBox>
#include <QSettings>
#include <QUrl>
#include <QVersionNumber>

namespace {

// Settings key for the version the user chose to skip; written on Ignore and read before every
// offer.
const QString kIgnoreVersionKey = QStringLiteral("Ignore_version");

// An offered version is shown in the question and may be stored as the one to skip: it must be
// short, and one line, so that the question stays within the screen.
constexpr int kLongestVersion = 64;

// Examples: an empty string or one of 65 characters fails the length test; "5.2" followed by a
// newline fails because the newline is a control character; "5.2.1" passes.
bool isShowableVersion(const QString& version)
{
    if (version.isEmpty() || version.size() > kLongestVersion)
        return false;
    for (const QChar c : version) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph)
            return false;
    }
    return true;
}

// Looks the note's source text up by index and translates it in the "GLanguage" context, so it
// follows the installed translator.
QString translatedNote(GLanguage::StringIndex index)
{
    return QCoreApplication::translate("GLanguage", GLanguage::getString(index));
}

} // namespace

// parent is used only on the first call; later calls return the same object and ignore it.
QNetWorkProcess* QNetWorkProcess::shareInstance(QObject* parent)
{
    static QNetWorkProcess* gNetWorkPro = nullptr;
    if (!gNetWorkPro)
        gNetWorkPro = new QNetWorkProcess(parent); // lives until the process ends
    return gNetWorkPro;
}

QNetWorkProcess::QNetWorkProcess(QObject* parent)
    : QObject(parent)
{
    QCoreApplication::setOrganizationName(g_organization);
    QCoreApplication::setApplicationName(g_product_name);
    const QString configDir = QDir::homePath() + g_configDirPath;
    m_updateSettings = new QSettings(QSettings::NativeFormat, QSettings::UserScope,
                                     QCoreApplication::organizationName(), QCoreApplication::applicationName(), this);
    m_serviceLink = ServiceLink::gInstance();
    m_serviceLink->ServiceLinkInitApp(g_product_id, g_version, configDir);
}

QNetWorkProcess::~QNetWorkProcess() = default;

// Nothing clears the flag, so after the first request from the menu every later check shows its
// outcome too.
void QNetWorkProcess::version_check_clicked()
{
    m_explicitCheck = true;
}

void QNetWorkProcess::checkUpdate()
{
    int code = 0;
    QString newVersion;
    QString downloadUrl;
    const bool ok = m_serviceLink->checkVersionUpdate(code, newVersion, downloadUrl);
    qDebug() << "checkUpdate resultCode:" << code;

    // Code 201 with success gets the newest-version note, and only for an explicit check.
    if (ok && code == 201) {
        if (m_explicitCheck)
            QMessageBox::information(MainWindow::instance(), tr("Software Update"),
                                     QStringLiteral("%1 %2 %3").arg(g_product_name, g_version,
                                                                    translatedNote(GLanguage::NewestVersion)),
                                     QMessageBox::Ok);
        return;
    }
    // Code 400 with success and a showable version is the only path to the offer.
    if (ok && code == 400 && isShowableVersion(newVersion)) {
        offerNewVersion(newVersion, downloadUrl);
        return;
    }
    // An offer without a usable version is incomplete: nothing to ask about.
    if (ok && code == 400)
        locatedLine(qWarning(), "QNetWorkProcess", "checkUpdate", __LINE__)
            << "Update offer without a usable version, characters:" << newVersion.size();

    // From here on only explicit checks show anything: a failed 403 gets the too-frequent note,
    // and every other outcome gets the network-error note, including a 400 with an unusable
    // version.
    if (!m_explicitCheck)
        return;
    if (!ok && code == 403)
        QMessageBox::information(MainWindow::instance(), tr("Software Update"),
                                 translatedNote(GLanguage::RequestsTooFrequent), QMessageBox::Ok);
    else
        QMessageBox::information(MainWindow::instance(), tr("Note"), translatedNote(GLanguage::ErrorNetwork),
                                 QMessageBox::Ok);
}

void QNetWorkProcess::offerNewVersion(const QString& newVersion, const QString& downloadUrl)
{
    const QVariant skipped = m_updateSettings->value(kIgnoreVersionKey);
    // A missing key reads as null and becomes an empty string, which offerNewerThanSkipped treats
    // as nothing skipped.
    const QString skippedVersion = skipped.isNull() ? QString() : skipped.toString();
    if (!offerNewerThanSkipped(newVersion, skippedVersion))
        return;

    // The version comes from the network: shown as plain text, never as markup.
    QMessageBox question(QMessageBox::Question, tr("Software Update"),
                         tr("A new version of %1 is available! \r\n"
                            "%1 %2 is now available---you have %3. Would you like to download it now?")
                             .arg(g_product_name, newVersion, g_version),
                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Ignore);
    question.setTextFormat(Qt::PlainText);
    // Ignore stores this version as skipped; No or closing the box stores nothing, so the same
    // version is offered again on the next check.
    switch (question.exec()) {
    case QMessageBox::Ignore:
        m_updateSettings->setValue(kIgnoreVersionKey, newVersion);
        break;
    case QMessageBox::Yes: {
        // Read as a browser reads an address: a blank in the path is taken as %20.
        const QUrl link(downloadUrl.trimmed(), QUrl::TolerantMode);
        if (isWebLink(link))
            QDesktopServices::openUrl(link);
        else
            locatedLine(qWarning(), "QNetWorkProcess", "offerNewVersion", __LINE__)
                << "Download link is not a web address, not opened:" << downloadUrl;
        break;
    }
    default:
        break;
    }
}

// Examples: offered "5.10.0" against skipped "5.9" compares 5.10 > 5.9 and is offered; "5.4"
// against "5.4.0" normalizes both to 5.4 and is not; "beta" against "5.4" parses to null, falls
// back to string inequality and is offered.
bool QNetWorkProcess::offerNewerThanSkipped(const QString& newVersion, const QString& skippedVersion)
{
    if (skippedVersion.isEmpty())
        return true;
    const QVersionNumber offered = QVersionNumber::fromString(newVersion).normalized();
    const QVersionNumber skipped = QVersionNumber::fromString(skippedVersion).normalized();
    // A version that does not begin with a number can only be told apart from the skipped one.
    if (offered.isNull() || skipped.isNull())
        return newVersion != skippedVersion;
    return QVersionNumber::compare(offered, skipped) > 0;
}

bool QNetWorkProcess::isWebLink(const QUrl& link)
{
    const QString scheme = link.scheme();
    return link.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
           && !link.host().isEmpty();
}
