#pragma once

// Named system values, read the way the program reads them on its home platform: a call without
// a buffer yields the value's size in bytes, a call with a buffer of at least that size fills it.
//
//     name                        value                               answered here from
//     machdep.cpu.brand_string    processor name, ending in a zero    /proc/cpuinfo "model name"
//     hw.ncpu                     32-bit signed integer               the online processor count
//     hw.cputype                  32-bit signed integer               /proc/cpuinfo "cpu family"
//     hw.cpulevel                 32-bit signed integer               /proc/cpuinfo "model"
//     hw.cpusubtype               32-bit signed integer               /proc/cpuinfo "stepping"

#include <cstddef>
#include <string>

namespace Platform {

// Returns 0 on success; -1 with errno ENOENT for a name without a value on this machine, EINVAL
// without a size, ENOMEM for a buffer smaller than the value (nothing is copied then).
// With value null, *size receives the value's size. With a buffer, *size receives the bytes written.
int sysctlByName(const char* name, void* value, std::size_t* size);

// The same, answered from the given /proc/cpuinfo text and online processor count.
int sysctlByNameFrom(const std::string& cpuInfo, long onlineCpus, const char* name, void* value,
                     std::size_t* size);

} // namespace Platform
