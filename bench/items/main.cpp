// pressvane_items_bench: what adding files costs per item (time and memory), and how long a
// batch takes when its longest document is listed last. See the section on it in ../README.md.
//
// Like pressvane_bench, the program starts itself again for every measurement (--make-corpus,
// --add-worker, --batch-worker), so that each child's memory is its own. With --before it also
// runs the same children from a second build of this program (made from an earlier state of the
// sources), round after round with its own, so that both columns of the table share the
// machine's conditions.

#include "AddFilesWorker.h"
#include "BatchWorker.h"
#include "ChildProcess.h"
#include "HeapTrim.h"
#include "ItemsCorpus.h"
#include "MachineLoad.h"
#include "PdfFixtures.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>

namespace {

// This is also the index of the first small file whose time counts in meanSmallMs, and the base of
// the per-item growth in takeAddRound. Both divide by the number of small files after it, so the
// corpus needs more small files than this.
constexpr int kWarmupFiles = 10; // small files added first and left out of the figures

// There is one stream on stderr for the whole run, so progress and failure messages go through the
// same buffer. Each message ends with Qt::endl, which flushes it at once.
QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

// A program to start children from. The label names its home folder, logs and result files, and
// heads its table column. In the builds list, this program itself is always last.
struct Build
{
    QString label;
    QByteArray program;
};

// One tab-separated record of a worker's result file, in the field order readLines parses.
struct Line
{
    QString kind;
    QString path;
    qint64 ns = 0;
    long rssKib = 0;
    long peakKib = 0;
    int pages = 0;
    long heapKib = 0;
    long rssBeforeKib = 0; // before the step; peakKib is the step's own peak
};

// Reads a result file into Lines. An unreadable file gives an empty vector, and lines with fewer
// than seven fields are skipped. The eighth field may be absent: QStringList::value then gives an
// empty string, which converts to 0.
QVector<Line> readLines(const QString& path)
{
    QVector<Line> lines;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return lines;
    while (!file.atEnd()) {
        const QStringList f = QString::fromUtf8(file.readLine()).trimmed().split(QLatin1Char('\t'));
        if (f.size() < 7)
            continue;
        lines.push_back({f.at(0), f.at(1), f.at(2).toLongLong(), f.at(3).toLong(), f.at(4).toLong(), f.at(5).toInt(),
                         f.at(6).toLong(), f.value(7).toLong()});
    }
    return lines;
}

// Runs one child with HOME in a folder of its build's own; false when it failed.
bool runChild(const Build& build, const QString& work, const QList<QByteArray>& args, const QString& name,
              ChildProcess::Exit& exit, double* othersBusy = nullptr)
{
    // HOME and QT_QPA_PLATFORM are set in this process's own environment before the child starts.
    // Each build gets its own home folder under work.
    const QString home = work + QStringLiteral("/home-") + build.label;
    QDir().mkpath(home);
    qputenv("HOME", QFile::encodeName(home));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString log = work + QStringLiteral("/logs/") + build.label + QLatin1Char('-') + name + QStringLiteral(".log");
    QDir().mkpath(QFileInfo(log).path());
    QList<QByteArray> argv{build.program};
    argv << args;
    // othersBusy is the machine's busy time during the run, minus the child's own processor time,
    // divided by the wall time. It gives the cores other work kept busy: for example, 3 s busy, 2
    // s of it the child's, over 0.5 s elapsed gives 2.0.
    const qint64 busyBefore = MachineLoad::busyNs();
    QElapsedTimer timer;
    timer.start();
    const pid_t pid = ChildProcess::start(build.program, argv, log);
    // No child started, so exit is left as it was.
    if (pid < 0)
        return false;
    exit = ChildProcess::wait(pid);
    if (othersBusy)
        *othersBusy = double(MachineLoad::busyNs() - busyBefore - exit.cpuNs) / double(timer.nsecsElapsed());
    // A child killed by a signal, or one that exits with a non-zero status, counts as failed. exit
    // and othersBusy are still filled in first.
    if (!exit.normal || exit.status != 0) {
        err() << build.label << " " << name << " failed; see " << log << Qt::endl;
        return false;
    }
    return true;
}

// Converts the paths to the local 8-bit encoding that command-line arguments use.
QList<QByteArray> encoded(const QStringList& paths)
{
    QList<QByteArray> list;
    for (const QString& path : paths)
        list << QFile::encodeName(path);
    return list;
}

// ---- adding files ----

struct AddFigures
{
    QHash<QString, qint64> fastestNs; // per file, over the rounds
    double smallGrowthKib = 0;        // per small item, the largest over the rounds
    double smallHeapKib = 0;          // the same, allocator bytes in use
    QHash<QString, long> growthKib;   // per large file (and "unlock"), the largest over the rounds
    QHash<QString, long> heapKib;     // the same, allocator bytes in use
    // Whole-round growth, the last record minus the first, the largest over the rounds.
    long totalGrowthKib = 0;
    long totalHeapKib = 0;
    // The last record's peak resident set, the largest over the rounds.
    long peakKib = 0;
    // Pages each file showed, keyed like fastestNs; the last round's value is the one kept.
    QHash<QString, int> pages;
};

// Folds one round's records into figures. Each record's time and pages go under its path, or under
// "unlock". The first smallCount "add" records are the small files. Every other record's growth is
// taken against the record just before it, whatever that record's kind. Each figure is compared
// with what earlier rounds left, so times keep the fastest round and growths keep the largest.
void takeAddRound(const QVector<Line>& lines, int smallCount, AddFigures& figures)
{
    if (lines.isEmpty())
        return;
    // Growth baselines start at the first record. A "start" record is skipped before previous is
    // updated, so only a leading one serves as a baseline.
    long previous = lines.first().rssKib;
    long previousHeap = lines.first().heapKib;
    Line afterWarmup;
    Line afterSmall;
    int smallSeen = 0;
    for (const Line& line : lines) {
        if (line.kind == QLatin1String("start"))
            continue;
        // The unlock step is keyed as "unlock" and not by its path, so its figures stay apart from
        // those of adding the same file.
        const QString key = line.kind == QLatin1String("unlock") ? QStringLiteral("unlock") : line.path;
        const qint64 fastest = figures.fastestNs.value(key, std::numeric_limits<qint64>::max());
        figures.fastestNs[key] = std::min(fastest, line.ns);
        figures.pages[key] = line.pages;
        // Small files are the first smallCount "add" records in the worker's order. Their growth
        // is taken only as a whole, in the lines after the loop, and not per record.
        if (line.kind == QLatin1String("add") && smallSeen < smallCount) {
            ++smallSeen;
            if (smallSeen == kWarmupFiles)
                afterWarmup = line;
            if (smallSeen == smallCount)
                afterSmall = line;
        } else {
            figures.growthKib[key] = std::max(figures.growthKib.value(key, std::numeric_limits<long>::min()),
                                              line.rssKib - previous);
            figures.heapKib[key] = std::max(figures.heapKib.value(key, std::numeric_limits<long>::min()),
                                            line.heapKib - previousHeap);
        }
        previous = line.rssKib;
        previousHeap = line.heapKib;
    }
    // Per-item growth covers the small files after the warm-up. For example, with 110 small files
    // it is (resident set after the 110th minus resident set after the 10th) / 100.
    const int measured = smallCount - kWarmupFiles;
    figures.smallGrowthKib = std::max(figures.smallGrowthKib, double(afterSmall.rssKib - afterWarmup.rssKib) / measured);
    figures.smallHeapKib = std::max(figures.smallHeapKib, double(afterSmall.heapKib - afterWarmup.heapKib) / measured);
    // The growth of the whole round, from the first record to the last, covering small, large and
    // unlock steps together.
    figures.totalGrowthKib = std::max(figures.totalGrowthKib, lines.last().rssKib - lines.first().rssKib);
    figures.totalHeapKib = std::max(figures.totalHeapKib, lines.last().heapKib - lines.first().heapKib);
    figures.peakKib = std::max(figures.peakKib, lines.last().peakKib);
}

// The mean, in ms, of each small file's fastest time, leaving out the warm-up files. A file
// missing from fastestNs counts as 0.
double meanSmallMs(const AddFigures& figures, const QStringList& small)
{
    double sum = 0;
    for (int i = kWarmupFiles; i < small.size(); ++i)
        sum += double(figures.fastestNs.value(small.at(i)));
    return sum / (small.size() - kWarmupFiles) / 1e6;
}

// ---- real manuals ----

struct ManualFigures
{
    QHash<QString, qint64> fastestNs;    // per file, over the rounds
    QHash<QString, long> peakAboveKib;   // per file: the step's peak above the resident set before it,
                                         // the largest over the rounds
    QHash<QString, int> pages;
};

// Takes only "add" records. A path's peak figure starts from 0, so a step whose peak stays below
// the resident set it started from records 0 rather than a negative value.
void takeManualRound(const QVector<Line>& lines, ManualFigures& figures)
{
    for (const Line& line : lines) {
        if (line.kind != QLatin1String("add"))
            continue;
        figures.fastestNs[line.path] = std::min(figures.fastestNs.value(line.path, std::numeric_limits<qint64>::max()), line.ns);
        figures.peakAboveKib[line.path] = std::max(figures.peakAboveKib.value(line.path, 0L), line.peakKib - line.rssBeforeKib);
        figures.pages[line.path] = line.pages;
    }
}

// These are declared here because runManuals uses them; they are defined further down.
QString ms(double value);
QString mib(double kib);

// One round of a worker mode ("items", "walk", ...) of build over files, its figures taken into
// figures; false when the child failed.
bool fileRound(const Build& build, const QString& work, const char* mode, const QString& name, const QStringList& files,
               ManualFigures& figures)
{
    // The file name joins name, build and mode, so every round writes the same file. Each round's
    // file is read right after its child ends, before the next round overwrites it.
    const QString result = work + QStringLiteral("/results/") + name + QLatin1Char('-') + build.label + QLatin1Char('-')
                           + QLatin1String(mode) + QStringLiteral(".txt");
    // Arguments after "--" reach the worker's QCommandLineParser as positional file paths, even if
    // one starts with a dash.
    QList<QByteArray> args{"--add-worker", mode, "--result", QFile::encodeName(result), "--"};
    args << encoded(files);
    ChildProcess::Exit exit;
    if (!runChild(build, work, args, name + QLatin1Char('-') + QLatin1String(mode), exit))
        return false;
    takeManualRound(readLines(result), figures);
    return true;
}

// Adds each manual of folder to a list, beside qpdf's bare open and qpdf's open and page walk of
// the same files, and prints the table with the targets; then qpdf's page walk and the engine's
// alone.
int runManuals(const QVector<Build>& builds, const QString& work, const QString& folder, int rounds)
{
    QStringList manuals;
    // Takes only *.pdf files directly in folder, sorted by name; this is also the row order of
    // both tables.
    for (const QFileInfo& entry : QDir(folder).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name))
        manuals << entry.absoluteFilePath();
    if (manuals.isEmpty()) {
        err() << "no PDF files in " << folder << Qt::endl;
        return 1;
    }
    for (const QString& path : manuals) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            file.readAll(); // into the page cache before anything is timed
    }
    // The qpdf modes and the engine's walk run only from this program; only "items" runs from
    // every build.
    const Build& self = builds.last();
    ManualFigures open;
    ManualFigures walk;
    ManualFigures qpdfWalkOnly;
    ManualFigures walkOnly;
    QHash<QString, ManualFigures> added;
    const auto round = [&](const Build& build, const char* mode, ManualFigures& figures) {
        return fileRound(build, work, mode, QStringLiteral("manuals"), manuals, figures);
    };
    for (int r = 1; r <= rounds; ++r) {
        err() << "manuals, round " << r << "/" << rounds << Qt::endl;
        QVector<Build> order = builds;
        // Even rounds run the builds in reverse order, so neither build always takes the place
        // right after the qpdf children.
        if (r % 2 == 0)
            std::reverse(order.begin(), order.end());
        // Any failed child ends the whole run with 1, and no table is printed.
        if (!round(self, "qpdf-open", open) || !round(self, "qpdf", walk) || !round(self, "qpdf-walk", qpdfWalkOnly)
            || !round(self, "walk", walkOnly))
            return 1;
        for (const Build& build : qAsConst(order)) {
            if (!round(build, "items", added[build.label]))
                return 1;
        }
    }

    QTextStream out(stdout);
    out << "Date: " << QDateTime::currentDateTimeUtc().toString(Qt::ISODate) << "\n";
    out << "Machine: " << QThread::idealThreadCount() << " cores (nproc); fastest of " << rounds
        << " rounds; memory: the add's own peak above the resident set before it, the largest of the rounds\n\n";
    out << "| manual | MiB | pages (walk) | qpdf open ms | qpdf open + walk ms |";
    for (const Build& build : qAsConst(builds))
        out << " add, " << build.label << ": pages shown | ms |";
    out << " qpdf open + walk: peak MiB |";
    for (const Build& build : qAsConst(builds))
        out << " add, " << build.label << ": peak MiB |";
    // The alignment row has five fixed columns, then two per build (pages and ms), one for qpdf's
    // peak, and one per build for its peak.
    out << "\n|---|---:|---:|---:|---:|";
    for (int i = 0; i < builds.size(); ++i)
        out << "---:|---:|";
    out << "---:|";
    for (int i = 0; i < builds.size(); ++i)
        out << "---:|";
    out << "\n";
    double openSum = 0;
    double walkSum = 0;
    QHash<QString, double> addSum;
    for (const QString& path : qAsConst(manuals)) {
        const double openMs = open.fastestNs.value(path) / 1e6;
        const double walkMs = walk.fastestNs.value(path) / 1e6;
        openSum += openMs;
        walkSum += walkMs;
        out << "| " << QFileInfo(path).fileName() << " | " << QString::number(QFileInfo(path).size() / 1048576.0, 'f', 1)
            << " | " << walk.pages.value(path) << " | " << ms(openMs) << " | " << ms(walkMs) << " |";
        for (const Build& build : qAsConst(builds)) {
            const ManualFigures& f = added[build.label];
            addSum[build.label] += f.fastestNs.value(path) / 1e6;
            out << " " << f.pages.value(path) << " | " << ms(f.fastestNs.value(path) / 1e6) << " |";
        }
        out << " " << mib(walk.peakAboveKib.value(path)) << " |";
        for (const Build& build : qAsConst(builds))
            out << " " << mib(added[build.label].peakAboveKib.value(path)) << " |";
        out << "\n";
    }
    // The "all" row holds only sums. Each build's pair of columns gets an empty pages cell before
    // its ms.
    out << "| all | | | " << ms(openSum) << " | " << ms(walkSum) << " |";
    for (const Build& build : qAsConst(builds))
        out << " | " << ms(addSum.value(build.label)) << " |";
    out << " |";
    for (int i = 0; i < builds.size(); ++i)
        out << " |";
    out << "\n\n";

    // The page walks alone, each file opened as the engine opens it.
    out << "| manual | pages, qpdf's walk | pages, the engine's walk | qpdf's walk ms | the engine's walk ms |"
           " qpdf's walk: peak MiB | the engine's walk: peak MiB |\n|---|---:|---:|---:|---:|---:|---:|\n";
    double qpdfWalkSum = 0;
    double walkOnlySum = 0;
    for (const QString& path : qAsConst(manuals)) {
        const double qpdfMs = qpdfWalkOnly.fastestNs.value(path) / 1e6;
        const double ownMs = walkOnly.fastestNs.value(path) / 1e6;
        qpdfWalkSum += qpdfMs;
        walkOnlySum += ownMs;
        out << "| " << QFileInfo(path).fileName() << " | " << qpdfWalkOnly.pages.value(path) << " | "
            << walkOnly.pages.value(path) << " | " << ms(qpdfMs) << " | " << ms(ownMs) << " | "
            << mib(qpdfWalkOnly.peakAboveKib.value(path)) << " | " << mib(walkOnly.peakAboveKib.value(path)) << " |\n";
    }
    out << "| all | | | " << ms(qpdfWalkSum) << " | " << ms(walkOnlySum) << " | | |\n\n";
    // The target is that adding every manual costs at most 1.5 times qpdf's bare open of them. For
    // example, 300 ms to add against 250 ms to open gives 1.20, which is met.
    for (const Build& build : qAsConst(builds)) {
        const double ratio = addSum.value(build.label) / openSum;
        out << "- " << build.label << ": adding all " << manuals.size() << " costs " << QString::number(ratio, 'f', 2)
            << " x qpdf's bare open (target at most 1.50: " << (ratio <= 1.5 ? "met" : "missed") << ")";
        // Only a manual with exactly this file name gets its own targets. Multiplying MiB by
        // 1.048576 gives MB, so the 40 MB limit is about 38.1 MiB.
        for (const QString& path : qAsConst(manuals)) {
            if (QFileInfo(path).fileName() != QLatin1String("pgfmanual.pdf"))
                continue;
            const ManualFigures& f = added[build.label];
            const double addMs = f.fastestNs.value(path) / 1e6;
            const double peak = f.peakAboveKib.value(path) / 1024.0;
            out << "; pgfmanual.pdf " << ms(addMs) << " ms and " << QString::number(peak, 'f', 1)
                << " MiB above before (targets at most 100 ms and 40 MB: "
                << (addMs <= 100 && peak * 1.048576 <= 40 ? "met" : "missed") << ")";
        }
        out << "\n";
    }
    return 0;
}

