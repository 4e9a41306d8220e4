/*
 * Tests QNetWorkProcess against two local TestHttpServer instances, one plain and one serving TLS
 * with a self-signed certificate that initTestCase makes with the openssl command. Rows of
 * httpGET, hostileAnswers and tls each register a server answer under a path unique to the row,
 * make one GET and check status, response text, time waited and, where asked, the request the
 * server saw and whether the client dropped the connection. hostileAnswers and tls also measure
 * peak memory through /proc and processor time, so those checks need Linux. Other slots cover
 * constructor output, shareInstance, a refused connection and URLs refused without a request.
 */
#include "MessageCapture.h"
#include "QNetWorkProcess.h"
#include "StreamCapture.h"
#include "TestHttpServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpServer>
#include <QtTest>

#include <zlib.h>

#include <ctime>

Q_DECLARE_METATYPE(TestHttpServer::Answer)

namespace {

// Peak memory growth of this process from the moment it is made: the kernel's high-water mark
// of resident memory is reset to the current resident size first.
class PeakMemory
{
public:
    PeakMemory()
    {
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        // Writing "5" to clear_refs resets VmHWM to the current resident size; resetWorked is true
        // only when that one byte was written.
        m_resetWorked = reset.open(QIODevice::WriteOnly) && reset.write("5") == 1;
        // The baseline is read after the reset, so growthKiB starts near 0.
        m_startKiB = statusKiB("VmRSS:");
    }
    bool resetWorked() const { return m_resetWorked; }
    qint64 growthKiB() const { return statusKiB("VmHWM:") - m_startKiB; }

private:
    // For the line "VmHWM:\t  20480 kB" this drops the field name, trims to "20480 kB" and takes
    // the first word, 20480; it gives -1 when the file cannot be opened or has no such line.
    static qint64 statusKiB(const QByteArray& field)
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith(field))
                return line.mid(field.size()).trimmed().split(' ').value(0).toLongLong();
        }
        return -1;
    }

    bool m_resetWorked = false;
    qint64 m_startKiB = 0;
};

// AddressSanitizer keeps freed memory in quarantine instead of reusing it, so memory growth
// says nothing about the code under test in such a build.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryMeasured = false;
#else
// Read by the memory checks in hostileAnswers and tls, which pass regardless when this is false.
constexpr bool kMemoryMeasured = true;
#endif

// Processor time this process has used, all its threads together.
qint64 processorTimeMs()
{
    timespec used{};
    // CLOCK_PROCESS_CPUTIME_ID counts all threads, so a server thread still sending would show; 2
    // s and 345,678,901 ns give 2345 ms.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return qint64(used.tv_sec) * 1000 + used.tv_nsec / 1000000;
}

// One GET on url, with how long it took and how much the process's peak memory grew meanwhile.
struct MeasuredGet
{
    // A call that never writes its outputs leaves "stale" and -1, which no row expects.
    QString response = QStringLiteral("stale");
    int status = -1;
    bool memoryReset = false;
    qint64 waitedMs = 0;
    qint64 grownKiB = 0;
};

MeasuredGet measuredGet(QNetWorkProcess* process, const QString& url)
{
    MeasuredGet get;
    // Made right before the call, so the peak is reset and measured around this GET only.
    const PeakMemory memory;
    get.memoryReset = memory.resetWorked();
    QElapsedTimer clock;
    clock.start();
    process->httpGET(url, get.response, get.status);
    get.waitedMs = clock.elapsed();
    get.grownKiB = memory.growthKiB();
    qInfo("returned after %lld ms, memory grew by %lld KiB", get.waitedMs, get.grownKiB);
    return get;
}

