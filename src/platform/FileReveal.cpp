/*
 * Shows a file selected, or opens a folder, through the freedesktop FileManager1 service on the
 * session bus, and falls back to the desktop's URL handler. Both public calls first check that the
 * service is running or can be started, then send a one-way call carrying the file's URL and an
 * empty string. When either step fails, they open a folder with QDesktopServices instead.
 */
#include "FileReveal.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

namespace FileReveal {

namespace {

const QString kService = QStringLiteral("org.freedesktop.FileManager1");

bool fileManagerAvailable(const QDBusConnection& bus)
{
    if (!bus.isConnected())
        return false;
    QDBusConnectionInterface* busInterface = bus.interface();
    if (!busInterface)
        return false;
    // A service that is not running still counts when the bus can start it on demand, as its
    // activatable-name listing shows; that query waits at most 2000 ms.
    if (busInterface->isServiceRegistered(kService))
        return true;
    const QDBusMessage listing = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListActivatableNames"));
    const QDBusMessage reply = bus.call(listing, QDBus::Block, 2000);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().constFirst().toStringList().contains(kService);
}

// Hands path to the file manager's method (ShowItems, ShowFolders); false when there is no file
// manager on the session bus to take it.
bool askFileManager(const QString& method, const QString& path)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!fileManagerAvailable(bus))
        return false;
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, QStringLiteral("/org/freedesktop/FileManager1"), kService, method);
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    // send does not wait for a reply, so true means only that the call was queued.
    return bus.send(call);
}

} // namespace

void reveal(const QString& path)
{
    if (path.isEmpty())
        return;
    if (!askFileManager(QStringLiteral("ShowItems"), path))
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

void showFolder(const QString& path)
{
    if (path.isEmpty())
        return;
    if (!askFileManager(QStringLiteral("ShowFolders"), path))
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace FileReveal
