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
#include <QThreadPool>
#include <QtTest>

#include <atomic>
#include <csignal>
#include <cstring>
#include <functional>
#include <map>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

extern char** environ;

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Nested arrays that exhaust a 1 MiB stack (see hostileFilesFailTheirRunAlone).
constexpr int kNestedDepth = 60000;

// The test program started with this option quits in the middle of a run (see quitInChild).
const char* const kQuitOption = "--quit-during-run";
// The test program started with this option compresses one file, as a program started as its
// parent chose would (see compressInChild).
const char* const kCompressOption = "--compress";

// How a program that compresses a file was started: what it inherits from whatever started it.
enum class Start {
    AsUsual,
    StandardStreamsClosed, // standard input, output and error closed
    OutputAndErrorClosed,  // standard output and error closed
    OutputABrokenPipe,     // standard output a pipe whose reader has gone
    ChildSignalIgnored,    // SIGCHLD ignored
};

// The file a child program compressed, what the run returned and what it logged.
struct ChildRun
{
    QString failure; // empty when the child ran and reported
    int code = 0;
    QStringList log;
};

// Starts program (this test program or a copy of it) to compress input into out, started as start
// says, and reads the code and log lines it reports through the file report.
ChildRun compressInAChild(const QString& program, Start start, const QString& input, const QString& out,
                          const QString& report)
{
    ChildRun run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int pipeFds[2] = {-1, -1};
    switch (start) {
    case Start::StandardStreamsClosed:
        posix_spawn_file_actions_addclose(&actions, STDIN_FILENO);
        Q_FALLTHROUGH();
    case Start::OutputAndErrorClosed:
        posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, STDERR_FILENO);
        break;
    case Start::OutputABrokenPipe:
        if (::pipe2(pipeFds, O_CLOEXEC) == 0) {
            ::close(pipeFds[0]);
            posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        }
        break;
    case Start::AsUsual:
    case Start::ChildSignalIgnored:
        break;
    }
    const QByteArray programPath = QFile::encodeName(program);
    QList<QByteArray> arguments{programPath, kCompressOption, start == Start::ChildSignalIgnored ? "ignore-sigchld" : "",
                                QFile::encodeName(input), QFile::encodeName(out), QFile::encodeName(report)};
    std::vector<char*> argv;
    for (QByteArray& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int error = ::posix_spawn(&pid, programPath.constData(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (pipeFds[1] >= 0)
        ::close(pipeFds[1]);
    if (error != 0) {
        run.failure = QStringLiteral("not started: %1").arg(qt_error_string(error));
        return run;
    }
    int status = 0;
    QElapsedTimer waited;
    waited.start();
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (waited.elapsed() > 120000) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            run.failure = QStringLiteral("the child did not end");
            return run;
        }
        QThread::msleep(10);
    }
    QFile said(report);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !said.open(QIODevice::ReadOnly)) {
        run.failure = QStringLiteral("the child ended with status %1 and no report").arg(status);
        return run;
    }
    const QStringList lines = QString::fromUtf8(said.readAll()).split(QLatin1Char('\n'));
    run.code = lines.first().toInt();
    run.log = lines.mid(1);
    return run;
}

// A PDF of one page without a /MediaBox: Ghostscript tells so on its standard output, then writes
// the page at its default size.
bool makePageWithoutMediaBox(const QString& path)
{
    const QByteArray content = "0 0 m 100 100 l S";
    return PdfFixtures::writeObjects(path, {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                            "<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>",
                                            "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content
                                                + "\nendstream"});
}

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

// Standard input, output and error closed for the life of this object.
class ClosedStandardStreams
{
public:
    ClosedStandardStreams()
    {
        for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
            m_saved[fd] = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
            ::close(fd);
        }
    }
    ~ClosedStandardStreams()
    {
        for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
            ::dup2(m_saved[fd], fd);
            ::close(m_saved[fd]);
        }
    }
    ClosedStandardStreams(const ClosedStandardStreams&) = delete;
    ClosedStandardStreams& operator=(const ClosedStandardStreams&) = delete;

private:
    int m_saved[3] = {-1, -1, -1};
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
    void whatTheProgramInheritedChangesNoOutcome_data();
    void whatTheProgramInheritedChangesNoOutcome();
    void helperThatCannotStartIsToldSo_data();
    void helperThatCannotStartIsToldSo();
    void helpersLeaveRoomForTheRestOfTheMachine();
    void memoryStaysFlatOverManyFiles();
    void quittingEndsRunningHelpers();

