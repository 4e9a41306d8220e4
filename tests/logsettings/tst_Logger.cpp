/*
 * Tests the Logger message handler. The clock is held at a set time and every test gets a new log
 * folder under home. Each test sends Qt messages and compares the hour file's exact bytes, which
 * are the template and CR LF once followed by one escaped div per message, and the plain echo
 * captured from standard error. Other tests cover hourly file names, pruning when initLog runs,
 * folders that cannot be used, a warning raised inside the handler, concurrent writers and a
 * reopen that fails. The fatal path runs in a child copy of this binary, which main starts when
 * LOGGER_TEST_FATAL is set.
 */
#include "Logger.h"
#include "LogTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

namespace {

// This is the clock's time that init sets, in the form every line uses, yyyy-MM-dd hh:mm:ss.
const QString kStamp = QStringLiteral("2024-05-01 14:05:09");

void emitMessage(QtMsgType type, const QString& text)
{
    QMessageLogger logger;
    switch (type) {
    case QtDebugMsg: logger.debug().noquote() << text; break;
    case QtInfoMsg: logger.info().noquote() << text; break;
    case QtWarningMsg: logger.warning().noquote() << text; break;
    case QtCriticalMsg: logger.critical().noquote() << text; break;
    // Fatal messages are not sent here, because qFatal would end the test process. The fatal path
    // runs in a child process through main instead.
    case QtFatalMsg: break;
    }
}

// The hourly file in the current log folder for the clock's time.
QString hourFile(const QString& hour = QStringLiteral("2024-05-01_14"))
{
    // gLogDir keeps the trailing separator given to initLog, so this path can hold a double slash,
    // which still names the same file.
    return QStringLiteral("%1/%2_log.html").arg(Logger::gLogDir, hour);
}

QString home(const QString& relative)
{
    return QDir::homePath() + relative;
}

// Runs work on a thread of its own; false when it has not finished after a generous wait, which
// means it hangs (a handler waiting for a lock its own thread holds, for instance).
bool finishes(const std::function<void()>& work)
{
    // QThread::create runs the callable as the thread's work, and the unique_ptr deletes the
    // thread once it has finished.
    std::unique_ptr<QThread> thread(QThread::create(work));
    thread->start();
    // wait returns false while the thread is still running after the timeout.
    if (thread->wait(60000))
        return true;
    // A QThread must not be destroyed while it is running, so the hung thread's object is left
    // alive on purpose.
    thread.release(); // cannot be stopped; the failing test reports it
    return false;
}

// The targets of this process's open file descriptors that lie in the given folder.
QStringList openFilesIn(const QString& folder)
{
    // The links in /proc/self/fd point at resolved paths, so the folder is resolved the same way
    // before the two are compared.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    QStringList open;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    // QDir::System adds the links whose targets are not regular files, such as pipes and sockets.
    // Those fail the folder check below.
    for (const QString& fd : fds.entryList(QDir::Files | QDir::System)) {
        const QString target = QFileInfo(fds.filePath(fd)).symLinkTarget();
        if (QFileInfo(target).absolutePath() == canonical)
            open << QFileInfo(target).fileName();
    }
    return open;
}

} // namespace

class tst_Logger : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void messageLayout_data();
    void messageLayout();
    void existingFileGetsNoSecondTemplate();
    void hourFiles_data();
    void hourFiles();
    void pruning_data();
    void pruning();
    void folderNotCreatableThenRecovers();
    void messageInsideTheHandlerDoesNotDeadlock();
    void manyThreadsWriteWholeLines();
    void failedReopenPastThreshold();
    void fatalMessage();
    void templateShape();

private:
    // The counter gives each test a folder of its own, /logs/1/, /logs/2/ and so on.
    int m_folder = 0;
};

void tst_Logger::initTestCase()
{
    Logger::setClock(LogTest::clock);
}

void tst_Logger::init()
{
    // Some tests move the clock, so it is put back before every test.
    LogTest::now() = QDateTime(QDate(2024, 5, 1), QTime(14, 5, 9));
    // A folder of its own for every test, so no test sees another's files.
    Logger::initLog(QStringLiteral("/logs/%1/").arg(++m_folder), 100, true);
}

