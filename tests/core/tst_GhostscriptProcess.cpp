#include "CompressFunction.h"
#include "FolderEntries.h"
#include "GSCompressor.h"
#include "GhostscriptProcess.h"
#include "HelperProcesses.h"
#include "HostileFixtures.h"
#include "MessageCapture.h"
#include "PdfFixtures.h"
#include "ScopedTmpDir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <csignal>
#include <cstring>
#include <functional>
#include <map>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Nested arrays that exhaust a 1 MiB stack (see hostileFilesFailTheirRunAlone).
constexpr int kNestedDepth = 60000;

// The test program started with this option quits in the middle of a run (see quitInChild).
const char* const kQuitOption = "--quit-during-run";

// Bounds in force for the life of this object.
class ScopedBounds
{
public:
    explicit ScopedBounds(const GhostscriptProcess::Bounds& bounds) { GhostscriptProcess::setBoundsOverride(bounds); }
    ~ScopedBounds() { GhostscriptProcess::setBoundsOverride({}); }
    ScopedBounds(const ScopedBounds&) = delete;
    ScopedBounds& operator=(const ScopedBounds&) = delete;
};

// The stack limit this process, and every helper it starts, has for the life of this object.
class ScopedStackLimit
{
public:
    explicit ScopedStackLimit(rlim_t bytes)
    {
        m_set = ::getrlimit(RLIMIT_STACK, &m_previous) == 0;
        rlimit lowered = m_previous;
        lowered.rlim_cur = std::min(bytes, m_previous.rlim_max);
        m_set = m_set && ::setrlimit(RLIMIT_STACK, &lowered) == 0;
    }
    ~ScopedStackLimit()
    {
        if (m_set)
            ::setrlimit(RLIMIT_STACK, &m_previous);
    }
    ScopedStackLimit(const ScopedStackLimit&) = delete;
    ScopedStackLimit& operator=(const ScopedStackLimit&) = delete;

private:
    rlimit m_previous{};
    bool m_set = false;
};

// One compression on a thread of its own, so that the test can act while it runs.
class BackgroundRun
{
public:
    BackgroundRun(const QString& input, const QString& out, const QString& password = QString())
        : m_thread([this, input, out, password] {
            CompressFunction function;
            function.setLevel({MediumCompression, 5});
            m_result = function.compress(input, out, password);
            m_done = true;
        })
    {
    }
    ~BackgroundRun() { finish(); }
    BackgroundRun(const BackgroundRun&) = delete;
    BackgroundRun& operator=(const BackgroundRun&) = delete;

    bool done() const { return m_done; }
    Result finish()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_result;
    }

private:
    Result m_result;
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

// The helper this process runs now, once it has started (-1 after ten seconds without one).
qint64 waitForHelper(const BackgroundRun& run)
{
    QElapsedTimer waited;
    waited.start();
    while (!run.done() && waited.elapsed() < 10000) {
        const QList<qint64> helpers = HelperProcesses::of(::getpid());
        if (!helpers.isEmpty())
            return helpers.first();
        QThread::msleep(2);
    }
    return -1;
}

// The whole memory of this process, once the allocator has handed back what it can.
struct MemoryInUse
{
    qint64 heapBytes = 0;
    qint64 residentBytes = 0;
};

MemoryInUse memoryInUse()
{
    MemoryInUse memory;
#if defined(__GLIBC__)
    malloc_trim(0);
    memory.heapBytes = qint64(mallinfo2().uordblks);
#endif
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                memory.residentBytes = line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
        }
    }
    return memory;
}

} // namespace

class tst_GhostscriptProcess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void helperEndedBySignalFailsItsRunAlone_data();
    void helperEndedBySignalFailsItsRunAlone();
    void hostileFilesFailTheirRunAlone_data();
    void hostileFilesFailTheirRunAlone();
    void passwordOnNoCommandLine();
    void outputNeverTakesAStandardStream();
    void memoryStaysFlatOverManyFiles();
    void quittingEndsRunningHelpers();

