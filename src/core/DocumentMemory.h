#pragma once

#include <QtGlobal>

// The memory a parsed document leaves behind once it is destroyed.
namespace DocumentMemory {

// Hands the free heap back to the system after a large or long document (of fileBytes on disk,
// with pages pages): that leaves megabytes which the C library would keep. What a small one
// leaves is reused by the next, and trimming a heap that holds many rows is not free.
void release(qint64 fileBytes, int pages);

} // namespace DocumentMemory