// A gzip member that inflates to `size` zero bytes.
QByteArray gzipOfZeros(int size)
{
    z_stream stream{};
    // A window of 15 + 16 makes zlib write a gzip wrapper instead of a zlib one; failing init
    // gives an empty array, which the caller rejects.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    QByteArray zeros(size, '\0');
    // deflateBound sizes the buffer for the whole input, so one deflate call with Z_FINISH can end
    // the stream; anything short of Z_STREAM_END returns empty.
    QByteArray out(int(deflateBound(&stream, uLong(size))), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(zeros.data());
    stream.avail_in = uInt(size);
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = deflate(&stream, Z_FINISH);
    // Cuts the buffer to the bytes deflate wrote.
    out.truncate(int(stream.total_out));
    deflateEnd(&stream);
    return result == Z_STREAM_END ? out : QByteArray();
}

} // namespace

// Both servers run for the whole test case; m_tmp is the directory given to every QNetWorkProcess
// and holds the key and certificate.
class tst_QNetWorkProcess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void constructorLines();
    void shareInstanceKeepsTheFirst();
    void httpGET_data();
    void httpGET();
    void hostileAnswers_data();
    void hostileAnswers();
    void tls_data();
    void tls();
    void connectionRefused();
    void refusedUrlsMakeNoRequest_data();
    void refusedUrlsMakeNoRequest();

private:
    TestHttpServer m_server;
    TestHttpServer m_tlsServer; // HTTPS with a certificate for 127.0.0.1 that no one trusts
    // Kept so tls rows can add it to the trusted certificates.
    QSslCertificate m_tlsCertificate;
    QTemporaryDir m_tmp;
};

void tst_QNetWorkProcess::initTestCase()
{
    QVERIFY(m_server.start());

    // A self-signed certificate for the address 127.0.0.1, made for this run.
    const QString key = m_tmp.filePath(QStringLiteral("key.pem"));
    const QString certificate = m_tmp.filePath(QStringLiteral("certificate.pem"));
    // -nodes leaves the key unencrypted so QSslKey reads it without a passphrase; the
    // subjectAltName names only the IP, which the "localhost" tls row relies on.
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1",
                   "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", certificate});
    // Waits up to 60 s; on failure openssl's stderr becomes the message.
    QVERIFY2(openssl.waitForFinished(60000) && openssl.exitCode() == 0, openssl.readAllStandardError().constData());
    QFile keyFile(key);
    QFile certificateFile(certificate);
    QVERIFY(keyFile.open(QIODevice::ReadOnly) && certificateFile.open(QIODevice::ReadOnly));
    m_tlsCertificate = QSslCertificate(&certificateFile);
    QVERIFY(!m_tlsCertificate.isNull());
    // The TLS identity is set before the server starts.
    m_tlsServer.useTls(m_tlsCertificate, QSslKey(&keyFile, QSsl::Rsa));
    QVERIFY(m_tlsServer.start());
}

void tst_QNetWorkProcess::constructorLines()
{
    const QString ssl = QSslSocket::sslLibraryBuildVersionString();
    const bool supported = QSslSocket::supportsSsl();

    QStringList messages;
    QByteArray printed;
    {
        // Only the constructor runs while the captures are active; the process is destroyed as the
        // block ends.
        MessageCapture capture;
        StreamCapture out(stdout);
        QNetWorkProcess process(m_tmp.path());
        printed = out.finish();
        messages = capture.messages();
    }

    // The message log quotes the SSL version and writes support as true or false, while stdout has
    // it unquoted and as 1 or 0; both must match exactly.
    QCOMPARE(messages,
             QStringList({QStringLiteral("QNetWorkProcess::QNetWorkProcess()"),
                          QStringLiteral("QSslSocket= \"%1\"").arg(ssl),
                          QStringLiteral("OpenSSL support: %1").arg(supported ? "true" : "false")}));
    QCOMPARE(printed, "QNetWorkProcess::QNetWorkProcess()\nQSslSocket=" + ssl.toUtf8() + "\nOpenSSL support:"
                          + (supported ? "1" : "0") + '\n');
}