private:
    // After a failed run into out with Ghostscript's scratch files in scratch: nothing of it is
    // left, and the program goes on, compressing the next file as always.
    void nothingLeftAndTheNextFileCompresses(const QString& out, const QString& scratch);

    QTemporaryDir m_tmp;
    QString m_imagePdf;    // 2 pages of large images
    QString m_bigImagePdf; // 8 pages of large images: a run that takes a while
    QString m_textPdf;     // 20 pages of text
};

void tst_GhostscriptProcess::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    m_imagePdf = m_tmp.filePath(QStringLiteral("photos.pdf"));
    m_bigImagePdf = m_tmp.filePath(QStringLiteral("album.pdf"));
    m_textPdf = m_tmp.filePath(QStringLiteral("report.pdf"));
    QVERIFY(PdfFixtures::makeImagePdf(m_imagePdf, 2));
    QVERIFY(PdfFixtures::makeImagePdf(m_bigImagePdf, 8));
    QVERIFY(PdfFixtures::makeTextPdf(m_textPdf, 20));
}

void tst_GhostscriptProcess::nothingLeftAndTheNextFileCompresses(const QString& out, const QString& scratch)
{
    QCOMPARE(entriesOf(out), QStringList());
    QCOMPARE(entriesOf(scratch), QStringList());
    CompressFunction next;
    next.setLevel({HighCompression, 5});
    QCOMPARE(next.compress(m_imagePdf, out, QString()).code, 0);
    QCOMPARE(entriesOf(out), QStringList{QStringLiteral("photos.pdf")});
    QCOMPARE(entriesOf(scratch), QStringList());
}

void tst_GhostscriptProcess::helperEndedBySignalFailsItsRunAlone_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("a crash (SIGSEGV)") << SIGSEGV;
    QTest::newRow("an abort (SIGABRT)") << SIGABRT;
    QTest::newRow("killed (SIGKILL)") << SIGKILL;
    QTest::newRow("asked to end (SIGTERM)") << SIGTERM;
}

void tst_GhostscriptProcess::helperEndedBySignalFailsItsRunAlone()
{
    QFETCH(int, signal);

    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out"));
    const QString scratch = dir.filePath(QStringLiteral("scratch"));
    QVERIFY(QDir().mkpath(out));
    QVERIFY(QDir().mkpath(scratch));
    const ScopedTmpDir tmpDir(scratch);
    const MessageCapture log;

    BackgroundRun run(m_bigImagePdf, out);
    const qint64 helper = waitForHelper(run);
    QVERIFY2(helper > 0, "no helper was seen running");
    QThread::msleep(300); // well inside Ghostscript's work
    QVERIFY2(!run.done(), "the run ended before its helper was ended: the input is too small");
    QCOMPARE(::kill(pid_t(helper), signal), 0);

    QCOMPARE(run.finish().code, int(GhostscriptCrashed));
    const QByteArray name = GhostscriptProcess::signalName(signal);
    QVERIFY2(!log.matching(QStringLiteral("Ghostscript ended by signal %1, code: -1008").arg(QLatin1String(name))).isEmpty(),
             qPrintable(log.messages().join(QLatin1Char('\n'))));
    QVERIFY(HelperProcesses::ended(helper));
    nothingLeftAndTheNextFileCompresses(out, scratch);
}

void tst_GhostscriptProcess::hostileFilesFailTheirRunAlone_data()
{
    // kind: a file of HostileFixtures. cpuSeconds, memoryMiB: the run's bounds, lowered so that
    // a file Ghostscript never ends meets them soon (0: as the program sets them).
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qint64>("cpuSeconds");
    QTest::addColumn<qint64>("memoryMiB");
    QTest::addColumn<int>("code");

    QTest::newRow("content stream of nested arrays: a crash") << "nested content" << qint64(0) << qint64(0)
                                                              << int(GhostscriptCrashed);
    QTest::newRow("nested arrays in an object: a crash") << "nested object" << qint64(0) << qint64(0)
                                                         << int(GhostscriptCrashed);
    QTest::newRow("chain of 20,000 forms: a crash") << "form chain" << qint64(0) << qint64(0)
                                                    << int(GhostscriptCrashed);
    QTest::newRow("fax image of no columns: no end") << "no columns" << qint64(2) << qint64(0)
                                                     << int(GhostscriptOverTime);
    QTest::newRow("1,000,000 unbalanced saves: no end") << "unbalanced saves" << qint64(2) << qint64(0)
                                                        << int(GhostscriptOverTime);
    QTest::newRow("ToUnicode map that lost two brackets: memory without end")
        << "broken ToUnicode" << qint64(0) << qint64(512) << int(GhostscriptOverMemory);
}

