// ServiceLink as the program meets it: the shared library loaded by a separate program
// (servicelink_driver) that the tests start, against a local web service.

#include "TestHttpServer.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSslSocket>
#include <QSysInfo>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

// Registered as a metatype so Answer can serve as a QTest data column.
Q_DECLARE_METATYPE(TestHttpServer::Answer)

namespace {

// The two paths the library requests under the base. Each test sets the server's answer for them.
const QString g_updatePath = QStringLiteral("/API/update_information/");
const QString g_installPath = QStringLiteral("/API/install_success/");

// What one driver run left behind. exitCode stays -1 when the driver did not finish in time.
struct Run {
    QByteArrayList out; // standard output, line by line
    QByteArray err;     // debug messages, one per line
    int exitCode = -1;
};

// A base on 127.0.0.1 where nothing listens.
QString refusingBase()
{
    // Port 0 lets the system pick a free port. The probe closes when it goes out of scope, so
    // connections to that port are refused.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
}

// Starts the driver with the folder, product id "22", the version and then the step names. The
// base URL travels in the environment, so each run can aim at the test server or at a refusing
// port.
Run runDriver(const QString& base, const QString& configDir, const QStringList& steps,
              const QString& version = QStringLiteral("5.3.0"))
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PRESSVANE_SERVICE_BASE"), base);
    // Reduces each debug message to its bare text, so `err` can be searched for exact strings.
    env.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{message}"));

    QProcess driver;
    driver.setProcessEnvironment(env);
    driver.start(QStringLiteral(SERVICELINK_DRIVER),
                 QStringList{configDir, QStringLiteral("22"), version} + steps);
    Run run;
    // After 60 seconds the driver is killed and an empty Run comes back. Its exitCode of -1 then
    // fails the tests' check for 0.
    if (!driver.waitForFinished(60000)) {
        driver.kill();
        driver.waitForFinished();
        return run;
    }
    run.exitCode = driver.exitCode();
    QByteArray out = driver.readAllStandardOutput();
    // Without the chop, the final newline would split into an empty last element, and constLast
    // would not be the last printed line.
    if (out.endsWith('\n')) {
        out.chop(1);
    }
    run.out = out.split('\n');
    run.err = driver.readAllStandardError();
    return run;
}

// The three lines the library prints when its network object is built. The SSL values are taken in
// this process, so they match only when the driver uses the same Qt build.
QByteArrayList constructorLines()
{
    return {"QNetWorkProcess::QNetWorkProcess()",
            "QSslSocket=" + QSslSocket::sslLibraryBuildVersionString().toUtf8(),
            QByteArray("OpenSSL support:") + (QSslSocket::supportsSsl() ? "1" : "0")};
}

// Reads the device_id query item from a full URL.
QString deviceIdOf(const QString& target)
{
    return QUrlQuery(QUrl(target)).queryItemValue(QStringLiteral("device_id"));
}

} // namespace

class tst_ServiceLink : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void checkVersionUpdate_data();
    void checkVersionUpdate();
    void unreachableServiceGivesZero();
    void firstAndLaterStarts_data();
    void firstAndLaterStarts();
    void queryBeforeInitSendsEmptyValues_data();
    void queryBeforeInitSendsEmptyValues();

private:
    TestHttpServer m_server;
};

void tst_ServiceLink::initTestCase()
{
    QVERIFY(QFileInfo(QStringLiteral(SERVICELINK_DRIVER)).isExecutable());
    QVERIFY(m_server.start());
}

