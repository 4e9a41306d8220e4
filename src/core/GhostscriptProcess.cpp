#include "GhostscriptProcess.h"

#include "ProcText.h"
#include "StandardStreams.h"

#include <QFile>
#include <QFileInfo>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

const char kHelperName[] = "pressvane-ghostscript";
// How often a waiting run looks at its helper's memory and at whether the program is quitting.
constexpr int kWatchMs = 25;
// Processor time: a base for starting up and for the document as a whole, and a share per page.
// Real manuals take 0.01 to 0.1 s per page; a page of large photographs about 1 s.
constexpr qint64 kCpuBaseSeconds = 60;
constexpr qint64 kCpuSecondsPerPage = 5;
// Where a document's pages are not known, one page is assumed for every so many bytes.
constexpr qint64 kBytesPerUnknownPage = 32 * 1024;
// The share of physical memory all helpers together may hold: the rest stays for the program,
// the desktop and whatever else the user runs.
constexpr qint64 kHelpersMemoryShareNumerator = 3;
constexpr qint64 kHelpersMemoryShareDenominator = 4;

std::atomic<bool> s_ending{false};
std::atomic<qint64> s_memoryOverride{0};
std::atomic<qint64> s_cpuOverride{0};

// The memory a process holds, resident and swapped, in bytes; -1 when it cannot be read (the
// process has just ended).
qint64 memoryOf(pid_t pid)
{
    const std::string status = Platform::readWholeFile(("/proc/" + std::to_string(pid) + "/status").c_str());
    if (status.empty())
        return -1;
    qint64 total = 0;
    for (const char* key : {"VmRSS", "VmSwap"}) {
        bool found = false;
        const std::string value = Platform::procFieldValue(status, key, &found);
        if (found)
            total += qint64(std::strtoll(value.c_str(), nullptr, 10)) * 1024; // "1234 kB"
    }
    return total;
}

qint64 cpuSecondsOf(const rusage& usage)
{
    return qint64(usage.ru_utime.tv_sec) + qint64(usage.ru_stime.tv_sec);
}

class FileActions
{
public:
    FileActions() { m_ok = ::posix_spawn_file_actions_init(&m_actions) == 0; }
    ~FileActions()
    {
        if (m_ok)
            ::posix_spawn_file_actions_destroy(&m_actions);
    }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;

    // Standard input from nowhere; the helper's descriptors at their numbers. Duplicating a
    // descriptor onto its own number clears its close-on-exec flag in the child alone.
    bool prepare(int jobFd, int childJobFd, int outputFd)
    {
        return m_ok && ::posix_spawn_file_actions_addopen(&m_actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0) == 0
            && (outputFd < 0 || ::posix_spawn_file_actions_adddup2(&m_actions, outputFd, outputFd) == 0)
            && ::posix_spawn_file_actions_adddup2(&m_actions, jobFd, childJobFd) == 0;
    }
    const posix_spawn_file_actions_t* get() const { return &m_actions; }

private:
    posix_spawn_file_actions_t m_actions;
    bool m_ok = false;
};

class SpawnAttributes
{
public:
    SpawnAttributes() { m_ok = ::posix_spawnattr_init(&m_attributes) == 0; }
    ~SpawnAttributes()
    {
        if (m_ok)
            ::posix_spawnattr_destroy(&m_attributes);
    }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;

    // No signal blocked and every one at its default action, whatever the calling thread had: a
    // crash must end the helper, and its processor-time bound must reach it.
    bool prepare()
    {
        sigset_t none;
        sigset_t all;
        sigemptyset(&none);
        sigfillset(&all);
        sigdelset(&all, SIGKILL);
        sigdelset(&all, SIGSTOP);
        return m_ok && ::posix_spawnattr_setsigmask(&m_attributes, &none) == 0
            && ::posix_spawnattr_setsigdefault(&m_attributes, &all) == 0
            && ::posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
    }
    const posix_spawnattr_t* get() const { return &m_attributes; }

private:
    posix_spawnattr_t m_attributes;
    bool m_ok = false;
};