void tst_Logger::messageLayout_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("message");
    QTest::addColumn<char>("letter");
    QTest::addColumn<QString>("escaped");

    QTest::newRow("debug") << int(QtDebugMsg) << "x" << 'd' << "x";
    QTest::newRow("info") << int(QtInfoMsg) << "started" << 'i' << "started";
    QTest::newRow("warning") << int(QtWarningMsg) << "careful" << 'w' << "careful";
    QTest::newRow("critical") << int(QtCriticalMsg) << "broken" << 'c' << "broken";
    QTest::newRow("bold tag shows as text") << int(QtDebugMsg) << "<b>bold</b>" << 'd' << "&lt;b&gt;bold&lt;/b&gt;";
    // Single quotes are not escaped, while ampersands and double quotes are.
    QTest::newRow("ampersand and double quotes") << int(QtInfoMsg) << "Tom & \"Jerry\" 'x'" << 'i'
                                                 << "Tom &amp; &quot;Jerry&quot; 'x'";
    // The ampersand is escaped as well, so text that is already escaped comes out escaped twice.
    QTest::newRow("escaped text stays literal") << int(QtDebugMsg) << "&lt;" << 'd' << "&amp;lt;";
    // The text is never used as a format, so %1 and %s stay as they are.
    QTest::newRow("per cent signs unchanged") << int(QtInfoMsg) << "Memory Used(%): 75 %1 %2 %s" << 'i'
                                              << "Memory Used(%): 75 %1 %2 %s";
    QTest::newRow("non-ASCII text in UTF-8") << int(QtDebugMsg) << "résumé 報告書.pdf" << 'd' << "résumé 報告書.pdf";
    // The line break stays inside the div as a bare LF. Only the end of each line gets CR LF.
    QTest::newRow("line break stays inside one element") << int(QtWarningMsg) << "one\ntwo" << 'w' << "one\ntwo";
    // An empty message still gives the stamp followed by one space inside the div.
    QTest::newRow("empty message") << int(QtDebugMsg) << "" << 'd' << "";
}

void tst_Logger::messageLayout()
{
    QFETCH(int, type);
    QFETCH(QString, message);
    QFETCH(char, letter);
    QFETCH(QString, escaped);

    StreamCapture capture(stderr);
    emitMessage(QtMsgType(type), message);

    // Exactly one file exists, the one for the clock's hour.
    QCOMPARE(QDir(Logger::gLogDir).entryList(QDir::Files), QStringList{"2024-05-01_14_log.html"});
    const QByteArray expected = (Logger::logTemplate + QStringLiteral("\r\n")).toUtf8()
                                + LogTest::htmlLine(letter, kStamp, escaped);
    QCOMPARE(LogTest::readAll(hourFile()), expected);
    // The plain line, without a line break.
    QCOMPARE(capture.text(), (kStamp + QLatin1Char(' ') + message).toUtf8());
}

void tst_Logger::existingFileGetsNoSecondTemplate()
{
    QVERIFY(QDir().mkpath(Logger::gLogDir));
    // The hour's file exists before the first message and is not empty.
    QFile earlier(hourFile());
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier run\r\n");
    earlier.close();

    emitMessage(QtDebugMsg, QStringLiteral("first"));
    emitMessage(QtDebugMsg, QStringLiteral("second"));

    // The handler appends to the existing file and writes no template into it.
    QCOMPARE(LogTest::readAll(hourFile()), QByteArray("earlier run\r\n") + LogTest::htmlLine('d', kStamp, "first")
                                               + LogTest::htmlLine('d', kStamp, "second"));
}

