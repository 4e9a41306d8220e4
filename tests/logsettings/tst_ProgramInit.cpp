/*
 * Runs ProgramInit::init and checks the startup report it writes to the hour's HTML log.
 * Logger::setClock pins the time, so the lines land in one known file with a known timestamp.
 * reportLines reads the lines after the page template and splits each into function, source line
 * and text. The text is matched against a table of expected patterns built from QSysInfo,
 * /proc/cpuinfo and sysconf. The second test depends on running after the first, because it
 * expects that run's 20 lines still to be in the same file, ahead of its own 20.
 */
#include "LogTestSupport.h"
#include "Logger.h"
#include "ProductConstants.h"
#include "ProgramInit.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QSysInfo>
#include <QtTest>

#include <unistd.h>

namespace {

// One parsed log line: the function that logged it, its source line number and the text after
// both.
struct ReportLine
{
    QString function;
    int line = 0;
    QString rest; // label and value as the debug stream wrote them
};

// The file name follows from the fixed clock, 14:xx on 2024-05-01, so both tests write to and read
// from the same file.
QString logFile()
{
    return QDir::homePath() + g_logDirPath + QStringLiteral("/2024-05-01_14_log.html");
}

QList<ReportLine> reportLines(bool* templateOk)
{
    const QStringList lines = LogTest::linesAfterTemplate(LogTest::readAll(logFile()), templateOk);
    // Timestamp, relative source path, function name and line number must all match exactly. The
    // text is captured still HTML-escaped and is unescaped below.
    const QRegularExpression shape(QStringLiteral(
        "^<div class=\"i\">2024-05-01 14:05:09 \\.\\./\\.\\./\\.\\./src/ProgramInit\\.cpp (\\w+) (\\d+) (.*)</div>$"));
    QList<ReportLine> report;
    for (const QString& line : lines) {
        const QRegularExpressionMatch m = shape.match(line);
        if (!m.hasMatch()) {
            report.append({QStringLiteral("?"), 0, line});
            continue;
        }
        report.append({m.captured(1), m.captured(2).toInt(), LogTest::unescapeHtml(m.captured(3))});
    }
    return report;
}

// Renders a string as the debug stream would, in quotes and with escapes, so that the expected
// values match the logged form of QString values.
QString quoted(const QString& s)
{
    QString text;
    QDebug(&text).nospace() << s;
    return text;
}

// Returns the trimmed value of the first line whose key is an exact match, which is the first
// processor's. It returns an empty string when the file cannot be read or the key is absent.
QString cpuInfoField(const QString& key)
{
    QFile file(QStringLiteral("/proc/cpuinfo"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const int colon = line.indexOf(QLatin1Char(':'));
        // A colon at position 0 would give an empty key, so only a colon after some key text is
        // accepted.
        if (colon > 0 && line.left(colon).trimmed() == key)
            return line.mid(colon + 1).trimmed();
    }
    return QString();
}

} // namespace

class tst_ProgramInit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void reportLinesInOrder();
    void secondStartInTheSameHour();
};

void tst_ProgramInit::initTestCase()
{
    Logger::setClock(LogTest::clock);
}

