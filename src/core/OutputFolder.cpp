#include "OutputFolder.h"

#include "StandardStreams.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool OutputFolder::isAbsoluteFolderPath(const QString& folder)
{
    return folder.startsWith(QLatin1Char('/')) && !folder.contains(QChar(0));
}

OutputFolder::OutputFolder(const QString& path)
    : m_path(path)
{
    if (!isAbsoluteFolderPath(path))
        return;
    QDir().mkpath(path);
    m_fd = StandardStreams::keepAbove(::open(QFile::encodeName(path).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

OutputFolder::~OutputFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool OutputFolder::isRemoved() const
{
    // A removed folder keeps its inode while it is open, with no link left to it.
    struct stat status;
    return m_fd >= 0 && ::fstat(m_fd, &status) == 0 && status.st_nlink == 0;
}
