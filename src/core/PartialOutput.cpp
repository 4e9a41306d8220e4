#include "PartialOutput.h"

#include "CommonUtils.h"
#include "LocatedLine.h"
#include "OutputFolder.h"
#include "StandardStreams.h"

#include <QDebug>
#include <QFile>
#include <QRandomGenerator>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kCreateAttempts = 100;
constexpr int kPublishAttempts = 1000;
constexpr size_t kCopyChunk = 1 << 20;

std::atomic<bool> s_unnamedFilesAllowed{true};

QByteArray pathBytes(const QString& path)
{
    return QFile::encodeName(path);
}

QString randomTag()
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString tag;
    for (int i = 0; i < 6; ++i)
        tag += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)]);
    return tag;
}

// The process's umask, read without changing it (umask() would, for every thread at once).
// Unknown, it counts as owner-only: an output is never made wider than asked.
mode_t processUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> lines = status.readAll().split('\n');
        for (const QByteArray& line : lines) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask & 0777);
            }
        }
    }
    return 077;
}

bool writeAll(int fd, const char* data, size_t length)
{
    while (length > 0) {
        const ssize_t written = ::write(fd, data, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        length -= size_t(written);
    }
    return true;
}

// Copies the whole of in to out, both at their start: in the kernel where it can, else through a
// buffer.
bool copyContent(int in, int out)
{
    for (;;) {
        const ssize_t copied = ::copy_file_range(in, nullptr, out, nullptr, kCopyChunk, 0);
        if (copied == 0)
            return true;
        if (copied > 0)
            continue;
        if (errno == EINTR)
            continue;
        if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            return false;
        break; // not between these two files: the rest goes through a buffer
    }
    QByteArray buffer(int(kCopyChunk), Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), size_t(buffer.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (!writeAll(out, buffer.constData(), size_t(got)))
            return false;
    }
}

bool unsupported(int error)
{
    return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP || error == EPERM;
}

enum class Move { Done, Taken, Failed };

// Renames the hidden file from to to in the folder only if no entry called to exists, as one step
// of the file system. Where the file system cannot rename that way: a hard link (which never
// replaces either) and an unlink. Where it has no hard links either (some network and FUSE file
// systems): the name is taken by creating an empty file exclusively, which the rename then
// replaces, so that even there no entry of someone else's is ever replaced.
Move moveWithoutReplacing(int folder, const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(folder, from.constData(), folder, to.constData(), RENAME_NOREPLACE) == 0)
        return Move::Done;
    if (errno == EEXIST)
        return Move::Taken;
    if (!unsupported(errno))
        return Move::Failed;

    if (::linkat(folder, from.constData(), folder, to.constData(), 0) == 0) {
        if (::unlinkat(folder, from.constData(), 0) == 0)
            return Move::Done;
        // The output has two names now. Take the new one back and fail, so that the hidden one is
        // removed with the rest of the run; should even that fail, the output stands under both
        // names, and nothing removes the hidden one after publish().
        const int error = errno;
        const bool withdrawn = ::unlinkat(folder, to.constData(), 0) == 0;
        locatedLine(qWarning(), "PartialOutput", "publish", __LINE__)
            << "Unfinished name not removed, errno: " << error << (withdrawn ? "output withdrawn" : "output kept");
        return withdrawn ? Move::Failed : Move::Done;
    }
    if (errno == EEXIST)
        return Move::Taken;
    if (!unsupported(errno))
        return Move::Failed;

    // A run killed between these two steps leaves the empty placeholder under the output name.
    const int fd = StandardStreams::keepAbove(::openat(folder, to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (fd < 0)
        return errno == EEXIST ? Move::Taken : Move::Failed;
    ::close(fd);
    if (::renameat(folder, from.constData(), folder, to.constData()) == 0)
        return Move::Done;
    if (::unlinkat(folder, to.constData(), 0) != 0)
        locatedLine(qWarning(), "PartialOutput", "publish", __LINE__) << "Placeholder not removed, errno: " << errno;
    return Move::Failed;
}

// Links the unnamed file behind procPath under to in the folder; never replaces an entry.
Move linkUnnamed(const QByteArray& procPath, int folder, const QByteArray& to)
{
    if (::linkat(AT_FDCWD, procPath.constData(), folder, to.constData(), AT_SYMLINK_FOLLOW) == 0)
        return Move::Done;
    return errno == EEXIST ? Move::Taken : Move::Failed;
}

// The new entry outlives a crash of the machine only once its folder is on the disk too. The
// output is named either way; a failure here changes nothing a person can see.
void syncFolder(int folder)
{
    // fsync needs a descriptor that reads; the folder's own may not.
    const int fd = StandardStreams::keepAbove(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// The path below /proc through which others open the file behind fd, or an empty one where /proc
// cannot be used.
QString procPathOf(int fd)
{
    const QString path = QStringLiteral("/proc/self/fd/%1").arg(fd);
    return ::access(pathBytes(path).constData(), W_OK) == 0 ? path : QString();
}

} // namespace

PartialOutput::PartialOutput(std::shared_ptr<const OutputFolder> folder, const QString& finalName)
    : m_folder(std::move(folder))
    , m_finalName(finalName)
{
}

PartialOutput::~PartialOutput()
{
    if (m_owned)
        ::unlinkat(m_folder->fd(), pathBytes(m_hiddenName).constData(), 0);
    if (m_fd >= 0)
        ::close(m_fd);
}

void PartialOutput::setUnnamedFilesAllowed(bool allowed)
{
    s_unnamedFilesAllowed = allowed;
}

bool PartialOutput::create()
{
    if (m_fd >= 0)
        return true;
    if (s_unnamedFilesAllowed && createUnnamed())
        return true;
    // Only a file system without unnamed files goes on to a hidden name; a folder that cannot be
    // written fails here already.
    if (m_error != 0 && m_error != EOPNOTSUPP && m_error != EISDIR && m_error != EINVAL && m_error != ENOENT)
        return false;
    return createHidden();
}

bool PartialOutput::createUnnamed()
{
    const int fd = StandardStreams::keepAbove(::openat(m_folder->fd(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    if (fd < 0) {
        m_error = errno;
        return false;
    }
    // Ghostscript and qpdf open the file by this path; without /proc they cannot.
    const QString procPath = procPathOf(fd);
    if (procPath.isEmpty()) {
        m_error = ENOENT;
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_path = procPath;
    m_unnamed = true;
    m_error = 0;
    return true;
}

bool PartialOutput::createHidden()
{
    const int folder = m_folder->fd();
    const int maxBytes = CommonUtils::maxNameBytes(folder);
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        // The leading "." takes one byte: the rest, the name cut if need be, must fit beside it.
        const QString rest = CommonUtils::fitName(m_finalName, QStringLiteral(".unfinished-") + randomTag(), maxBytes - 1);
        if (rest.isEmpty()) {
            m_error = ENAMETOOLONG;
            return false;
        }
        const QString name = QLatin1Char('.') + rest;
        const int created = ::openat(folder, pathBytes(name).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (created >= 0) {
            const int fd = StandardStreams::keepAbove(created);
            if (fd < 0) {
                m_error = errno;
                ::unlinkat(folder, pathBytes(name).constData(), 0);
                return false;
            }
            m_fd = fd;
            m_hiddenName = name;
            m_owned = true;
            const QString procPath = procPathOf(fd);
            m_path = procPath.isEmpty() ? m_folder->path() + QLatin1Char('/') + name : procPath;
            m_error = 0;
            return true;
        }
        if (errno != EEXIST) {
            m_error = errno;
            return false;
        }
    }
    m_error = EEXIST;
    return false;
}

qint64 PartialOutput::size() const
{
    struct stat status;
    return m_fd >= 0 && ::fstat(m_fd, &status) == 0 ? qint64(status.st_size) : 0;
}

bool PartialOutput::copyFrom(const QString& source)
{
    if (m_fd < 0 || ::ftruncate(m_fd, 0) != 0 || ::lseek(m_fd, 0, SEEK_SET) != 0)
        return false;
    const int in = StandardStreams::keepAbove(::open(pathBytes(source).constData(), O_RDONLY | O_CLOEXEC));
    if (in < 0)
        return false;
    struct stat sourceStatus;
    const bool copied = ::fstat(in, &sourceStatus) == 0 && copyContent(in, m_fd);
    ::close(in);
    return copied && size() == qint64(sourceStatus.st_size);
}

bool PartialOutput::takePermissionsOf(const QString& source)
{
    struct stat sourceStatus;
    if (::stat(pathBytes(source).constData(), &sourceStatus) != 0)
        return false;
    m_publishedMode = (sourceStatus.st_mode & 0666) & ~processUmask();
    // An unnamed file appears with them; a hidden one keeps its owner-only mode while it is hidden.
    return !m_unnamed || ::fchmod(m_fd, m_publishedMode) == 0;
}

bool PartialOutput::sync()
{
    return m_fd >= 0 && ::fsync(m_fd) == 0;
}

bool PartialOutput::publish(int number, QString& name)
{
    if (m_fd < 0 || (!m_unnamed && !m_owned))
        return false;
    const int folder = m_folder->fd();
    const QByteArray from = pathBytes(m_unnamed ? m_path : m_hiddenName);
    for (int attempt = 0; attempt < kPublishAttempts; ++attempt, ++number) {
        QString candidate = m_finalName;
        if (!CommonUtils::duplicateFilenameHandle(folder, candidate, number))
            return false;
        const QByteArray to = pathBytes(candidate);
        switch (m_unnamed ? linkUnnamed(from, folder, to) : moveWithoutReplacing(folder, from, to)) {
        case Move::Done:
            m_owned = false;
            if (!m_unnamed && ::fchmod(m_fd, m_publishedMode) != 0) {
                // Named already: the output stays, for its owner alone.
                locatedLine(qWarning(), "PartialOutput", "publish", __LINE__) << "Permissions not set, errno: " << errno;
            }
            syncFolder(folder);
            name = candidate;
            return true;
        case Move::Failed:
            return false;
        case Move::Taken:
            break; // taken since the check: the next free name
        }
    }
    return false;
}

bool PartialOutput::keepCopyAt(const QString& path) const
{
    if (m_fd < 0)
        return false;
    if (::linkat(AT_FDCWD, pathBytes(m_path).constData(), AT_FDCWD, pathBytes(path).constData(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    return QFile::copy(m_path, path);
}
