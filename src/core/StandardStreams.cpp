/*
 * Moves a descriptor off the standard streams' numbers.
 */
#include "StandardStreams.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace StandardStreams {

int keepAbove(int fd)
{
    if (fd < 0 || fd > STDERR_FILENO)
        return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    // Saved so that close cannot overwrite the fcntl error returned below.
    const int error = errno;
    ::close(fd);
    errno = error;
    return moved;
}

} // namespace StandardStreams
