/*
 * Tests FunctionRunnable, a QRunnable that runs one mode of work on a FileItem from a QThreadPool
 * thread and reports through the item's signals and its own finished(int). The receivers live in
 * the GUI thread, so the tests check that the signals arrive there in emission order. They also
 * check that a one-thread pool runs tasks strictly one after another, read from the debug lines
 * MessageCapture collects, and that the task's end still logs the item's path after a receiver
 * deleted the item on finished. Last, the SignalTransferStation singleton must reach each live
 * receiver.
 */
#include "FunctionRunnable.h"
#include "MessageCapture.h"
#include "PDFFileItem.h"
#include "PdfFixtures.h"
#include "SignalTransferStation.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

class tst_FunctionRunnable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void signalsReachTheGuiThreadInOrder_data();
    void signalsReachTheGuiThreadInOrder();
    void tasksOnOneThreadRunOneAfterAnother();
    void itemMayGoAsSoonAsFinishedArrives();
    void relayReachesEveryReceiver();

private:
    QTemporaryDir m_tmp;
    QString m_pdf;
};

void tst_FunctionRunnable::initTestCase()
{
    m_pdf = m_tmp.filePath(QStringLiteral("in.pdf"));
    QVERIFY(PdfFixtures::makeTextPdf(m_pdf, 2));
}

// Each row gives the mode, whether the input still exists when the task runs, the names the
// receiver must see in order, and the finished code. With the input removed compression fails, so
// CompressedInfo and outputFileSignal drop out of that row.
void tst_FunctionRunnable::signalsReachTheGuiThreadInOrder_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("inputPresent");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("code"); // 1 stands for "any failure"

    QTest::newRow("compression that succeeds") << int(FunctionCompress) << true
        << QStringList{"processing", "CompressedInfo", "outputFileSignal", "finished", "processFinishedSignal"} << 0;
    QTest::newRow("compression that fails") << int(FunctionCompress) << false
        << QStringList{"processing", "finished", "processFinishedSignal"} << 1;
    QTest::newRow("another mode does no work") << 3 << true
        << QStringList{"processing", "finished", "processFinishedSignal"} << -1;
}

void tst_FunctionRunnable::signalsReachTheGuiThreadInOrder()
{
    QFETCH(int, mode);
    QFETCH(bool, inputPresent);
    QFETCH(QStringList, expected);
    QFETCH(int, code);

    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("file.pdf"));
    QVERIFY(QFile::copy(m_pdf, input));
    // The item lives on this stack and the task gets a raw pointer to it, so waitForDone must
    // return before this function does.
    PDFFileItem item(input);
    QVERIFY(item.initPDF());
    // The item was set up from a real file, but its input is gone by the time the task runs.
    if (!inputPresent)
        QVERIFY(QFile::remove(input));

    // The receiver lives in this (GUI) thread, as the rows and the main window do, and notes the
    // thread its code runs on: a direct call from the pool thread would keep the order too.
    QStringList seen;
    QSet<QThread*> receiverThreads;
    const auto note = [&](const char* name) {
        seen << QLatin1String(name);
        receiverThreads.insert(QThread::currentThread());
    };
    // Starts at a value no row expects, so a finished signal that never arrives fails the code
    // check.
    int finishedCode = 42;
    // With this as context and processing emitted on a pool thread, Qt's automatic connection
    // queues each call to the GUI thread.
    connect(&item, &FileItem::processing, this, [&] { note("processing"); });
    connect(&item, &PDFFileItem::CompressedInfo, this, [&] { note("CompressedInfo"); });
    connect(&item, &FileItem::outputFileSignal, this, [&] { note("outputFileSignal"); });
    connect(&item, &FileItem::processFinishedSignal, this, [&] { note("processFinishedSignal"); });
    // The task itself runs elsewhere: it starts its item from a pool thread.
    QThread* taskThread = nullptr;
    // With no context object the connection is direct, so the lambda runs on the emitting thread
    // and records it.
    connect(&item, &FileItem::processing, [&taskThread] { taskThread = QThread::currentThread(); });

    auto* task = new FunctionRunnable(FunctionMode(mode), &item, dir.filePath(QStringLiteral("out")));
    // finished goes through the same queue, so its place in seen among the item's signals shows
    // the order of delivery.
    connect(task, &FunctionRunnable::finished, this, [&](int c) { note("finished"); finishedCode = c; });
    // Wired as the window does it, so isUntreated afterwards reflects the finished code.
    connect(task, &FunctionRunnable::finished, &item, &FileItem::fileProcessFinished);
    QThreadPool pool;
    pool.start(task);
    // QTRY_COMPARE spins the event loop, which is what delivers the queued calls; the pool is then
    // awaited so the task has ended before the checks.
    QTRY_COMPARE(seen.size(), expected.size());
    pool.waitForDone();
    QCOMPARE(seen, expected);
    QVERIFY(taskThread && taskThread != QCoreApplication::instance()->thread());
    QCOMPARE(receiverThreads, QSet<QThread*>{QCoreApplication::instance()->thread()});
    if (code == 1)
        QVERIFY(finishedCode != 0 && finishedCode != -1);
    else
        QCOMPARE(finishedCode, code);
    // Only a code of 0 leaves the item treated; the failure row and the no-work row (-1) both
    // leave it untreated.
    QCOMPARE(item.isUntreated(), code != 0);
}