void tst_QNetWorkProcess::shareInstanceKeepsTheFirst()
{
    QObject parent;
    StreamCapture out(stdout);
    QNetWorkProcess* first = QNetWorkProcess::shareInstance(m_tmp.filePath(QStringLiteral("a")));
    // The second call's path and parent are ignored: the same object comes back, still without a
    // parent, and the constructor prints once.
    QNetWorkProcess* second = QNetWorkProcess::shareInstance(m_tmp.filePath(QStringLiteral("b")), &parent);
    const QByteArray printed = out.finish();

    QVERIFY(first);
    QCOMPARE(second, first);
    QVERIFY(first->parent() == nullptr);
    QCOMPARE(printed.split('\n').count("QNetWorkProcess::QNetWorkProcess()"), 1);
}

void tst_QNetWorkProcess::httpGET_data()
{
    // `response` is compared exactly unless `errorText` is set: then it must be Qt's text for the
    // failure, never the body. `dropped`: the client closed the connection on its own.
    // `leastWaitMs`/`mostWaitMs`: the call cannot have returned sooner/later; every call stays
    // bounded by its time limit.
    QTest::addColumn<TestHttpServer::Answer>("answer");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("response");
    QTest::addColumn<bool>("errorText");
    QTest::addColumn<bool>("dropped");
    QTest::addColumn<int>("leastWaitMs");
    QTest::addColumn<int>("mostWaitMs");

    // A body of exactly kReplyLimit bytes, used to test the cap from both sides.
    const QByteArray limit(QNetWorkProcess::kReplyLimit, 'x');
    using S = TestHttpServer;
    // Upper bound for rows without a tighter one: the time limit plus 3 s.
    const int bounded = QNetWorkProcess::kTimeLimitMs + 3000;

    // Bodies hold "code", which error-text rows check is absent, so no body leaks into an error.
    QTest::newRow("200 returns the body") << S::reply(200, R"({"code":201})") << 200 << R"({"code":201})"
                                          << false << false << 0 << bounded;
    QTest::newRow("UTF-8 body is decoded") << S::reply(200, R"({"msg":"déjà 更新"})") << 200
                                           << QString::fromUtf8(R"({"msg":"déjà 更新"})") << false << false << 0
                                           << bounded;
    // Length 25 keeps the NUL; the response stops before it, leaving the first 12 characters.
    QTest::newRow("body cut at the first NUL byte")
        << S::reply(200, QByteArray("{\"code\":201}\0{\"code\":400}", 25)) << 200 << R"({"code":201})" << false
        << false << 0 << bounded;
    QTest::newRow("empty 204") << S::reply(204, "") << 204 << "" << false << false << 0 << bounded;

    S::Answer chunked;
    chunked.raw = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
                  "5;name=value\r\n{\"cod\r\n7\r\ne\":201}\r\n0\r\nX-Trailer: 1\r\n\r\n";
    // The 5- and 7-byte chunks join to the 12-byte JSON; the extension and trailer field are
    // dropped.
    QTest::newRow("chunked body is joined") << chunked << 200 << R"({"code":201})" << false << false << 0
                                            << bounded;
    // Its chunk framing (72,000 bytes) is longer than a head may be; the body is well within the cap.
    S::Answer smallChunks;
    smallChunks.raw = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
    QByteArray smallChunksBody;
    for (int i = 0; i < 12000; ++i) {
        // Pads i to 16 digits, 42 becoming "0000000000000042", so each chunk is 0x10 bytes.
        const QByteArray chunk = QByteArray::number(i).rightJustified(16, '0');
        smallChunks.raw += "10\r\n" + chunk + "\r\n";
        smallChunksBody += chunk;
    }
    smallChunks.raw += "0\r\n\r\n";
    // Each chunk adds "10\r\n" and a CRLF, 6 bytes, so 12,000 chunks bring 72,000 bytes of framing
    // around 192,000 body bytes.
    QTest::newRow("body of 192,000 bytes in 16-byte chunks is whole")
        << smallChunks << 200 << QString::fromLatin1(smallChunksBody) << false << false << 0 << bounded;
    S::Answer interim;
    // The 100 reply has no body; Content-Length 12 covers the JSON after the final head.
    interim.raw = "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 12\r\n\r\n{\"code\":201}";
    QTest::newRow("interim 100 reply is passed over") << interim << 200 << R"({"code":201})" << false << false
                                                      << 0 << bounded;
    S::Answer bareLineEnds;
    bareLineEnds.raw = "HTTP/1.0 200 OK\nContent-Type: application/json\n\n{\"code\":201}";
    QTest::newRow("bare line ends, body until the server closes")
        << bareLineEnds << 200 << R"({"code":201})" << false << false << 0 << bounded;
    S::Answer garbage;
    garbage.raw = "SSH-2.0-OpenSSH_9.2\r\n\r\n";
    QTest::newRow("not an HTTP reply") << garbage << 0 << "" << true << false << 0 << bounded;

    S::Answer redirect;
    redirect.raw = "HTTP/1.1 302 Found\r\nLocation: /elsewhere/\r\nContent-Length: 5\r\nConnection: close\r\n\r\nmoved";
    // A 302 comes back as is, body and status, neither followed nor turned into error text.
    QTest::newRow("redirect is not followed") << redirect << 302 << "moved" << false << false << 0 << bounded;

    QTest::newRow("403 gives the error text, not the body")
        << S::reply(403, R"({"code":403,"secret":"body"})", "Forbidden") << 403 << "" << true << false << 0
        << bounded;
    QTest::newRow("500 gives the error text") << S::reply(500, "oops", "Internal Server Error") << 500 << ""
                                              << true << false << 0 << bounded;

    S::Answer late = S::reply(200, R"({"code":201})");
    late.delayMs = 2000;
    QTest::newRow("answer after 2 s is returned") << late << 200 << R"({"code":201})" << false << false << 2000
                                                  << bounded;

    // With no bytes at all the call ends at its time limit with status 0 and an empty response,
    // closing the connection itself.
    QTest::newRow("silent server: status 0 after the limit, connection dropped")
        << S::silence() << 0 << "" << false << true << 2800 << bounded;

    S::Answer stalled;
    stalled.raw = "HTTP/1.1 200 OK\r\nContent-Length: 40\r\nConnection: close\r\n\r\n{\"code\":";
    stalled.hold = true;
    // 8 of 40 declared bytes arrive and the server holds; at the time limit the partial body comes
    // back with status 0 and the client drops the connection.
    QTest::newRow("200 headers but body stalls: no answer") << stalled << 0 << R"({"code":)" << false << true
                                                            << 2800 << bounded;

    S::Answer broken;
    broken.raw = "HTTP/1.1 200 OK\r\nContent-Length: 40\r\nConnection: close\r\n\r\n{\"code\":";
    // The same 8 bytes, but the server closes: the short body is reported at once as error text,
    // not as a partial body.
    QTest::newRow("200 headers, then the server closes early: no answer") << broken << 0 << "" << true << false
                                                                           << 0 << bounded;

    QTest::newRow("body of exactly the limit is whole") << S::reply(200, limit) << 200 << QString::fromLatin1(limit)
                                                        << false << false << 0 << bounded;

    S::Answer tooLong = S::reply(200, limit + "yyyy");
    tooLong.hold = true;
    // With limit + 4 bytes and the server holding, the first kReplyLimit bytes come back with
    // status 0 and the client closes.
    QTest::newRow("longer body is cut off at the limit") << tooLong << 0 << QString::fromLatin1(limit) << false
                                                         << true << 0 << bounded;

    // Reading stops at the limit, without waiting for the rest of a long stream.
    S::Answer endless;
    endless.raw = "HTTP/1.1 200 OK\r\nContent-Length: 1073741824\r\n\r\n" + limit + limit;
    endless.hold = true;
    // A declared 1 GiB and twice the limit sent; returning more than 1 s before the time limit
    // shows reading stops at the cap.
    QTest::newRow("endless stream is cut off at once") << endless << 0 << QString::fromLatin1(limit) << false
                                                       << true << 0 << QNetWorkProcess::kTimeLimitMs - 1000;
}

