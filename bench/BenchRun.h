#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// One measured configuration: every input file compressed once, either by the engine
// (GSCompressor, which runs each file's Ghostscript in a helper process of its own) on a thread
// pool or by the gs command, a given number at a time. A run happens in a child process of its
// own (the benchmark starts itself with --worker), so that its peak memory is its own; the child
// writes what it measured into a small result file.
namespace BenchRun {

enum class Path { Engine, Command };

struct FileOutcome
{
    int code = -1;           // 0 on success: the engine's code, or the command's exit status
    qint64 outputBytes = -1; // size of the output, -1 when there is none
    long peakRssKib = 0;     // the gs process's own peak resident set, or the engine's helper's
    qint64 wallNs = 0;       // from the start of this file's run to its end
    qint64 cpuNs = 0;        // processor time of this file's run: its gs process's, or its pool
                             // thread's and its helper's
    qint64 queuedNs = 0;     // time it was ready to run but waited for a free processor (the same)
    // Engine only:
    qint64 stageNs = 0;      // the Ghostscript stage, from the spawn of its helper to the wait4
                             // that reaped it; the rest of wallNs is the engine's own work
    qint64 syncNs = 0;       // of the engine's own time, the time in fsync
    qint64 helperCpuNs = 0;  // of cpuNs, the helper's
    int pages = -1;          // the input's pages as the engine counts them, -1 unknown
    qint64 memoryBoundBytes = 0; // the bounds the engine put on the helper (boundsFor)
    qint64 cpuBoundSeconds = 0;
};

struct Outcome
{
    qint64 wallNs = 0; // from the first file handed out to the last one finished
    // The most that was resident at once, sampled every 20 ms (so a little below the true peak,
    // which no process can report for a tree): for the command, the running gs processes
    // together; for the engine, the worker and its running helpers together.
    long treePeakKib = 0;
    // Engine only: the worker's resident set once every file is done, and after the heap trim
    // the main window makes then.
    long residentAfterKib = 0;
    long residentAfterTrimKib = 0;
    QVector<FileOutcome> files;
};

// Compresses every file of inputs into outputDir, `width` at a time, at the given level, and
// returns what it measured.
Outcome run(Path path, const QStringList& inputs, const QString& outputDir, int width, int level);

// The files Ghostscript itself wrote in a run into outputDir, under the inputs' names: for the
// command, its outputs; for the engine, its Ghostscript stage, before the engine's own later steps
// (a copy of the input when the output was not smaller, the input's encryption).
QString ghostscriptStageFolder(Path path, const QString& outputDir);

bool writeOutcome(const QString& resultPath, const Outcome& outcome);
bool readOutcome(const QString& resultPath, int fileCount, Outcome& outcome);

QString pathName(Path path);
bool pathFromName(const QString& name, Path& path);

} // namespace BenchRun
