#pragma once

#include "GhostscriptJob.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Runs one Ghostscript job in the helper program, pressvane-ghostscript, a child process of its
// own per run, and waits for it on the calling thread. Whatever goes wrong inside Ghostscript (a
// crash on a hostile file, memory it never frees or a run that never ends) ends the helper, not
// the program; should the machine run short of memory, the kernel ends a helper first. The
// argument list reaches the helper over a socket, never through its command line or environment.
// The helper shares the program's standard output and error, so Ghostscript's messages appear
// where they always did, and dies with the program, however the program ends. A run sees its own
// helper's end whatever the program inherited: SIGCHLD ignored, standard streams closed.
class GhostscriptProcess
{
public:
    struct Bounds
    {
        qint64 memoryBytes = 0; // memory the helper may hold (resident and swapped); 0: no bound
        qint64 cpuSeconds = 0;  // processor time it may use; 0: no bound
    };

    enum class Ending {
        Finished,      // the job ran to its end; the report tells how
        NotStarted,    // the helper could not be started (error)
        Quit,          // the program is quitting: the helper was ended, or never started
        Signalled,     // ended by signal
        EndedOutside,  // ended by a SIGKILL the program did not send: the system's out-of-memory
                       // killer, or another program
        Unfinished,    // exited with exitStatus (-1: not known) before it had reported
        OverMemory,    // ended at its memory bound
        OverTime,      // ended at its processor-time bound
    };

    struct Outcome
    {
        Ending ending = Ending::NotStarted;
        GhostscriptReport report;
        int signal = 0;
        int exitStatus = 0;
        int error = 0; // errno, when the helper was not started
    };

    // The bounds of a run over a document of pages pages (0 or less: not known) of inputBytes
    // bytes. Memory: an equal share, for every thread of the global pool, of three quarters of
    // the machine's physical memory, so that all runs at once leave room for the program and the
    // rest of the desktop. Processor time: a base and a share per page, far above what real
    // documents need.
    static Bounds boundsFor(int pages, qint64 inputBytes);

    // Runs arguments (Ghostscript's argument list, program name first) in a new helper. outputFd,
    // unless -1, is a descriptor the helper gets under the same number, so that a path such as
    // /proc/self/fd/N in the arguments means the same file there.
    static Outcome run(const QList<QByteArray>& arguments, int outputFd, const Bounds& bounds);

    // For a program that quits: every running helper is ended within moments, and no later run
    // starts one.
    static void endAll();

    // The helper beside the running program; a program run from the build tree (a test, a
    // benchmark) uses the build's own.
    static QString helperPath();

    // For tests: bounds used in place of boundsFor's while set; a zero field keeps the computed one.
    static void setBoundsOverride(const Bounds& bounds);

    // The signal's name as the system writes it ("SIGSEGV"), or its number.
    static QByteArray signalName(int signal);
};
