// The built program started as a user starts it, on an X server of the test's own (Xvfb):
// with a service that offers a newer version the question appears over the window (a
// screenshot goes into the build folder); with no service reachable the program starts, from an
// installed tree, without any box; with standard error a pipe nobody reads it starts all the same.
// Every run ends through File > Close (Ctrl+W) with status 0.

#include "TestHttpServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

namespace {

const QString kHostTitle = QStringLiteral("Brevalo Pressvane");
const QString kQuestionTitle = QStringLiteral("Software Update");

// A base on 127.0.0.1 where nothing listens.
QString refusingBase()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
}

} // namespace

class tst_DesktopStart : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void newerVersionAsksOverTheWindow();
    void unreachableServiceStartsWithoutABox();
    void errorPipeNobodyReadsEndsNothing();

private:
    QProcessEnvironment userEnvironment(const QString& home, const QString& serviceBase) const;
    QByteArray x11(const QString& tool, const QStringList& arguments);
    // Whether a window of exactly this name exists and is on screen.
    bool onScreen(const QString& name);
    bool sendKeys(const QString& window, const QString& keys);
    bool screenshot(const QString& name);

    QProcess m_xvfb;
    QString m_display;
};

void tst_DesktopStart::initTestCase()
{
    for (const char* tool : {"Xvfb", "xwininfo", "xdotool", "import"})
        QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(),
                 qPrintable(QStringLiteral("%1 is missing: run scripts/install-deps.sh").arg(QLatin1String(tool))));
    // Xvfb picks a free display number itself and writes it to its standard output. Without
    // -noreset the server resets whenever its last client leaves, and drops a client that
    // connects during the reset: each program started here follows such a last client.
    m_xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                                          QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                                          QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QVERIFY(m_xvfb.waitForStarted());
    QByteArray number;
    QTRY_VERIFY_WITH_TIMEOUT((number += m_xvfb.readAllStandardOutput()).contains('\n'), 30000);
    m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    QTRY_VERIFY_WITH_TIMEOUT(!x11(QStringLiteral("xwininfo"), {QStringLiteral("-root")}).isEmpty(), 30000);
}

void tst_DesktopStart::cleanupTestCase()
{
    m_xvfb.terminate();
    m_xvfb.waitForFinished();
}

QProcessEnvironment tst_DesktopStart::userEnvironment(const QString& home, const QString& serviceBase) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "LD_LIBRARY_PATH", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"})
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.insert(QStringLiteral("PRESSVANE_SERVICE_BASE"), serviceBase);
    return env;
}

QByteArray tst_DesktopStart::x11(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    process.setProcessEnvironment(env);
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QByteArray();
    return process.readAllStandardOutput();
}

bool tst_DesktopStart::onScreen(const QString& name)
{
    const QByteArray tree = x11(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
    if (!tree.contains('"' + name.toUtf8() + "\":"))
        return false;
    return x11(QStringLiteral("xwininfo"), {QStringLiteral("-name"), name}).contains("Map State: IsViewable");
}

bool tst_DesktopStart::sendKeys(const QString& window, const QString& keys)
{
    const QByteArray id = x11(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"),
                                                          QLatin1Char('^') + window + QLatin1Char('$')})
                              .trimmed();
    if (id.isEmpty() || id.contains('\n'))
        return false;
    x11(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QString::fromLatin1(id)});
    // Typed keys go to the window that has the keyboard.
    QElapsedTimer waited;
    waited.start();
    while (x11(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}).trimmed() != id) {
        if (waited.elapsed() > 30000)
            return false;
        QTest::qWait(50);
    }
    QProcess typing;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    typing.setProcessEnvironment(env);
    typing.start(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
    return typing.waitForFinished(30000) && typing.exitCode() == 0;
}

// Saves the whole screen into the build folder and checks that it shows something.
bool tst_DesktopStart::screenshot(const QString& name)
{
    const QString path = QStringLiteral(PRESSVANE_SCREENSHOT_DIR "/") + name;
    QFile::remove(path);
    x11(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path});
    const QImage image(path);
    if (image.size() != QSize(1280, 1024))
        return false;
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 8)
        for (int x = 0; x < image.width(); x += 8)
            colours.insert(image.pixel(x, y));
    return colours.size() > 4;
}

