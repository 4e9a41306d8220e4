#pragma once

// The virtual-memory statistics of the host, in pages, and the kernel's page size, as the program
// reads them on its home platform. Here they come from /proc/meminfo and sysconf: free, active and
// inactive pages from MemFree, Active and Inactive, and wired pages as the rest of MemTotal, so
// that the four counts add up to MemTotal.

#include <cstdint>
#include <string>

namespace Platform {

struct VmStatistics
{
    std::uint32_t free_count = 0;
    std::uint32_t active_count = 0;
    std::uint32_t inactive_count = 0;
    std::uint32_t wire_count = 0;
};

// Returns 0 and fills stats on success; non-zero, stats untouched, when the figures are not to be had.
int hostVmStatistics(VmStatistics* stats);

// The same, from the given /proc/meminfo text and page size in bytes.
int vmStatisticsFromMemInfo(const std::string& memInfo, std::uint64_t pageSize, VmStatistics* stats);

// The page size in bytes; 0 when the system does not tell.
std::uint64_t vmKernelPageSize();

} // namespace Platform
