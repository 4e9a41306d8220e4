#include "OutputFolder.h"

#include <QDir>
#include <QFileInfo>

bool OutputFolder::isAbsoluteFolderPath(const QString& folder)
{
    return folder.startsWith(QLatin1Char('/')) && !folder.contains(QChar(0));
}

bool OutputFolder::prepare(const QString& folder)
{
    if (!isAbsoluteFolderPath(folder))
        return false;
    QDir().mkpath(folder);
    return QFileInfo(folder).isDir();
}