void tst_Logger::hourFiles_data()
{
    QTest::addColumn<QList<QDateTime>>("times");
    QTest::addColumn<QStringList>("fileOfEach");

    const QDate may1(2024, 5, 1);
    // 14:00:00 and 14:59:59 fall in the same hour, so both lines go to one file.
    QTest::newRow("same hour, one file")
        << QList<QDateTime>{{may1, {14, 0, 0}}, {may1, {14, 59, 59}}}
        << QStringList{"2024-05-01_14", "2024-05-01_14"};
    QTest::newRow("next hour opens a new file")
        << QList<QDateTime>{{may1, {14, 59, 59}}, {may1, {15, 0, 0}}, {may1, {15, 30, 0}}}
        << QStringList{"2024-05-01_14", "2024-05-01_15", "2024-05-01_15"};
    QTest::newRow("midnight opens the next day's file")
        << QList<QDateTime>{{may1, {23, 59, 59}}, {QDate(2024, 5, 2), {0, 0, 0}}}
        << QStringList{"2024-05-01_23", "2024-05-02_00"};
    // The month, the day and the hour are all padded to two digits, so 9 o'clock is written as
    // _09.
    QTest::newRow("morning hour has two digits")
        << QList<QDateTime>{{QDate(2024, 12, 31), {9, 1, 2}}} << QStringList{"2024-12-31_09"};
}

void tst_Logger::hourFiles()
{
    QFETCH(QList<QDateTime>, times);
    QFETCH(QStringList, fileOfEach);

    // QMap keeps its keys sorted, and names in the form yyyy-MM-dd_hh sort in time order, so the
    // keys line up with entryList sorted by name.
    QMap<QString, QByteArray> expected;
    for (int n = 0; n < times.size(); ++n) {
        LogTest::now() = times[n];
        const QString text = QStringLiteral("message %1").arg(n);
        emitMessage(QtInfoMsg, text);
        QByteArray& content = expected[fileOfEach[n]];
        // The first line of each file is preceded by the template and its CR LF.
        if (content.isEmpty())
            content = (Logger::logTemplate + QStringLiteral("\r\n")).toUtf8();
        content += LogTest::htmlLine('i', times[n].toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), text);
    }

    QStringList names;
    for (const QString& hour : expected.keys())
        names << hour + QStringLiteral("_log.html");
    // No file other than the expected hour files appears in the folder.
    QCOMPARE(QDir(Logger::gLogDir).entryList(QDir::Files, QDir::Name), names);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(LogTest::readAll(hourFile(it.key())), it.value());
    // Only the current hour's file stays open.
    QCOMPARE(openFilesIn(Logger::gLogDir), QStringList{fileOfEach.last() + QStringLiteral("_log.html")});
}

void tst_Logger::pruning_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("hiddenFiles");
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<int>("maxCount");
    QTest::addColumn<QStringList>("remaining");

    QStringList hours;
    // Makes 150 hourly names starting at 2024-01-01 00:00. Their sort order by name is also their
    // order in time.
    for (int n = 0; n < 150; ++n) {
        const QDateTime t = QDateTime(QDate(2024, 1, 1), QTime(0, 0)).addSecs(3600 * n);
        hours << t.toString(QStringLiteral("yyyy-MM-dd_hh")) + QStringLiteral("_log.html");
    }
    // When initLog finds more files than the limit, it removes the ones that sort first by name
    // until the limit is met.
    QTest::newRow("150 files: the 50 oldest go") << hours << QStringList() << QStringList() << 100 << QStringList(hours.mid(50));
    QTest::newRow("101 files: the oldest goes") << QStringList(hours.mid(0, 101)) << QStringList() << QStringList() << 100
                                                << QStringList(hours.mid(1, 100));
    QTest::newRow("100 files: nothing goes") << QStringList(hours.mid(0, 100)) << QStringList() << QStringList() << 100
                                             << QStringList(hours.mid(0, 100));
    QTest::newRow("few files: nothing goes") << QStringList(hours.mid(0, 3)) << QStringList() << QStringList() << 100
                                             << QStringList(hours.mid(0, 3));
    QTest::newRow("hidden files and folders neither count nor go")
        << QStringList(hours.mid(0, 100)) << QStringList{".0hidden", ".DS_Store"} << QStringList{"0folder", "archive"} << 100
        << QStringList(hours.mid(0, 100));
    // Here hours[10] to hours[109] make 100 files against a limit of 99, so hours[10] goes and
    // hours[11] to hours[109] stay.
    QTest::newRow("other files count and go like log files")
        << QStringList(hours.mid(10, 100)) << QStringList() << QStringList() << 99 << QStringList(hours.mid(11, 99));
    // Uppercase letters sort before lowercase ones, so "B.html" comes first and is the one of the
    // three that goes.
    QTest::newRow("names sort case-sensitively") << QStringList{"a.html", "B.html", "c.html"} << QStringList()
                                                 << QStringList() << 2 << QStringList{"a.html", "c.html"};
    // A limit of 0 removes every file that is not hidden, while .keep stays.
    QTest::newRow("no file kept") << QStringList{"a", "b"} << QStringList{".keep"} << QStringList() << 0
                                  << QStringList();
}

