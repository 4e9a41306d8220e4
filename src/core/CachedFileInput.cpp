#include "CachedFileInput.h"

#include <QFile>

#include <qpdf/QPDF.hh>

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
    const QByteArray name = QFile::encodeName(path);
    int fd;
    do {
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        throw std::runtime_error(name.toStdString() + ": " + std::strerror(errno));
    pdf.processInputSource(std::shared_ptr<InputSource>(new CachedFileInput(fd, name.toStdString())), password);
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
            if (got < 0)
                throw std::runtime_error(m_name + ": " + std::strerror(errno));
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
    if (whence == SEEK_CUR) {
        base = m_position;
    } else if (whence == SEEK_END) {
        struct stat status{};
        if (::fstat(m_fd, &status) != 0)
            throw std::runtime_error(m_name + ": " + std::strerror(errno));
        base = qpdf_offset_t(status.st_size);
    }
    if (base + offset < 0)
        throw std::runtime_error(m_name + ": seek before the start of the file");
    m_position = base + offset;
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
