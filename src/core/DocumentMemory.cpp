/*
 * Trims the free heap only after a large or long document.
 */
#include "DocumentMemory.h"

#include "HeapTrim.h"

namespace DocumentMemory {

namespace {

constexpr qint64 kTrimAfterBytes = 1 << 20;
constexpr int kTrimAfterPages = 50;

} // namespace

void release(qint64 fileBytes, int pages)
{
    // Either bound alone is enough: a 1 MiB file with 3 pages trims.
    if (pages >= kTrimAfterPages || fileBytes >= kTrimAfterBytes)
        HeapTrim::releaseFreeMemory();
}

} // namespace DocumentMemory
