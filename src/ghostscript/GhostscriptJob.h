#pragma once

// What the program and its Ghostscript helper say to each other over the socket the helper is
// started with: the program sends one job, the helper runs it and sends one report back. Both
// ends are built from the same sources and run on the same machine, so the numbers go in the
// machine's own byte order. Nothing of it ever appears on a command line or in the environment,
// which every user of the machine can read: the argument list may hold a document's password.

#include <cstdint>
#include <string>
#include <vector>

struct GhostscriptJob
{
    std::vector<std::string> arguments; // Ghostscript's argument list, program name first
    std::uint32_t cpuSeconds = 0;       // the helper's processor-time bound; 0: none
    int outputFd = -1;                  // open in both processes under this number; -1: none
};

struct GhostscriptReport
{
    std::int32_t initCode = 0; // gsapi_init_with_args
    std::int32_t exitCode = 0; // gsapi_exit
    bool inputUnreadable = false;
    bool pageDrawingFailed = false;
    bool outputWriteFailed = false;
};

namespace GhostscriptWire {

std::string encodeJob(const GhostscriptJob& job);
// Reads one job from fd; false when what arrives is not a whole, well-formed job within the
// bounds a job can have.
bool readJob(int fd, GhostscriptJob& job);

std::string encodeReport(const GhostscriptReport& report);
// A report from the bytes the helper sent; false unless they are exactly one report.
bool decodeReport(const std::string& bytes, GhostscriptReport& report);

// Writes all of data to fd (a socket: a reader that has gone raises no SIGPIPE).
bool sendAll(int fd, const std::string& data);

} // namespace GhostscriptWire
