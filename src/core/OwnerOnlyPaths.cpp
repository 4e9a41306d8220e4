#include "OwnerOnlyPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

bool OwnerOnlyPaths::makeFolder(const QString& path)
{
    const QString folder = QDir::cleanPath(path);
    if (!QFileInfo(folder).isDir()) {
        QDir().mkpath(QFileInfo(folder).path());
        // Made private by mkdir itself: a folder created open and restricted afterwards could
        // be entered, or given a planted file, in between.
        ::mkdir(QFile::encodeName(folder).constData(), S_IRWXU);
    }
    return restrictFolder(folder);
}

bool OwnerOnlyPaths::restrictFolder(const QString& path)
{
    if (!QFileInfo(path).isDir())
        return false;
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool OwnerOnlyPaths::restrictFile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}
