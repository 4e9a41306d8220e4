/*
 * Defines posix_spawn, wait4 and fsync over the C library's, each forwarding to the next
 * definition found with dlsym and recording figures on the way. A spawn of the helper program is
 * entered with its start time in a table shared by all threads and guarded by a mutex. A wait4
 * that reaps such a helper removes its entry and adds its stage time, CPU, run-queue delay and
 * peak memory to the calling thread's totals. fsync time goes into a per-thread counter. The take
 * functions read and reset the calling thread's totals, so each take covers only what that thread
 * did since its previous take.
 */
#include "StageClock.h"

#include "ChildProcess.h"
#include "GhostscriptProcess.h"

#include <QFile>
#include <QHash>

#include <algorithm>
#include <dlfcn.h>
#include <mutex>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

thread_local StageClock::Helpers t_helpers;
thread_local qint64 t_syncNs = 0;

// The helpers started and not yet reaped, with the time each was started.
std::mutex s_runningLock;
QHash<pid_t, qint64> s_running;

qint64 nowNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

template<typename Function>
Function library(const char* name)
{
    // The next definition after ours: the C library's.
    static_assert(sizeof(Function) == sizeof(void*), "a function pointer");
    // RTLD_NEXT skips this program's own definition, so calling the result reaches the library
    // instead of recursing into the overrides below.
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

bool isHelperProgram(const char* path)
{
    // The helper path is encoded once, on first use, and compared byte for byte with the path
    // passed to the spawn.
    static const QByteArray helper = QFile::encodeName(GhostscriptProcess::helperPath());
    return helper == path;
}

bool isRunningHelper(pid_t pid)
{
    const std::lock_guard<std::mutex> lock(s_runningLock);
    return s_running.contains(pid);
}

// A helper's wait for a processor, read while it waits to be reaped (afterwards its figures are
// gone); -1 when it has not ended, or when the wait would block and the caller's does not.
qint64 queuedBeforeReaping(pid_t pid, int options)
{
    siginfo_t info{};
    // Only WNOHANG is taken from the caller's options, so a non-blocking wait4 does not block
    // here; WNOWAIT leaves the child for the real call to reap.
    if (waitid(P_PID, id_t(pid), &info, WEXITED | WNOWAIT | (options & WNOHANG)) != 0 || info.si_pid != pid)
        return -1;
    QFile schedstat(QStringLiteral("/proc/%1/schedstat").arg(pid));
    return schedstat.open(QIODevice::ReadOnly) ? ChildProcess::runQueueDelayNs(schedstat.readAll()) : -1;
}

void countReapedHelper(pid_t pid, const rusage& usage, qint64 queuedNs)
{
    qint64 startedNs = 0;
    {
        const std::lock_guard<std::mutex> lock(s_runningLock);
        const auto it = s_running.constFind(pid);
        // A child not in the table, started for another program or already counted, leaves the
        // totals untouched.
        if (it == s_running.constEnd())
            return;
        startedNs = it.value();
        s_running.erase(it);
    }
    t_helpers.stageNs += nowNs() - startedNs;
    t_helpers.cpuNs += ChildProcess::cpuNs(usage);
    // An unknown delay of -1 adds nothing.
    t_helpers.queuedNs += std::max<qint64>(0, queuedNs);
    // Keeps the largest single helper's peak, not a sum.
    t_helpers.peakRssKib = std::max(t_helpers.peakRssKib, usage.ru_maxrss); // KiB on Linux
}

} // namespace

extern "C" {

int posix_spawn(pid_t* pid, const char* path, const posix_spawn_file_actions_t* actions,
                const posix_spawnattr_t* attributes, char* const argv[], char* const envp[])
{
    using Spawn = int (*)(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
                          char* const[], char* const[]);
    static const auto next = library<Spawn>("posix_spawn");
    // Taken before the real spawn, so a helper's stage time includes starting the process.
    const qint64 startedNs = nowNs();
    const int error = next(pid, path, actions, attributes, argv, envp);
    if (error == 0 && pid && isHelperProgram(path)) {
        const std::lock_guard<std::mutex> lock(s_runningLock);
        s_running.insert(*pid, startedNs);
    }
    return error;
}

pid_t wait4(pid_t pid, int* status, int options, rusage* usage) noexcept
{
    static const auto next = library<pid_t (*)(pid_t, int*, int, rusage*)>("wait4");
    // When waiting for any child (pid -1 or 0) no delay is read, yet a helper reaped that way is
    // still counted with its other figures.
    const qint64 queuedNs = pid > 0 && isRunningHelper(pid) ? queuedBeforeReaping(pid, options) : -1;
    rusage own{};
    // The helper's figures need a usage even when the caller passes none.
    rusage* const used = usage ? usage : &own;
    const pid_t reaped = next(pid, status, options, used);
    if (reaped > 0)
        countReapedHelper(reaped, *used, queuedNs);
    return reaped;
}

int fsync(int fd)
{
    static const auto next = library<int (*)(int)>("fsync");
    const qint64 started = nowNs();
    const int result = next(fd);
    // Added to this thread's total, which takeThreadSyncNs hands out and clears.
    t_syncNs += nowNs() - started;
    return result;
}

} // extern "C"

namespace StageClock {

Helpers takeThreadHelpers()
{
    const Helpers helpers = t_helpers;
    t_helpers = Helpers();
    return helpers;
}

qint64 takeThreadSyncNs()
{
    const qint64 sync = t_syncNs;
    t_syncNs = 0;
    return sync;
}

QVector<pid_t> runningHelpers()
{
    const std::lock_guard<std::mutex> lock(s_runningLock);
    return s_running.keys().toVector();
}

} // namespace StageClock
