#include "FreedMemory.h"

#include <cstdlib> // defines __GLIBC__ with the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Platform {

void returnFreedMemory()
{
#if defined(__GLIBC__)
    // glibc keeps up to its (self-raising) trim threshold of free memory at the top of a heap,
    // and free pages inside a heap, resident: trimming returns both.
    malloc_trim(0);
#endif
}

} // namespace Platform
