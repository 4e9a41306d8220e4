#include "CachedFileInput.h"

#include "StandardStreams.h"

#include <QFile>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qpdf_offset_t kBlockBytes = 64 * 1024;
// Enough for the cross-reference section and the objects around it; 512 KiB per open document.
constexpr size_t kBlocks = 8;

} // namespace

void CachedFileInput::process(QPDF& pdf, const QString& path, const char* password)
{
    pdf.processInputSource(open(path), password);
}

std::shared_ptr<CachedFileInput> CachedFileInput::open(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    int fd;
    do {
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    fd = StandardStreams::keepAbove(fd);
    if (fd < 0)
        throw std::runtime_error(name.toStdString() + ": " + std::strerror(errno));
    std::shared_ptr<CachedFileInput> input(new CachedFileInput(fd, name.toStdString()));
    input->fileSize(); // a seek up to it needs no system call
    return input;
}

CachedFileInput::CachedFileInput(int fd, const std::string& name)
    : m_fd(fd)
    , m_name(name)
    , m_blocks(kBlocks)
{
}

CachedFileInput::~CachedFileInput()
{
    ::close(m_fd);
}

const CachedFileInput::Block& CachedFileInput::blockAt(qpdf_offset_t offset)
{
    const qpdf_offset_t start = offset - offset % kBlockBytes;
    auto found = std::find_if(m_blocks.begin(), m_blocks.end(), [start](const Block& b) { return b.start == start; });
    if (found == m_blocks.end()) {
        found = std::min_element(m_blocks.begin(), m_blocks.end(),
                                 [](const Block& a, const Block& b) { return a.lastUse < b.lastUse; });
        found->start = -1;
        found->bytes.resize(size_t(kBlockBytes));
        size_t filled = 0;
        while (filled < found->bytes.size()) {
            const ssize_t got = ::pread(m_fd, found->bytes.data() + filled, found->bytes.size() - filled,
                                        off_t(start + qpdf_offset_t(filled)));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) // as qpdf's reader reports a failed read
                throw QPDFExc(qpdf_e_system, m_name, "", offset, std::strerror(errno));
            if (got == 0)
                break;
            filled += size_t(got);
        }
        found->bytes.resize(filled);
        found->start = start;
    }
    found->lastUse = ++m_uses;
    return *found;
}

void CachedFileInput::seek(qpdf_offset_t offset, int whence)
{
    qpdf_offset_t base = 0;
    switch (whence) {
    case SEEK_SET:
        break;
    case SEEK_CUR:
        base = m_position;
        break;
    case SEEK_END:
        base = fileSize();
        break;
    default:
        throw std::runtime_error(m_name + ": " + std::strerror(EINVAL));
    }
    // qpdf's reader refuses, as fseeko does, a place before the start or past what an offset
    // holds (a stream's /Length comes from the file), and, as lseek does, one past the largest
    // file the file system allows: only the kernel knows that, so it is asked for any place past
    // the end of the file.
    qpdf_offset_t target = 0;
    if (__builtin_add_overflow(base, offset, &target) || target < 0)
        throw std::runtime_error(m_name + ": " + std::strerror(EINVAL));
    if (target > m_size && ::lseek(m_fd, off_t(target), SEEK_SET) < 0)
        throw std::runtime_error(m_name + ": " + std::strerror(errno));
    m_position = target;
}

qpdf_offset_t CachedFileInput::fileSize()
{
    struct stat status{};
    if (::fstat(m_fd, &status) != 0)
        throw std::runtime_error(m_name + ": " + std::strerror(errno));
    m_size = qpdf_offset_t(status.st_size);
    return m_size;
}

size_t CachedFileInput::read(char* buffer, size_t length)
{
    last_offset = m_position;
    size_t done = 0;
    while (done < length) {
        const Block& block = blockAt(m_position);
        const qpdf_offset_t inBlock = m_position - block.start;
        if (inBlock >= qpdf_offset_t(block.bytes.size()))
            break; // the end of the file
        const size_t take = std::min(length - done, block.bytes.size() - size_t(inBlock));
        std::memcpy(buffer + done, block.bytes.data() + inBlock, take);
        done += take;
        m_position += qpdf_offset_t(take);
    }
    return done;
}

qpdf_offset_t CachedFileInput::findAndSkipNextEOL()
{
    // As qpdf's file reader does: the offset of the next end-of-line character, leaving the
    // position after the run of CR and LF that starts there; the end of the file when none.
    for (;;) {
        const Block& block = blockAt(m_position);
        const qpdf_offset_t inBlock = m_position - block.start;
        if (inBlock >= qpdf_offset_t(block.bytes.size()))
            return m_position;
        const char* begin = block.bytes.data() + inBlock;
        const char* end = block.bytes.data() + block.bytes.size();
        const char* eol = std::find_if(begin, end, [](char c) { return c == '\r' || c == '\n'; });
        m_position += eol - begin;
        if (eol == end)
            continue;
        const qpdf_offset_t result = m_position;
        char ch = 0;
        while (read(&ch, 1) == 1) {
            if (ch != '\r' && ch != '\n') {
                unreadCh(ch);
                break;
            }
        }
        return result;
    }
}
