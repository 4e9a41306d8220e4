#pragma once

// Hands memory that the program has freed back to the system.
namespace HeapTrim {

// The C library's allocator keeps freed blocks for later use; after many small objects have
// gone at once, or one large passing allocation (a parsed document), this returns the free pages at the top of the heap and inside it (malloc_trim
// on glibc; nothing elsewhere).
void releaseFreeMemory();

} // namespace HeapTrim