void tst_ProgramInit::reportLinesInOrder()
{
    // init runs on the singleton, so the singleton must not be set yet. It is left set afterwards.
    QVERIFY(!ProgramInit::sm_instance);
    ProgramInit::sm_instance = new ProgramInit;
    // The capture of stderr lives until the end of the test, and the last checks read it.
    StreamCapture capture(stderr);
    ProgramInit::sm_instance->init();

    bool templateOk = false;
    const QList<ReportLine> report = reportLines(&templateOk);
    QVERIFY(templateOk);

    // Machines without a model name line get a bare "CPU Info:" pattern, as the table shows.
    const QString cpuName = cpuInfoField(QStringLiteral("model name"));
    const QString number = QStringLiteral("\\d+");
    // function, label and value as a pattern, in the order of the report.
    const QList<QPair<QString, QString>> expected = {
        {"initLogger", QRegularExpression::escape(QStringLiteral("App run ") + QString(59, QLatin1Char('>')))},
        {"initLogger", "MacintoshVersion:  65535"},
        {"initLogger", "buildAbi:  " + QRegularExpression::escape(quoted(QSysInfo::buildAbi()))},
        {"initLogger", "buildCpuArchitecture:  " + QRegularExpression::escape(quoted(QSysInfo::buildCpuArchitecture()))},
        {"initLogger",
         "currentCpuArchitecture:  " + QRegularExpression::escape(quoted(QSysInfo::currentCpuArchitecture()))},
        {"initLogger", "kernelType:  " + QRegularExpression::escape(quoted(QSysInfo::kernelType()))},
        {"initLogger", "kernelVersion:  " + QRegularExpression::escape(quoted(QSysInfo::kernelVersion()))},
        {"initLogger", "machineHostName:  " + QRegularExpression::escape(quoted(QSysInfo::machineHostName()))},
        {"initLogger", "prettyProductName:  " + QRegularExpression::escape(quoted(QSysInfo::prettyProductName()))},
        {"initLogger", "productType:  " + QRegularExpression::escape(quoted(QSysInfo::productType()))},
        {"initLogger", "productVersion:  " + QRegularExpression::escape(quoted(QSysInfo::productVersion()))},
        {"getCpuInfo", cpuName.isEmpty() ? QStringLiteral("CPU Info:")
                                         : "CPU Info: " + QRegularExpression::escape(cpuName)},
        {"getCpuInfo", "CPU Count: " + QString::number(sysconf(_SC_NPROCESSORS_ONLN))},
        {"getCpuInfo", "CPU Type: -?" + number},
        {"getCpuInfo", "CPU Level: -?" + number},
        {"getCpuInfo", "CPU Version: -?" + number},
        {"getMemoryInfo", "Memory Used\\(%\\): (" + number + ")"},
        {"getMemoryInfo", "Memory \\(MB\\): (" + number + ")"},
        {"getMemoryInfo", "Available Memory \\(MB\\): (" + number + ")"},
        {"initLogger", QRegularExpression::escape(quoted(QCoreApplication::applicationFilePath()))},
    };
    // The report has exactly one line per table entry, 20 in all. Any extra or missing line fails
    // here before the patterns are checked.
    QCOMPARE(report.size(), expected.size());
    QList<quint64> memory;
    for (int n = 0; n < expected.size(); ++n) {
        QCOMPARE(report[n].function, expected[n].first);
        const QRegularExpressionMatch m =
            QRegularExpression(QLatin1Char('^') + expected[n].second + QLatin1Char('$')).match(report[n].rest);
        QVERIFY2(m.hasMatch(), qPrintable(QStringLiteral("line %1: %2").arg(n).arg(report[n].rest)));
        // Each memory pattern has one capture group, so the three values are collected in the
        // order used, total and available.
        if (expected[n].first == QLatin1String("getMemoryInfo"))
            memory << m.captured(1).toULongLong();
        // Consecutive lines from one function must come from rising source lines, which proves
        // they were logged in code order.
        if (n > 0 && report[n].function == report[n - 1].function)
            QVERIFY(report[n].line > report[n - 1].line);
    }
    // Used share, total and free memory of this machine, in a plausible relation.
    QVERIFY(memory[0] <= 100);
    // Used share must be at most 100, total must be above zero, and available must not exceed
    // total.
    QVERIFY(memory[1] > 0);
    QVERIFY(memory[2] <= memory[1]);

    // The per-cent sign reaches standard error unchanged.
    QVERIFY(capture.text().contains("getMemoryInfo"));
    // The text on standard error is raw and not HTML-escaped, so the literal "(%)" must appear
    // there as written.
    QVERIFY(capture.text().contains("Memory Used(%): "));
}

void tst_ProgramInit::secondStartInTheSameHour()
{
    // The first run's banner is in the file from the test before; a second start adds its own.
    ProgramInit().init();
    // A temporary ProgramInit is used this time, not the singleton, and it still appends a full
    // report.
    bool templateOk = false;
    const QList<ReportLine> report = reportLines(&templateOk);
    QVERIFY(templateOk);
    // The file holds the previous test's 20 lines and this run's 20, each set starting with its
    // banner at index 0 and 20.
    QCOMPARE(report.size(), 40);
    QVERIFY(report[0].rest.startsWith(QLatin1String("App run >")));
    QVERIFY(report[20].rest.startsWith(QLatin1String("App run >")));
    // The second report must repeat the first report's sequence of functions line by line.
    for (int n = 0; n < 20; ++n)
        QCOMPARE(report[n + 20].function, report[n].function);
}

QTEST_GUILESS_MAIN(tst_ProgramInit)
#include "tst_ProgramInit.moc"
