/*
 * Times a minimal Ghostscript job run through the library in this process and through
 * GhostscriptProcess::run in a helper process, alternating the two within each pair. It reports
 * the median, fastest and slowest time of each way, and takes the difference of the medians as the
 * helper's start cost per file, checked against 25 ms. Around the loop it also estimates how many
 * cores other work kept busy: the machine's busy time minus the CPU of this process and its reaped
 * children, over the wall time.
 */
#include "StartCost.h"

#include "ChildProcess.h"
#include "GhostscriptProcess.h"
#include "MachineLoad.h"

#include <QElapsedTimer>
#include <QList>
#include <QTextStream>
#include <QVector>

#include <ghostscript/gserrors.h>
#include <ghostscript/iapi.h>

#include <algorithm>
#include <sys/resource.h>

namespace {

// Starts Ghostscript, draws nothing and quits: what is left is the cost of getting to work.
const QList<QByteArray> kArguments{"gs", "-dNODISPLAY", "-dQUIET", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-c", "quit"};

// The job's own ending: "quit" ends gsapi_init_with_args with gs_error_Quit, which is no error.
bool jobEnded(int initCode, int exitCode)
{
    // gsapi_exit has to succeed as well, whichever way the initialisation ended.
    return (initCode == 0 || initCode == gs_error_Quit) && exitCode == 0;
}

bool runInThisProcess()
{
    // gsapi_init_with_args takes char pointers, so the constant arguments are copied into buffers
    // it may point into.
    QVector<QByteArray> texts(kArguments.begin(), kArguments.end());
    QVector<char*> argv;
    for (QByteArray& text : texts)
        argv << text.data();
    void* instance = nullptr;
    gsapi_new_instance(&instance, nullptr);
    const int initCode = gsapi_init_with_args(instance, argv.size(), argv.data());
    const int exitCode = gsapi_exit(instance);
    gsapi_delete_instance(instance);
    return jobEnded(initCode, exitCode);
}

bool runInHelper()
{
    // The bounds the engine gives a one-page document.
    const GhostscriptProcess::Outcome outcome =
        GhostscriptProcess::run(kArguments, -1, GhostscriptProcess::boundsFor(1, 0));
    // Both the helper's own ending and the job's codes reported from inside it have to be right.
    return outcome.ending == GhostscriptProcess::Ending::Finished
        && jobEnded(outcome.report.initCode, outcome.report.exitCode);
}

// Wall time of one run in nanoseconds; -1 when the run failed.
qint64 timed(bool (*run)())
{
    QElapsedTimer timer;
    timer.start();
    // The timer covers the whole run, including instance creation and teardown.
    return run() ? timer.nsecsElapsed() : -1;
}

double milliseconds(qint64 ns)
{
    return double(ns) / 1e6;
}

qint64 median(QVector<qint64> values)
{
    std::sort(values.begin(), values.end());
    const int middle = values.size() / 2;
    // E.g. {4, 1, 3, 2} sorts to {1, 2, 3, 4} and gives (2 + 3) / 2 = 2 in integer division; {5,
    // 1, 3} gives 3.
    return values.size() % 2 ? values.at(middle) : (values.at(middle - 1) + values.at(middle)) / 2;
}

qint64 ownCpuNs()
{
    qint64 total = 0;
    // RUSAGE_CHILDREN covers reaped children, so the helpers' CPU is counted along with this
    // process's own.
    for (const int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage usage{};
        getrusage(who, &usage);
        total += ChildProcess::cpuNs(usage);
    }
    return total;
}

} // namespace

namespace StartCost {

bool measure(QTextStream& out, int runs)
{
    // One run each way warms up and checks that the job works; these times are not kept.
    if (timed(runInThisProcess) < 0 || timed(runInHelper) < 0) {
        out << "the minimal job failed\n";
        return false;
    }
    QVector<qint64> library;
    QVector<qint64> helper;
    const qint64 busyBefore = MachineLoad::busyNs();
    const qint64 ownBefore = ownCpuNs();
    QElapsedTimer wall;
    wall.start();
    for (int i = 0; i < runs; ++i) {
        // Every other pair in the other order, so that neither way always comes first.
        const bool libraryFirst = i % 2 == 0;
        const qint64 first = timed(libraryFirst ? runInThisProcess : runInHelper);
        const qint64 second = timed(libraryFirst ? runInHelper : runInThisProcess);
        if (first < 0 || second < 0) {
            out << "a run of the minimal job failed\n";
            return false;
        }
        // Each time is filed under its own way whichever ran first in the pair.
        library << (libraryFirst ? first : second);
        helper << (libraryFirst ? second : first);
    }
    const double others = busyBefore >= 0
        ? double(MachineLoad::busyNs() - busyBefore - (ownCpuNs() - ownBefore)) / double(wall.nsecsElapsed())
        : 0;

    out << "Helper start cost: the job \"" << kArguments.join(' ') << "\", " << runs
        << " runs each way, taking turns; others busy " << QString::number(std::max(0.0, others), 'f', 1)
        << " cores\n\n";
    out << "| run | median ms | fastest ms | slowest ms |\n|---|---:|---:|---:|\n";
    const auto row = [&out](const char* name, const QVector<qint64>& times) {
        out << "| " << name << " | " << QString::number(milliseconds(median(times)), 'f', 1) << " | "
            << QString::number(milliseconds(*std::min_element(times.begin(), times.end())), 'f', 1) << " | "
            << QString::number(milliseconds(*std::max_element(times.begin(), times.end())), 'f', 1) << " |\n";
    };
    row("Ghostscript library in this process", library);
    row("GhostscriptProcess::run (a helper process)", helper);
    // Ghostscript's own instance start is in both medians, so it cancels out of the difference.
    const double cost = milliseconds(median(helper) - median(library));
    out << "\n- the helper's start cost per file (difference of the medians): " << QString::number(cost, 'f', 1)
        << " ms; at most 25 ms: " << (cost <= 25 ? "met" : "MISSED") << "\n";
    return true;
}

} // namespace StartCost
