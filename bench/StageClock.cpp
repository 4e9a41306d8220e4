#include "StageClock.h"

#include <ghostscript/iapi.h>

#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

namespace {

thread_local qint64 t_startedNs = 0;
thread_local qint64 t_stageNs = 0;
thread_local qint64 t_syncNs = 0;

qint64 nowNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

template<typename Function>
Function library(const char* name)
{
    // The next definition after ours: the library's.
    static_assert(sizeof(Function) == sizeof(void*), "a function pointer");
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

GSDLLEXPORT int GSDLLAPI gsapi_new_instance(void** instance, void* callerHandle)
{
    static const auto next = library<int (*)(void**, void*)>("gsapi_new_instance");
    t_startedNs = nowNs();
    return next(instance, callerHandle);
}

GSDLLEXPORT void GSDLLAPI gsapi_delete_instance(void* instance)
{
    static const auto next = library<void (*)(void*)>("gsapi_delete_instance");
    next(instance);
    t_stageNs += nowNs() - t_startedNs;
}

int fsync(int fd)
{
    static const auto next = library<int (*)(int)>("fsync");
    const qint64 started = nowNs();
    const int result = next(fd);
    t_syncNs += nowNs() - started;
    return result;
}

} // extern "C"

namespace StageClock {

qint64 takeThreadStageNs()
{
    const qint64 stage = t_stageNs;
    t_stageNs = 0;
    return stage;
}

qint64 takeThreadSyncNs()
{
    const qint64 sync = t_syncNs;
    t_syncNs = 0;
    return sync;
}

} // namespace StageClock
