#pragma once

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// Stands in for the desktop's file manager: owns the freedesktop FileManager1 name on a bus,
// through a connection of its own, and records the calls it gets.
class FileManagerStub : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    ~FileManagerStub() override { QDBusConnection::disconnectFromBus(connectionName()); }

    bool connectTo(const QString& address)
    {
        m_bus = QDBusConnection::connectToBus(address, connectionName());
        return m_bus.isConnected()
               && m_bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), this,
                                       QDBusConnection::ExportAllSlots);
    }
    // Whether it answers to the file manager's name: a desktop with or without a file manager.
    bool setServing(bool serving)
    {
        const QString name = QStringLiteral("org.freedesktop.FileManager1");
        if (m_bus.interface()->isServiceRegistered(name).value() == serving)
            return true;
        return serving ? m_bus.registerService(name) : m_bus.unregisterService(name);
    }

    // One entry per call: the method's name and the URIs it was given, one after another.
    QList<QStringList> calls;

public slots:
    void ShowItems(const QStringList& uris, const QString&) { calls << QStringList{QStringLiteral("ShowItems")} + uris; }
    void ShowFolders(const QStringList& uris, const QString&)
    {
        calls << QStringList{QStringLiteral("ShowFolders")} + uris;
    }
    void ShowItemProperties(const QStringList& uris, const QString&)
    {
        calls << QStringList{QStringLiteral("ShowItemProperties")} + uris;
    }

private:
    static QString connectionName() { return QStringLiteral("file-manager-stub"); }

    QDBusConnection m_bus{QString()};
};
