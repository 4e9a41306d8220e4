// pressvane_bench: throughput and memory of the compression engine on a thread pool (each file's
// Ghostscript in a helper process of its own) and of the gs command with the same arguments, and
// what starting a helper costs. See README.md.
//
// The program starts itself again for every piece of work: --make-corpus draws the corpus, and
// --worker runs one configuration, so that each configuration's peak memory is its own. The
// parent stays small on purpose: Linux carries the peak resident set of the process that starts
// a child over into the child's own figure.

#include "BenchCorpus.h"
#include "BenchRun.h"
#include "BenchTable.h"
#include "ChildProcess.h"
#include "HeapTrim.h"
#include "MachineLoad.h"
#include "OutputCompare.h"
#include "StartCost.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <ghostscript/iapi.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// The parent passes this exact string as the first argument of each configuration's child, and
// main looks for it in the raw argv before Qt parses anything. To the parser it is also the hidden
// option "worker", whose value is the path name.
const char* const kWorkerOption = "--worker";
// This plays the same double role as kWorkerOption, for the child that draws the corpus. Its value
// is the folder to draw into.
const char* const kCorpusOption = "--make-corpus";

// main fills this from the options. runBenchmark works on a copy and may replace work with a
// temporary folder.
struct Settings
{
    int threads = 1;
    int level = 5;
    int repeat = 2;
    // When --widths is given, main also sets threads to its last entry, so the drawn corpus
    // follows the largest width.
    QVector<int> widths; // thread counts to measure; empty: 1 to threads
    QString folder; // the PDFs to compress; empty: make a corpus
    QString work;   // corpus, outputs, logs and result files
};

// A single function-local stream over stderr, made on first use and shared by every message, so
// Qt::endl flushes one buffer.
QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

// The parent uses this for its message and for the corpus description, and the corpus child uses
// it to draw, so both must get the same thread count. imagePages and textPages keep Shape's
// defaults. For example, threads 4 gives 4 image-heavy and 4 text-heavy files, 8 in all.
BenchCorpus::Shape corpusShape(int threads)
{
    // As many files of each kind as threads, so that every thread count up to k has whole rounds
    // of similar files.
    BenchCorpus::Shape shape;
    shape.imageFiles = threads;
    shape.textFiles = threads;
    return shape;
}

QByteArray selfPath()
{
    // Encoded as a file name, because it serves as both the executable and argv[0] of every child.
    return QFile::encodeName(QCoreApplication::applicationFilePath());
}

// Runs argv as a child process, its output into logPath, and waits for it.
bool runChild(const QList<QByteArray>& argv, const QString& logPath, const QString& what,
              ChildProcess::Exit& exit)
{
    // The log's folder must exist before the child's output is sent into it.
    QDir().mkpath(QFileInfo(logPath).path());
    // The first argv entry doubles as the program to start. A negative pid means nothing was
    // started and exit stays untouched.
    const pid_t pid = ChildProcess::start(argv.first(), argv, logPath);
    if (pid < 0) {
        err() << "cannot start " << what << Qt::endl;
        return false;
    }
    // exit is filled before the check, so the caller sees the status and CPU time even when the
    // child failed.
    exit = ChildProcess::wait(pid);
    if (!exit.normal || exit.status != 0) {
        err() << what << (exit.normal ? " exited with " : " was killed by signal ") << exit.status
              << "; see " << logPath << Qt::endl;
        return false;
    }
    return true;
}

