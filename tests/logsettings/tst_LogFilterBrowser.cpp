/*
 * The test writes nine messages of mixed types through Logger, with the clock held fixed, and
 * keeps the bytes of the resulting hour file and each line's class letter in order. Each filter
 * row copies those bytes into a temporary page and appends a script that sets typeSelect to every
 * chosen value in turn and calls selectType. Chromium's dumped DOM is then parsed for every div's
 * class and inline style. The row passes when these match, line by line, what the choices should
 * leave showing.
 */
#include "LogTestSupport.h"
#include "Logger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

// The log file as a person reads it: a copy of it, with the type filter chosen by a small script
// appended to its end, opened in headless Chromium; the page as the browser leaves it is checked.
class tst_LogFilterBrowser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void filter_data();
    void filter();

private:
    QString m_chromium;
    QByteArray m_log;      // the written log file
    QStringList m_written; // class letters of the lines in the file, in order
};

void tst_LogFilterBrowser::initTestCase()
{
    // findExecutable searches PATH and returns an empty string when nothing is found.
    m_chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    QVERIFY2(!m_chromium.isEmpty(), "Chromium is missing: run scripts/install-deps.sh");

    // The clock must be set before initLog, so that every line gets the stamp 2024-05-01 14:05:09
    // and lands in the file read below.
    Logger::setClock(LogTest::clock);
    // The log folder is this path under the home folder, and at most 100 files are kept in it.
    Logger::initLog(QStringLiteral("/Log/"), 100, true);
    {
        // Standard error is captured for the block, so the handler's plain echo of each message
        // stays out of the test output.
        StreamCapture quiet(stderr);
        // Debug and warning messages appear three times each, info twice and critical once, so
        // each single choice leaves a mix of shown and hidden lines. No fatal message is sent,
        // because qFatal would end the process.
        const QList<QPair<QtMsgType, char>> kinds = {
            {QtDebugMsg, 'd'}, {QtWarningMsg, 'w'}, {QtInfoMsg, 'i'}, {QtCriticalMsg, 'c'}, {QtWarningMsg, 'w'},
            {QtDebugMsg, 'd'}, {QtDebugMsg, 'd'},  {QtInfoMsg, 'i'}, {QtWarningMsg, 'w'},
        };
        QMessageLogger logger;
        for (const auto& kind : kinds) {
            // The <b> tags are written escaped, so the dumped DOM holds no elements other than the
            // handler's divs for the regular expression to find.
            const QString text = QStringLiteral("line %1 <b>not bold</b>").arg(m_written.size());
            switch (kind.first) {
            case QtDebugMsg: logger.debug().noquote() << text; break;
            case QtInfoMsg: logger.info().noquote() << text; break;
            case QtWarningMsg: logger.warning().noquote() << text; break;
            default: logger.critical().noquote() << text; break;
            }
            // All messages come from this one thread, so the recorded letters follow the order of
            // the lines in the file.
            m_written << QString(QLatin1Char(kind.second));
        }
    }
    m_log = LogTest::readAll(Logger::gLogDir + QStringLiteral("/2024-05-01_14_log.html"));
    QVERIFY(!m_log.isEmpty());
}

void tst_LogFilterBrowser::filter_data()
{
    QTest::addColumn<QStringList>("choices"); // values chosen in the type filter, in turn
    QTest::addColumn<QString>("shown");       // the class letter left displayed, or "all"

    // With no choice, the script only looks up the select and never calls selectType, so no div
    // gets an inline style.
    QTest::newRow("as opened, every line shows") << QStringList() << "all";
    QTest::newRow("Debug") << QStringList{"d"} << "d";
    QTest::newRow("Info") << QStringList{"i"} << "i";
    QTest::newRow("Warning") << QStringList{"w"} << "w";
    QTest::newRow("Critical") << QStringList{"c"} << "c";
    // No line has class f, so every line is hidden.
    QTest::newRow("Fatal, with no fatal line, shows none") << QStringList{"f"} << "f";
    QTest::newRow("Warning then All shows every line again") << QStringList{"w", "a"} << "all";
}

void tst_LogFilterBrowser::filter()
{
    QFETCH(QStringList, choices);
    QFETCH(QString, shown);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The script follows the last div, so the browser runs it only after every log line has been
    // parsed.
    QByteArray script = "<script>\nvar typeSelect = document.getElementById(\"typeSelect\");\n";
    for (const QString& value : choices)
        script += "typeSelect.value = \"" + value.toLatin1() + "\";\nselectType();\n";
    script += "</script>\n";
    const QString page = dir.filePath(QStringLiteral("log.html"));
    QFile file(page);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Comparing the count of bytes written against the full length catches a short write.
    QVERIFY(file.write(m_log + script) == m_log.size() + script.size());
    file.close();

    QProcess chromium;
    // --dump-dom prints the DOM to standard output once the page has loaded. A profile in the
    // row's temporary folder gives every run a fresh profile, and the other flags keep the browser
    // from network work and first-run work.
    chromium.start(m_chromium, {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
                                QStringLiteral("--disable-gpu"), QStringLiteral("--disable-quic"),
                                QStringLiteral("--no-first-run"), QStringLiteral("--disable-background-networking"),
                                QStringLiteral("--disable-component-update"), QStringLiteral("--disable-sync"),
                                QStringLiteral("--user-data-dir=") + dir.filePath(QStringLiteral("profile")),
                                QStringLiteral("--dump-dom"), QUrl::fromLocalFile(page).toString()});
    // On a timeout the process is killed and waited for again before the test fails, so no browser
    // is left running.
    if (!chromium.waitForFinished(60000)) {
        chromium.kill();
        chromium.waitForFinished();
        QFAIL("Chromium did not finish within a minute");
    }
    // Only the last 2000 bytes of the browser's error output are kept for the failure message.
    const QByteArray errors = chromium.readAllStandardError().right(2000);
    QVERIFY2(chromium.exitStatus() == QProcess::NormalExit && chromium.exitCode() == 0, errors.constData());
    const QString dom = QString::fromUtf8(chromium.readAllStandardOutput());

    // Each line as "letter:inline style". Once the filter has been chosen every line carries its
    // display; before that none does.
    QStringList lines;
    // The first capture is the class letter. The second is the style attribute that selectType
    // gives a div, which is empty when the div has no such attribute.
    const QRegularExpression div(QStringLiteral("<div class=\"([a-z])\"(?: style=\"([^\"]*)\")?>"));
    for (auto match = div.globalMatch(dom); match.hasNext();) {
        const auto m = match.next();
        lines << m.captured(1) + QLatin1Char(':') + m.captured(2);
    }
    QStringList expected;
    for (const QString& letter : m_written) {
        // For example, the Warning row has shown "w", so only the three w lines are visible and
        // the other six are not.
        const bool visible = shown == QLatin1String("all") || letter == shown;
        expected << letter + QLatin1Char(':')
                        + (choices.isEmpty() ? QString()
                                             : visible ? QStringLiteral("display: block;")
                                                       : QStringLiteral("display: none;"));
    }
    // The lists are compared as a whole, so the count and the order of the divs must both match as
    // well as their styles.
    QCOMPARE(lines, expected);
}

QTEST_GUILESS_MAIN(tst_LogFilterBrowser)
#include "tst_LogFilterBrowser.moc"
