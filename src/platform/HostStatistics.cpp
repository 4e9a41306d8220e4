/*
 * Turns /proc/meminfo text into page counts. Each of four figures is parsed from a "value kB"
 * field into bytes and divided by the page size. Whatever MemTotal holds beyond free, active and
 * inactive is reported as wired. Any missing or unparsable figure, or a zero page size, makes the
 * whole call fail and leaves the output untouched.
 */
#include "HostStatistics.h"

#include "ProcText.h"

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <unistd.h>

namespace Platform {

namespace {

// A /proc/meminfo figure ("MemFree:   123 kB") in bytes; false when absent or no number.
bool memInfoBytes(const std::string& memInfo, const char* key, std::uint64_t* bytes)
{
    bool found = false;
    const std::string text = procFieldValue(memInfo, key, &found);
    if (!found || text.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long number = std::strtoull(text.c_str(), &end, 10);
    // strtoull quietly wraps a leading minus sign into a huge value, so a negative figure is
    // rejected by its first character instead.
    if (errno != 0 || end == text.c_str() || text[0] == '-')
        return false;
    std::string unit(end);
    // Example: "123 kB" parses 123 and leaves " kB", which trims to "kB" and gives a factor of
    // 1024, so 125952 bytes. A bare number keeps a factor of 1; any other unit fails.
    unit.erase(0, unit.find_first_not_of(" \t"));
    std::uint64_t factor = 1;
    if (unit == "kB")
        factor = 1024;
    else if (!unit.empty())
        return false;
    // Guards the multiplication: a figure that would pass 2^64 bytes once scaled fails instead of
    // wrapping.
    if (number > std::numeric_limits<std::uint64_t>::max() / factor)
        return false;
    *bytes = number * factor;
    return true;
}

// Saturates at the largest 32-bit count rather than truncating the high bits.
std::uint32_t clampedPages(std::uint64_t pages)
{
    return pages > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                             : static_cast<std::uint32_t>(pages);
}

} // namespace

int vmStatisticsFromMemInfo(const std::string& memInfo, std::uint64_t pageSize, VmStatistics* stats)
{
    if (!stats || pageSize == 0)
        return 1;
    std::uint64_t total = 0, free = 0, active = 0, inactive = 0;
    if (!memInfoBytes(memInfo, "MemTotal", &total) || !memInfoBytes(memInfo, "MemFree", &free)
        || !memInfoBytes(memInfo, "Active", &active) || !memInfoBytes(memInfo, "Inactive", &inactive))
        return 1;
    const std::uint64_t totalPages = total / pageSize;
    const std::uint64_t freePages = free / pageSize;
    const std::uint64_t activePages = active / pageSize;
    const std::uint64_t inactivePages = inactive / pageSize;
    // Each count is divided separately, and wired takes the rest. With 1000 total, 200 free, 300
    // active and 400 inactive pages, wired is 100. If the three exceed the total, wired is 0
    // instead of wrapping.
    const std::uint64_t counted = freePages + activePages + inactivePages;

    stats->free_count = clampedPages(freePages);
    stats->active_count = clampedPages(activePages);
    stats->inactive_count = clampedPages(inactivePages);
    stats->wire_count = clampedPages(totalPages > counted ? totalPages - counted : 0);
    return 0;
}

int hostVmStatistics(VmStatistics* stats)
{
    return vmStatisticsFromMemInfo(readWholeFile("/proc/meminfo"), vmKernelPageSize(), stats);
}

std::uint64_t vmKernelPageSize()
{
    const long size = sysconf(_SC_PAGESIZE);
    // sysconf returns -1 when it cannot tell; mapping that to 0 makes vmStatisticsFromMemInfo
    // refuse the figures.
    return size > 0 ? static_cast<std::uint64_t>(size) : 0;
}

} // namespace Platform