// Runs one configuration in a child process of its own and collects what it measured.
bool measure(const Settings& settings, const QString& name, BenchRun::Path path, int width,
             const QStringList& inputs, BenchTable::Row& row)
{
    // Every folder is named after the configuration, so each round of the same configuration
    // reuses it.
    const QString outputDir = settings.work + QStringLiteral("/out/") + name;
    const QString resultPath = settings.work + QStringLiteral("/results/") + name + QStringLiteral(".txt");
    const QString logPath = settings.work + QStringLiteral("/logs/") + name + QStringLiteral(".log");
    // Clearing the previous round's outputs and Ghostscript stage folder means the later
    // comparison only reads files this run wrote.
    QDir(outputDir).removeRecursively();
    QDir(BenchRun::ghostscriptStageFolder(path, outputDir)).removeRecursively();
    QDir().mkpath(outputDir);
    QDir().mkpath(QFileInfo(resultPath).path());

    // The "--" ends the options, so every input path is read by the worker as positional even if
    // it begins with a dash.
    QList<QByteArray> argv{selfPath(), kWorkerOption, BenchRun::pathName(path).toLatin1(),
                           "--threads", QByteArray::number(width),
                           "--level", QByteArray::number(settings.level),
                           "--output", QFile::encodeName(outputDir),
                           "--result", QFile::encodeName(resultPath),
                           "--"};
    for (const QString& input : inputs)
        argv << QFile::encodeName(input);

    // This is sampled right before the child starts. When it is negative, otherCores is left at 0
    // below.
    const qint64 busyBefore = MachineLoad::busyNs();
    QElapsedTimer timer;
    timer.start();
    ChildProcess::Exit exit;
    if (!runChild(argv, logPath, QStringLiteral("the worker for ") + name, exit))
        return false;
    const qint64 childWallNs = timer.nsecsElapsed();
    const qint64 busy = MachineLoad::busyNs() - busyBefore;

    row.path = path;
    row.width = width;
    row.outputDir = outputDir;
    // Machine-wide busy time, minus the CPU time exit reports for the child, over the child's wall
    // time. For example, 12 s busy, 8 s for the child and a 2 s run give (12 - 8) / 2 = 2.0 cores
    // busy with other work.
    row.otherCores = busyBefore >= 0 && childWallNs > 0 ? double(busy - exit.cpuNs) / childWallNs : 0;
    // The outcome must account for every input, so the input count is passed along for the reader
    // to check against.
    if (!BenchRun::readOutcome(resultPath, inputs.size(), row.outcome)) {
        err() << "unreadable result " << resultPath << Qt::endl;
        return false;
    }
    return true;
}

QStringList pdfsIn(const QString& folder)
{
    // Only regular, readable files directly in the folder are taken, as absolute paths sorted by
    // name without regard to case. A missing folder yields an empty list.
    QStringList files;
    const QFileInfoList entries = QDir(folder).entryInfoList(
        {QStringLiteral("*.pdf")}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries)
        files << entry.absoluteFilePath();
    return files;
}

QString cpuModel()
{
    // Returns the text after the colon of the first "model name" line. It gives "unknown" when the
    // file can't be opened or has no such line.
    QFile cpuinfo(QStringLiteral("/proc/cpuinfo"));
    if (cpuinfo.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QList<QByteArray> lines = cpuinfo.readAll().split('\n');
        for (const QByteArray& line : lines) {
            if (line.startsWith("model name"))
                return QString::fromUtf8(line.mid(line.indexOf(':') + 1).trimmed());
        }
    }
    return QStringLiteral("unknown");
}

QString commandVersion()
{
    QProcess gs;
    gs.start(QStringLiteral("gs"), {QStringLiteral("--version")});
    // Waits at most 10 s. A gs that can't be started or doesn't finish in time is reported as "not
    // found", and otherwise its trimmed standard output is returned.
    if (!gs.waitForFinished(10000))
        return QStringLiteral("not found");
    return QString::fromLocal8Bit(gs.readAllStandardOutput()).trimmed();
}

QString libraryVersion()
{
    // Asks the linked library, not the gs command, so the two versions printed can differ.
    gsapi_revision_t revision{};
    if (gsapi_revision(&revision, sizeof revision) != 0)
        return QStringLiteral("unknown");
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(revision.product)).arg(revision.revision);
}