void tst_GhostscriptProcess::hostileFilesFailTheirRunAlone()
{
    QFETCH(QString, kind);
    QFETCH(qint64, cpuSeconds);
    QFETCH(qint64, memoryMiB);
    QFETCH(int, code);

    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("hostile.pdf"));
    const std::map<QString, std::function<bool()>> makers{
        {QStringLiteral("nested content"), [&] { return HostileFixtures::makeNestedArrayContent(input, kNestedDepth); }},
        {QStringLiteral("nested object"), [&] { return HostileFixtures::makeNestedArrayObject(input, kNestedDepth); }},
        {QStringLiteral("form chain"), [&] { return HostileFixtures::makeFormChain(input, 20000); }},
        {QStringLiteral("no columns"), [&] { return HostileFixtures::makeZeroColumnFaxImage(input); }},
        {QStringLiteral("unbalanced saves"), [&] { return HostileFixtures::makeUnbalancedSaves(input, 1000000); }},
        {QStringLiteral("broken ToUnicode"), [&] { return HostileFixtures::makeBrokenToUnicode(input); }},
    };
    QVERIFY(makers.at(kind)());
    const QString out = dir.filePath(QStringLiteral("out"));
    const QString scratch = dir.filePath(QStringLiteral("scratch"));
    QVERIFY(QDir().mkpath(scratch));
    const ScopedTmpDir tmpDir(scratch);
    const MessageCapture log;
    {
        // Ghostscript reads nested arrays in a time that grows with the square of their depth,
        // then frees them one level a call: with the 8 MiB stack of a desktop session that runs
        // out from about 300,000 levels, after half a minute. A stack of 1 MiB, which the helper
        // inherits, runs out at an eighth of the depth: the same crash within a second or two.
        const ScopedStackLimit stack(1024 * 1024);
        const ScopedBounds bounds({memoryMiB * 1024 * 1024, cpuSeconds});
        CompressFunction function;
        function.setLevel({MediumCompression, 5});
        QCOMPARE(function.compress(input, out, QString()).code, code);
    }
    QVERIFY(!log.matching(QStringLiteral(", code: %1").arg(code)).isEmpty());
    QCOMPARE(HelperProcesses::of(::getpid()), QList<qint64>());
    nothingLeftAndTheNextFileCompresses(out, scratch);
}

void tst_GhostscriptProcess::passwordOnNoCommandLine()
{
    const QByteArray password = "Pv-7c1e9-open-sesame";
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("locked.pdf"));
    QVERIFY(PdfFixtures::encryptCopy(m_bigImagePdf, input, QString::fromLatin1(password)));
    const QString out = dir.filePath(QStringLiteral("out"));

    // Every process's command line, and the helpers' environments, while the run goes on: all of
    // them are readable by every user of the machine.
    BackgroundRun run(input, out, QString::fromLatin1(password));
    QStringList exposed;
    int helpersSeen = 0;
    while (!run.done()) {
        const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& pid : processes) {
            QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
            if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(password))
                exposed << cmdline.fileName();
        }
        for (qint64 helper : HelperProcesses::of(::getpid())) {
            ++helpersSeen;
            QFile environment(QStringLiteral("/proc/%1/environ").arg(helper));
            if (environment.open(QIODevice::ReadOnly) && environment.readAll().contains(password))
                exposed << environment.fileName();
        }
    }
    QCOMPARE(run.finish().code, 0);
    QVERIFY2(helpersSeen > 0, "no helper was seen running");
    exposed.removeDuplicates();
    QCOMPARE(exposed, QStringList());
    QVERIFY(PdfFixtures::encryptionFacts(dir.filePath(QStringLiteral("out/locked.pdf")), password).opens);
}