void tst_QNetWorkProcess::httpGET()
{
    QFETCH(TestHttpServer::Answer, answer);
    QFETCH(int, status);
    QFETCH(QString, response);
    QFETCH(bool, errorText);
    QFETCH(bool, dropped);
    QFETCH(int, leastWaitMs);
    QFETCH(int, mostWaitMs);

    static int row = 0;
    // A static counter gives every row its own path, so an answer set for one row never serves
    // another.
    const QString path = QStringLiteral("/row/%1/").arg(++row);
    m_server.setAnswer(path, answer);
    // Counts taken before the call so only this call's effect is compared.
    const int droppedBefore = m_server.droppedByClient();
    const int requestsBefore = m_server.requests().size();

    QString gotResponse = QStringLiteral("stale");
    int gotStatus = -1;
    QNetWorkProcess process(m_tmp.path());
    QElapsedTimer clock;
    clock.start();
    process.httpGET(m_server.base() + path + QStringLiteral("?product_id=22&version=5.3.0"), gotResponse, gotStatus);
    const qint64 waited = clock.elapsed();

    QCOMPARE(gotStatus, status);
    // Error text is Qt's wording, so it is only checked to be present and free of body content.
    if (errorText) {
        QVERIFY(!gotResponse.isEmpty());
        QVERIFY2(!gotResponse.contains(QLatin1String("secret")), qPrintable(gotResponse));
        QVERIFY2(!gotResponse.contains(QLatin1String("code")), qPrintable(gotResponse));
    } else {
        // Comparing sizes first reports a length difference as two numbers before strings that can
        // be kReplyLimit long.
        QCOMPARE(gotResponse.size(), response.size());
        QCOMPARE(gotResponse, response);
    }

    // Exactly one request went out, as a JSON GET with the query as given, for an unencoded body.
    QCOMPARE(m_server.requests().size(), requestsBefore + 1);
    QVERIFY(m_server.requests().constLast().endsWith(QLatin1String("/?product_id=22&version=5.3.0")));
    QVERIFY(m_server.lastHeaders().contains("content-type: application/json"));
    // Asking for identity means no compressed body is requested.
    QVERIFY(m_server.lastHeaders().contains("accept-encoding: identity"));

    QVERIFY2(waited >= leastWaitMs, qPrintable(QString::number(waited)));
    QVERIFY2(waited < mostWaitMs, qPrintable(QString::number(waited)));

    if (dropped) {
        // The server notices the close on its own schedule, so the count is polled.
        QTRY_COMPARE(m_server.droppedByClient(), droppedBefore + 1);
    }
}

