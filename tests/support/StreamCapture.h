#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

// Sends what this process writes to one of its standard streams (stdout or stderr) into a
// temporary file until finish() or destruction; text() gives everything written so far.
// Test results go to stdout: finish a capture of stdout before checking what it caught.
class StreamCapture
{
public:
    explicit StreamCapture(FILE* stream)
        : m_stream(stream)
        , m_fd(fileno(stream))
    {
        std::fflush(m_stream);
        m_file.open();
        m_saved = ::dup(m_fd);
        ::dup2(m_file.handle(), m_fd);
    }
    ~StreamCapture() { restore(); }
    StreamCapture(const StreamCapture&) = delete;
    StreamCapture& operator=(const StreamCapture&) = delete;

    QByteArray text()
    {
        std::fflush(m_stream);
        QFile reader(m_file.fileName());
        reader.open(QIODevice::ReadOnly);
        return reader.readAll();
    }

    // Stops capturing and gives everything written.
    QByteArray finish()
    {
        restore();
        return text();
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(m_stream);
        ::dup2(m_saved, m_fd);
        ::close(m_saved);
        m_saved = -1;
    }

    FILE* m_stream;
    int m_fd;
    QTemporaryFile m_file;
    int m_saved = -1;
};
