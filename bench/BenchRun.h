#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// One measured configuration: every input file compressed once, either by GSCompressor on a
// thread pool inside this process or by the gs command, a given number at a time. A run happens
// in a child process of its own (the benchmark starts itself with --worker), so that its peak
// memory is its own; the child writes what it measured into a small result file.
namespace BenchRun {

enum class Path { InProcess, Command };

struct FileOutcome
{
    int code = -1;           // 0 on success: the engine's code, or the command's exit status
    qint64 outputBytes = -1; // size of the output, -1 when there is none
    long peakRssKib = 0;     // command path only: the gs process's own peak resident set
    qint64 wallNs = 0;       // from the start of this file's run to its end
    qint64 cpuNs = 0;        // processor time of this file's run (its thread, or its gs process)
    qint64 queuedNs = 0;     // time it was ready to run but waited for a free processor
    qint64 stageNs = 0;      // in-process path only: the time inside Ghostscript, from the
                             // creation of its instance to its deletion; the rest is the engine's
    qint64 syncNs = 0;       // in-process path only: of the engine's own time, the time in fsync
};

struct Outcome
{
    qint64 wallNs = 0; // from the first file handed out to the last one finished
    // Command path only: the most the running gs processes held resident together, sampled
    // every 20 ms (so a little below the true peak, which no process can report for a tree).
    long treePeakKib = 0;
    // In-process path only: the worker's resident set once every file is done, and after the
    // heap trim the main window makes then.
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
