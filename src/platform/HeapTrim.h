#pragma once

// Hands memory that the program has freed back to the system.
namespace HeapTrim {

// The C library's allocator keeps freed blocks for later use; after many small objects have
// gone at once, or one large passing allocation (a parsed document), this returns the free pages
// at the top of the heap and inside it (malloc_trim on glibc; nothing elsewhere).
void releaseFreeMemory();

// Makes every thread allocate from one heap. The C library gives each thread its own heap arena
// and keeps what a thread frees in that arena for the same thread: after a compression on each
// pool thread, every arena holds its own largest run's memory, and together they hold far more
// than the runs ever needed at once. An arena count set in the environment (MALLOC_ARENA_MAX, or
// glibc.malloc.arena_max in GLIBC_TUNABLES) is left as it is. Call first thing in main, before any
// thread starts.
void useOneHeap();

} // namespace HeapTrim
