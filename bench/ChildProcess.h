#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <sys/resource.h>
#include <sys/types.h>

// Starting a program as a child of this process and reaping it with its resource usage, which
// is how the benchmark learns the peak memory of a run: wait4 reports the child's own peak
// resident set, untouched by anything this process did before.
namespace ChildProcess {

struct Exit
{
    pid_t pid = -1;
    bool normal = false;  // ended by exit() rather than by a signal
    int status = -1;      // exit status when normal, else the signal number
    long peakRssKib = 0;  // the child's peak resident set, KiB
    qint64 cpuNs = 0;     // user and system time the child used
    qint64 queuedNs = -1; // time the child was ready to run but waited for a processor; -1 unknown
};

// Starts program (looked up in PATH when it holds no slash) with argv (argv[0] included).
// Standard output and error go to logPath (appended) when it is not empty, else they are shared
// with this process. Returns the child's id, or -1 when it could not be started.
pid_t start(const QByteArray& program, const QList<QByteArray>& argv, const QString& logPath = QString());

// Waits for the child pid, or for any child when pid is -1.
Exit wait(pid_t pid = -1);

// Whether a child has ended and waits to be reaped; does not wait.
bool anyEnded();

// The resident set of a running process, KiB; 0 when it cannot be read.
long residentKib(pid_t pid);

// The user and system time of a resource usage, in nanoseconds.
qint64 cpuNs(const rusage& usage);

// The run-queue delay from the text of a /proc/.../schedstat file, -1 when it holds none.
qint64 runQueueDelayNs(const QByteArray& schedstat);

} // namespace ChildProcess
