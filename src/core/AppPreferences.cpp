#include "AppPreferences.h"

#include "OutputFolder.h"
#include "OwnerOnlyPaths.h"
#include "ProductConstants.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

AppPreferences* AppPreferences::m_instance = nullptr;

AppPreferences* AppPreferences::getInstance()
{
    if (!m_instance)
        m_instance = new AppPreferences;
    return m_instance;
}

AppPreferences::AppPreferences()
{
    m_settings = new QSettings(configFilePath(), QSettings::IniFormat);
}

AppPreferences::~AppPreferences()
{
    delete m_settings;
}

QString AppPreferences::configFilePath()
{
    const QString path = QDir::homePath() + g_configDirPath + QStringLiteral("Pressvane.ini");
    // Touch: creates the empty file when the folder exists, never truncates. When the folder is
    // missing this fails quietly and the first write creates both.
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Append);
    file.close();
    // Folder and file may come from a version that left them readable to others.
    OwnerOnlyPaths::restrictFolder(QFileInfo(path).path());
    OwnerOnlyPaths::restrictFile(path);
    return path;
}

void AppPreferences::writeValue(const QString& group, const QString& key, const QVariant& value)
{
    // QSettings would create a missing folder readable to others; a file it creates is
    // restricted after its first write and keeps that mode through later rewrites.
    OwnerOnlyPaths::makeFolder(QFileInfo(m_settings->fileName()).path());
    m_settings->beginGroup(group);
    m_settings->setValue(key, value);
    m_settings->sync();
    m_settings->endGroup();
    OwnerOnlyPaths::restrictFile(m_settings->fileName());
}

QString AppPreferences::getOutputFolder()
{
    // The file can be edited by hand: anything but an absolute folder path counts as no folder,
    // so the user is asked for one.
    const QString folder = m_settings->value(QStringLiteral("General/output"), QString()).toString();
    return OutputFolder::isAbsoluteFolderPath(folder) ? folder : QString();
}

void AppPreferences::saveOutputFolder(const QString& folder)
{
    writeValue(QStringLiteral("General"), QStringLiteral("output"), folder);
}

QString AppPreferences::getLasteOpenDir()
{
    return m_settings->value(QStringLiteral("General/lastOpenDir"), QStringLiteral("/")).toString();
}

void AppPreferences::saveLastOpenDir(QString folder)
{
    writeValue(QStringLiteral("General"), QStringLiteral("lastOpenDir"), folder);
}

int AppPreferences::getCompressOption()
{
    return m_settings->value(QStringLiteral("Compressor/mode"), 0).toInt();
}

void AppPreferences::setCompressOption(int mode)
{
    writeValue(QStringLiteral("Compressor"), QStringLiteral("mode"), mode);
}

int AppPreferences::getCompressLevel()
{
    return m_settings->value(QStringLiteral("Compressor/level"), 5).toInt();
}

void AppPreferences::setCompressLevel(int level)
{
    writeValue(QStringLiteral("Compressor"), QStringLiteral("level"), level);
}
