/*
 * Turns the measured rows into Markdown on a QTextStream. print first picks the narrowest and
 * widest row of each path. The narrowest row is the base for that path's speed-up, and the
 * narrowest command row is the byte-for-byte reference. It then writes one table line per row, the
 * targets with met or MISSED, and the detail tables of printEngineWork and printBoundMargins.
 * Averages count only files whose code is 0; the detail tables list every file and mark failures.
 */
#include "BenchTable.h"

#include <QFileInfo>
#include <QLocale>
#include <QTextStream>

#include <algorithm>

namespace BenchTable {

namespace {

using BenchRun::FileOutcome;
using BenchRun::Path;

double seconds(qint64 ns)
{
    return double(ns) / 1e9;
}

// Counts every file, failed ones included, over the row's wall time: 16 files in 8 s give 2.0. A
// zero wall time gives 0.
double filesPerSecond(const Row& row)
{
    const double s = seconds(row.outcome.wallNs);
    return s > 0 ? row.outcome.files.size() / s : 0;
}

// Any nonzero code counts, including -1 for a file never reaped and 127 for a command that could
// not start.
int failures(const Row& row)
{
    return int(std::count_if(row.outcome.files.begin(), row.outcome.files.end(),
                             [](const FileOutcome& f) { return f.code != 0; }));
}

// Averages value over files with code 0 only, so a failed file's -1 output size never lowers the
// mean. With no such files it returns 0.
template<typename Value>
double mean(const Row& row, Value value)
{
    double total = 0;
    int count = 0;
    for (const FileOutcome& f : row.outcome.files) {
        if (f.code == 0) {
            total += double(value(f));
            ++count;
        }
    }
    return count ? total / count : 0;
}

int sameCount(const Row& row)
{
    return int(std::count(row.sameAsCommand.begin(), row.sameAsCommand.end(), true));
}

// The largest peak of one gs process or one helper.
long largestPeakKib(const Row& row)
{
    // Failed files take part in this maximum too.
    long peak = 0;
    for (const FileOutcome& f : row.outcome.files)
        peak = std::max(peak, f.peakRssKib);
    return peak;
}

QString label(const Row& row)
{
    // Singular for one thread: "engine, 1 thread", "engine, 4 threads".
    if (row.path == Path::Engine)
        return QStringLiteral("engine, %1 thread%2").arg(row.width).arg(row.width == 1 ? "" : "s");
    return QStringLiteral("gs command, %1 at a time").arg(row.width);
}

QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// Per file of an engine row: the Ghostscript stage and the engine's own work around it (its
// checks before and after, naming and writing the output), with the targets of 3 % on each file
// over 1 MB and 2 % over all files.
void printEngineWork(QTextStream& out, const Row& row, const QStringList& inputs)
{
    // The engine's own work is wall time minus the Ghostscript stage. Its share is that work as a
    // percentage of the stage.
    out << "\nThe engine's own work around Ghostscript, " << label(row) << ":\n\n";
    out << "| file | MiB | Ghostscript stage (helper started to reaped) s | engine's own work s | of which fsync s | share of the stage "
           "| share without fsync |\n";
    out << "|---|---:|---:|---:|---:|---:|---:|\n";
    qint64 stageSum = 0;
    qint64 ownSum = 0;
    qint64 syncSum = 0;
    double worstLarge = 0;
    for (int i = 0; i < inputs.size(); ++i) {
        const FileOutcome& f = row.outcome.files.at(i);
        // E.g. a wall time of 10.2 s with a 10.0 s stage leaves 0.2 s of own work, a share of 2 %.
        const qint64 own = f.wallNs - f.stageNs;
        // A file with no recorded stage shows 0 % rather than dividing by zero.
        const double share = f.stageNs > 0 ? 100.0 * double(own) / double(f.stageNs) : 0;
        const double shareWithoutSync = f.stageNs > 0 ? 100.0 * double(own - f.syncNs) / double(f.stageNs) : 0;
        const qint64 bytes = QFileInfo(inputs.at(i)).size();
        // Only successful files enter the sums and the per-file target. The size limit is
        // 1,000,000 bytes, while the column shows MiB.
        if (f.code == 0) {
            stageSum += f.stageNs;
            ownSum += own;
            syncSum += f.syncNs;
            if (bytes > 1000000)
                worstLarge = std::max(worstLarge, share);
        }
        out << "| " << QFileInfo(inputs.at(i)).fileName() << (f.code == 0 ? "" : " (failed)") << " | "
            << fixed(bytes / 1048576.0, 1) << " | " << fixed(seconds(f.stageNs), 2) << " | "
            << fixed(seconds(own), 3) << " | " << fixed(seconds(f.syncNs), 3) << " | " << fixed(share, 2) << "% | "
            << fixed(shareWithoutSync, 2) << "% |\n";
    }
    // The overall share is a ratio of sums, so files with long stages weigh more than short ones.
    const double total = stageSum > 0 ? 100.0 * double(ownSum) / double(stageSum) : 0;
    const double totalWithoutSync = stageSum > 0 ? 100.0 * double(ownSum - syncSum) / double(stageSum) : 0;
    out << "| all | | " << fixed(seconds(stageSum), 2) << " | " << fixed(seconds(ownSum), 3) << " | "
        << fixed(seconds(syncSum), 3) << " | " << fixed(total, 2) << "% | " << fixed(totalWithoutSync, 2) << "% |\n\n";
    out << "- at most 3 % on each file over 1 MB: largest " << fixed(worstLarge, 2) << "%: "
        << (worstLarge <= 3 ? "met" : "MISSED") << "; at most 2 % over all: " << fixed(total, 2) << "%: "
        << (total <= 2 ? "met" : "MISSED") << "\n";
}

// Per file of an engine row: its helper's peak memory and processor time against the bounds the
// engine gave it, as factors, with the target of 5 x on every file.
void printBoundMargins(QTextStream& out, const Row& row, const QStringList& inputs)
{
    out << "\nThe helpers' bounds, " << label(row) << ":\n\n";
    out << "| file | pages | helper peak MiB | memory bound MiB | margin | helper CPU s | time bound s | margin |\n";
    out << "|---|---:|---:|---:|---:|---:|---:|---:|\n";
    double memoryLeast = -1;
    double timeLeast = -1;
    for (int i = 0; i < inputs.size(); ++i) {
        const FileOutcome& f = row.outcome.files.at(i);
        // The bound in bytes / 1024 gives KiB, divided by the peak in KiB. E.g. a 2 GiB bound
        // (2,097,152 KiB) over a 200 MiB peak (204,800 KiB) gives 10.2 x. A missing measurement
        // gives 0.
        const double memory = f.peakRssKib > 0 ? f.memoryBoundBytes / 1024.0 / f.peakRssKib : 0;
        const double time = f.helperCpuNs > 0 ? f.cpuBoundSeconds * 1e9 / f.helperCpuNs : 0;
        if (f.code == 0) {
            // The smallest margin over successful files. If none succeeded it stays -1, which the
            // check below reports as MISSED.
            memoryLeast = memoryLeast < 0 ? memory : std::min(memoryLeast, memory);
            timeLeast = timeLeast < 0 ? time : std::min(timeLeast, time);
        }
        out << "| " << QFileInfo(inputs.at(i)).fileName() << (f.code == 0 ? "" : " (failed)") << " | " << f.pages
            << " | " << fixed(f.peakRssKib / 1024.0, 0) << " | " << fixed(f.memoryBoundBytes / 1048576.0, 0) << " | "
            << fixed(memory, 1) << " x | " << fixed(seconds(f.helperCpuNs), 2) << " | " << f.cpuBoundSeconds << " | "
            << fixed(time, 0) << " x |\n";
    }
    out << "\n- every helper at most a fifth of its bounds: smallest margin " << fixed(memoryLeast, 1)
        << " x for memory, " << fixed(timeLeast, 0) << " x for processor time: "
        << (memoryLeast >= 5 && timeLeast >= 5 ? "met" : "MISSED") << "\n";
}

} // namespace

void print(QTextStream& out, const QVector<Row>& rows, const QStringList& inputs)
{
    // A fixed English locale, so output byte counts get the same thousands separators on every
    // machine.
    const QLocale locale(QLocale::English);
    const int fileCount = inputs.size();
    const Row* inOne = nullptr;
    const Row* inMax = nullptr;
    const Row* cmdOne = nullptr;
    const Row* cmdMax = nullptr;
    for (const Row& row : rows) {
        // References to the pointers let one piece of code update whichever path's pair this row
        // belongs to.
        const Row*& one = row.path == Path::Engine ? inOne : cmdOne;
        const Row*& widest = row.path == Path::Engine ? inMax : cmdMax;
        // The narrowest row is each path's base: one at a time, unless --widths left that out.
        if (!one || row.width < one->width)
            one = &row;
        if (!widest || row.width > widest->width)
            widest = &row;
    }
    // Without at least one row of each path there is no base, and nothing is printed.
    if (!inOne || !cmdOne)
        return;

    out << "| configuration | wall s | files/s | speed-up | of ideal | busy s/file | CPU s/file | queued s/file "
           "| output bytes/file | same as command's | peak RSS MiB | others busy |\n";
    out << "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|---:|\n";
    for (const Row& row : rows) {
        const Row& base = row.path == Path::Engine ? *inOne : *cmdOne;
        // Speed-up is measured against the narrowest row of the same path, so engine rows compare
        // with the engine's base.
        const double speedUp = filesPerSecond(base) > 0 ? filesPerSecond(row) / filesPerSecond(base) : 0;
        // The narrowest command row is the reference itself, so it shows "reference" instead of a
        // count.
        QString same = &row == cmdOne ? QStringLiteral("reference")
                                      : QStringLiteral("%1/%2").arg(sameCount(row)).arg(fileCount);
        if (failures(row))
            same += QStringLiteral(", %1 failed").arg(failures(row));
        const QString peak = QString::fromLatin1(row.path == Path::Engine
                                                     ? "%1 (largest helper), %2 (worker and helpers at once)"
                                                     : "%1 (per gs process), %2 (all at once)")
                                 .arg(fixed(largestPeakKib(row) / 1024.0, 0), fixed(row.outcome.treePeakKib / 1024.0, 0));
        // "of ideal" is speed-up over width: 3.6 x on 4 gives 90 %. A negative otherCores prints
        // as 0.
        out << "| " << label(row) << " | " << fixed(seconds(row.outcome.wallNs), 2) << " | "
            << fixed(filesPerSecond(row), 2) << " | " << fixed(speedUp, 2) << " | "
            << fixed(100.0 * speedUp / row.width, 0) << "% | "
            << fixed(mean(row, [](const FileOutcome& f) { return seconds(f.wallNs); }), 2) << " | "
            << fixed(mean(row, [](const FileOutcome& f) { return seconds(f.cpuNs); }), 2) << " | "
            << fixed(mean(row, [](const FileOutcome& f) { return seconds(f.queuedNs); }), 2) << " | "
            << locale.toString(qint64(mean(row, [](const FileOutcome& f) { return f.outputBytes; })))
            << " | " << same << " | " << peak << " | " << fixed(std::max(0.0, row.otherCores), 1) << " |\n";
    }

    // k is the widest engine width. The memory target below applies only when the widest command
    // row has the same width.
    const int k = inMax->width;
    const double scaling = filesPerSecond(*inMax) / filesPerSecond(*inOne);
    out << "\nTargets:\n";
    // The scaling target needs a one-thread engine base. E.g. with k = 4 the widest row must reach
    // 3.6 x.
    if (inOne->width != 1)
        out << "- (scaling: no one-thread run to compare with)\n";
    else
        out << "- " << k << " threads reach at least 0.9 x " << k << " x the one-thread throughput: "
            << fixed(scaling, 2) << " x (needs " << fixed(0.9 * k, 2) << "): "
            << (scaling >= 0.9 * k ? "met" : "MISSED") << "\n";
    // This command line is shown only for comparison and has no target.
    if (cmdMax && cmdMax != cmdOne) {
        out << "  (for comparison, " << cmdMax->width << " gs processes at a time reach "
            << fixed(filesPerSecond(*cmdMax) / filesPerSecond(*cmdOne), 2) << " x one gs process)\n";
    }
    // Only rows of the same width are compared: --widths may leave out one at a time.
    QStringList perFile;
    bool perFileMet = true;
    // Adds a wall-time-per-file pair only when a command row of the same width exists. It requires
    // the engine's files per second to be at least the command's.
    const auto comparePerFile = [&](const Row* engine, const Row* command) {
        if (!command || command->width != engine->width)
            return;
        perFile << QStringLiteral("%1 at a time %2 ms against %3 ms")
                       .arg(engine->width)
                       .arg(fixed(1000.0 * seconds(engine->outcome.wallNs) / fileCount, 0),
                            fixed(1000.0 * seconds(command->outcome.wallNs) / fileCount, 0));
        perFileMet = perFileMet && filesPerSecond(*engine) >= filesPerSecond(*command);
    };
    comparePerFile(inOne, cmdOne);
    // When the command has only one width, its single row is not compared twice.
    if (cmdMax != cmdOne)
        comparePerFile(inMax, cmdMax);
    if (!perFile.isEmpty())
        out << "- the engine per file no slower than the command: " << perFile.join(QStringLiteral("; "))
            << " of wall time per file: " << (perFileMet ? "met" : "MISSED") << "\n";

    // The widest row is printed as well only when it differs from the narrowest.
    printEngineWork(out, *inOne, inputs);
    if (inMax != inOne)
        printEngineWork(out, *inMax, inputs);
    if (cmdMax && cmdMax->width == k) {
        const double engine = inMax->outcome.treePeakKib / 1024.0;
        const double command = cmdMax->outcome.treePeakKib / 1024.0;
        // The target allows the engine's worker and helpers together up to 100 MiB more than all
        // gs processes together at the same width.
        out << "- peak resident memory, " << k << " at a time: the engine's worker and helpers together "
            << fixed(engine, 0) << " MiB (largest helper " << fixed(largestPeakKib(*inMax) / 1024.0, 0)
            << " MiB), the gs processes together " << fixed(command, 0) << " MiB (largest "
            << fixed(largestPeakKib(*cmdMax) / 1024.0, 0) << " MiB); at most that + 100 MiB: "
            << (engine <= command + 100 ? "met" : "MISSED") << "; the engine's worker still holds "
            << fixed(inMax->outcome.residentAfterKib / 1024.0, 0) << " MiB once all files are done, "
            << fixed(inMax->outcome.residentAfterTrimKib / 1024.0, 0) << " MiB after the trim the window then makes\n";
    }

    // Every row but the reference adds fileCount outputs, so with four engine rows and one other
    // command row over 16 files, 80 are compared.
    int compared = 0;
    int same = 0;
    QStringList differing;
    for (const Row& row : rows) {
        if (&row == cmdOne)
            continue;
        compared += fileCount;
        same += sameCount(row);
        for (int i = 0; i < fileCount; ++i) {
            const QString name = QFileInfo(inputs.at(i)).fileName();
            // A file that fails or differs in any row is named once. An index beyond sameAsCommand
            // reads as false.
            if (!row.sameAsCommand.value(i) && !differing.contains(name))
                differing << name;
        }
    }
    out << "- output sizes match the command's: " << same << " of " << compared
        << " outputs are the command's document byte for byte (apart from the document ID): "
        << (same == compared ? "met" : "MISSED") << "\n";
    // At most ten names are listed, followed by ", ..." when there are more.
    if (!differing.isEmpty())
        out << "  differing or failed: " << differing.mid(0, 10).join(QStringLiteral(", "))
            << (differing.size() > 10 ? ", ..." : "") << "\n";

    // Bound margins are printed for the widest engine row only.
    printBoundMargins(out, *inMax, inputs);
}

} // namespace BenchTable