// ---- shapes that once kept the walk busy ----

// Writes the files of --shapes into folder: page trees that share their /Kids arrays, and pages
// that lie in turn in object streams of 4 MB (decoded) each; their paths, or none when one could
// not be written.
QStringList makeShapes(const QString& folder)
{
    QDir().mkpath(folder);
    QStringList paths;
    bool made = true;
    // Writes two page trees of shared /Kids, with 16 and 30 as depth, and two files of 200 pages
    // spread over 4 and 5 object streams of 4,000,000 bytes. Because of &&, once one write fails
    // the later files are not written, and made stays false.
    for (const int depth : {16, 30}) {
        paths << folder + QStringLiteral("/shared-kids-%1.pdf").arg(depth);
        made = made && PdfFixtures::makeSharedKidsPdf(paths.last(), depth);
    }
    for (const int streams : {4, 5}) {
        paths << folder + QStringLiteral("/200-pages-in-%1-streams-of-4-MB.pdf").arg(streams);
        made = made && PdfFixtures::makeScatteredPagesPdf(paths.last(), 200, streams, 4000000);
    }
    return made ? paths : QStringList();
}

// qpdf's page walk, the engine's and adding each file, for the shapes makeShapes writes.
int runShapes(const Build& self, const QString& work, int rounds)
{
    // The shapes are written again on every run, into the work folder.
    const QStringList shapes = makeShapes(work + QStringLiteral("/shapes"));
    if (shapes.isEmpty()) {
        err() << "cannot write the shapes" << Qt::endl;
        return 1;
    }
    ManualFigures qpdfWalk;
    ManualFigures walk;
    ManualFigures added;
    for (int r = 1; r <= rounds; ++r) {
        err() << "shapes, round " << r << "/" << rounds << Qt::endl;
        const QString name = QStringLiteral("shapes");
        // Only this program runs here, so the table has one column per kind of step, not one per
        // build.
        if (!fileRound(self, work, "qpdf-walk", name, shapes, qpdfWalk) || !fileRound(self, work, "walk", name, shapes, walk)
            || !fileRound(self, work, "items", name, shapes, added))
            return 1;
    }
    QTextStream out(stdout);
    out << "Date: " << QDateTime::currentDateTimeUtc().toString(Qt::ISODate) << "\n";
    out << "Machine: " << QThread::idealThreadCount() << " cores (nproc); fastest of " << rounds
        << " rounds; memory: each step's peak above the resident set before it, the largest of the rounds\n\n";
    out << "| file | KiB | pages: qpdf's walk, the engine's, shown when added (-1: refused) | qpdf's walk ms |"
           " the engine's walk ms | adding ms | qpdf's walk: peak MiB | the engine's walk: peak MiB | adding: peak MiB |\n"
           "|---|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    for (const QString& path : shapes) {
        out << "| " << QFileInfo(path).fileName() << " | " << QString::number(QFileInfo(path).size() / 1024.0, 'f', 1)
            << " | " << qpdfWalk.pages.value(path) << ", " << walk.pages.value(path) << ", " << added.pages.value(path);
        for (const ManualFigures* figures : {&qpdfWalk, &walk, &added})
            out << " | " << ms(figures->fastestNs.value(path) / 1e6);
        for (const ManualFigures* figures : {&qpdfWalk, &walk, &added})
            out << " | " << mib(figures->peakAboveKib.value(path));
        out << " |\n";
    }
    return 0;
}