int runBenchmark(const Settings& given)
{
    // given stays unchanged, so the end can still tell whether the user chose the work folder.
    Settings settings = given;
    QTextStream out(stdout);
    // Made in every case and removed when this function returns, so without --work the corpus,
    // outputs and logs are gone once the table is printed.
    QTemporaryDir temporary(QDir::tempPath() + QStringLiteral("/pressvane_bench-XXXXXX"));
    if (settings.work.isEmpty()) {
        if (!temporary.isValid()) {
            err() << "cannot make a temporary folder" << Qt::endl;
            return 1;
        }
        settings.work = temporary.path();
    } else {
        settings.work = QFileInfo(settings.work).absoluteFilePath();
        QDir().mkpath(settings.work);
    }

    QStringList inputs;
    QString corpusText;
    if (settings.folder.isEmpty()) {
        const BenchCorpus::Shape shape = corpusShape(settings.threads);
        const QString dir = settings.work + QStringLiteral("/corpus");
        err() << "making the corpus: " << shape.imageFiles << " image-heavy PDFs of " << shape.imagePages
              << " pages and " << shape.textFiles << " text-heavy PDFs of " << shape.textPages << " pages" << Qt::endl;
        // The old corpus is removed first so pdfsIn lists only the files just drawn.
        QDir(dir).removeRecursively();
        ChildProcess::Exit exit;
        if (!runChild({selfPath(), kCorpusOption, QFile::encodeName(dir), "--threads",
                       QByteArray::number(settings.threads)},
                      settings.work + QStringLiteral("/logs/corpus.log"), QStringLiteral("the corpus maker"), exit))
            return 1;
        inputs = pdfsIn(dir);
        corpusText = QStringLiteral("generated, %1 image-heavy PDFs of %2 pages and %3 text-heavy PDFs of %4 pages")
                         .arg(shape.imageFiles).arg(shape.imagePages).arg(shape.textFiles).arg(shape.textPages);
    } else {
        inputs = pdfsIn(settings.folder);
        corpusText = QStringLiteral("the PDFs of %1").arg(QDir(settings.folder).absolutePath());
    }
    if (inputs.isEmpty()) {
        err() << "no PDF files to compress" << Qt::endl;
        return 1;
    }
    // Largest first, so the pool's last files are short ones: the same order for both paths.
    std::stable_sort(inputs.begin(), inputs.end(), [](const QString& a, const QString& b) {
        return QFileInfo(a).size() > QFileInfo(b).size();
    });
    qint64 inputBytes = 0;
    for (const QString& input : inputs)
        inputBytes += QFileInfo(input).size();

    // Warm the page cache and Ghostscript's resource files before anything is timed.
    err() << "warming up" << Qt::endl;
    // Warm-up runs only the last file, the smallest after the sort, and its row is thrown away.
    // The "warmup-" names keep its folders apart from the measured ones.
    BenchTable::Row ignored;
    if (!measure(settings, QStringLiteral("warmup-command"), BenchRun::Path::Command, 1, {inputs.last()}, ignored)
        || !measure(settings, QStringLiteral("warmup-engine"), BenchRun::Path::Engine, 1, {inputs.last()}, ignored))
        return 1;

    struct Plan
    {
        QString name;
        BenchRun::Path path;
        int width;
    };
    // With threads 4 and no --widths, the plans are engine-1 to engine-4, command-1 and command-4:
    // six in all. With --widths 1,4 they are engine-1, engine-4, command-1 and command-4. A last
    // width of 1 adds no second command plan.
    QVector<int> widths = settings.widths;
    if (widths.isEmpty()) {
        for (int n = 1; n <= settings.threads; ++n)
            widths << n;
    }
    QVector<Plan> plans;
    for (const int n : qAsConst(widths))
        plans.push_back({QStringLiteral("engine-%1").arg(n), BenchRun::Path::Engine, n});
    plans.push_back({QStringLiteral("command-1"), BenchRun::Path::Command, 1});
    if (widths.last() > 1)
        plans.push_back({QStringLiteral("command-%1").arg(widths.last()), BenchRun::Path::Command, widths.last()});

    // Round after round over all configurations, every other round backwards, so that a busy
    // spell of the machine does not hit one configuration only; each configuration keeps its
    // fastest round and the highest peak memory seen.
    QVector<BenchTable::Row> rows(plans.size());
    for (int round = 1; round <= settings.repeat; ++round) {
        for (int step = 0; step < plans.size(); ++step) {
            // Odd rounds go forward and even rounds backward. For example, with 6 plans, round 2
            // starts at p = 5 and ends at p = 0.
            const int p = round % 2 ? step : plans.size() - 1 - step;
            const Plan& plan = plans.at(p);
            err() << "round " << round << "/" << settings.repeat << ": " << plan.name << " ..." << Qt::flush;
            BenchTable::Row row;
            if (!measure(settings, plan.name, plan.path, plan.width, inputs, row))
                return 1;
            err() << " " << QString::number(double(row.outcome.wallNs) / 1e9, 'f', 2) << " s, "
                  << row.outcome.treePeakKib / 1024 << " MiB resident at once, others busy "
                  << QString::number(row.otherCores, 'f', 1) << " cores" << Qt::endl;
            // rows[p] starts as a default row with no files, so the first round is always kept.
            // Later rounds replace it only when faster, while the peak stays the highest of all
            // rounds.
            BenchTable::Row& kept = rows[p];
            const long peakSeen = std::max(kept.outcome.treePeakKib, row.outcome.treePeakKib);
            if (kept.outcome.files.isEmpty() || row.outcome.wallNs < kept.outcome.wallNs)
                kept = row;
            kept.outcome.treePeakKib = peakSeen;
        }
    }

    // What Ghostscript wrote on every path against the command's, one at a time.
    const BenchTable::Row reference = *std::find_if(rows.begin(), rows.end(), [](const BenchTable::Row& row) {
        return row.path == BenchRun::Path::Command && row.width == 1;
    });
    const QString referenceStage = BenchRun::ghostscriptStageFolder(reference.path, reference.outputDir);
    for (BenchTable::Row& row : rows) {
        row.sameAsCommand.clear();
        const QString stage = BenchRun::ghostscriptStageFolder(row.path, row.outputDir);
        for (int i = 0; i < inputs.size(); ++i) {
            const QString name = QFileInfo(inputs.at(i)).fileName();
            // A file counts as the same only when both runs ended with code 0 and the documents
            // compare equal. Outputs are matched by the input's file name inside each stage
            // folder.
            row.sameAsCommand << (row.outcome.files.at(i).code == 0 && reference.outcome.files.at(i).code == 0
                                  && OutputCompare::sameDocument(stage + QLatin1Char('/') + name,
                                                                 referenceStage + QLatin1Char('/') + name));
        }
    }

    // The report goes to stdout and progress goes to stderr, so stdout holds the report alone.
    out << "Date: " << QDateTime::currentDateTime().toString(Qt::ISODate) << "\n";
    out << "Machine: " << QThread::idealThreadCount() << " cores (nproc), " << cpuModel() << "\n";
    out << "Ghostscript: library " << libraryVersion() << ", command " << commandVersion() << "\n";
    out << "Corpus: " << corpusText << "; " << inputs.size() << " files, "
        << QString::number(double(inputBytes) / (1024 * 1024), 'f', 1) << " MiB in all\n";
    out << "Level: " << settings.level << "; each configuration the fastest of " << settings.repeat
        << (settings.repeat == 1 ? " round" : " rounds") << "\n\n";
    BenchTable::print(out, rows, inputs);
    out.flush();
    // settings.work is always filled by now, so given.work tells whether the folder was the user's
    // and outlives the program.
    if (!given.work.isEmpty())
        err() << "corpus, outputs and logs are in " << settings.work << Qt::endl;
    return 0;
}

