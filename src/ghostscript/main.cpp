// pressvane-ghostscript: runs one Ghostscript job for the program, then exits.
//
// The program starts it once per file (GhostscriptProcess in the core), so that whatever goes
// wrong inside Ghostscript (a crash on a hostile file, memory it never frees, a run that never
// ends) stays in this process. It is started as
//     pressvane-ghostscript <job-fd> <program-pid>
// with a socket at <job-fd> over which it reads the job (the argument list and its bounds) and
// writes its report; the argument list, which may hold a password, is never on its command line.

#include "GhostscriptJob.h"
#include "GhostscriptMessages.h"

#include <ghostscript/iapi.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Exit statuses of a helper that did not run its job; a run's own outcome is in its report.
enum HelperStatus { UsageError = 2, ProgramGone = 3, JobUnreadable = 4, ReportUnsent = 5, NoStandardStreams = 6 };

// Processor time the helper may use beyond its bound after SIGXCPU, before the kernel kills it.
constexpr rlim_t kCpuGraceSeconds = 5;

bool parseNumber(const char* text, long long& value)
{
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && value >= 0;
}

// Standard input, output and error open, on /dev/null where they were closed: a helper of a program
// started without them would otherwise hand their numbers to the first files it opens (the input,
// Ghostscript's scratch files), and Ghostscript's messages would be written into its own work.
bool openStandardStreams()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0)
            continue;
        const int opened = ::open("/dev/null", O_RDWR);
        if (opened != fd) {
            if (opened >= 0)
                ::close(opened);
            return false;
        }
    }
    return true;
}

// Should the machine run short of memory, the kernel ends this process before the program, the
// desktop or anything else the user runs. A process may always raise its own score.
void offerToTheOutOfMemoryKiller()
{
    const int fd = ::open("/proc/self/oom_score_adj", O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    static const char kFirst[] = "1000";
    (void)!::write(fd, kFirst, sizeof kFirst - 1);
    ::close(fd);
}

// Closes every descriptor above standard error but the job's socket and the output: the helper
// reads a document that may be hostile, and needs nothing else of the program's.
void closeOtherFiles(int jobFd, int outputFd)
{
    std::vector<int> keep{jobFd};
    if (outputFd > STDERR_FILENO)
        keep.push_back(outputFd);
    std::sort(keep.begin(), keep.end());
    unsigned int from = STDERR_FILENO + 1;
    for (int fd : keep) {
        if (unsigned(fd) > from)
            ::close_range(from, unsigned(fd) - 1, 0);
        from = unsigned(fd) + 1;
    }
    ::close_range(from, UINT_MAX, 0);
}

GhostscriptReport runGhostscript(GhostscriptJob& job)
{
    GhostscriptReport report;
    void* instance = nullptr;
    gsapi_new_instance(&instance, nullptr);
    GhostscriptMessages messages;
    messages.attach(instance);

    std::vector<char*> argv;
    argv.reserve(job.arguments.size());
    for (std::string& argument : job.arguments)
        argv.push_back(argument.data());
    report.initCode = gsapi_init_with_args(instance, int(argv.size()), argv.data());
    report.exitCode = gsapi_exit(instance);
    gsapi_delete_instance(instance);

    report.inputUnreadable = messages.inputUnreadable();
    report.pageDrawingFailed = messages.pageDrawingFailed();
    report.outputWriteFailed = messages.outputWriteFailed();
    return report;
}

} // namespace

#if defined(__SANITIZE_ADDRESS__)
// In the sanitized build: a crash inside Ghostscript (a library built without the sanitizer) ends
// the helper by its signal, as in every other build, so that the program sees and reports it the
// same way. The sanitizer's checks of the helper's own memory use are untouched.
extern "C" const char* __asan_default_options()
{
    return "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0";
}
#endif

int main(int argc, char** argv)
{
    if (!openStandardStreams())
        return NoStandardStreams;
    // Ghostscript's messages only inform: a reader of standard output that has gone (a closed
    // pipe) must not end the run.
    ::signal(SIGPIPE, SIG_IGN);
    offerToTheOutOfMemoryKiller();

    long long jobFd = 0;
    long long programPid = 0;
    if (argc != 3 || !parseNumber(argv[1], jobFd) || jobFd > INT_MAX || !parseNumber(argv[2], programPid))
        return UsageError;

    // Ends with the program, however the program ends; if it has ended already, there is no one
    // to work for.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != pid_t(programPid))
        return ProgramGone;

    GhostscriptJob job;
    if (!GhostscriptWire::readJob(int(jobFd), job))
        return JobUnreadable;
    closeOtherFiles(int(jobFd), job.outputFd);

    // SIGXCPU at the bound ends the helper; should it be caught or ignored, the kernel kills it
    // a little later.
    if (job.cpuSeconds > 0) {
        const rlimit cpu{rlim_t(job.cpuSeconds), rlim_t(job.cpuSeconds) + kCpuGraceSeconds};
        ::setrlimit(RLIMIT_CPU, &cpu);
    }

    const GhostscriptReport report = runGhostscript(job);
    return GhostscriptWire::sendAll(int(jobFd), GhostscriptWire::encodeReport(report)) ? 0 : ReportUnsent;
}