// ---- batches ----

struct BatchFigures
{
    qint64 wallNs = std::numeric_limits<qint64>::max(); // the fastest round
    qint64 cpuNs = 0;                                    // of that round
    qint64 queuedNs = 0; // of that round: the threads' time waiting for a processor
    // The pool threads the worker reported in that round.
    int threads = 0;
    qint64 longStartNs = 0; // when the long document started, after the click
    qint64 longInRunNs = 0; // the long document's own start to end in that round
    // The cores other work kept busy during that round, as runChild derives it.
    double othersBusy = 0;
    qint64 aloneNs = std::numeric_limits<qint64>::max(); // the long document alone, fastest round
};

// Parses a batch worker's result. The "run" record gives wall time, processor time, threads and
// queued time. The "file" record for longPath gives its start (field 3) and its end minus start
// (field 4 minus field 3). Any "file" record with a non-zero field 5 fails the whole read, as does
// an unreadable file. Values that are not found keep what the caller passed in.
bool readBatch(const QString& path, const QString& longPath, qint64& wall, qint64& cpu, int& threads, qint64& queued,
               qint64& longStart, qint64& longNs)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    while (!file.atEnd()) {
        const QStringList f = QString::fromUtf8(file.readLine()).trimmed().split(QLatin1Char('\t'));
        if (f.first() == QLatin1String("run") && f.size() >= 5) {
            wall = f.at(1).toLongLong();
            cpu = f.at(2).toLongLong();
            threads = f.at(3).toInt();
            queued = f.at(4).toLongLong();
        } else if (f.first() == QLatin1String("file") && f.size() >= 6) {
            if (f.at(1) == longPath) {
                longStart = f.at(3).toLongLong();
                longNs = f.at(4).toLongLong() - f.at(3).toLongLong();
            }
            if (f.at(5).toInt() != 0)
                return false;
        }
    }
    return true;
}

