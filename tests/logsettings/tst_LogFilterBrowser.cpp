#include "LogTestSupport.h"
#include "Logger.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

// The log file as a person reads it: opened in headless Chromium, its type filter chosen.
class tst_LogFilterBrowser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void filter_data();
    void filter();

private:
    QStringList m_written; // class letters of the lines in the file, in order
    QJsonObject m_result;
};

void tst_LogFilterBrowser::initTestCase()
{
    const QString chromium = QStringLiteral("/usr/bin/chromium");
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    QVERIFY2(QFileInfo(chromium).isExecutable(), "Chromium is missing: run scripts/install-deps.sh");
    QVERIFY2(!node.isEmpty(), "Node.js is missing: run scripts/install-deps.sh");
    QVERIFY2(QFileInfo::exists(QFileInfo(QStringLiteral(FILTER_CHECK_SCRIPT)).absolutePath()
                               + QStringLiteral("/node_modules/playwright-core")),
             "playwright-core is missing: run scripts/install-deps.sh");

    Logger::setClock(LogTest::clock);
    Logger::initLog(QStringLiteral("/Log/"), 100, true);
    {
        LogTest::StderrCapture quiet;
        const QList<QPair<QtMsgType, char>> kinds = {
            {QtDebugMsg, 'd'}, {QtWarningMsg, 'w'}, {QtInfoMsg, 'i'}, {QtCriticalMsg, 'c'}, {QtWarningMsg, 'w'},
            {QtDebugMsg, 'd'}, {QtDebugMsg, 'd'},  {QtInfoMsg, 'i'}, {QtWarningMsg, 'w'},
        };
        QMessageLogger logger;
        for (const auto& kind : kinds) {
            const QString text = QStringLiteral("line %1 <b>not bold</b>").arg(m_written.size());
            switch (kind.first) {
            case QtDebugMsg: logger.debug().noquote() << text; break;
            case QtInfoMsg: logger.info().noquote() << text; break;
            case QtWarningMsg: logger.warning().noquote() << text; break;
            default: logger.critical().noquote() << text; break;
            }
            m_written << QString(QLatin1Char(kind.second));
        }
    }
    const QString file = Logger::gLogDir + QStringLiteral("/2024-05-01_14_log.html");
    QVERIFY(QFileInfo::exists(file));

    QProcess check;
    check.start(node, {QStringLiteral(FILTER_CHECK_SCRIPT), chromium, file, QStringLiteral("w"),
                       QStringLiteral("a"), QStringLiteral("d"), QStringLiteral("i"), QStringLiteral("c"),
                       QStringLiteral("f"), QStringLiteral("a")});
    QVERIFY(check.waitForFinished(180000));
    const QByteArray errors = check.readAllStandardError();
    QVERIFY2(check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0, errors.constData());
    m_result = QJsonDocument::fromJson(check.readAllStandardOutput()).object();
    QVERIFY2(!m_result.isEmpty(), errors.constData());
}

void tst_LogFilterBrowser::filter_data()
{
    QTest::addColumn<int>("step"); // -1: as opened; else the n-th choice made
    QTest::addColumn<QString>("shown"); // the class letter left displayed, or "all"

    QTest::newRow("as opened, every line shows") << -1 << "all";
    QTest::newRow("Warning leaves only warnings") << 0 << "w";
    QTest::newRow("All shows every line again") << 1 << "all";
    QTest::newRow("Debug") << 2 << "d";
    QTest::newRow("Info") << 3 << "i";
    QTest::newRow("Critical") << 4 << "c";
    QTest::newRow("Fatal, with no fatal line, shows none") << 5 << "f";
    QTest::newRow("All once more") << 6 << "all";
}

void tst_LogFilterBrowser::filter()
{
    QFETCH(int, step);
    QFETCH(QString, shown);

    const QJsonArray displayedJson = step < 0 ? m_result.value(QStringLiteral("initial")).toArray()
                                              : m_result.value(QStringLiteral("choices"))
                                                    .toArray()
                                                    .at(step)
                                                    .toObject()
                                                    .value(QStringLiteral("displayed"))
                                                    .toArray();
    QStringList displayed;
    for (const QJsonValue& v : displayedJson)
        displayed << v.toString();

    QStringList expected;
    for (const QString& letter : m_written)
        if (shown == QLatin1String("all") || letter == shown)
            expected << letter;
    QCOMPARE(displayed, expected);
}

QTEST_GUILESS_MAIN(tst_LogFilterBrowser)
#include "tst_LogFilterBrowser.moc"
