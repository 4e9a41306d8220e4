#pragma once

// A program started with standard input, output or error closed hands their numbers to the next
// files it opens. Whatever then writes to a standard stream (the log's echo on standard error, a
// library, a helper process that shares the streams) would write into that file, and a helper
// started with descriptors placed at fixed numbers would find its own there. Every descriptor a
// compression opens is therefore kept above them.
namespace StandardStreams {

// fd itself when it is -1 or above standard error; else a close-on-exec copy of it above them,
// with fd closed (-1 and errno set when no copy can be made).
int keepAbove(int fd);

} // namespace StandardStreams