bool batchRound(const Build& build, const QString& work, const QStringList& paths, const QString& name,
                BatchFigures& figures, bool alone)
{
    const QString out = work + QStringLiteral("/out/") + build.label + QLatin1Char('-') + name;
    // The output folder is emptied first, so each round starts from the same empty folder.
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    const QString result = work + QStringLiteral("/results/") + build.label + QLatin1Char('-') + name + QStringLiteral(".txt");
    QList<QByteArray> args{"--batch-worker", "--output", QFile::encodeName(out), "--result", QFile::encodeName(result), "--"};
    args << encoded(paths);
    ChildProcess::Exit exit;
    double others = 0;
    if (!runChild(build, work, args, name, exit, &others))
        return false;
    qint64 wall = 0;
    qint64 cpu = 0;
    int threads = 0;
    qint64 queued = 0;
    qint64 longStart = 0;
    qint64 longNs = 0;
    // The long document is the last path; in the "alone" run it is the only one.
    if (!readBatch(result, paths.last(), wall, cpu, threads, queued, longStart, longNs)) {
        err() << build.label << " " << name << ": a file failed or the result is unreadable" << Qt::endl;
        return false;
    }
    err() << " " << build.label << " " << name << " " << QString::number(wall / 1e9, 'f', 2) << " s" << Qt::endl;
    // An alone run only lowers aloneNs. A batch run replaces all its figures together when its
    // wall time is the fastest so far, so they always describe one and the same round.
    if (alone) {
        figures.aloneNs = std::min(figures.aloneNs, wall);
    } else if (wall < figures.wallNs) {
        figures.wallNs = wall;
        figures.cpuNs = cpu;
        figures.queuedNs = queued;
        figures.threads = threads;
        figures.longStartNs = longStart;
        figures.longInRunNs = longNs;
        figures.othersBusy = others;
    }
    return true;
}

