#pragma once

#include <QFile>
#include <QString>

#include <sys/stat.h>

// The permission bits of the entry at path (a link itself, not its target), or -1 when there is
// none.
inline int fileMode(const QString& path)
{
    struct stat status;
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}