class Descriptor
{
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return m_fd; }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

// Each helper is reaped by the run that started it, which learns so how it ended. A program started
// with SIGCHLD ignored (a disposition it inherits from whatever started it), or with SA_NOCLDWAIT,
// would have the kernel reap every helper at once, and the news with it: both are set back to the
// default once, before the first helper starts.
void reapOwnChildren()
{
    static const bool done = [] {
        struct sigaction action {};
        if (::sigaction(SIGCHLD, nullptr, &action) != 0)
            return false;
        if (action.sa_handler != SIG_IGN && !(action.sa_flags & SA_NOCLDWAIT))
            return true;
        if (action.sa_handler == SIG_IGN)
            action.sa_handler = SIG_DFL;
        action.sa_flags &= ~SA_NOCLDWAIT;
        return ::sigaction(SIGCHLD, &action, nullptr) == 0;
    }();
    (void)done;
}

// Ends a helper at once: through its descriptor where it has one, which can never reach another
// process; else by its process id, which stays its own until the helper is reaped.
void killHelper(int helperFd, pid_t pid)
{
    if (helperFd >= 0)
        ::syscall(SYS_pidfd_send_signal, helperFd, SIGKILL, nullptr, 0);
    else
        ::kill(pid, SIGKILL);
}

// What the helper sent before it ended; it has ended, so nothing more can come.
std::string reportBytes(int fd)
{
    std::string bytes;
    char buffer[256];
    for (;;) {
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || bytes.size() > sizeof buffer)
            return bytes;
        bytes.append(buffer, size_t(got));
    }
}

} // namespace

GhostscriptProcess::Bounds GhostscriptProcess::boundsFor(int pages, qint64 inputBytes)
{
    Bounds bounds;
    const long physicalPages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    const int threads = std::max(1, QThreadPool::globalInstance()->maxThreadCount());
    if (physicalPages > 0 && pageSize > 0)
        bounds.memoryBytes = qint64(physicalPages) * pageSize / kHelpersMemoryShareDenominator
                             * kHelpersMemoryShareNumerator / threads;
    const qint64 counted = pages > 0 ? pages : std::max<qint64>(1, inputBytes / kBytesPerUnknownPage);
    bounds.cpuSeconds = kCpuBaseSeconds + kCpuSecondsPerPage * counted;

    if (const qint64 memory = s_memoryOverride)
        bounds.memoryBytes = memory;
    if (const qint64 cpu = s_cpuOverride)
        bounds.cpuSeconds = cpu;
    return bounds;
}

void GhostscriptProcess::setBoundsOverride(const Bounds& bounds)
{
    s_memoryOverride = bounds.memoryBytes;
    s_cpuOverride = bounds.cpuSeconds;
}

void GhostscriptProcess::endAll()
{
    s_ending = true;
}

QString GhostscriptProcess::helperPath()
{
    static const QString path = [] {
        const QString program = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
        const QString beside = program + QLatin1Char('/') + QLatin1String(kHelperName);
#ifdef PRESSVANE_BUILD_TREE
        if (!QFileInfo::exists(beside) && program.startsWith(QStringLiteral(PRESSVANE_BUILD_TREE "/")))
            return QStringLiteral(PRESSVANE_BUILD_HELPER);
#endif
        return beside;
    }();
    return path;
}

QByteArray GhostscriptProcess::signalName(int signal)
{
    const char* abbreviation = ::sigabbrev_np(signal);
    return abbreviation ? QByteArray("SIG") + abbreviation : QByteArray::number(signal);
}

