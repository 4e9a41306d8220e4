#pragma once

#include <QtGlobal>

// The memory lines of the start-up report, computed from the host's page size and page counts.
struct MemoryFigures
{
    quint64 usedPercent = 0;   // (total - page * free) * 100 / total, truncated
    quint64 totalMiB = 0;      // total / 1048576, truncated
    quint64 availableMiB = 0;  // page * free / 1048576, truncated

    // total = page * (free + active + inactive + wired). A zero total gives 0 for every figure.
    static MemoryFigures fromPages(quint64 pageSize, quint32 freePages, quint32 activePages,
                                   quint32 inactivePages, quint32 wiredPages);
};
