#pragma once

// Stands in for the autorelease pool that brackets the native window calls on the program's home
// platform. Here nothing is autoreleased, so the pool is an empty scope: it opens where the
// native calls begin and is released when it goes out of scope.
class AutoreleasePool
{
public:
    AutoreleasePool() {}
    ~AutoreleasePool() {}
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;
};
