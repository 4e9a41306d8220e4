#include "QWriteFile.h"

#include "StandardOutput.h"

#include <QFile>
#include <QSettings>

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
    const QString path = QStringLiteral("%1/config.cfg").arg(configDir);
    const bool existed = QFile::exists(path);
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
    return true;
}