void tst_Logger::pruning()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, hiddenFiles);
    QFETCH(QStringList, folders);
    QFETCH(int, maxCount);
    QFETCH(QStringList, remaining);

    // The data tag names the folder, so each row prunes its own folder.
    const QString sub = QStringLiteral("/prune/%1/").arg(QTest::currentDataTag());
    const QDir dir(home(sub));
    QVERIFY(dir.mkpath(QStringLiteral(".")));
    for (const QString& name : files + hiddenFiles) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    for (const QString& name : folders)
        QVERIFY(dir.mkdir(name));

    // Pruning happens during this call, before any message is sent.
    Logger::initLog(sub, maxCount, true);

    // The hidden files are added to the expected list because the listing below includes hidden
    // files.
    QStringList expected = remaining + hiddenFiles;
    std::sort(expected.begin(), expected.end());
    QCOMPARE(dir.entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    // Folders are neither counted nor removed.
    for (const QString& name : folders)
        QVERIFY(QFileInfo(dir.filePath(name)).isDir());
}

void tst_Logger::folderNotCreatableThenRecovers()
{
    // A file stands where a folder of the log path should be.
    QFile blocker(home(QStringLiteral("/blocked")));
    // A plain file at home/blocked means blocked/Log can never be created as a folder.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Logger::initLog(QStringLiteral("/blocked/Log/"), 100, true);
    // initLog still records the folder as the log folder even though the folder cannot be made.
    QVERIFY(!QFileInfo::exists(Logger::gLogDir));

    StreamCapture capture(stderr);
    QVERIFY(finishes([] { emitMessage(QtWarningMsg, QStringLiteral("lost")); }));
    QCOMPARE(capture.text(), QByteArray()); // dropped: neither written nor echoed

    // Once the folder can be had, the next message opens the file again.
    QVERIFY(blocker.remove());
    QVERIFY(QDir().mkpath(Logger::gLogDir));
    QVERIFY(finishes([] { emitMessage(QtWarningMsg, QStringLiteral("kept")); }));
    // The capture has held nothing until now, so its text is just this one echo.
    QCOMPARE(capture.text(), (kStamp + QStringLiteral(" kept")).toUtf8());
    // The file is new, so the template comes first.
    QCOMPARE(LogTest::readAll(hourFile()),
             (Logger::logTemplate + QStringLiteral("\r\n")).toUtf8() + LogTest::htmlLine('w', kStamp, "kept"));
}

void tst_Logger::messageInsideTheHandlerDoesNotDeadlock()
{
    // Qt warns about a file name holding a zero character from inside the handler's file work,
    // on the thread that holds the handler's lock: that warning must come through as an echo.
    StreamCapture capture(stderr);
    QVERIFY(finishes([] {
        Logger::initLog(QStringLiteral("/") + QChar(0) + QStringLiteral("broken/"), 100, true);
        emitMessage(QtDebugMsg, QStringLiteral("unwritable"));
    }));
    const QByteArray echoed = capture.text();
    // The warning raised inside the handler is echoed to standard error. It neither deadlocks nor
    // is written to a file.
    QVERIFY2(echoed.contains("Broken filename passed to function"), echoed.constData());
    // The message whose file could not be opened is dropped without an echo, as in the folder test
    // above.
    QVERIFY(!echoed.contains("unwritable"));

    // A good folder again: messages are written as before, on any thread.
    Logger::initLog(QStringLiteral("/logs/after-reentry/"), 100, true);
    // The line from the other thread and the line from the main thread go to the same file, in the
    // order they were sent.
    QVERIFY(finishes([] { emitMessage(QtDebugMsg, QStringLiteral("back")); }));
    emitMessage(QtDebugMsg, QStringLiteral("main"));
    QCOMPARE(LogTest::readAll(hourFile()), (Logger::logTemplate + QStringLiteral("\r\n")).toUtf8()
                                               + LogTest::htmlLine('d', kStamp, "back")
                                               + LogTest::htmlLine('d', kStamp, "main"));
}

