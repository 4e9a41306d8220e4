/*
 * Runs one measured configuration and carries its results through a file. run hands off to
 * runEngine or runCommand. runEngine compresses each input through CompressFunction on the global
 * QThreadPool, while a sampler thread sums the resident memory of this process and its running
 * helpers. runCommand keeps up to width gs child processes running and records each one's exit,
 * peak memory and times as it is reaped. Both fill one FileOutcome per input by index, so results
 * line up with inputs whatever order files finish in. writeOutcome and readOutcome store an
 * Outcome as text: three header lines, then one fourteen-field "file" line per input.
 */
#include "BenchRun.h"

#include "ChildProcess.h"
#include "CompressFunction.h"
#include "CompressionOption.h"
#include "GSCompressor.h"
#include "GhostscriptInputCheck.h"
#include "GhostscriptProcess.h"
#include "HeapTrim.h"
#include "StageClock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTextStream>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <thread>
#include <unistd.h>

namespace BenchRun {

namespace {

CompressionOption optionFor(int level)
{
    CompressionOption option;
    option.mode = CustomCompression;
    option.level = quint16(level);
    return option;
}

// CPU time of the calling thread only, so a difference taken on one pool thread covers just that
// task's own work. The return value of clock_gettime is not checked.
qint64 threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Read from the calling thread's own schedstat entry. Returns -1 when that file cannot be opened.
qint64 threadQueuedNs()
{
    QFile schedstat(QStringLiteral("/proc/thread-self/schedstat"));
    return schedstat.open(QIODevice::ReadOnly) ? ChildProcess::runQueueDelayNs(schedstat.readAll()) : -1;
}

// The resident sets of processes summed, KiB.
long residentTogetherKib(const QVector<pid_t>& pids)
{
    long together = 0;
    for (const pid_t pid : pids)
        together += ChildProcess::residentKib(pid);
    return together;
}

// Inputs are inspected and bounded before the timer starts, so that pass is not part of wallNs.
// The global pool keeps the given width after the run.
Outcome runEngine(const QStringList& inputs, const QString& outputDir, int width, int level)
{
    Outcome outcome;
    outcome.files.resize(inputs.size());
    const CompressionOption option = optionFor(level);

    const QString stageFolder = ghostscriptStageFolder(Path::Engine, outputDir);
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(width);
    // The bounds of each file's helper, as the engine computes them: the memory share depends on
    // the pool's width, set just above.
    for (int i = 0; i < inputs.size(); ++i) {
        FileOutcome& file = outcome.files[i];
        file.pages = GhostscriptInputCheck::inspect(inputs.at(i), QByteArray()).pageCount;
        const GhostscriptProcess::Bounds bounds = GhostscriptProcess::boundsFor(file.pages, QFileInfo(inputs.at(i)).size());
        file.memoryBoundBytes = bounds.memoryBytes;
        file.cpuBoundSeconds = bounds.cpuSeconds;
    }

    // Tells the sampler to stop. It is set only after every task is done, so sampling covers the
    // whole run.
    std::atomic<bool> finished{false};
    std::thread sampler([&outcome, &finished] {
        while (!finished) {
            QVector<pid_t> tree = StageClock::runningHelpers();
            tree << getpid();
            // Only the sampler writes treePeakKib until it is joined, and the main thread reads it
            // only after the join.
            outcome.treePeakKib = std::max(outcome.treePeakKib, residentTogetherKib(tree));
            usleep(20000);
        }
    });
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < inputs.size(); ++i) {
        // files was sized before any task starts and is never resized, so each task's pointer
        // stays valid. Each task writes only its own element.
        FileOutcome* file = &outcome.files[i];
        const QString input = inputs.at(i);
        pool->start([file, input, outputDir, stageFolder, option] {
            QElapsedTimer fileTimer;
            fileTimer.start();
            const qint64 cpuStart = threadCpuNs();
            const qint64 queuedStart = threadQueuedNs();
            // Both takes are dropped here to clear anything an earlier file left on this pool
            // thread. Only the takes after compress count toward this file.
            StageClock::takeThreadHelpers();
            StageClock::takeThreadSyncNs();
            CompressFunction function;
            function.setLevel(option);
            function.setGhostscriptStageFolder(stageFolder);
            const Result result = function.compress(input, outputDir, QString());
            const StageClock::Helpers helpers = StageClock::takeThreadHelpers();
            // The pool thread's own CPU time plus its helper's. E.g. 0.3 s in the thread and 4.2 s
            // in the helper give 4.5 s, of which helperCpuNs records the 4.2 s.
            file->cpuNs = threadCpuNs() - cpuStart + helpers.cpuNs;
            file->queuedNs = threadQueuedNs() - queuedStart + helpers.queuedNs;
            file->wallNs = fileTimer.nsecsElapsed();
            file->stageNs = helpers.stageNs;
            file->syncNs = StageClock::takeThreadSyncNs();
            file->helperCpuNs = helpers.cpuNs;
            file->peakRssKib = helpers.peakRssKib;
            file->code = result.code;
            // A failed file keeps -1 for its output size.
            file->outputBytes = result.code == 0 ? function.getCompressedSize() : -1;
        });
    }
    pool->waitForDone();
    outcome.wallNs = timer.nsecsElapsed();
    finished = true;
    sampler.join();
    // The worker's resident set is measured twice, before and after HeapTrim::releaseFreeMemory,
    // so the table can show both.
    outcome.residentAfterKib = ChildProcess::residentKib(getpid());
    HeapTrim::releaseFreeMemory();
    outcome.residentAfterTrimKib = ChildProcess::residentKib(getpid());
    return outcome;
}

// The argument list the engine would hand to the library; its first entry, "gs", becomes the
// command's argv[0].
QList<QByteArray> commandArguments(const QString& input, const QString& outputPath, int level)
{
    // Reuses the engine's own argument builder, so both paths ask Ghostscript for the same work at
    // the same level.
    const CompressionOption option = optionFor(level);
    GSCompressor compressor;
    compressor.setCompressLevel(option.mode);
    return compressor.generateGhostscriptArgs(int(option.level), input, outputPath, QString());
}

Outcome runCommand(const QStringList& inputs, const QString& outputDir, int width, int level)
{
    Outcome outcome;
    outcome.files.resize(inputs.size());
    QStringList outputs;
    QVector<QList<QByteArray>> arguments;
    for (const QString& input : inputs) {
        // Each output takes the input's file name inside outputDir, the layout the engine's stage
        // folder also uses.
        outputs << outputDir + QLatin1Char('/') + QFileInfo(input).fileName();
        arguments << commandArguments(input, outputs.last(), level);
    }
    QDir().mkpath(outputDir);

    // Maps each running child's pid to its input index. Its size is compared against width to keep
    // at most width children alive.
    QHash<pid_t, int> running;
    QVector<qint64> started(inputs.size());
    int next = 0;
    QElapsedTimer timer;
    timer.start();
    while (next < inputs.size() || !running.isEmpty()) {
        // Start children until width are running or every input has been handed out.
        while (next < inputs.size() && running.size() < width) {
            const QList<QByteArray>& argv = arguments.at(next);
            started[next] = timer.nsecsElapsed();
            // The first argument, "gs", serves as both the program and argv[0].
            const pid_t pid = ChildProcess::start(argv.first(), argv);
            if (pid < 0)
                outcome.files[next].code = 127; // as a shell reports a command it cannot start
            else
                running.insert(pid, next);
            ++next;
        }
        // When nothing is running (every start so far failed), the outer loop re-checks its
        // condition. It either starts more inputs or ends once all have been handed out.
        if (running.isEmpty())
            continue;
        // While polling every 20 ms for an ended child, the memory of the running children is
        // summed as a sample of the tree's peak.
        while (!ChildProcess::anyEnded()) {
            outcome.treePeakKib = std::max(outcome.treePeakKib, residentTogetherKib(running.keys().toVector()));
            usleep(20000);
        }
        const ChildProcess::Exit exit = ChildProcess::wait(-1);
        // If waiting fails, the loop ends, and inputs not yet reaped keep code -1.
        if (exit.pid < 0)
            break;
        // A reaped child that is not in running is not one of these inputs, so it is skipped.
        if (!running.contains(exit.pid))
            continue;
        const int index = running.take(exit.pid);
        FileOutcome& file = outcome.files[index];
        // A child ended by a signal gets 128 plus the status as its code, e.g. a status of 9
        // becomes 137.
        file.code = exit.normal ? exit.status : 128 + exit.status;
        file.peakRssKib = exit.peakRssKib;
        file.cpuNs = exit.cpuNs;
        file.queuedNs = exit.queuedNs;
        // Wall time runs from this child's start to its reaping, so it includes up to one 20 ms
        // polling interval.
        file.wallNs = timer.nsecsElapsed() - started.at(index);
    }
    outcome.wallNs = timer.nsecsElapsed();

    for (int i = 0; i < inputs.size(); ++i) {
        const QFileInfo output(outputs.at(i));
        // Only an exit code of 0 with an output on disk records a size; otherwise outputBytes
        // stays -1.
        if (outcome.files[i].code == 0 && output.exists())
            outcome.files[i].outputBytes = output.size();
    }
    return outcome;
}

} // namespace