void tst_QNetWorkProcess::hostileAnswers_data()
{
    // Whatever the server does, one call returns within its time limit and a small margin, the
    // process's memory grows by little more than the reply cap, and when the call has returned
    // the connection is closed and nothing works on for it. `status`/`response`: what the call
    // gives; a response that is not compared is at most the cap.
    QTest::addColumn<TestHttpServer::Answer>("answer");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("response");

    using S = TestHttpServer;
    const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
    const QByteArray block(64 * 1024, 'x');
    const QString notCompared = QStringLiteral("(not compared)");

    // The header line never ends; the response is only checked to stay within the cap.
    QTest::newRow("endless header line") << S::endless(head + "X-Filler: ", block) << 0 << notCompared;
    // The third argument paces sends at 100 ms; a head that never completes gives status 0 and an
    // empty response.
    QTest::newRow("trickled header") << S::endless(head + "X-Filler: ", "x", 100) << 0 << "";
    QTest::newRow("endless body at full speed") << S::endless(head + "\r\n", block) << 0 << notCompared;
    // Each unit is a whole chunk: the size 10000 in hex, the 64 KiB block and its CRLF.
    QTest::newRow("endless chunked body at full speed")
        << S::endless(head + "Transfer-Encoding: chunked\r\n\r\n",
                      QByteArray::number(block.size(), 16) + "\r\n" + block + "\r\n")
        << 0 << notCompared;
    // At one byte per 100 ms the declared 100,000 bytes would take about 10,000 s.
    QTest::newRow("trickled body, a byte every 100 ms")
        << S::endless(head + "Content-Length: 100000\r\n\r\n", "x", 100) << 0 << notCompared;

    const QByteArray bomb = gzipOfZeros(256 * 1024 * 1024);
    // 256 MiB of zeros must compress below 1 MiB; inflated, it would far exceed the 32 MiB memory
    // bound.
    QVERIFY(!bomb.isEmpty() && bomb.size() < 1024 * 1024);
    S::Answer gzip;
    gzip.raw = head + "Content-Encoding: gzip\r\nContent-Length: " + QByteArray::number(bomb.size())
               + "\r\nConnection: close\r\n\r\n" + bomb;
    // Content-Encoding gzip is refused with status 0 and an empty response.
    QTest::newRow("gzip bomb is refused") << gzip << 0 << "";

    S::Answer lateButWhole = S::reply(200, R"({"code":201})");
    lateButWhole.delayMs = 2800;
    // 2.8 s plus the reply must still fit the 3500 ms bound below.
    QTest::newRow("complete answer after 2.8 s is returned") << lateButWhole << 200 << R"({"code":201})";
}