GhostscriptProcess::Outcome GhostscriptProcess::run(const QList<QByteArray>& arguments, int outputFd,
                                                    const Bounds& bounds)
{
    Outcome outcome;
    if (s_ending) {
        outcome.ending = Ending::Quit;
        return outcome;
    }
    reapOwnChildren();

    GhostscriptJob job;
    for (const QByteArray& argument : arguments)
        job.arguments.emplace_back(argument.constData(), size_t(argument.size()));
    job.cpuSeconds = std::uint32_t(std::clamp<qint64>(bounds.cpuSeconds, 0, UINT32_MAX));
    job.outputFd = outputFd;

    int sockets[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) {
        outcome.error = errno;
        return outcome;
    }
    const Descriptor ours(StandardStreams::keepAbove(sockets[0]));
    Descriptor theirs(StandardStreams::keepAbove(sockets[1]));
    if (ours.get() < 0 || theirs.get() < 0) {
        outcome.error = errno;
        return outcome;
    }
    // The helper's end of the socket goes to descriptor 3, or 4 where the output already is 3.
    const int childJobFd = outputFd == 3 ? 4 : 3;

    FileActions actions;
    SpawnAttributes attributes;
    const QByteArray helper = QFile::encodeName(helperPath());
    const std::string jobFdText = std::to_string(childJobFd);
    const std::string pidText = std::to_string(::getpid());
    char* const argv[] = {const_cast<char*>(kHelperName), const_cast<char*>(jobFdText.c_str()),
                          const_cast<char*>(pidText.c_str()), nullptr};
    pid_t pid = -1;
    if (!actions.prepare(theirs.get(), childJobFd, outputFd) || !attributes.prepare()) {
        outcome.error = ENOMEM;
        return outcome;
    }
    outcome.error = ::posix_spawn(&pid, helper.constData(), actions.get(), attributes.get(), argv, environ);
    if (outcome.error != 0)
        return outcome;
    theirs.reset();

    // A helper that is gone already shows below, when it is reaped.
    GhostscriptWire::sendAll(ours.get(), GhostscriptWire::encodeJob(job));

    // With a descriptor for the helper its end wakes the wait at once; without (kernels before
    // 5.3), the wait looks every kWatchMs.
    const Descriptor helperFd(StandardStreams::keepAbove(int(::syscall(SYS_pidfd_open, pid, 0))));
    bool quitting = false;
    bool overMemory = false;
    bool reapedElsewhere = false;
    int status = 0;
    rusage usage{};
    for (;;) {
        pollfd ready{helperFd.get(), POLLIN, 0};
        ::poll(&ready, helperFd.get() >= 0 ? 1 : 0, kWatchMs);
        const pid_t reaped = ::wait4(pid, &status, WNOHANG, &usage);
        if (reaped == pid)
            break;
        if (reaped < 0 && errno != EINTR) {
            reapedElsewhere = true;
            break;
        }
        if (quitting || overMemory)
            continue; // killed already
        quitting = s_ending;
        overMemory = !quitting && bounds.memoryBytes > 0 && memoryOf(pid) > bounds.memoryBytes;
        if (quitting || overMemory)
            killHelper(helperFd.get(), pid);
    }

    const bool signalled = !reapedElsewhere && WIFSIGNALED(status);
    if ((quitting || overMemory) && (signalled || reapedElsewhere)) {
        outcome.ending = quitting ? Ending::Quit : Ending::OverMemory;
        return outcome;
    }
    if (signalled) {
        outcome.signal = WTERMSIG(status);
        // The kernel sends SIGXCPU at the bound, and SIGKILL a little later to a helper that went on.
        const bool overTime = outcome.signal == SIGXCPU
            || (outcome.signal == SIGKILL && bounds.cpuSeconds > 0 && cpuSecondsOf(usage) >= bounds.cpuSeconds);
        outcome.ending = overTime                  ? Ending::OverTime
                       : outcome.signal == SIGKILL ? Ending::EndedOutside
                                                   : Ending::Signalled;
        return outcome;
    }
    // Reaped by someone else, it ended in a way nobody can tell now; a whole report still tells how
    // the job went.
    outcome.exitStatus = reapedElsewhere ? -1 : WEXITSTATUS(status);
    const bool reported = GhostscriptWire::decodeReport(reportBytes(ours.get()), outcome.report);
    outcome.ending = reported && outcome.exitStatus <= 0 ? Ending::Finished : Ending::Unfinished;
    return outcome;
}