Outcome run(Path path, const QStringList& inputs, const QString& outputDir, int width, int level)
{
    return path == Path::Engine ? runEngine(inputs, outputDir, width, level)
                                : runCommand(inputs, outputDir, width, level);
}

// The engine stages Ghostscript's output beside the real output folder, e.g. "/tmp/out" gives
// "/tmp/out-stage". The command writes straight into outputDir.
QString ghostscriptStageFolder(Path path, const QString& outputDir)
{
    return path == Path::Engine ? outputDir + QStringLiteral("-stage") : outputDir;
}

// One "name value" line for each total, then per file the index and twelve values in the order
// readOutcome expects.
bool writeOutcome(const QString& resultPath, const Outcome& outcome)
{
    QFile file(resultPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QTextStream out(&file);
    out << "wall_ns " << outcome.wallNs << '\n';
    out << "tree_peak_kib " << qint64(outcome.treePeakKib) << '\n';
    out << "resident_after_kib " << qint64(outcome.residentAfterKib) << ' ' << qint64(outcome.residentAfterTrimKib) << '\n';
    for (int i = 0; i < outcome.files.size(); ++i) {
        const FileOutcome& f = outcome.files.at(i);
        out << "file " << i << ' ' << f.code << ' ' << f.outputBytes << ' ' << qint64(f.peakRssKib) << ' '
            << f.wallNs << ' ' << f.cpuNs << ' ' << f.queuedNs << ' ' << f.stageNs << ' ' << f.syncNs << ' '
            << f.helperCpuNs << ' ' << f.pages << ' ' << f.memoryBoundBytes << ' ' << f.cpuBoundSeconds << '\n';
    }
    out.flush();
    // Success is judged by the file's error state after the flush, so a failed write is reported.
    return file.error() == QFileDevice::NoError;
}

// Starts from a fresh Outcome sized to fileCount. Lines it does not recognise are skipped.
bool readOutcome(const QString& resultPath, int fileCount, Outcome& outcome)
{
    QFile file(resultPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    outcome = Outcome();
    outcome.files.resize(fileCount);
    int filesRead = 0;
    bool wallRead = false;
    QTextStream in(&file);
    QString line;
    while (in.readLineInto(&line)) {
        // Splitting skips empty parts, so runs of spaces do not shift the field positions.
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.size() == 2 && fields.at(0) == QLatin1String("wall_ns")) {
            // Only wall_ns has its parse checked; the other fields turn text that is not a number
            // into 0.
            outcome.wallNs = fields.at(1).toLongLong(&wallRead);
        } else if (fields.size() == 2 && fields.at(0) == QLatin1String("tree_peak_kib")) {
            outcome.treePeakKib = long(fields.at(1).toLongLong());
        } else if (fields.size() == 3 && fields.at(0) == QLatin1String("resident_after_kib")) {
            outcome.residentAfterKib = long(fields.at(1).toLongLong());
            outcome.residentAfterTrimKib = long(fields.at(2).toLongLong());
        } else if (fields.size() == 14 && fields.at(0) == QLatin1String("file")) {
            const int index = fields.at(1).toInt();
            // An index outside 0..fileCount-1 rejects the whole file.
            if (index < 0 || index >= fileCount)
                return false;
            FileOutcome& f = outcome.files[index];
            f.code = fields.at(2).toInt();
            f.outputBytes = fields.at(3).toLongLong();
            f.peakRssKib = long(fields.at(4).toLongLong());
            f.wallNs = fields.at(5).toLongLong();
            f.cpuNs = fields.at(6).toLongLong();
            f.queuedNs = fields.at(7).toLongLong();
            f.stageNs = fields.at(8).toLongLong();
            f.syncNs = fields.at(9).toLongLong();
            f.helperCpuNs = fields.at(10).toLongLong();
            f.pages = fields.at(11).toInt();
            f.memoryBoundBytes = fields.at(12).toLongLong();
            f.cpuBoundSeconds = fields.at(13).toLongLong();
            ++filesRead;
        }
    }
    // Counts "file" lines, not distinct indices, so success needs fileCount of them plus a wall_ns
    // that parsed.
    return wallRead && filesRead == fileCount;
}

QString pathName(Path path)
{
    return path == Path::Engine ? QStringLiteral("engine") : QStringLiteral("command");
}

// pathName's inverse. An unknown name returns false and leaves path as it was.
bool pathFromName(const QString& name, Path& path)
{
    if (name == QLatin1String("engine"))
        path = Path::Engine;
    else if (name == QLatin1String("command"))
        path = Path::Command;
    else
        return false;
    return true;
}

} // namespace BenchRun