// One thread and three tasks on FileItems whose paths need not exist. Of the debug lines
// containing "Thread ", each task must give its running line and then its end line before the next
// task's running line, so three tasks give six lines in item order.
void tst_FunctionRunnable::tasksOnOneThreadRunOneAfterAnother()
{
    QThreadPool pool;
    pool.setMaxThreadCount(1);
    std::vector<std::unique_ptr<FileItem>> items;
    MessageCapture capture;
    for (int i = 0; i < 3; ++i) {
        items.push_back(std::make_unique<FileItem>(QStringLiteral("/files/%1.pdf").arg(i)));
        pool.start(new FunctionRunnable(FunctionCompress, items.back().get(), m_tmp.path()));
    }
    QVERIFY(pool.waitForDone(30000));

    QStringList lines;
    for (const QString& line : capture.messages()) {
        if (line.contains(QLatin1String("Thread ")))
            lines << line;
    }
    QCOMPARE(lines.size(), 6);
    for (int i = 0; i < 3; ++i) {
        // The running line ends with an address, so only its start is compared.
        QVERIFY2(lines.at(2 * i).startsWith(QLatin1String("../../../src/functionRunnable.cpp run 30 Thread running:  0x")),
                 qPrintable(lines.at(2 * i)));
        QCOMPARE(lines.at(2 * i + 1),
                 QStringLiteral("../../../src/functionRunnable.cpp ~FunctionRunnable 22 Thread end:  \"/files/%1.pdf\"").arg(i));
    }
}

void tst_FunctionRunnable::itemMayGoAsSoonAsFinishedArrives()
{
    // The window enables Clear and Delete again when finished arrives, so the item may be gone
    // before the task has ended. Blocking the pool thread until the receiver has deleted the item
    // makes that order certain: the task's end must not reach for it.
    auto item = std::make_unique<PDFFileItem>(m_pdf);
    QVERIFY(item->initPDF());
    MessageCapture capture;
    auto* task = new FunctionRunnable(FunctionMode(3), item.get(), m_tmp.path());
    // BlockingQueuedConnection holds the pool thread inside the emit of finished until the GUI
    // thread has run the lambda and deleted the item, so the task's remaining code and its
    // destructor run with the item gone.
    connect(task, &FunctionRunnable::finished, this, [&item] { item.reset(); }, Qt::BlockingQueuedConnection);
    QThreadPool pool;
    pool.start(task);
    // QTRY_VERIFY runs the event loop that delivers the blocking call; without it the pool thread
    // would wait in the emit for good.
    QTRY_VERIFY(!item);
    QVERIFY(pool.waitForDone(30000));
    // Exactly one end line, still naming m_pdf, must be logged although the item was deleted
    // before the destructor ran.
    QCOMPARE(capture.matching(QStringLiteral("../../../src/functionRunnable.cpp ~FunctionRunnable 22")),
             QStringList{QStringLiteral("../../../src/functionRunnable.cpp ~FunctionRunnable 22 Thread end:  \"%1\"")
                             .arg(m_pdf)});
}

// instance() must hand back the same object on every call, and that object is the static
// m_instance.
void tst_FunctionRunnable::relayReachesEveryReceiver()
{
    SignalTransferStation* relay = SignalTransferStation::instance();
    QCOMPARE(SignalTransferStation::instance(), relay);
    QCOMPARE(SignalTransferStation::m_instance, relay);

    int reached = 0;
    std::vector<std::unique_ptr<QObject>> rows(3);
    for (auto& row : rows) {
        row = std::make_unique<QObject>();
        // Each row is the context of its connection, so destroying a row drops that connection;
        // the rows live in this thread and the emit happens here, so each lambda runs during the
        // emit and the count can be read straight after.
        connect(relay, &SignalTransferStation::changeProcessedState, row.get(), [&reached] { ++reached; });
    }
    rows.pop_back(); // a row that is gone no longer hears it
    emit relay->changeProcessedState();
    QCOMPARE(reached, 2);

    QSignalSpy stop(relay, &SignalTransferStation::stop);
    // transmitStopTaskSignal must emit stop exactly once.
    relay->transmitStopTaskSignal();
    QCOMPARE(stop.count(), 1);
}

QTEST_MAIN(tst_FunctionRunnable)
#include "tst_FunctionRunnable.moc"
