// The window that hosts the main window: its geometry (a plain computation, fed numbers here),
// what createWindow builds around the real main window, its title, and its close path.

#include "MessageCapture.h"
#include "StreamCapture.h"
#include "MultiLanguage.h"
#include "NativeWindow.h"
#include "NativeWindowGeometry.h"
#include "ProductConstants.h"
#include "WindowCreator.h"
#include "mainwindow.h"

#include <QPointer>
#include <QScreen>
#include <QtTest>



// Checks the host window that createWindow builds once around the main window, along with the pure
// geometry computation behind it.
class tst_WindowHost : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void geometry_data();
    void geometry();
    void createWindowBuildsTheHost();
    void sizeLimits_data();
    void sizeLimits();
    void titleStaysTheProductName_data();
    void titleStaysTheProductName();
    void closingTheWindowEndsTheEventLoop();

private:
    // The host created in initTestCase; every test below works on that same window.
    NativeWindow* host() const { return m_creator->nativeWindow(); }

    // Created once and never deleted, because the host must live until the process ends.
    WindowCreator* m_creator = nullptr;
    // The messages logged during createWindow, kept so createWindowBuildsTheHost can check the
    // order of its steps.
    QStringList m_createLog;
};

void tst_WindowHost::initTestCase()
{
    // As the program does: the main window is shown, then put into its host, once. The host
    // lives until the process ends.
    MainWindow::m_instance = MainWindow::instance();
    MainWindow::m_instance->show();
    // Captures only what createWindow logs, and not the output of later tests.
    MessageCapture messages;
    m_creator = new WindowCreator;
    m_creator->createWindow(MainWindow::m_instance);
    m_createLog = messages.messages();
}

void tst_WindowHost::geometry_data()
{
    // Worked through for the first row: the frame is 46 taller than the main window, 520 + 46 =
    // 566, with the same width of 500. It is centred on the screen: x = (1920 − 500) / 2 = 710 and
    // y = (1080 − 566) / 2 = 257. The minimum frame height is 400 + 46 = 446, and the maximum is
    // the screen's height.
    QTest::addColumn<QRectF>("screen");
    QTest::addColumn<double>("titleBar");
    QTest::addColumn<QSizeF>("mainWindow");
    QTest::addColumn<double>("minimumHeight");
    QTest::addColumn<QRectF>("content");
    QTest::addColumn<QSizeF>("frame");
    QTest::addColumn<QSizeF>("minFrame");
    QTest::addColumn<QSizeF>("maxFrame");

    const QRectF fullHd(0, 0, 1920, 1080);
    QTest::newRow("title bar outside the window (this platform): content 500 x 566")
        << fullHd << 0.0 << QSizeF(500, 520) << 400.0 << QRectF(710, 257, 500, 566) << QSizeF(500, 566)
        << QSizeF(500, 446) << QSizeF(500, 1080);
    // The content is the frame less the title bar, 566 − 28 = 538, centred on its own height:
    // (1080 − 538) / 2 = 271.
    QTest::newRow("28-point title bar: content 538 high, frame still 566")
        << fullHd << 28.0 << QSizeF(500, 520) << 400.0 << QRectF(710, 271, 500, 538) << QSizeF(500, 566)
        << QSizeF(500, 446) << QSizeF(500, 1080);
    // The screen's origin is added: x = 1920 + (1280 − 500) / 2 = 2310 and y = (1024 − 566) / 2 =
    // 229.
    QTest::newRow("screen beside the first one")
        << QRectF(1920, 0, 1280, 1024) << 0.0 << QSizeF(500, 520) << 400.0 << QRectF(2310, 229, 500, 566)
        << QSizeF(500, 566) << QSizeF(500, 446) << QSizeF(500, 1024);
    // Here 700 + 46 = 746, so y = (900 − 746) / 2 = 77 and x = (1440 − 500) / 2 = 470.
    QTest::newRow("taller main window on a smaller screen")
        << QRectF(0, 0, 1440, 900) << 0.0 << QSizeF(500, 700) << 400.0 << QRectF(470, 77, 500, 746)
        << QSizeF(500, 746) << QSizeF(500, 446) << QSizeF(500, 900);
    QTest::newRow("other minimum height")
        << QRectF(0, 0, 800, 600) << 0.0 << QSizeF(500, 520) << 300.0 << QRectF(150, 17, 500, 566)
        << QSizeF(500, 566) << QSizeF(500, 346) << QSizeF(500, 600);
}

void tst_WindowHost::geometry()
{
    QFETCH(QRectF, screen);
    QFETCH(double, titleBar);
    QFETCH(QSizeF, mainWindow);
    QFETCH(double, minimumHeight);
    QFETCH(QRectF, content);
    QFETCH(QSizeF, frame);
    QFETCH(QSizeF, minFrame);
    QFETCH(QSizeF, maxFrame);

    // compute needs no window: it takes the screen, the title bar height, the main window's size
    // and the minimum height, and returns the four values compared.
    const NativeWindowGeometry geometry = NativeWindowGeometry::compute(screen, titleBar, mainWindow, minimumHeight);
    QCOMPARE(geometry.contentRect, content);
    QCOMPARE(geometry.frameSize, frame);
    QCOMPARE(geometry.minFrameSize, minFrame);
    QCOMPARE(geometry.maxFrameSize, maxFrame);
}