void tst_GhostscriptProcess::outputNeverTakesAStandardStream()
{
    // A program started with standard input and error closed: the output folder and the stage
    // would take their descriptors, and whatever the program, a library or Ghostscript's helper
    // writes to standard error would land in the output.
    QTemporaryDir dir;
    const int savedInput = ::dup(STDIN_FILENO);
    const int savedError = ::dup(STDERR_FILENO);
    QVERIFY(savedInput >= 0 && savedError >= 0);
    ::close(STDIN_FILENO);
    ::close(STDERR_FILENO);
    GSCompressor::setStageObserver([](const char*) { (void)!::write(STDERR_FILENO, "a message\n", 10); });
    CompressFunction function;
    function.setLevel({HighCompression, 5});
    const Result result = function.compress(m_imagePdf, dir.filePath(QStringLiteral("out")), QString());
    GSCompressor::setStageObserver(nullptr);
    ::dup2(savedInput, STDIN_FILENO);
    ::dup2(savedError, STDERR_FILENO);
    ::close(savedInput);
    ::close(savedError);

    QCOMPARE(result.code, 0);
    QFile output(result.outputPath);
    QVERIFY(output.open(QIODevice::ReadOnly));
    QVERIFY(output.read(5) == "%PDF-");
    QCOMPARE(PdfFixtures::pageCount(result.outputPath), 2);
}

void tst_GhostscriptProcess::memoryStaysFlatOverManyFiles()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the sanitizer's allocator keeps freed memory on purpose");
#endif
    QTemporaryDir dir;
    CompressFunction function;
    function.setLevel({MediumCompression, 5});
    // Twenty runs of twenty pages: Ghostscript's colour profiles, which it never frees, came to
    // half a mebibyte a run when it ran in this process.
    QCOMPARE(function.compress(m_textPdf, dir.filePath(QStringLiteral("first")), QString()).code, 0);
    const MemoryInUse before = memoryInUse();
    for (int run = 0; run < 20; ++run)
        QCOMPARE(function.compress(m_textPdf, dir.filePath(QString::number(run)), QString()).code, 0);
    const MemoryInUse after = memoryInUse();
    const qint64 allowed = 2 * 1024 * 1024;
    QVERIFY2(after.heapBytes - before.heapBytes < allowed,
             qPrintable(QStringLiteral("heap %1 -> %2").arg(before.heapBytes).arg(after.heapBytes)));
    QVERIFY2(after.residentBytes - before.residentBytes < allowed,
             qPrintable(QStringLiteral("resident %1 -> %2").arg(before.residentBytes).arg(after.residentBytes)));
}

void tst_GhostscriptProcess::quittingEndsRunningHelpers()
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out"));
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kQuitOption), m_bigImagePdf, out});
    QVERIFY(child.waitForFinished(60000));
    const QByteArray said = child.readAllStandardOutput().trimmed();
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == 0, said.constData());
    QCOMPARE(entriesOf(out), QStringList());
}

// Starts a long run, quits while its helper works, then tries another run: the running one ends
// at once and the later one starts no helper. Says what went wrong on standard output.
static int quitInChild(char* argv[])
{
    const QString input = QFile::decodeName(argv[2]);
    const QString out = QFile::decodeName(argv[3]);
    BackgroundRun run(input, out);
    const qint64 helper = waitForHelper(run);
    if (helper < 0 || run.done()) {
        printf("no helper was seen running\n");
        return 1;
    }
    QElapsedTimer ending;
    ending.start();
    GhostscriptProcess::endAll();
    const int code = run.finish().code;
    const qint64 endedAfterMs = ending.elapsed();
    if (code != GhostscriptCrashed || endedAfterMs > 1000 || !HelperProcesses::ended(helper)) {
        printf("the running helper went on: code %d after %lld ms\n", code, endedAfterMs);
        return 1;
    }
    BackgroundRun later(input, out);
    QThread::msleep(100);
    const bool started = !HelperProcesses::of(::getpid()).isEmpty();
    if (later.finish().code != GhostscriptCrashed || started) {
        printf("a run after quitting started Ghostscript\n");
        return 1;
    }
    return 0;
}

int main(int argc, char* argv[])
{
    if (argc == 4 && std::strcmp(argv[1], kQuitOption) == 0)
        return quitInChild(argv);
    QGuiApplication app(argc, argv);
    tst_GhostscriptProcess test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_GhostscriptProcess.moc"