void tst_QNetWorkProcess::hostileAnswers()
{
    QFETCH(TestHttpServer::Answer, answer);
    QFETCH(int, status);
    QFETCH(QString, response);

    static int row = 0;
    const QString path = QStringLiteral("/hostile/%1/").arg(++row);
    m_server.setAnswer(path, answer);
    // Every row uses the shared instance, so state it keeps between calls is covered.
    QNetWorkProcess* process = QNetWorkProcess::shareInstance(m_tmp.path());

    const MeasuredGet get = measuredGet(process, m_server.base() + path);
    // Growth means nothing without the reset, so the row fails rather than measure from a stale
    // peak.
    QVERIFY(get.memoryReset);

    QCOMPARE(get.status, status);
    if (response == QLatin1String("(not compared)"))
        QVERIFY(get.response.size() <= QNetWorkProcess::kReplyLimit);
    else
        QCOMPARE(get.response, response);
    QVERIFY2(get.waitedMs <= 3500, qPrintable(QString::number(get.waitedMs)));
    // 32 * 1024 KiB is 32 MiB; the check is skipped in AddressSanitizer builds.
    QVERIFY2(!kMemoryMeasured || get.grownKiB <= 32 * 1024, qPrintable(QString::number(get.grownKiB)));

    // Nothing of the request goes on: the connection is closed, and the process (the server's
    // thread included, which stops sending once the connection is gone) falls idle.
    QTRY_COMPARE_WITH_TIMEOUT(m_server.openConnections(), 0, 1000);
    // Under 100 ms of processor time over a 500 ms wait shows nothing keeps working for the
    // finished call.
    const qint64 busyBefore = processorTimeMs();
    QTest::qWait(500);
    const qint64 busy = processorTimeMs() - busyBefore;
    QVERIFY2(busy < 100, qPrintable(QString::number(busy)));
}

void tst_QNetWorkProcess::tls_data()
{
    // `trusted`: the test's certificate is among the trusted ones (Qt's default configuration,
    // which the library keeps). `host`: the name the URL gives for 127.0.0.1.
    QTest::addColumn<bool>("trusted");
    QTest::addColumn<QString>("host");
    QTest::addColumn<TestHttpServer::Answer>("answer");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("response"); // empty: an error text, whose wording is Qt's

    const QByteArray block(64 * 1024, 'x');
    QTest::newRow("trusted certificate: the reply") << true << "127.0.0.1" << TestHttpServer::reply(200, R"({"code":201})")
                                                   << 200 << R"({"code":201})";
    QTest::newRow("untrusted certificate: refused") << false << "127.0.0.1"
                                                    << TestHttpServer::reply(200, R"({"code":201})") << 0 << "";
    QTest::newRow("certificate of another name: refused") << true << "localhost"
                                                          << TestHttpServer::reply(200, R"({"code":201})") << 0 << "";
    QTest::newRow("endless body: cut off at the cap")
        << true << "127.0.0.1" << TestHttpServer::endless("HTTP/1.1 200 OK\r\n\r\n", block) << 0
        << QString(int(QNetWorkProcess::kReplyLimit), QLatin1Char('x'));
}

