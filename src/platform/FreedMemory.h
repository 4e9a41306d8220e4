#pragma once

// Giving memory the program has freed back to the system.

namespace Platform {

// The C library may keep freed memory for later allocations rather than return it; after a large
// passing allocation (a parsed document) this hands what it kept back to the system, so that the
// process's size shows what it still holds.
void returnFreedMemory();

} // namespace Platform
