#include "MessageCapture.h"
#include "QNetWorkProcess.h"
#include "StreamCapture.h"
#include "TestHttpServer.h"

#include <QElapsedTimer>
#include <QSslSocket>
#include <QTcpServer>
#include <QtTest>

Q_DECLARE_METATYPE(TestHttpServer::Answer)

class tst_QNetWorkProcess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void constructorLines();
    void shareInstanceKeepsTheFirst();
    void httpGET_data();
    void httpGET();
    void connectionRefused();
    void refusedUrlsMakeNoRequest_data();
    void refusedUrlsMakeNoRequest();

private:
    TestHttpServer m_server;
    QTemporaryDir m_tmp;
};

void tst_QNetWorkProcess::initTestCase()
{
    QVERIFY(m_server.start());
}

void tst_QNetWorkProcess::constructorLines()
{
    const QString ssl = QSslSocket::sslLibraryBuildVersionString();
    const bool supported = QSslSocket::supportsSsl();

    QStringList messages;
    QByteArray printed;
    {
        MessageCapture capture;
        StreamCapture out(stdout);
        QNetWorkProcess process(m_tmp.path());
        printed = out.finish();
        messages = capture.messages();
    }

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

    const QByteArray limit(QNetWorkProcess::kReplyLimit, 'x');
    using S = TestHttpServer;
    const int bounded = QNetWorkProcess::kTimeLimitMs + 3000;

    QTest::newRow("200 returns the body") << S::reply(200, R"({"code":201})") << 200 << R"({"code":201})"
                                          << false << false << 0 << bounded;
    QTest::newRow("UTF-8 body is decoded") << S::reply(200, R"({"msg":"déjà 更新"})") << 200
                                           << QString::fromUtf8(R"({"msg":"déjà 更新"})") << false << false << 0
                                           << bounded;
    QTest::newRow("body cut at the first NUL byte")
        << S::reply(200, QByteArray("{\"code\":201}\0{\"code\":400}", 25)) << 200 << R"({"code":201})" << false
        << false << 0 << bounded;
    QTest::newRow("empty 204") << S::reply(204, "") << 204 << "" << false << false << 0 << bounded;

    S::Answer redirect;
    redirect.raw = "HTTP/1.1 302 Found\r\nLocation: /elsewhere/\r\nContent-Length: 5\r\nConnection: close\r\n\r\nmoved";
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

    QTest::newRow("silent server: status 0 after the limit, connection dropped")
        << S::silence() << 0 << "" << false << true << 2800 << bounded;

    S::Answer stalled;
    stalled.raw = "HTTP/1.1 200 OK\r\nContent-Length: 40\r\nConnection: close\r\n\r\n{\"code\":";
    stalled.hold = true;
    QTest::newRow("200 headers but body stalls: no answer") << stalled << 0 << R"({"code":)" << false << true
                                                            << 2800 << bounded;

    S::Answer broken;
    broken.raw = "HTTP/1.1 200 OK\r\nContent-Length: 40\r\nConnection: close\r\n\r\n{\"code\":";
    QTest::newRow("200 headers, then the server closes early: no answer") << broken << 0 << "" << true << false
                                                                           << 0 << bounded;

    QTest::newRow("body of exactly the limit is whole") << S::reply(200, limit) << 200 << QString::fromLatin1(limit)
                                                        << false << false << 0 << bounded;

    S::Answer tooLong = S::reply(200, limit + "yyyy");
    tooLong.hold = true;
    QTest::newRow("longer body is cut off at the limit") << tooLong << 0 << QString::fromLatin1(limit) << false
                                                         << true << 0 << bounded;

    // Reading stops at the limit, without waiting for the rest of a long stream.
    S::Answer endless;
    endless.raw = "HTTP/1.1 200 OK\r\nContent-Length: 1073741824\r\n\r\n" + limit + limit;
    endless.hold = true;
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
    const QString path = QStringLiteral("/row/%1/").arg(++row);
    m_server.setAnswer(path, answer);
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
    if (errorText) {
        QVERIFY(!gotResponse.isEmpty());
        QVERIFY2(!gotResponse.contains(QLatin1String("secret")), qPrintable(gotResponse));
        QVERIFY2(!gotResponse.contains(QLatin1String("code")), qPrintable(gotResponse));
    } else {
        QCOMPARE(gotResponse.size(), response.size());
        QCOMPARE(gotResponse, response);
    }

    // Exactly one request went out, as a JSON GET with the query as given.
    QCOMPARE(m_server.requests().size(), requestsBefore + 1);
    QVERIFY(m_server.requests().constLast().endsWith(QLatin1String("/?product_id=22&version=5.3.0")));
    QVERIFY(m_server.lastHeaders().contains("content-type: application/json"));

    QVERIFY2(waited >= leastWaitMs, qPrintable(QString::number(waited)));
    QVERIFY2(waited < mostWaitMs, qPrintable(QString::number(waited)));

    if (dropped) {
        QTRY_COMPARE(m_server.droppedByClient(), droppedBefore + 1);
    }
}

void tst_QNetWorkProcess::connectionRefused()
{
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();

    QString response;
    int status = -1;
    QNetWorkProcess process(m_tmp.path());
    process.httpGET(QStringLiteral("http://127.0.0.1:%1/API/update_information/").arg(port), response, status);

    QCOMPARE(status, 0);
    QVERIFY2(response.contains(QLatin1String("refused"), Qt::CaseInsensitive), qPrintable(response));
}

void tst_QNetWorkProcess::refusedUrlsMakeNoRequest_data()
{
    QTest::addColumn<QString>("url");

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

    QCOMPARE(status, 0);
    QCOMPARE(response, QString());
    QCOMPARE(m_server.requests().size(), requestsBefore);
}

QTEST_GUILESS_MAIN(tst_QNetWorkProcess)
#include "tst_QNetWorkProcess.moc"
