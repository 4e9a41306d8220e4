#include "QWriteFile.h"

#include "StandardOutput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <sys/stat.h>

namespace {

const QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

} // namespace

QWriteFile* QWriteFile::Instance(QObject* parent)
{
    static QWriteFile* gWriteFile = nullptr;
    if (!gWriteFile) {
        gWriteFile = new QWriteFile(parent);
    }
    return gWriteFile;
}

QWriteFile::QWriteFile(QObject* parent)
    : QObject(parent)
{
}

QWriteFile::~QWriteFile() = default;

bool QWriteFile::checkFirstRun(QString configDir, QString version)
{
    // Folder and record are the owner's alone, also when an earlier version left them readable
    // to others. QSettings would create both open; a record it rewrites keeps its mode.
    const QString folder = QDir::cleanPath(configDir);
    if (QFileInfo(folder).isDir()) {
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    } else {
        QDir().mkpath(QFileInfo(folder).path());
        ::mkdir(QFile::encodeName(folder).constData(), S_IRWXU);
    }
    const QString path = QStringLiteral("%1/config.cfg").arg(configDir);
    const bool existed = QFile::exists(path);
    if (existed)
        QFile::setPermissions(path, kOwnerOnly);
    QSettings settings(path, QSettings::IniFormat);

    if (existed) {
        const QString recorded =
            settings.value(QStringLiteral("INIT_CODE"), QStringLiteral("2.0.0")).toString();
        if (recorded == version) {
            writeStandardOutputLine("0");
            return false;
        }
    }

    // A record that cannot be written is found missing at the next start, which then counts as
    // a first run again.
    settings.setValue(QStringLiteral("INIT_CODE"), version);
    settings.sync();
    QFile::setPermissions(path, kOwnerOnly);
    return true;
}
