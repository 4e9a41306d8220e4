/*
 * Turns the job the program sends its helper, and the report the helper sends back, into
 * fixed-width fields in the host's byte order, each message led by its own magic number. A job is
 * the magic number, the processor seconds, the output descriptor and the argument count, then each
 * argument as a 32-bit length followed by its bytes. A report is the magic number, Ghostscript's
 * two return codes and one byte of flags. readJob checks the magic number and every bound before
 * it allocates anything, and decodeReport accepts only a buffer of exactly the report's size.
 */
#include "GhostscriptJob.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::uint32_t kJobMagic = 0x4a475650;    // "PVGJ"
constexpr std::uint32_t kReportMagic = 0x52475650; // "PVGR"
// An argument list is a few dozen short options and two paths.
constexpr std::uint32_t kMaxArguments = 256;
// Bounds each argument's length before readJob allocates a string of that size.
constexpr std::uint32_t kMaxArgumentBytes = 64 * 1024;

template<typename T>
void put(std::string& out, T value)
{
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Keeps reading after short reads; end of file or an error before length bytes have arrived
// returns false.
bool readExactly(int fd, void* buffer, size_t length)
{
    auto* bytes = static_cast<char*>(buffer);
    while (length > 0) {
        const ssize_t got = ::read(fd, bytes, length);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        bytes += got;
        length -= size_t(got);
    }
    return true;
}

template<typename T>
bool get(int fd, T& value)
{
    return readExactly(fd, &value, sizeof value);
}

} // namespace

namespace GhostscriptWire {

std::string encodeJob(const GhostscriptJob& job)
{
    std::string out;
    put(out, kJobMagic);
    put(out, job.cpuSeconds);
    put(out, std::int32_t(job.outputFd));
    put(out, std::uint32_t(job.arguments.size()));
    for (const std::string& argument : job.arguments) {
        put(out, std::uint32_t(argument.size()));
        out += argument;
    }
    return out;
}

bool readJob(int fd, GhostscriptJob& job)
{
    std::uint32_t magic = 0;
    std::int32_t outputFd = -1;
    std::uint32_t count = 0;
    // A job needs at least the program name, so a count of zero is refused, as is one above
    // kMaxArguments.
    if (!get(fd, magic) || magic != kJobMagic || !get(fd, job.cpuSeconds) || !get(fd, outputFd) || !get(fd, count)
        || count == 0 || count > kMaxArguments)
        return false;
    job.outputFd = outputFd;
    job.arguments.clear();
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t length = 0;
        if (!get(fd, length) || length > kMaxArgumentBytes)
            return false;
        std::string argument(length, '\0');
        // An embedded NUL would cut the argument short once it is handed to Ghostscript as a C
        // string.
        if (!readExactly(fd, argument.data(), length) || argument.find('\0') != std::string::npos)
            return false;
        job.arguments.push_back(std::move(argument));
    }
    return true;
}

std::string encodeReport(const GhostscriptReport& report)
{
    std::string out;
    put(out, kReportMagic);
    put(out, report.initCode);
    put(out, report.exitCode);
    // The flags are packed as bits: 1 for unreadable input, 2 for a page drawing failure, 4 for a
    // failed write; all three set give 7.
    put(out, std::uint8_t((report.inputUnreadable ? 1 : 0) | (report.pageDrawingFailed ? 2 : 0)
                          | (report.outputWriteFailed ? 4 : 0)));
    return out;
}

bool decodeReport(const std::string& bytes, GhostscriptReport& report)
{
    std::uint32_t magic = 0;
    std::uint8_t flags = 0;
    if (bytes.size() != sizeof magic + sizeof report.initCode + sizeof report.exitCode + sizeof flags)
        return false;
    const char* at = bytes.data();
    const auto take = [&at](auto& value) {
        std::memcpy(&value, at, sizeof value);
        at += sizeof value;
    };
    take(magic);
    take(report.initCode);
    take(report.exitCode);
    take(flags);
    // A value above 7 sets a bit outside the three known flags, so the report is rejected.
    if (magic != kReportMagic || flags > 7)
        return false;
    report.inputUnreadable = flags & 1;
    report.pageDrawingFailed = flags & 2;
    report.outputWriteFailed = flags & 4;
    return true;
}

bool sendAll(int fd, const std::string& data)
{
    size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t written = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR)
            continue;
        // A send of zero bytes counts as failure, so the loop cannot spin without progress.
        if (written <= 0)
            return false;
        sent += size_t(written);
    }
    return true;
}

} // namespace GhostscriptWire