void tst_Logger::manyThreadsWriteWholeLines()
{
    // 8 threads send 400 messages each, so the file must hold 3200 lines.
    const int threadCount = 8;
    const int perThread = 400;
    const QtMsgType types[] = {QtDebugMsg, QtInfoMsg, QtWarningMsg};
    const char letters[] = "diw";

    StreamCapture capture(stderr);
    std::vector<std::unique_ptr<QThread>> threads;
    for (int t = 0; t < threadCount; ++t) {
        // Each message holds the characters <&"> so that escaping lengthens it, and 0 to 39 x
        // characters so that lengths vary. A line with bytes from another line mixed into it would
        // fail the pattern below.
        threads.emplace_back(QThread::create([t, &types] {
            for (int n = 0; n < perThread; ++n)
                emitMessage(types[n % 3], QStringLiteral("T%1 N%2 <&\"> %3").arg(t).arg(n).arg(QString(n % 40, 'x')));
        }));
        threads.back()->start();
    }
    // Each thread gets up to two minutes to finish.
    for (auto& thread : threads)
        QVERIFY(thread->wait(120000));

    bool templateOk = false;
    const QStringList lines = LogTest::linesAfterTemplate(LogTest::readAll(hourFile()), &templateOk);
    QVERIFY(templateOk);
    QCOMPARE(lines.size(), threadCount * perThread);

    const QRegularExpression shape(QStringLiteral("^<div class=\"([diw])\">2024-05-01 14:05:09 T(\\d+) N(\\d+) "
                                                  "&lt;&amp;&quot;&gt; (x*)</div>$"));
    // Holds the next n expected from each thread. Any line that is lost, repeated or out of order
    // breaks the comparison.
    QVector<int> nextOfThread(threadCount, 0);
    for (const QString& line : lines) {
        const QRegularExpressionMatch m = shape.match(line);
        QVERIFY2(m.hasMatch(), qPrintable(line));
        const int t = m.captured(2).toInt();
        const int n = m.captured(3).toInt();
        QVERIFY(t >= 0 && t < threadCount);
        // Each thread's lines arrive whole, once each and in the order the thread sent them.
        QCOMPARE(n, nextOfThread[t]);
        ++nextOfThread[t];
        // The letter follows n % 3 in the order debug, info, warning, which gives d, i, w.
        QCOMPARE(m.captured(1), QString(QLatin1Char(letters[n % 3])));
        QCOMPARE(m.captured(4).size(), n % 40);
    }

    // Standard error holds every plain line whole, one after another without line breaks.
    QStringList echoed = QString::fromUtf8(capture.text()).split(kStamp + QLatin1Char(' '), Qt::SkipEmptyParts);
    // The message text never contains the stamp, so splitting on the stamp gives one piece per
    // echo. SkipEmptyParts drops the empty piece before the first stamp.
    QCOMPARE(echoed.size(), threadCount * perThread);
    QSet<QString> expected;
    for (int t = 0; t < threadCount; ++t)
        for (int n = 0; n < perThread; ++n)
            expected.insert(QStringLiteral("T%1 N%2 <&\"> %3").arg(t).arg(n).arg(QString(n % 40, 'x')));
    // Lines from different threads may arrive in any order, so the echoes are compared as a set.
    // With 3200 pieces and 3200 distinct expected texts, an equal set also rules out duplicates.
    QCOMPARE(QSet<QString>(echoed.begin(), echoed.end()), expected);
}