// The child that runs one configuration and writes what it measured into the result file.
int runWorker(const QCommandLineParser& parser)
{
    BenchRun::Path path;
    // An unknown path returns 2, and a result file that can't be written returns 1.
    if (!BenchRun::pathFromName(parser.value(QStringLiteral("worker")), path)) {
        err() << "unknown path " << parser.value(QStringLiteral("worker")) << Qt::endl;
        return 2;
    }
    // toInt yields 0 for a missing or malformed value. The parent always passes both options, and
    // nothing here checks them.
    const int width = parser.value(QStringLiteral("threads")).toInt();
    const int level = parser.value(QStringLiteral("level")).toInt();
    const BenchRun::Outcome outcome = BenchRun::run(path, parser.positionalArguments(),
                                                    parser.value(QStringLiteral("output")), width, level);
    return BenchRun::writeOutcome(parser.value(QStringLiteral("result")), outcome) ? 0 : 1;
}

// The child that draws the corpus.
int makeCorpus(const QCommandLineParser& parser)
{
    // Clamped to at least 1 because toInt gives 0 when --threads is missing or malformed. The
    // parent always passes the same count it used for corpusShape.
    const int threads = parser.value(QStringLiteral("threads")).toInt();
    const QStringList written = BenchCorpus::make(parser.value(QStringLiteral("make-corpus")),
                                                  corpusShape(std::max(1, threads)));
    // The parent treats a nonzero exit as failure and stops the benchmark.
    return written.isEmpty() ? 1 : 0;
}

