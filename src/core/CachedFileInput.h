#pragma once

#include <qpdf/InputSource.hh>

#include <QString>

#include <memory>
#include <string>
#include <vector>

class QPDF;

// A PDF file as qpdf reads it, through a small cache of large blocks. qpdf's own file reader
// seeks and reads a few bytes at a time: opening a file with tens of thousands of objects costs
// tens of thousands of system calls, which on a virtual machine take longer than the parsing.
// Each block is read once with pread; a file that shrinks meanwhile simply ends sooner, as with
// qpdf's reader.
class CachedFileInput : public InputSource
{
public:
    // Opens path as QPDF::processFile would, and throws what it throws (std::runtime_error when
    // the file cannot be opened).
    static void process(QPDF& pdf, const QString& path, const char* password);
    // The reader alone, for path; throws std::runtime_error when the file cannot be opened.
    static std::shared_ptr<CachedFileInput> open(const QString& path);

    ~CachedFileInput() override;

    qpdf_offset_t findAndSkipNextEOL() override;
    std::string const& getName() const override { return m_name; }
    qpdf_offset_t tell() override { return m_position; }
    void seek(qpdf_offset_t offset, int whence) override;
    void rewind() override { m_position = 0; }
    size_t read(char* buffer, size_t length) override;
    void unreadCh(char) override { --m_position; }

private:
    struct Block
    {
        qpdf_offset_t start = -1;
        std::vector<char> bytes; // shorter than a block only at the end of the file
        unsigned long lastUse = 0;
    };

    CachedFileInput(int fd, const std::string& name);
    const Block& blockAt(qpdf_offset_t offset);
    // The file's size now, kept in m_size.
    qpdf_offset_t fileSize();

    int m_fd;
    std::string m_name;
    qpdf_offset_t m_position = 0;
    qpdf_offset_t m_size = 0; // as last seen; every place up to it is one the kernel allows
    std::vector<Block> m_blocks;
    unsigned long m_uses = 0;
};