// Three decimals below 10 and one from 10 up: 9.87654 gives "9.877" and 12.34 gives "12.3".
QString ms(double value)
{
    return QString::number(value, 'f', value < 10 ? 3 : 1);
}

// Converts KiB to MiB with one decimal: 1536 gives "1.5".
QString mib(double kib)
{
    return QString::number(kib / 1024.0, 'f', 1);
}

QString seconds(qint64 ns)
{
    return QString::number(ns / 1e9, 'f', 2);
}

QString sizeText(const QString& path)
{
    return QString::number(QFileInfo(path).size() / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MiB");
}

int runBenchmark(const QCommandLineParser& parser)
{
    // An empty or absent --rounds gives 3.
    const int rounds = parser.value(QStringLiteral("rounds")).isEmpty() ? 3 : parser.value(QStringLiteral("rounds")).toInt();
    // The temporary folder is made in any case and removed when this function returns. It serves
    // as the work folder only when --work is not given.
    QTemporaryDir temporary(QDir::tempPath() + QStringLiteral("/pressvane_items_bench-XXXXXX"));
    QString work = parser.value(QStringLiteral("work"));
    work = work.isEmpty() ? temporary.path() : QFileInfo(work).absoluteFilePath();
    QDir().mkpath(work + QStringLiteral("/results"));

    // This program is always labelled "after" and goes last. --before puts the other build first,
    // so its column comes first in every table.
    const Build self{QStringLiteral("after"), QFile::encodeName(QCoreApplication::applicationFilePath())};
    QVector<Build> builds;
    if (parser.isSet(QStringLiteral("before")))
        builds.push_back({QStringLiteral("before"), QFile::encodeName(QFileInfo(parser.value(QStringLiteral("before"))).absoluteFilePath())});
    builds.push_back(self);
    // --manuals and --shapes each replace the whole default run; when both are given, --manuals
    // wins.
    if (parser.isSet(QStringLiteral("manuals")))
        return runManuals(builds, work, parser.value(QStringLiteral("manuals")), rounds);
    if (parser.isSet(QStringLiteral("shapes")))
        return runShapes(self, work, rounds);

    const QString corpusDir = work + QStringLiteral("/corpus");
    const ItemsCorpus::Files files = ItemsCorpus::files(corpusDir);
    // The corpus is made only when a file is missing, so a work folder from an earlier run reuses
    // its corpus.
    bool present = true;
    for (const QStringList& group : {files.small, files.large, files.batch})
        for (const QString& path : group)
            present = present && QFileInfo::exists(path);
    ChildProcess::Exit exit;
    if (!present) {
        err() << "making the corpus" << Qt::endl;
        // The corpus is written by a child, because drawing it needs the QApplication that main
        // makes only for --make-corpus.
        if (!runChild(self, work, {"--make-corpus", QFile::encodeName(corpusDir)}, QStringLiteral("corpus"), exit))
            return 1;
    }
    // Into the page cache before anything is timed.
    for (const QStringList& group : {files.small, files.large, files.batch}) {
        for (const QString& path : group) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                file.readAll();
        }
    }
    // Small files come first, so the first small.size() "add" records are the small ones, as
    // takeAddRound expects.
    const QStringList addPaths = files.small + files.large;

    AddFigures reference;
    QHash<QString, AddFigures> added;
    QHash<QString, BatchFigures> batches;
    // "add" or "batch" picks one part. Any other non-empty value turns both off, and only the date
    // and machine lines are printed.
    const QString only = parser.value(QStringLiteral("only"));
    const bool adding = only.isEmpty() || only == QLatin1String("add");
    const bool batching = only.isEmpty() || only == QLatin1String("batch");
    // Each build and mode has one result file, read after its child ends. The shared exit supplies
    // the child's peak for the progress line.
    const auto addRound = [&](const Build& build, const char* mode, AddFigures& figures) {
        const QString result = work + QStringLiteral("/results/") + build.label + QLatin1Char('-') + QLatin1String(mode)
                               + QStringLiteral(".txt");
        QList<QByteArray> args{"--add-worker", mode, "--locked", QFile::encodeName(files.lockedLarge),
                               "--result", QFile::encodeName(result), "--"};
        args << encoded(addPaths);
        if (!runChild(build, work, args, QLatin1String(mode), exit))
            return false;
        takeAddRound(readLines(result), files.small.size(), figures);
        err() << " " << build.label << " " << mode << ": peak " << exit.peakRssKib / 1024 << " MiB" << Qt::endl;
        return true;
    };
    // In each round the qpdf reference runs first. Then, for each build in order, come its add
    // round, its batch and the long document alone.
    for (int round = 1; round <= rounds; ++round) {
        err() << "round " << round << "/" << rounds << Qt::endl;
        QVector<Build> order = builds;
        if (round % 2 == 0)
            std::reverse(order.begin(), order.end());
        if (adding && !addRound(self, "qpdf", reference))
            return 1;
        for (const Build& build : qAsConst(order)) {
            if (adding && !addRound(build, "items", added[build.label]))
                return 1;
            // The "alone" run gets only the batch's last path, and its wall time goes into aloneNs
            // of the same build's figures.
            if (batching
                && (!batchRound(build, work, files.batch, QStringLiteral("batch"), batches[build.label], false)
                    || !batchRound(build, work, {files.batch.last()}, QStringLiteral("alone"), batches[build.label], true)))
                return 1;
        }
    }

    QTextStream out(stdout);
    out << "Date: " << QDateTime::currentDateTimeUtc().toString(Qt::ISODate) << "\n";
    out << "Machine: " << QThread::idealThreadCount() << " cores (nproc); fastest of " << rounds << " rounds\n\n";

    if (adding) {
        out << "Adding files (one FileItemList, one addFiles call per file, the program's log handler installed):\n\n";
        out << "| figure | qpdf alone |";
        for (const Build& build : qAsConst(builds))
            out << " " << build.label << " |";
        out << " target |\n|---|---:|";
        for (int i = 0; i < builds.size(); ++i)
            out << "---:|";
        out << "---|\n";
        // One table row: the qpdf column, then one value per build, then the target. A build with
        // no figures gets a default AddFigures.
        const auto row = [&](const QString& name, const QString& ref, const std::function<QString(const AddFigures&)>& value,
                             const QString& target) {
            out << "| " << name << " | " << ref << " |";
            for (const Build& build : qAsConst(builds))
                out << " " << value(added.value(build.label)) << " |";
            out << " " << target << " |\n";
        };
        const int measuredSmall = files.small.size() - kWarmupFiles;
        const double referenceMs = meanSmallMs(reference, files.small);
        row(QStringLiteral("small files (%1 of 1-4 pages): ms per file").arg(measuredSmall), ms(referenceMs),
            [&](const AddFigures& f) { return ms(meanSmallMs(f, files.small)); }, QString());
        // Each build's mean is divided by qpdf's mean over the same small files. For example, 2.6
        // ms against 2.0 ms gives 1.30, exactly at the target.
        row(QStringLiteral("small files: time / qpdf's open and page count"), QStringLiteral("1.00"),
            [&](const AddFigures& f) { return QString::number(meanSmallMs(f, files.small) / referenceMs, 'f', 2); },
            QStringLiteral("at most 1.30"));
        row(QStringLiteral("small files: memory growth per item, KiB (resident / in use)"), QString(),
            [](const AddFigures& f) {
                return QString::number(f.smallGrowthKib, 'f', 1) + QStringLiteral(" / ") + QString::number(f.smallHeapKib, 'f', 1);
            },
            QStringLiteral("at most 1024"));
        for (const QString& path : files.large) {
            const QString name = QFileInfo(path).fileName();
            // Page counts come from the qpdf reference round, not from the builds.
            const QString what = QStringLiteral("%1 (%2 pages, %3)").arg(name).arg(reference.pages.value(path)).arg(sizeText(path));
            row(what + QStringLiteral(": ms to add"), ms(reference.fastestNs.value(path) / 1e6),
                [&](const AddFigures& f) { return ms(f.fastestNs.value(path) / 1e6); }, QString());
            row(what + QStringLiteral(": memory growth, MiB (resident / in use)"), QString(),
                [&](const AddFigures& f) { return mib(f.growthKib.value(path)) + QStringLiteral(" / ") + mib(f.heapKib.value(path)); },
                QStringLiteral("at most 1.0"));
        }
        row(QStringLiteral("unlocking the locked manual: ms"), QString(),
            [](const AddFigures& f) { return ms(f.fastestNs.value(QStringLiteral("unlock")) / 1e6); }, QString());
        row(QStringLiteral("unlocking the locked manual: memory growth, MiB (resident / in use)"), QString(),
            [](const AddFigures& f) {
                return mib(f.growthKib.value(QStringLiteral("unlock"))) + QStringLiteral(" / ") + mib(f.heapKib.value(QStringLiteral("unlock")));
            },
            QStringLiteral("at most 1.0"));
        row(QStringLiteral("all %1 items: memory growth, MiB (resident / in use)").arg(addPaths.size()), QString(),
            [](const AddFigures& f) { return mib(f.totalGrowthKib) + QStringLiteral(" / ") + mib(f.totalHeapKib); }, QString());
        row(QStringLiteral("process peak resident set, MiB"), mib(reference.peakKib),
            [](const AddFigures& f) { return mib(f.peakKib); }, QString());
    }
    if (batching) {
        out << "\nA batch through the main window (offscreen): " << files.batch.size() - 1
            << " short documents, then the long one (" << QFileInfo(files.batch.last()).fileName() << ") listed last:\n\n";
        out << "| figure |";
        for (const Build& build : qAsConst(builds))
            out << " " << build.label << " |";
        out << "\n|---|";
        for (int i = 0; i < builds.size(); ++i)
            out << "---:|";
        out << "\n";
        const auto batchRow = [&](const QString& name, const std::function<QString(const BatchFigures&)>& value) {
            out << "| " << name << " |";
            for (const Build& build : qAsConst(builds))
                out << " " << value(batches.value(build.label)) << " |";
            out << "\n";
        };
        batchRow(QStringLiteral("pool threads"), [](const BatchFigures& f) { return QString::number(f.threads); });
        batchRow(QStringLiteral("the long document started after, s"), [](const BatchFigures& f) { return seconds(f.longStartNs); });
        batchRow(QStringLiteral("wall time, s"), [](const BatchFigures& f) { return seconds(f.wallNs); });
        batchRow(QStringLiteral("the long document alone, s"), [](const BatchFigures& f) { return seconds(f.aloneNs); });
        batchRow(QStringLiteral("the long document within the batch, start to end, s"),
                 [](const BatchFigures& f) { return seconds(f.longInRunNs); });
        // cpuNs / threads is how long the batch would take if its processor time were spread
        // evenly over the pool.
        batchRow(QStringLiteral("processor time / threads, s"),
                 [](const BatchFigures& f) { return seconds(f.threads > 0 ? f.cpuNs / f.threads : 0); });
        // The shortest wall time the batch could have: at least the long document alone, and at
        // least the processor time spread over the threads. For example, long alone 4 s and 24 s
        // of processor time on 8 threads give max(4, 3) = 4 s, so a 4.2 s wall shows 1.05.
        const auto bound = [](const BatchFigures& f) {
            return std::max(f.aloneNs, f.threads > 0 ? f.cpuNs / f.threads : 0);
        };
        batchRow(QStringLiteral("wall / max(long alone, processor time / threads); target at most 1.10"),
                 [&](const BatchFigures& f) { return QString::number(double(f.wallNs) / double(bound(f)), 'f', 2); });
        // The same ratio, but using the long document's start to end within the batch instead of
        // its time alone.
        batchRow(QStringLiteral("wall / max(long within the batch, processor time / threads)"), [](const BatchFigures& f) {
            const qint64 threadShare = f.threads > 0 ? f.cpuNs / f.threads : 0;
            return QString::number(double(f.wallNs) / double(std::max(f.longInRunNs, threadShare)), 'f', 2);
        });
        // A queuedNs of -1 means the worker could not read it. std::max(1, threads) keeps the
        // division defined when threads is 0.
        batchRow(QStringLiteral("waiting for a processor / threads, s"),
                 [](const BatchFigures& f) { return f.queuedNs < 0 ? QStringLiteral("unknown") : seconds(f.queuedNs / std::max(1, f.threads)); });
        // Counts waiting time as work too; an unknown (negative) queuedNs adds nothing.
        batchRow(QStringLiteral("wall / max(long alone, (processor time + waiting) / threads)"), [](const BatchFigures& f) {
            const qint64 share = f.threads > 0 ? (f.cpuNs + std::max<qint64>(0, f.queuedNs)) / f.threads : 0;
            return QString::number(double(f.wallNs) / double(std::max(f.aloneNs, share)), 'f', 2);
        });
        batchRow(QStringLiteral("others busy during the run, cores"),
                 [](const BatchFigures& f) { return QString::number(f.othersBusy, 'f', 1); });
    }
    out.flush();
    // Without --work the folder is deleted on return, so its location is reported only for --work.
    if (parser.isSet(QStringLiteral("work")))
        err() << "corpus, outputs and logs are in " << work << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    HeapTrim::useOneHeap(); // as the program does
    bool gui = false;
    // Only the corpus maker and the batch worker draw or show windows, so only they get a
    // QApplication; every other mode gets a QCoreApplication.
    for (int i = 1; i < argc; ++i)
        gui = gui || std::strcmp(argv[i], "--make-corpus") == 0 || std::strcmp(argv[i], "--batch-worker") == 0;
    std::unique_ptr<QCoreApplication> app;
    if (gui) {
        // Uses the offscreen platform unless the caller chose one, so these modes need no display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Measures adding files (time and memory per item) and a batch whose longest document is "
        "listed last; with --before, side by side with another build of this program."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("rounds"), QStringLiteral("Rounds; each figure keeps its fastest (default 3)."),
                      QStringLiteral("n")});
    parser.addOption({QStringLiteral("work"),
                      QStringLiteral("Keep corpus, outputs and logs here; a corpus found there is used again."),
                      QStringLiteral("folder")});
    parser.addOption({QStringLiteral("only"), QStringLiteral("Measure only adding files (add) or only the batch (batch)."),
                      QStringLiteral("part")});
    parser.addOption({QStringLiteral("manuals"),
                      QStringLiteral("Measure only adding the PDFs of this folder (see fetch-corpus.sh), beside "
                                     "qpdf's bare open and its page walk, and qpdf's page walk and the engine's alone."),
                      QStringLiteral("folder")});
    parser.addOption({QStringLiteral("shapes"),
                      QStringLiteral("Measure only qpdf's page walk, the engine's and adding, on generated files of "
                                     "shapes that once kept the walk busy (shared /Kids arrays, pages spread over "
                                     "large object streams).")});
    parser.addOption({QStringLiteral("before"),
                      QStringLiteral("This benchmark built from earlier sources: its figures go beside ours."),
                      QStringLiteral("program")});
    // These options are the benchmark's own calls to its children, hidden from --help.
    QCommandLineOption corpusOption(QStringLiteral("make-corpus"), QString(), QStringLiteral("folder"));
    QCommandLineOption addOption(QStringLiteral("add-worker"), QString(), QStringLiteral("mode"));
    QCommandLineOption batchOption(QStringLiteral("batch-worker"));
    QCommandLineOption lockedOption(QStringLiteral("locked"), QString(), QStringLiteral("file"));
    QCommandLineOption outputOption(QStringLiteral("output"), QString(), QStringLiteral("folder"));
    QCommandLineOption resultOption(QStringLiteral("result"), QString(), QStringLiteral("file"));
    for (QCommandLineOption* internal : {&corpusOption, &addOption, &batchOption, &lockedOption, &outputOption, &resultOption}) {
        internal->setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(*internal);
    }
    parser.process(*app);

    // Worker modes are checked before the benchmark itself, so a child runs only its step and
    // never starts children of its own.
    if (parser.isSet(corpusOption))
        return ItemsCorpus::make(parser.value(corpusOption)) ? 0 : 1;
    if (parser.isSet(addOption)) {
        const QString name = parser.value(addOption);
        // Any mode name not listed here, "items" among them, runs the Items mode.
        const auto mode = name == QLatin1String("qpdf")        ? AddFilesWorker::Mode::Qpdf
                          : name == QLatin1String("qpdf-open") ? AddFilesWorker::Mode::QpdfOpen
                          : name == QLatin1String("qpdf-walk") ? AddFilesWorker::Mode::QpdfWalk
                          : name == QLatin1String("walk")      ? AddFilesWorker::Mode::Walk
                                                               : AddFilesWorker::Mode::Items;
        return AddFilesWorker::run(mode, parser.positionalArguments(), parser.value(lockedOption), parser.value(resultOption));
    }
    if (parser.isSet(batchOption))
        return BatchWorker::run(parser.positionalArguments(), parser.value(outputOption), parser.value(resultOption));
    return runBenchmark(parser);
}