void tst_WindowHost::createWindowBuildsTheHost()
{
    // The expected numbers below assume this 800 × 600 primary screen.
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 800, 600));

    QStringList steps;
    // Only the four step names are kept from the log, so other lines cannot disturb the comparison
    // of their order.
    for (const QString& line : qAsConst(m_createLog)) {
        if (QStringList{"createWindow", "initWithContentRect", "setTitlebarHeight", "setDelegate"}.contains(line))
            steps << line;
    }
    QCOMPARE(steps, (QStringList{"createWindow", "initWithContentRect", "setTitlebarHeight", "setDelegate"}));

    // 46 points taller than the 500 x 520 main window, centred on the 800 x 600 screen.
    QCOMPARE(host()->frame(), QRectF(150, 17, 500, 566));
    QCOMPARE(host()->geometry(), QRect(150, 17, 500, 566));
    // The limits follow geometry_data: 400 + 46 = 446 high at least, and at most the screen's 600.
    QCOMPARE(host()->minimumSize(), QSize(500, 446));
    QCOMPARE(host()->maximumSize(), QSize(500, 600));
    QCOMPARE(host()->windowTitle(), g_product_name);
    QCOMPARE(host()->backgroundColor().name(), QStringLiteral("#eff4f7"));
    QCOMPARE(host()->palette().color(QPalette::Window).name(), QStringLiteral("#eff4f7"));
    QVERIFY(host()->titlebarAppearsTransparent());
    QCOMPARE(host()->titlebarHeight(), 0.0); // the system is no 10.15 or later: no height set
    QCOMPARE(host()->collectionBehavior(), 256u);
    QCOMPARE(host()->appearance(), NativeWindow::Appearance::Aqua);
    QVERIFY(host()->delegate() != nullptr);
    const Qt::WindowFlags flags = host()->windowFlags();
    for (Qt::WindowType hint : {Qt::WindowTitleHint, Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
                                Qt::WindowMaximizeButtonHint})
        QVERIFY(flags.testFlag(hint));

    // The main window lives inside the host and fills it.
    MainWindow* main = MainWindow::m_instance;
    QCOMPARE(host()->contentView(), main);
    QCOMPARE(main->parentWidget(), host());
    QCOMPARE(main->window(), host());
    QVERIFY(host()->isVisible());
    QVERIFY(main->isVisible());
    // The main window fills the host from its corner.
    QCOMPARE(main->geometry(), QRect(0, 0, 500, 566));
    // Activation can arrive after the event loop has run, so the comparison is retried.
    QTRY_COMPARE(QApplication::activeWindow(), host());
}

void tst_WindowHost::sizeLimits_data()
{
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QSize>("got");
    // The width is held at 500 and the height is clamped between 446 and 600.
    QTest::newRow("wider and lower than allowed") << QSize(700, 300) << QSize(500, 446);
    QTest::newRow("narrower and higher than the screen") << QSize(300, 2000) << QSize(500, 600);
    QTest::newRow("a height in between") << QSize(500, 480) << QSize(500, 480);
}

void tst_WindowHost::sizeLimits()
{
    QFETCH(QSize, asked);
    QFETCH(QSize, got);
    host()->resize(asked);
    QCOMPARE(host()->size(), got);
    // Restores the size createWindow gave, for the tests that follow.
    host()->resize(500, 566);
}

void tst_WindowHost::titleStaysTheProductName_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("German") << 5;
    QTest::newRow("Japanese") << 7;
    QTest::newRow("English") << 1;
}

void tst_WindowHost::titleStaysTheProductName()
{
    QFETCH(int, language);
    // The title is first set to something else, yet after the language switch it must read the
    // product name.
    host()->setTitle(QStringLiteral("something else"));
    MultiLanguage::instance()->languageSwitch(language);
    QCOMPARE(host()->windowTitle(), g_product_name);
}

// Last: once quit, the process's event loops end until a new application loop starts.
void tst_WindowHost::closingTheWindowEndsTheEventLoop()
{
    // QPointer becomes null if the window is deleted, which lets the test tell a close that
    // destroys the window from one that only hides it.
    QPointer<NativeWindow> window = host();
    MessageCapture messages;
    StreamCapture systemLog(stderr); // the system log's copy of each line goes there
    bool closed = true;
    // Runs once the event loop below has started; closed records what close returned.
    QTimer::singleShot(0, window, [&closed, window] { closed = window->close(); });
    // If the close has no effect the loop would never end, so after 10 seconds it exits with 1 and
    // the result check fails.
    QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(1); }); // the close did nothing
    // A result of 0 means the loop ended through the close path and not through the timer.
    const int result = QApplication::exec();
    const QByteArray errorOutput = systemLog.finish();

    QCOMPARE(result, 0);
    QVERIFY(!closed); // refused: the window is hidden, not closed
    QVERIFY(window);
    QVERIFY(!window->isVisible());
    // The hidden host still holds the main window.
    QCOMPARE(MainWindow::m_instance->parentWidget(), window.data());
    QVERIFY2(errorOutput.contains("windowShouldClose called"), errorOutput.constData());
    // The line goes to the system log only, not through the program's own log.
    QVERIFY(messages.matching(QStringLiteral("windowShouldClose")).isEmpty());
}

QTEST_MAIN(tst_WindowHost)
#include "tst_WindowHost.moc"