void tst_Logger::failedReopenPastThreshold()
{
    // Past 512 characters written in this process the file is closed and opened again after
    // every line. A line longer than that makes sure of it whatever ran before.
    const QString longLine = QString(600, QLatin1Char('P'));
    emitMessage(QtDebugMsg, longLine);

    // The folder moves away and a file takes its name: the open file follows the folder, the
    // reopen after the next line fails.
    const QString folder = QDir::cleanPath(Logger::gLogDir);
    // The open file's descriptor follows the folder to its new name.
    QVERIFY(QDir().rename(folder, folder + QStringLiteral(".moved")));
    // A plain file now stands at the folder's old name, so opening the log path again fails.
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    StreamCapture capture(stderr);
    // The first message still reaches the moved file through the open descriptor, and the reopen
    // after it fails. The second message then has no file and is dropped.
    QVERIFY(finishes([] { emitMessage(QtDebugMsg, QStringLiteral("written then reopen fails")); }));
    QVERIFY(finishes([] { emitMessage(QtDebugMsg, QStringLiteral("dropped")); }));
    // Neither message reaches standard error.
    QCOMPARE(capture.text(), QByteArray());

    QVERIFY(blocker.remove());
    QVERIFY(QDir().rename(folder + QStringLiteral(".moved"), folder));
    // Once the folder is back, the next message opens the file again and is echoed.
    QVERIFY(finishes([] { emitMessage(QtDebugMsg, QStringLiteral("reopened")); }));
    QCOMPARE(capture.text(), (kStamp + QStringLiteral(" reopened")).toUtf8());

    // The file holds every line except the dropped one, including the line written while the
    // folder had moved.
    QCOMPARE(LogTest::readAll(hourFile()), (Logger::logTemplate + QStringLiteral("\r\n")).toUtf8()
                                               + LogTest::htmlLine('d', kStamp, longLine)
                                               + LogTest::htmlLine('d', kStamp, "written then reopen fails")
                                               + LogTest::htmlLine('d', kStamp, "reopened"));
}

void tst_Logger::fatalMessage()
{
    // A fatal message ends the process after the handler: run it in a child of its own.
    QProcess child;
    // LOGGER_TEST_FATAL makes main run only the fatal path.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LOGGER_TEST_FATAL"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    // The child is this same test binary.
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(child.waitForFinished(60000));
    // qFatal aborts the process, which QProcess reports as a crash exit.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    // This is the fatal run's folder with the file name appended after another slash, the same way
    // hourFile builds its path.
    const QString file = home(QStringLiteral("/logs/fatal//2024-05-01_14_log.html"));
    QCOMPARE(LogTest::readAll(file), (Logger::logTemplate + QStringLiteral("\r\n")).toUtf8()
                                         + LogTest::htmlLine('f', kStamp, "last words &lt;end&gt;"));
    // The child's standard error holds the plain, unescaped line.
    QVERIFY(child.readAllStandardError().contains(QByteArray("2024-05-01 14:05:09 last words <end>")));
}

void tst_Logger::templateShape()
{
    const QString& t = Logger::logTemplate;
    // The template begins with a line break, and then the XML declaration.
    QVERIFY(t.startsWith(QStringLiteral("\n<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n")));
    QVERIFY(t.contains(QStringLiteral("<title>Brevalo Pressvane Log</title>")));
    QVERIFY(t.contains(QStringLiteral("<style type=\"text/css\" id=\"logCss\">")));
    QVERIFY(t.contains(QStringLiteral("<select id=\"typeSelect\" onchange=\"selectType()\">")));
    // The body is never closed, so the appended lines, and any script added after them, stay
    // inside the body.
    QVERIFY(!t.contains(QStringLiteral("</body>")));
    // The template holds no CR of its own. The handler adds CR LF after it.
    QVERIFY(!t.contains(QLatin1Char('\r')));
    // Every character of the template is ASCII.
    for (const QChar c : t)
        QVERIFY(c.unicode() < 128);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // This is the child run that fatalMessage starts. It logs one fatal message to /logs/fatal/
    // and ends there.
    if (qEnvironmentVariableIsSet("LOGGER_TEST_FATAL")) {
        Logger::setClock(LogTest::clock);
        Logger::initLog(QStringLiteral("/logs/fatal/"), 100, true);
        // The text is passed through "%s", so it is never read as a format string.
        qFatal("%s", "last words <end>");
        return 0;
    }
    // main is written out by hand so that it can choose between the fatal child and the normal
    // test run.
    tst_Logger test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Logger.moc"
