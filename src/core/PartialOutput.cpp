#include "PartialOutput.h"

#include "CommonUtils.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kCreateAttempts = 100;
constexpr int kPublishAttempts = 1000;
constexpr qint64 kCopyChunk = 1 << 20;

// A part of the name short enough that the hidden name stays within the file system's limit of
// 255 bytes, whatever the script.
QString namePart(const QString& name)
{
    QString part = name.left(48);
    if (!part.isEmpty() && part.at(part.size() - 1).isHighSurrogate())
        part.chop(1);
    return part;
}

QString randomTag()
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString tag;
    for (int i = 0; i < 6; ++i)
        tag += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)]);
    return tag;
}

enum class Move { Done, Taken, Failed };

bool unsupported(int error)
{
    return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP || error == EPERM;
}

// Renames from to to only if no entry called to exists, as one step of the file system. Where the
// file system cannot rename that way: a hard link (which never replaces either) and an unlink.
// Where it has no hard links either (some network and FUSE file systems): the name is taken by
// creating an empty file exclusively, which the rename then replaces, so that even there no entry
// of someone else's is ever replaced.
Move moveWithoutReplacing(const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return Move::Done;
    if (errno == EEXIST)
        return Move::Taken;
    if (!unsupported(errno))
        return Move::Failed;
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return Move::Done;
    }
    if (errno == EEXIST)
        return Move::Taken;
    if (!unsupported(errno))
        return Move::Failed;
    const int fd = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno == EEXIST ? Move::Taken : Move::Failed;
    ::close(fd);
    if (::rename(from.constData(), to.constData()) == 0)
        return Move::Done;
    ::unlink(to.constData());
    return Move::Failed;
}

} // namespace

PartialOutput::PartialOutput(const QString& folder, const QString& finalName)
    : m_folder(folder)
    , m_finalName(finalName)
{
}

PartialOutput::~PartialOutput()
{
    if (m_owned)
        ::unlink(QFile::encodeName(m_path).constData());
}

bool PartialOutput::create()
{
    const QString prefix = m_folder + QStringLiteral("/.") + namePart(m_finalName) + QStringLiteral(".unfinished-");
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        const QString path = prefix + randomTag();
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            m_path = path;
            m_owned = true;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

qint64 PartialOutput::size() const
{
    return QFileInfo(m_path).size();
}

bool PartialOutput::copyFrom(const QString& source)
{
    if (!m_owned)
        return false;
    QFile in(source);
    QFile out(m_path);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(kCopyChunk);
        if (chunk.isEmpty() || out.write(chunk) != chunk.size())
            return false;
    }
    return in.error() == QFileDevice::NoError && out.flush() && out.size() == in.size();
}

bool PartialOutput::sync()
{
    if (!m_owned)
        return false;
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

bool PartialOutput::publish(QString& name)
{
    if (!m_owned)
        return false;
    const QByteArray from = QFile::encodeName(m_path);
    for (int attempt = 0; attempt < kPublishAttempts; ++attempt) {
        QString candidate = m_finalName;
        if (!CommonUtils::duplicateFilenameHandle(m_folder, candidate, 0))
            return false;
        switch (moveWithoutReplacing(from, QFile::encodeName(m_folder + QLatin1Char('/') + candidate))) {
        case Move::Done:
            m_owned = false;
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
