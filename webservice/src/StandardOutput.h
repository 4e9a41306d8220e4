#pragma once

// The library reports its progress on standard output too: one line, ended by a line feed and
// flushed at once, so that it interleaves correctly with the host program's own output.

#include <QByteArray>

#include <cstdio>

inline void writeStandardOutputLine(const QByteArray& line)
{
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