private:
    // After a failed run into out with Ghostscript's scratch files in scratch: nothing of it is
    // left, and the program goes on, compressing the next file as always.
    void nothingLeftAndTheNextFileCompresses(const QString& out, const QString& scratch);

    QTemporaryDir m_tmp;
    QString m_imagePdf;    // 2 pages of large images
    QString m_bigImagePdf; // 8 pages of large images: a run that takes a while
    QString m_endlessPdf;  // a page Ghostscript never finishes: a run that ends only when its helper is ended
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
    m_endlessPdf = m_tmp.filePath(QStringLiteral("endless.pdf"));
    QVERIFY(HostileFixtures::makeZeroColumnFaxImage(m_endlessPdf));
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
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("ending"); // as the log tells it
    QTest::newRow("a crash (SIGSEGV)") << SIGSEGV << int(GhostscriptCrashed) << "Ghostscript ended by signal SIGSEGV";
    QTest::newRow("an abort (SIGABRT)") << SIGABRT << int(GhostscriptCrashed) << "Ghostscript ended by signal SIGABRT";
    QTest::newRow("asked to end (SIGTERM)") << SIGTERM << int(GhostscriptCrashed) << "Ghostscript ended by signal SIGTERM";
    // The kernel's out-of-memory killer ends a process so; the program sent none.
    QTest::newRow("killed from outside (SIGKILL)") << SIGKILL << int(GhostscriptEndedOutside)
                                                   << "Ghostscript ended by the system (SIGKILL)";
}

void tst_GhostscriptProcess::helperEndedBySignalFailsItsRunAlone()
{
    QFETCH(int, signal);
    QFETCH(int, code);
    QFETCH(QString, ending);

    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out"));
    const QString scratch = dir.filePath(QStringLiteral("scratch"));
    QVERIFY(QDir().mkpath(out));
    QVERIFY(QDir().mkpath(scratch));
    const ScopedTmpDir tmpDir(scratch);
    const MessageCapture log;

    BackgroundRun run(m_endlessPdf, out);
    const qint64 helper = waitForHelper(run);
    QVERIFY2(helper > 0, "no helper was seen running");
    QThread::msleep(300); // inside Ghostscript's work
    QCOMPARE(::kill(pid_t(helper), signal), 0);

    QCOMPARE(run.finish().code, code);
    // With several runs at once, the line tells which file it was.
    const QString line = QStringLiteral("%1, code: %2, file: %3").arg(ending).arg(code).arg(m_endlessPdf);
    QVERIFY2(log.matching(line).size() == 1, qPrintable(log.messages().join(QLatin1Char('\n'))));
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
        // The helper first: the whole process list takes a while to read on a busy machine.
        for (qint64 helper : HelperProcesses::of(::getpid())) {
            ++helpersSeen;
            QFile environment(QStringLiteral("/proc/%1/environ").arg(helper));
            if (environment.open(QIODevice::ReadOnly) && environment.readAll().contains(password))
                exposed << environment.fileName();
        }
        const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& pid : processes) {
            QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
            if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(password))
                exposed << cmdline.fileName();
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
    // A program started with its standard streams closed. In the program, the output folder, the
    // stage and the helper's socket would take their descriptors, and whatever the program, a
    // library or the helper writes to a standard stream would land in one of them; in the helper,
    // Ghostscript's input and scratch files would, and its messages with them.
    QTemporaryDir dir;
    QStringList helperStreams;
    Result endless;
    Result result;
    {
        const ClosedStandardStreams closed;
        {
            // The helper's streams, once Ghostscript has opened the input (and so its scratch
            // files too), on a page it never finishes.
            BackgroundRun run(m_endlessPdf, dir.filePath(QStringLiteral("endless")));
            const qint64 helper = waitForHelper(run);
            const QString fds = QStringLiteral("/proc/%1/fd/").arg(helper);
            while (helper > 0 && !run.done() && helperStreams.isEmpty()) {
                const QStringList open = QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
                for (const QString& fd : open) {
                    if (QFile::symLinkTarget(fds + fd) == m_endlessPdf) {
                        for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream)
                            helperStreams << QFile::symLinkTarget(fds + QString::number(stream));
                    }
                }
            }
            if (helper > 0)
                ::kill(pid_t(helper), SIGKILL);
            endless = run.finish();
        }
        // The program's own writes to its standard streams during a run.
        GSCompressor::setStageObserver([](const char*) {
            (void)!::write(STDOUT_FILENO, "a message\n", 10);
            (void)!::write(STDERR_FILENO, "a message\n", 10);
        });
        CompressFunction function;
        function.setLevel({HighCompression, 5});
        result = function.compress(m_imagePdf, dir.filePath(QStringLiteral("out")), QString());
        GSCompressor::setStageObserver(nullptr);
    }

    const QString nowhere = QStringLiteral("/dev/null");
    QCOMPARE(helperStreams, (QStringList{nowhere, nowhere, nowhere}));
    QCOMPARE(endless.code, int(GhostscriptEndedOutside));
    QCOMPARE(result.code, 0);
    QFile output(result.outputPath);
    QVERIFY(output.open(QIODevice::ReadOnly));
    QVERIFY(output.read(5) == "%PDF-");
    QCOMPARE(PdfFixtures::pageCount(result.outputPath), 2);
}