// An option that isn't given leaves value at its default and counts as success. For example,
// "--level 11" prints the range 1 to 10 and returns false, and the caller then exits with 2.
bool readPositive(const QCommandLineParser& parser, const QString& name, int highest, int& value)
{
    if (!parser.isSet(name))
        return true;
    bool ok = false;
    value = parser.value(name).toInt(&ok);
    if (ok && value >= 1 && value <= highest)
        return true;
    err() << "--" << name << " needs a number from 1 to " << highest << Qt::endl;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    HeapTrim::useOneHeap(); // as the program does
    bool worker = false;
    bool corpus = false;
    // The raw arguments are scanned before any application object exists, because whether the
    // corpus child needs a GUI application must be known before the parser, which needs an
    // application, can run.
    for (int i = 1; i < argc; ++i) {
        worker = worker || std::strcmp(argv[i], kWorkerOption) == 0;
        corpus = corpus || std::strcmp(argv[i], kCorpusOption) == 0;
    }
    // The base type holds either kind of application.
    std::unique_ptr<QCoreApplication> app;
    if (corpus) {
        // Drawing the corpus needs a GUI application; no window is ever shown.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        // One fixed creation date for every output of both paths (the children inherit it), so
        // that outputs can be compared byte for byte.
        if (!worker && qEnvironmentVariableIsEmpty("SOURCE_DATE_EPOCH"))
            qputenv("SOURCE_DATE_EPOCH", "1700000000");
        app = std::make_unique<QCoreApplication>(argc, argv);
    }

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Compresses a folder of PDFs with the engine on 1..k threads and with the gs command, "
        "and prints wall time, throughput, output sizes and peak memory."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("folder"),
                                 QStringLiteral("Folder of PDFs; a corpus is generated when none is given."),
                                 QStringLiteral("[folder]"));
    parser.addOption({QStringLiteral("threads"),
                      QStringLiteral("Highest thread count k (default: the number of cores)."),
                      QStringLiteral("k")});
    parser.addOption({QStringLiteral("level"), QStringLiteral("Compression level 1..10 (default 5)."),
                      QStringLiteral("n")});
    parser.addOption({QStringLiteral("widths"),
                      QStringLiteral("Only these thread counts, ascending, e.g. 1,4 (default: 1 to k); the "
                                     "command runs one at a time and as many at a time as the last."),
                      QStringLiteral("list")});
    parser.addOption({QStringLiteral("repeat"),
                      QStringLiteral("Rounds over all configurations; each keeps its fastest (default 2)."),
                      QStringLiteral("n")});
    parser.addOption({QStringLiteral("work"),
                      QStringLiteral("Keep corpus, outputs and logs in this folder (default: a temporary "
                                     "folder, removed at the end)."),
                      QStringLiteral("folder")});
    parser.addOption({QStringLiteral("start-cost"),
                      QStringLiteral("Instead of the table: a minimal Ghostscript job n times through the library in "
                                     "this process and n times in a helper process, and what starting a helper costs."),
                      QStringLiteral("n")});
    QCommandLineOption workerOption(QStringLiteral("worker"), QString(), QStringLiteral("path"));
    QCommandLineOption corpusOption(QStringLiteral("make-corpus"), QString(), QStringLiteral("folder"));
    QCommandLineOption outputOption(QStringLiteral("output"), QString(), QStringLiteral("folder"));
    QCommandLineOption resultOption(QStringLiteral("result"), QString(), QStringLiteral("file"));
    // Internal options must be known to the parser, or process() would reject the children's
    // arguments as unknown and exit. They stay hidden from --help.
    for (QCommandLineOption* internal : {&workerOption, &corpusOption, &outputOption, &resultOption}) {
        internal->setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(*internal);
    }
    // process() handles --help and option errors by exiting before anything below runs.
    parser.process(*app);

    // The worker and corpus flags come from the raw scan, not from the parser. The worker flag is
    // checked first.
    if (worker)
        return runWorker(parser);
    if (corpus)
        return makeCorpus(parser);
    if (parser.isSet(QStringLiteral("start-cost"))) {
        int runs = 0;
        // isSet was checked just above, so runs is always read from the option, within 1 to 10000.
        if (!readPositive(parser, QStringLiteral("start-cost"), 10000, runs))
            return 2;
        QTextStream out(stdout);
        return StartCost::measure(out, runs) ? 0 : 1;
    }

    Settings settings;
    // This is only a default: --threads overrides it, and --widths overrides both.
    settings.threads = QThread::idealThreadCount();
    if (!readPositive(parser, QStringLiteral("threads"), 1024, settings.threads)
        || !readPositive(parser, QStringLiteral("level"), 10, settings.level)
        || !readPositive(parser, QStringLiteral("repeat"), 100, settings.repeat))
        return 2;
    // Each entry must be a number greater than the one before and at most 1024. Starting previous
    // at 0 rejects 0 and negatives. "1,4" passes, while "4,1" fails at 1, and "1,,4" fails on the
    // empty entry.
    if (parser.isSet(QStringLiteral("widths"))) {
        int previous = 0;
        for (const QString& text : parser.value(QStringLiteral("widths")).split(QLatin1Char(','))) {
            bool ok = false;
            const int width = text.toInt(&ok);
            if (!ok || width <= previous || width > 1024) {
                err() << "--widths needs ascending thread counts, such as 1,4" << Qt::endl;
                return 2;
            }
            settings.widths << width;
            previous = width;
        }
        // The highest width replaces any --threads, so the corpus and the default plans follow
        // --widths.
        settings.threads = settings.widths.last();
    }
    settings.work = parser.value(QStringLiteral("work"));
    // At most one positional folder is accepted. Without one, runBenchmark draws a corpus.
    if (parser.positionalArguments().size() > 1) {
        err() << "give at most one folder" << Qt::endl;
        return 2;
    }
    if (!parser.positionalArguments().isEmpty())
        settings.folder = parser.positionalArguments().first();
    return runBenchmark(settings);
}