void tst_ServiceLink::checkVersionUpdate_data()
{
    // What the driver prints for the query; the caller's own values are "keep-version" and
    // "keep-url". `logged` must appear among the debug messages.
    QTest::addColumn<TestHttpServer::Answer>("answer");
    QTest::addColumn<QByteArray>("printed");
    QTest::addColumn<QByteArray>("logged");

    using S = TestHttpServer;
    // The caller's own values are printed last. They survive every reply except a 400 with its
    // fields.
    const QByteArray keep = " keep-version keep-url";

    // The printed form is "driver: query", then 1 or 0 for the return value, the code, the version
    // and the URL.
    QTest::newRow("201: running version is the newest") << S::reply(200, R"({"code":201,"msg":"ok"})")
                                                        << "driver: query 1 201" + keep << QByteArray();
    QTest::newRow("400: newer version with its link")
        << S::reply(200, R"({"code":400,"version":"5.4.0","download_url":"https://dl.example/p.dmg"})")
        << QByteArray("driver: query 1 400 5.4.0 https://dl.example/p.dmg") << QByteArray();
    // Missing fields become empty strings, which leaves two trailing spaces after "400".
    QTest::newRow("400 without version and link offers empty values") << S::reply(200, R"({"code":400})")
                                                                       << QByteArray("driver: query 1 400  ") << QByteArray();
    QTest::newRow("400 without link") << S::reply(200, R"({"code":400,"version":"5.4.0"})")
                                      << QByteArray("driver: query 1 400 5.4.0 ") << QByteArray();
    // Only a JSON string is taken as the version; the number 5.4 gives an empty one, while the
    // link is still taken.
    QTest::newRow("400 with a version that is not a string")
        << S::reply(200, R"({"code":400,"version":5.4,"download_url":"https://dl.example/p.dmg"})")
        << QByteArray("driver: query 1 400  https://dl.example/p.dmg") << QByteArray();
    // A 200 code returns false; the service's msg reaches the debug log in quotes.
    QTest::newRow("200: the service's message is logged")
        << S::reply(200, R"({"code":200,"msg":"maintenance tonight"})") << "driver: query 0 200" + keep
        << QByteArray("\"maintenance tonight\"");
    QTest::newRow("403 in a 200 reply") << S::reply(200, R"({"code":403})") << "driver: query 0 403" + keep
                                        << QByteArray();
    QTest::newRow("other code") << S::reply(200, R"({"code":500,"version":"9.9"})") << "driver: query 0 500" + keep
                                << QByteArray();
    // The code must be a JSON integer. Both "201" as a string and 400.5 read as 0, and the 400.5
    // row takes no version either.
    QTest::newRow("code as a string reads as 0") << S::reply(200, R"({"code":"201"})")
                                                 << "driver: query 0 0" + keep << QByteArray();
    QTest::newRow("fractional code reads as 0") << S::reply(200, R"({"code":400.5,"version":"5.4.0"})")
                                                << "driver: query 0 0" + keep << QByteArray();
    QTest::newRow("code missing") << S::reply(200, R"({"msg":"hello"})") << "driver: query 0 0" + keep
                                  << QByteArray();
    QTest::newRow("JSON array") << S::reply(200, R"([{"code":201}])") << "driver: query 0 0" + keep
                                << QByteArray();
    QTest::newRow("not JSON, reply text logged") << S::reply(200, "<html>busy</html>")
                                                 << "driver: query 0 0" + keep << QByteArray("\"<html>busy</html>\"");
    QTest::newRow("truncated JSON") << S::reply(200, R"({"code":201)") << "driver: query 0 0" + keep
                                    << QByteArray();
    // An explicit length of 21 is needed: 12 bytes of object, the NUL and "trailing". A plain
    // literal would end at the NUL.
    QTest::newRow("NUL after the object: the object counts")
        << S::reply(200, QByteArray("{\"code\":201}\0trailing", 21)) << "driver: query 1 201" + keep << QByteArray();
    // The literal is split because "\0201" would read as the octal escape \020 followed by "1".
    // The length is 8 + 1 + 4 = 13 bytes.
    QTest::newRow("NUL inside the object") << S::reply(200, QByteArray("{\"code\":\0" "201}", 13))
                                           << "driver: query 0 0" + keep << QByteArray();
    // An HTTP status other than 200 becomes the code, and the body is not read even when it holds
    // valid JSON.
    QTest::newRow("HTTP 403") << S::reply(403, R"({"code":201})", "Forbidden") << "driver: query 0 403" + keep
                              << QByteArray();
    QTest::newRow("HTTP 404") << S::reply(404, "{}", "Not Found") << "driver: query 0 404" + keep << QByteArray();

    // The body is the 12-byte object followed by 1 MiB of spaces, so it is just over the limit,
    // and the run expects 0 and 0.
    S::Answer tooLong = S::reply(200, R"({"code":201})" + QByteArray(1024 * 1024, ' '));
    tooLong.hold = true;
    QTest::newRow("reply over 1 MiB is cut off") << tooLong << "driver: query 0 0" + keep << QByteArray();
}

void tst_ServiceLink::checkVersionUpdate()
{
    QFETCH(TestHttpServer::Answer, answer);
    QFETCH(QByteArray, printed);
    QFETCH(QByteArray, logged);

    m_server.setAnswer(g_updatePath, answer);
    QTemporaryDir config;
    const Run run = runDriver(m_server.base(), config.path(), {QStringLiteral("query")});

    QCOMPARE(run.exitCode, 0);
    // Only the last line is compared, since the constructor lines come before it.
    QCOMPARE(run.out.constLast(), printed);
    if (!logged.isEmpty()) {
        QVERIFY2(run.err.contains(logged), run.err.constData());
    }
}

void tst_ServiceLink::unreachableServiceGivesZero()
{
    QTemporaryDir config;
    const Run run = runDriver(refusingBase(), config.path(), {QStringLiteral("query")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out.constLast(), QByteArray("driver: query 0 0 keep-version keep-url"));
}

// `installLine` is the response body followed by "code : " and the status. "%1" marks where Qt's
// error text stands instead of the body.
void tst_ServiceLink::firstAndLaterStarts_data()
{
    // How the service takes the install report, and the line the library prints for it.
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<TestHttpServer::Answer>("installAnswer");
    QTest::addColumn<QByteArray>("installLine");

    QTest::newRow("report accepted") << true << TestHttpServer::reply(200, R"({"code":200,"msg":"thanks"})")
                                     << QByteArray(R"(installSuccess response{"code":200,"msg":"thanks"}code : 200)");
    QTest::newRow("report refused with 403") << true << TestHttpServer::reply(403, "no", "Forbidden")
                                             << QByteArray("installSuccess response%1code : 403");
    QTest::newRow("service unreachable") << false << TestHttpServer::Answer()
                                         << QByteArray("installSuccess response%1code : 0");
}

void tst_ServiceLink::firstAndLaterStarts()
{
    QFETCH(bool, reachable);
    QFETCH(TestHttpServer::Answer, installAnswer);
    QFETCH(QByteArray, installLine);

    // With an unreachable base, the server's answers are set but never asked for.
    const QString base = reachable ? m_server.base() : refusingBase();
    m_server.setAnswer(g_installPath, installAnswer);
    m_server.setAnswer(g_updatePath, TestHttpServer::reply(200, R"({"code":201})"));
    const QByteArray answered = reachable ? "driver: query 1 201 keep-version keep-url"
                                          : "driver: query 0 0 keep-version keep-url";

    QTemporaryDir home;
    // A nested folder that does not exist yet, ending with "/". It is printed as it is in the
    // first-run line.
    const QString configDir = home.filePath(QStringLiteral("Library/Application Support/Brevalo/Config/"));
    const QStringList steps{QStringLiteral("init"), QStringLiteral("query")};

    // First start of 5.3.0: install report, then the update query.
    int requestsBefore = m_server.requests().size();
    const Run first = runDriver(base, configDir, steps);
    QCOMPARE(first.exitCode, 0);
    // Eight lines: the first-run line, three constructor lines, the report URL, the report result,
    // then the init and query results.
    QCOMPARE(first.out.size(), 8);
    QCOMPARE(first.out.at(0), "Is First Run:" + configDir.toUtf8() + "- 5.3.0");
    QCOMPARE(first.out.mid(1, 3), constructorLines());
    const QByteArray reportLine = first.out.at(4);
    QVERIFY2(reportLine.startsWith("installSuccess=" + base.toUtf8() + g_installPath.toUtf8()
                                   + "?product_id=22&version=5.3.0&device_id="),
             reportLine.constData());
    // The first "=" is the one after "installSuccess", so everything after it is the full URL with
    // its own query.
    const QString deviceId = deviceIdOf(QString::fromUtf8(reportLine.mid(reportLine.indexOf('=') + 1)));
    // The device id must be 32 lowercase hex digits.
    QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(deviceId).hasMatch(), qPrintable(deviceId));
    // The device id must not contain the machine's raw unique id.
    QVERIFY(!deviceId.contains(QString::fromLatin1(QSysInfo::machineUniqueId())));
    if (installLine.contains("%1")) {
        // Qt's error text stands where the body would.
        const QByteArray line = first.out.at(5);
        const int cut = installLine.indexOf("%1");
        QVERIFY2(line.startsWith(installLine.left(cut)) && line.endsWith(installLine.mid(cut + 2)),
                 line.constData());
        // The line must be longer than the template including its two "%1" bytes, so the error
        // text has at least three bytes.
        QVERIFY(line.size() > installLine.size());
    } else {
        QCOMPARE(first.out.at(5), installLine);
    }
    QCOMPARE(first.out.at(6), QByteArray("driver: init 1"));
    QCOMPARE(first.out.at(7), answered);
    QVERIFY(first.err.contains("checkFirskRun\n"));
    QVERIFY(first.err.contains("QSslSocket= \""));

    if (reachable) {
        const QStringList requests = m_server.requests().mid(requestsBefore);
        QCOMPARE(requests.size(), 2);
        // The report goes out before the update query, and both carry the same device id.
        QCOMPARE(requests.at(0), g_installPath + QStringLiteral("?product_id=22&version=5.3.0&device_id=") + deviceId);
        QCOMPARE(requests.at(1), g_updatePath + QStringLiteral("?product_id=22&version=5.3.0&device_id=") + deviceId);
    }

    // Second start of the same version: no report, whatever the first one's fate.
    requestsBefore = m_server.requests().size();
    const Run second = runDriver(base, configDir, steps);
    QCOMPARE(second.exitCode, 0);
    // On a later start, the record check prints "0" before the driver's init line. No report URL
    // or report result follows, however the first report fared.
    QCOMPARE(second.out, QByteArrayList({"0", "driver: init 0"}) + constructorLines() + QByteArrayList{answered});
    QVERIFY(!second.err.contains("checkFirskRun"));
    if (reachable) {
        QCOMPARE(m_server.requests().mid(requestsBefore),
                 QStringList{g_updatePath + QStringLiteral("?product_id=22&version=5.3.0&device_id=") + deviceId});
    }

    // Another version is a first run again, from the same machine.
    const Run other = runDriver(base, configDir, {QStringLiteral("init")}, QStringLiteral("5.2.0"));
    QCOMPARE(other.out.at(0), "Is First Run:" + configDir.toUtf8() + "- 5.2.0");
    QCOMPARE(other.out.at(4), "installSuccess=" + base.toUtf8() + g_installPath.toUtf8()
                                  + "?product_id=22&version=5.2.0&device_id=" + deviceId.toUtf8());
    QCOMPARE(other.out.constLast(), QByteArray("driver: init 1"));
}

void tst_ServiceLink::queryBeforeInitSendsEmptyValues_data()
{
    QTest::addColumn<QString>("baseSuffix");

    // Runs the same test with a base with and without a trailing "/".
    QTest::newRow("base as it is") << QString();
    QTest::newRow("base with a trailing slash") << QStringLiteral("/");
}

void tst_ServiceLink::queryBeforeInitSendsEmptyValues()
{
    QFETCH(QString, baseSuffix);

    m_server.setAnswer(g_updatePath, TestHttpServer::reply(200, R"({"code":201})"));
    m_server.setAnswer(g_installPath, TestHttpServer::reply(200, R"({"code":200})"));
    const int requestsBefore = m_server.requests().size();
    QTemporaryDir config;
    const Run run = runDriver(m_server.base() + baseSuffix, config.path(),
                              {QStringLiteral("query"), QStringLiteral("init")});

    QCOMPARE(run.exitCode, 0);
    const QStringList requests = m_server.requests().mid(requestsBefore);
    QCOMPARE(requests.size(), 2);
    // A query before init sends the product id, version and device id as empty values.
    QCOMPARE(requests.at(0), g_updatePath + QStringLiteral("?product_id=&version=&device_id="));
    QVERIFY(requests.at(1).startsWith(g_installPath + QStringLiteral("?product_id=22&version=5.3.0&device_id=")));

    // The endpoint is the base without its trailing slash, then the path.
    const QByteArray report = "installSuccess=" + m_server.base().toUtf8() + requests.at(1).toUtf8();
    QVERIFY2(run.out.contains(report), run.out.join('\n').constData());
    QCOMPARE(run.out.constLast(), QByteArray("driver: init 1"));
}

QTEST_GUILESS_MAIN(tst_ServiceLink)
#include "tst_ServiceLink.moc"