void tst_GhostscriptProcess::whatTheProgramInheritedChangesNoOutcome_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("kind"); // "photos", "no media box" or "form chain"
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("pages");    // of the output, when code is 0
    QTest::addColumn<QString>("ending"); // a log line's start, when the run fails

    // Ghostscript says the page has no /MediaBox on its standard output.
    QTest::newRow("standard streams closed") << int(Start::StandardStreamsClosed) << "photos" << 0 << 2 << QString();
    QTest::newRow("standard output and error closed, Ghostscript says something")
        << int(Start::OutputAndErrorClosed) << "no media box" << 0 << 1 << QString();
    QTest::newRow("standard output a broken pipe, Ghostscript says something")
        << int(Start::OutputABrokenPipe) << "no media box" << 0 << 1 << QString();
    QTest::newRow("SIGCHLD ignored") << int(Start::ChildSignalIgnored) << "photos" << 0 << 2 << QString();
    QTest::newRow("SIGCHLD ignored, Ghostscript crashes")
        << int(Start::ChildSignalIgnored) << "form chain" << int(GhostscriptCrashed) << 0 << "Ghostscript ended by signal SIG";
}

void tst_GhostscriptProcess::whatTheProgramInheritedChangesNoOutcome()
{
    QFETCH(int, start);
    QFETCH(QString, kind);
    QFETCH(int, code);
    QFETCH(int, pages);
    QFETCH(QString, ending);

    QTemporaryDir dir;
    QString input = m_imagePdf;
    if (kind == QLatin1String("no media box")) {
        input = dir.filePath(QStringLiteral("unsized.pdf"));
        QVERIFY(makePageWithoutMediaBox(input));
    } else if (kind == QLatin1String("form chain")) {
        input = dir.filePath(QStringLiteral("forms.pdf"));
        QVERIFY(HostileFixtures::makeFormChain(input, 20000));
    }
    const QString out = dir.filePath(QStringLiteral("out"));
    // The crash comes within seconds on a small stack (see hostileFilesFailTheirRunAlone).
    const ScopedStackLimit stack(1024 * 1024);
    const ChildRun run = compressInAChild(QCoreApplication::applicationFilePath(), Start(start), input, out,
                                          dir.filePath(QStringLiteral("report")));
    QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure));
    QVERIFY2(run.code == code, qPrintable(QString::number(run.code) + QLatin1Char('\n') + run.log.join(QLatin1Char('\n'))));
    if (code != 0) {
        QCOMPARE(run.log.filter(ending).size(), 1);
        QCOMPARE(entriesOf(out), QStringList());
        return;
    }
    const QString output = out + QLatin1Char('/') + QFileInfo(input).fileName();
    QFile written(output);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.read(5), QByteArray("%PDF-"));
    QCOMPARE(PdfFixtures::pageCount(output), pages);
}

void tst_GhostscriptProcess::helperThatCannotStartIsToldSo_data()
{
    QTest::addColumn<bool>("presentButNotExecutable");
    QTest::addColumn<QString>("reason");
    QTest::newRow("renamed away") << false << "No such file or directory";
    QTest::newRow("not executable") << true << "Permission denied";
}

void tst_GhostscriptProcess::helperThatCannotStartIsToldSo()
{
    QFETCH(bool, presentButNotExecutable);
    QFETCH(QString, reason);

    // A copy of this program outside the build tree looks for the helper beside itself.
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("tst_GhostscriptProcess"));
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), program));
    const QString helper = dir.filePath(QStringLiteral("pressvane-ghostscript"));
    if (presentButNotExecutable) {
        QVERIFY(QFile::copy(GhostscriptProcess::helperPath(), helper));
        QVERIFY(QFile::setPermissions(helper, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }
    const QString out = dir.filePath(QStringLiteral("out"));
    const ChildRun run = compressInAChild(program, Start::AsUsual, m_imagePdf, out, dir.filePath(QStringLiteral("report")));
    QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure));
    QCOMPARE(run.code, int(GhostscriptNotStarted));
    const QString line = QStringLiteral("Ghostscript helper not started: %1: %2, code: %3, file: %4")
                             .arg(helper, reason)
                             .arg(int(GhostscriptNotStarted))
                             .arg(m_imagePdf);
    QVERIFY2(run.log.filter(line).size() == 1, qPrintable(run.log.join(QLatin1Char('\n'))));
    QCOMPARE(entriesOf(out), QStringList());
}

