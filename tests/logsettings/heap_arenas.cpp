// Prints how many heap arenas the C library holds after HeapTrim::useOneHeap, once four threads
// have each allocated while all of them were alive (each takes an arena of its own while the
// limit allows), so that a test can run it as a child process with the environment it chooses.

#include "HeapTrim.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <malloc.h>

int main()
{
    HeapTrim::useOneHeap();

    constexpr int kThreads = 4;
    std::atomic<int> allocated{0};
    // Freed here, after the threads: an allocation that goes nowhere may be left out altogether.
    std::vector<void*> blocks(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&allocated, &blocks, i] {
            blocks[i] = std::malloc(4096); // a thread's first allocation picks its arena
            ++allocated;
            // None ends before all have picked: an ended thread's arena goes to the next one.
            while (allocated < kThreads)
                std::this_thread::yield();
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (void* block : blocks)
        std::free(block);

    // malloc_info describes each arena in a <heap nr="..."> element.
    char* text = nullptr;
    size_t size = 0;
    FILE* info = open_memstream(&text, &size);
    if (!info || malloc_info(0, info) != 0)
        return 1;
    std::fclose(info);
    const std::string xml(text, size);
    std::free(text);
    int arenas = 0;
    for (size_t at = xml.find("<heap nr="); at != std::string::npos; at = xml.find("<heap nr=", at + 1))
        ++arenas;
    std::printf("%d\n", arenas);
    return 0;
}
