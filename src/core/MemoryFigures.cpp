#include "MemoryFigures.h"

MemoryFigures MemoryFigures::fromPages(quint64 pageSize, quint32 freePages, quint32 activePages,
                                       quint32 inactivePages, quint32 wiredPages)
{
    // The counts are summed in 64 bits: a 32-bit sum could wrap and leave the total below the
    // free memory, which would turn the used share into a huge number.
    const quint64 pages = quint64(freePages) + activePages + inactivePages + wiredPages;
    const quint64 total = pageSize * pages;
    const quint64 freeBytes = pageSize * freePages;

    MemoryFigures figures;
    if (total == 0)
        return figures;
    figures.usedPercent = (total - freeBytes) * 100 / total;
    figures.totalMiB = total / 1048576;
    figures.availableMiB = freeBytes / 1048576;
    return figures;
}