void tst_GhostscriptProcess::helpersLeaveRoomForTheRestOfTheMachine()
{
    // All helpers at once stay within three quarters of the machine's memory...
    const qint64 physical = qint64(::sysconf(_SC_PHYS_PAGES)) * ::sysconf(_SC_PAGESIZE);
    const qint64 helpers = QThreadPool::globalInstance()->maxThreadCount();
    const qint64 bound = GhostscriptProcess::boundsFor(10, 0).memoryBytes;
    QVERIFY(bound > 0);
    QVERIFY2(bound * helpers <= physical / 4 * 3, qPrintable(QStringLiteral("%1 x %2 of %3").arg(bound).arg(helpers).arg(physical)));

    // ... and should memory run short all the same, the kernel ends a helper before anything else.
    QTemporaryDir dir;
    BackgroundRun run(m_endlessPdf, dir.filePath(QStringLiteral("out")));
    const qint64 helper = waitForHelper(run);
    QVERIFY2(helper > 0, "no helper was seen running");
    QByteArray score;
    while (score != "1000" && !run.done()) {
        QFile file(QStringLiteral("/proc/%1/oom_score_adj").arg(helper));
        if (file.open(QIODevice::ReadOnly))
            score = file.readAll().trimmed();
    }
    ::kill(pid_t(helper), SIGKILL); // as the kernel would
    QCOMPARE(score, QByteArray("1000"));
    QCOMPARE(run.finish().code, int(GhostscriptEndedOutside));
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
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kQuitOption), m_endlessPdf, out});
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
    const MessageCapture log;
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
    if (code != CompressionCancelled || endedAfterMs > 1000 || !HelperProcesses::ended(helper)) {
        printf("the running helper went on: code %d after %lld ms\n", code, endedAfterMs);
        return 1;
    }
    BackgroundRun later(input, out);
    QThread::msleep(100);
    const bool started = !HelperProcesses::of(::getpid()).isEmpty();
    if (later.finish().code != CompressionCancelled || started) {
        printf("a run after quitting started Ghostscript\n");
        return 1;
    }
    // Each run tells once that it was cancelled, and nothing else of its end: no fault happened.
    const QString cancelled = QStringLiteral("Compression cancelled, the program quits, code: %1, file: %2")
                                  .arg(int(CompressionCancelled))
                                  .arg(input);
    if (log.matching(cancelled).size() != 2 || !log.matching(QStringLiteral("Ghostscript ")).isEmpty()) {
        printf("quitting was logged as:\n%s\n", qPrintable(log.messages().join(QLatin1Char('\n'))));
        return 1;
    }
    return 0;
}

// Compresses the file argv[3] into the folder argv[4], with SIGCHLD ignored when argv[2] says so
// (as a program started so would inherit it), and writes the code and the log lines to argv[5].
static int compressInChild(char* argv[])
{
    if (std::strcmp(argv[2], "ignore-sigchld") == 0)
        ::signal(SIGCHLD, SIG_IGN);
    Result result;
    QStringList lines;
    {
        const MessageCapture log;
        CompressFunction function;
        function.setLevel({HighCompression, 5});
        result = function.compress(QFile::decodeName(argv[3]), QFile::decodeName(argv[4]), QString());
        lines = log.messages();
    }
    QFile report(QFile::decodeName(argv[5]));
    lines.prepend(QString::number(result.code));
    return report.open(QIODevice::WriteOnly) && report.write(lines.join(QLatin1Char('\n')).toUtf8()) >= 0 ? 0 : 1;
}

int main(int argc, char* argv[])
{
    if (argc == 4 && std::strcmp(argv[1], kQuitOption) == 0)
        return quitInChild(argv);
    if (argc == 6 && std::strcmp(argv[1], kCompressOption) == 0)
        return compressInChild(argv);
    QGuiApplication app(argc, argv);
    tst_GhostscriptProcess test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_GhostscriptProcess.moc"
