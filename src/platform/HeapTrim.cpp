#include "HeapTrim.h"

#include <cstdlib> // defines __GLIBC__ on glibc
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>

namespace {

// Whether the environment sets the C library's arena count: MALLOC_ARENA_MAX, or the tunable
// glibc.malloc.arena_max that it stands for among the GLIBC_TUNABLES.
bool arenaCountInEnvironment()
{
    const char* count = std::getenv("MALLOC_ARENA_MAX");
    if (count && *count)
        return true;
    const char* tunables = std::getenv("GLIBC_TUNABLES"); // name=value items, separated by ':'
    return tunables && (':' + std::string(tunables)).find(":glibc.malloc.arena_max=") != std::string::npos;
}

} // namespace
#endif

namespace HeapTrim {

void releaseFreeMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void useOneHeap()
{
#if defined(__GLIBC__)
    // The C library has read a count the user set at start-up; that one stays in force.
    if (!arenaCountInEnvironment())
        mallopt(M_ARENA_MAX, 1);
#endif
}

} // namespace HeapTrim