void tst_DesktopStart::newerVersionAsksOverTheWindow()
{
    TestHttpServer service;
    QVERIFY(service.start());
    service.setAnswer(QStringLiteral("/API/update_information/"),
                      TestHttpServer::reply(200, R"({"code":400,"msg":"","version":"5.4.0",)"
                                                 R"("download_url":"https://downloads.example/p.dmg"})"));
    QTemporaryDir home;
    QProcess program;
    program.setProcessEnvironment(userEnvironment(home.path(), service.base()));
    program.start(QStringLiteral(PRESSVANE_PROGRAM), QStringList());
    QVERIFY(program.waitForStarted());

    QTRY_VERIFY_WITH_TIMEOUT(onScreen(kQuestionTitle), 60000);
    QVERIFY(onScreen(kHostTitle));
    QVERIFY(screenshot(QStringLiteral("startup-update-question.png")));
    QVERIFY(service.requests().filter(QStringLiteral("/API/update_information/?product_id=22&version=5.3.0")).size()
            == 1);

    // No, by the keyboard: the box goes, the program runs on; then File > Close ends it.
    QVERIFY(sendKeys(kQuestionTitle, QStringLiteral("Escape")));
    QTRY_VERIFY_WITH_TIMEOUT(!onScreen(kQuestionTitle), 30000);
    QCOMPARE(program.state(), QProcess::Running);
    QVERIFY(sendKeys(kHostTitle, QStringLiteral("ctrl+w")));
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);

    const QByteArray log = program.readAllStandardError();
    const int exec = log.indexOf("QApplication exec");
    QVERIFY2(exec >= 0 && log.indexOf("checkUpdate resultCode: 400") > exec, log.constData());
}

void tst_DesktopStart::unreachableServiceStartsWithoutABox()
{
    // Installed as a user installs it; the program finds its library beside it.
    QTemporaryDir prefix;
    QProcess install;
    install.start(QStringLiteral(PRESSVANE_CMAKE),
                  {QStringLiteral("--install"), QStringLiteral(PRESSVANE_BUILD_DIR), QStringLiteral("--prefix"),
                   prefix.path()});
    QVERIFY(install.waitForFinished(120000));
    QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());
    const QString installed = prefix.filePath(QStringLiteral("bin/Pressvane"));
    QVERIFY(QFile::exists(installed));

    QTemporaryDir home;
    QProcess program;
    program.setProcessEnvironment(userEnvironment(home.path(), refusingBase()));
    program.start(installed, QStringList());
    QVERIFY(program.waitForStarted());

    QByteArray log;
    QTRY_VERIFY_WITH_TIMEOUT((log += program.readAllStandardError()).contains("checkUpdate resultCode: 0"), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(onScreen(kHostTitle), 30000);
    QVERIFY(!onScreen(kQuestionTitle));
    QVERIFY(screenshot(QStringLiteral("startup-no-service.png")));

    // The host window: 46 pixels taller than the 500 x 520 main window, centred on the screen.
    const QByteArray host = x11(QStringLiteral("xwininfo"), {QStringLiteral("-name"), kHostTitle}).simplified();
    for (const char* line : {"Absolute upper-left X: 390", "Absolute upper-left Y: 229", "Width: 500", "Height: 566"})
        QVERIFY2(host.contains(line), host.constData());

    // The library the loader took is the installed one.
    QFile maps(QStringLiteral("/proc/%1/maps").arg(program.processId()));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    QVERIFY(mapped.contains(QDir(prefix.filePath(QStringLiteral("lib"))).canonicalPath().toUtf8()
                            + "/libServiceLink.so.1"));

    // A box would hold the keyboard: Ctrl+W reaching the window shows there is none.
    QVERIFY(sendKeys(kHostTitle, QStringLiteral("ctrl+w")));
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

void tst_DesktopStart::errorPipeNobodyReadsEndsNothing()
{
    // Started with standard error a pipe whose reader has gone, as at the end of a pipeline that
    // ended: every log line is echoed there, up to the ones written as the window closes.
    int pipeFds[2];
    QVERIFY(::pipe2(pipeFds, O_CLOEXEC) == 0);
    QTemporaryDir home;
    QProcess program;
    program.setProcessEnvironment(userEnvironment(home.path(), refusingBase()));
    program.setStandardErrorFile(QStringLiteral("/proc/self/fd/%1").arg(pipeFds[1]));
    program.start(QStringLiteral(PRESSVANE_PROGRAM), QStringList());
    const bool started = program.waitForStarted();
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    QVERIFY(started);

    QTRY_VERIFY_WITH_TIMEOUT(onScreen(kHostTitle), 30000);
    QVERIFY(sendKeys(kHostTitle, QStringLiteral("ctrl+w")));
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

QTEST_GUILESS_MAIN(tst_DesktopStart)
#include "tst_DesktopStart.moc"
