/*
 * Answers a fixed set of names from /proc/cpuinfo text and the online processor count. Failures
 * follow the sysctl convention: -1 is returned and the reason is left in errno. answer either
 * reports the size a value needs or copies it, so callers can first ask for the size with a null
 * buffer and then call again.
 */
#include "Sysctl.h"

#include "ProcText.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <unistd.h>

namespace Platform {

namespace {

int fail(int error)
{
    errno = error;
    return -1;
}

// Copies bytes into value as the caller's buffer allows, or reports the size needed.
int answer(const void* bytes, std::size_t length, void* value, std::size_t* size)
{
    // A null buffer is a size query: *size receives the bytes needed and nothing is copied.
    if (!value) {
        *size = length;
        return 0;
    }
    // A short buffer fails with ENOMEM, with nothing copied and *size left as the caller set it.
    if (*size < length)
        return fail(ENOMEM);
    std::memcpy(value, bytes, length);
    *size = length;
    return 0;
}

int answerInt(long number, void* value, std::size_t* size)
{
    // Values are 32-bit. A number beyond that range is treated as having no value rather than
    // being truncated.
    if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max())
        return fail(ENOENT);
    const std::int32_t n = static_cast<std::int32_t>(number);
    return answer(&n, sizeof n, value, size);
}

// The integer of a /proc/cpuinfo field, or ENOENT when the field is absent or no number.
int answerCpuField(const std::string& cpuInfo, const char* key, void* value, std::size_t* size)
{
    bool found = false;
    const std::string text = procFieldValue(cpuInfo, key, &found);
    if (!found || text.empty())
        return fail(ENOENT);
    errno = 0;
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    // The whole field must be a number: "6" passes, while "6a" or an empty remainder after a sign
    // fails with ENOENT.
    if (errno != 0 || end == text.c_str() || *end != '\0')
        return fail(ENOENT);
    return answerInt(number, value, size);
}

} // namespace

int sysctlByNameFrom(const std::string& cpuInfo, long onlineCpus, const char* name, void* value,
                     std::size_t* size)
{
    if (!name || !size)
        return fail(EINVAL);
    const std::string key(name);
    if (key == "machdep.cpu.brand_string") {
        bool found = false;
        const std::string brand = procFieldValue(cpuInfo, "model name", &found);
        if (!found)
            return fail(ENOENT);
        // The size counts the terminating zero, so "Xeon" needs 5 bytes. An empty "model name"
        // still succeeds with 1 byte.
        return answer(brand.c_str(), brand.size() + 1, value, size);
    }
    if (key == "hw.ncpu") {
        // sysconf yields -1 when it cannot count; that, or 0, is reported as no value.
        if (onlineCpus < 1)
            return fail(ENOENT);
        return answerInt(onlineCpus, value, size);
    }
    if (key == "hw.cputype")
        return answerCpuField(cpuInfo, "cpu family", value, size);
    if (key == "hw.cpulevel")
        return answerCpuField(cpuInfo, "model", value, size);
    if (key == "hw.cpusubtype")
        return answerCpuField(cpuInfo, "stepping", value, size);
    // Any other name, including one that differs only in case, is unknown.
    return fail(ENOENT);
}

int sysctlByName(const char* name, void* value, std::size_t* size)
{
    return sysctlByNameFrom(readWholeFile("/proc/cpuinfo"), sysconf(_SC_NPROCESSORS_ONLN), name, value, size);
}

} // namespace Platform
