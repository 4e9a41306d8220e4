/*
 * Starts programs with posix_spawn and reaps them with wait4, turning the wait status and the
 * resource usage into an Exit. wait first looks at the ended child with WNOWAIT, so that its
 * run-queue delay can still be read from /proc/<pid>/schedstat before the reap removes it.
 * residentKib samples a live child's resident set from /proc/<pid>/statm. The small time helpers
 * turn timeval and schedstat figures into nanoseconds.
 */
#include "ChildProcess.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace ChildProcess {

namespace {

qint64 queuedNs(pid_t pid)
{
    QFile file(QStringLiteral("/proc/%1/schedstat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return runQueueDelayNs(file.readAll());
}

qint64 nanoseconds(const timeval& time)
{
    // E.g. 2 s and 500 µs give 2 * 1000000000 + 500 * 1000 = 2000500000 ns.
    return qint64(time.tv_sec) * 1000000000 + qint64(time.tv_usec) * 1000;
}

} // namespace

pid_t start(const QByteArray& program, const QList<QByteArray>& argv, const QString& logPath)
{
    // posix_spawn wants mutable char pointers, so the arguments are copied into buffers whose
    // data() can be handed over; they must outlive the spawn call, and the trailing null ends
    // argv.
    std::vector<QByteArray> texts(argv.begin(), argv.end());
    std::vector<char*> pointers;
    for (QByteArray& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray log = QFile::encodeName(logPath);
    if (!log.isEmpty()) {
        // The log is opened in the child on descriptor 1 and then duplicated onto 2, so both
        // streams append to one file while the parent's own descriptors stay as they are.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.constData(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    pid_t pid = -1;
    // A name with a slash is run as a path; without one, posix_spawnp searches PATH.
    const int error = program.contains('/')
        ? posix_spawn(&pid, program.constData(), &actions, nullptr, pointers.data(), environ)
        : posix_spawnp(&pid, program.constData(), &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The spawn functions return an error number instead of setting errno, so any nonzero value
    // maps to -1.
    return error == 0 ? pid : -1;
}

Exit wait(pid_t pid)
{
    Exit exit;
    // Look at the ended child before reaping it, while its scheduler figures are still there.
    siginfo_t info{};
    int waited;
    do {
        // A pid of -1 becomes P_ALL with id 0, so any child may be the one reported; the loop
        // retries when a signal interrupts the wait.
        waited = waitid(pid < 0 ? P_ALL : P_PID, id_t(pid < 0 ? 0 : pid), &info, WEXITED | WNOWAIT);
    } while (waited < 0 && errno == EINTR);
    if (waited < 0)
        return exit;
    const pid_t ended = info.si_pid;
    const qint64 queued = queuedNs(ended);

    int status = 0;
    rusage usage{};
    pid_t reaped;
    do {
        // Reaps exactly the child waitid reported, so the queue delay and the usage belong to the
        // same process.
        reaped = wait4(ended, &status, 0, &usage);
    } while (reaped < 0 && errno == EINTR);
    if (reaped < 0)
        return exit;
    exit.pid = reaped;
    exit.normal = WIFEXITED(status);
    exit.status = exit.normal ? WEXITSTATUS(status) : WTERMSIG(status);
    exit.peakRssKib = usage.ru_maxrss; // KiB on Linux
    exit.cpuNs = cpuNs(usage);
    exit.queuedNs = queued;
    return exit;
}

bool anyEnded()
{
    siginfo_t info{};
    return waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != 0;
}

long residentKib(pid_t pid)
{
    QFile statm(QStringLiteral("/proc/%1/statm").arg(pid));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // The second field is resident pages; with 4096-byte pages, 1000 pages give 1000 * 4 = 4000
    // KiB.
    return fields.size() > 1 ? long(fields.at(1).toLongLong() * (sysconf(_SC_PAGESIZE) / 1024)) : 0;
}

qint64 cpuNs(const rusage& usage)
{
    return nanoseconds(usage.ru_utime) + nanoseconds(usage.ru_stime);
}

qint64 runQueueDelayNs(const QByteArray& schedstat)
{
    // "time on a processor, time waiting on a run queue, time slices", in nanoseconds.
    const QList<QByteArray> fields = schedstat.simplified().split(' ');
    bool ok = false;
    // E.g. "123 456 7\n" gives three fields and the delay 456; fewer than two fields or a field
    // that is not a number gives -1.
    const qint64 delay = fields.size() >= 2 ? fields.at(1).toLongLong(&ok) : -1;
    return ok ? delay : -1;
}

} // namespace ChildProcess