void tst_QNetWorkProcess::tls()
{
    QFETCH(bool, trusted);
    QFETCH(QString, host);
    QFETCH(TestHttpServer::Answer, answer);
    QFETCH(int, status);
    QFETCH(QString, response);

    static int row = 0;
    const QString path = QStringLiteral("/tls/%1/").arg(++row);
    m_tlsServer.setAnswer(path, answer);
    const QSslConfiguration original = QSslConfiguration::defaultConfiguration();
    if (trusted) {
        QSslConfiguration trusting = original;
        // The test certificate joins the CA list of a copy, and the copy becomes the default the
        // library reads.
        trusting.setCaCertificates(original.caCertificates() << m_tlsCertificate);
        QSslConfiguration::setDefaultConfiguration(trusting);
    }

    const MeasuredGet get = measuredGet(QNetWorkProcess::shareInstance(m_tmp.path()),
                                        QStringLiteral("https://%1:%2%3").arg(host).arg(m_tlsServer.port()).arg(path));
    // Restored before any check, since a failing QVERIFY returns at once and would leave later
    // rows trusting the certificate.
    QSslConfiguration::setDefaultConfiguration(original);
    QVERIFY(get.memoryReset);

    QCOMPARE(get.status, status);
    // An empty expected response means an error text, which must not carry the body.
    if (response.isEmpty())
        QVERIFY2(!get.response.isEmpty() && !get.response.contains(QLatin1String("code")), qPrintable(get.response));
    else
        QCOMPARE(get.response, response);
    QVERIFY2(get.waitedMs <= 3500, qPrintable(QString::number(get.waitedMs)));
    QVERIFY2(!kMemoryMeasured || get.grownKiB <= 32 * 1024, qPrintable(QString::number(get.grownKiB)));
    QTRY_COMPARE_WITH_TIMEOUT(m_tlsServer.openConnections(), 0, 1000);
}

void tst_QNetWorkProcess::connectionRefused()
{
    QTcpServer closed;
    // Port 0 picks a free port; closing the server leaves nothing listening there, so the
    // connection is refused.
    QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();

    QString response;
    int status = -1;
    QNetWorkProcess process(m_tmp.path());
    process.httpGET(QStringLiteral("http://127.0.0.1:%1/API/update_information/").arg(port), response, status);

    QCOMPARE(status, 0);
    // Qt's error text for a refused connection holds "refused".
    QVERIFY2(response.contains(QLatin1String("refused"), Qt::CaseInsensitive), qPrintable(response));
}

void tst_QNetWorkProcess::refusedUrlsMakeNoRequest_data()
{
    QTest::addColumn<QString>("url");

    // Host, port and path without a scheme, so the ftp row points at the live server.
    const QString base = QStringLiteral("127.0.0.1:%1/API/update_information/").arg(m_server.port());
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks") << QStringLiteral("  \t ");
    QTest::newRow("scheme without host") << QStringLiteral("http://");
    QTest::newRow("unclosed IPv6 bracket") << QStringLiteral("http://[::1/API/");
    QTest::newRow("local file") << QStringLiteral("file:///etc/hostname");
    QTest::newRow("other scheme") << QStringLiteral("ftp://") + base;
}

void tst_QNetWorkProcess::refusedUrlsMakeNoRequest()
{
    QFETCH(QString, url);

    const int requestsBefore = m_server.requests().size();
    QString response = QStringLiteral("stale");
    int status = -1;
    QNetWorkProcess process(m_tmp.path());
    process.httpGET(url, response, status);

    // Each URL is refused before anything is sent: status 0, "stale" replaced by an empty string,
    // the server's request count unchanged.
    QCOMPARE(status, 0);
    QCOMPARE(response, QString());
    QCOMPARE(m_server.requests().size(), requestsBefore);
}

QTEST_GUILESS_MAIN(tst_QNetWorkProcess)
#include "tst_QNetWorkProcess.moc"
