// The log, the settings file and the install record are readable by their owner alone: their
// folders 0700 and their files 0600, whether the program creates them or finds them open to
// others, whatever the process's umask.

#include "AppPreferences.h"
#include "FileMode.h"
#include "Logger.h"
#include "ProductConstants.h"
#include "QWriteFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QtTest>

#include <sys/stat.h>

namespace {

QDateTime g_now;

QDateTime testClock()
{
    return g_now;
}

bool makeLoose(const QString& folder, const QString& file)
{
    if (!QDir().mkpath(folder) || ::chmod(QFile::encodeName(folder).constData(), 0777) != 0)
        return false;
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    f.close();
    return ::chmod(QFile::encodeName(file).constData(), 0666) == 0;
}

} // namespace

class tst_OwnerOnlyPaths : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void ownerOnly_data();
    void ownerOnly();
};

void tst_OwnerOnlyPaths::initTestCase()
{
    // Nothing the process creates is restricted by default: only the code under test does it.
    ::umask(0);
    Logger::setClock(testClock);
}

void tst_OwnerOnlyPaths::init()
{
    QDir(QDir::homePath() + QStringLiteral("/Library")).removeRecursively();
}

void tst_OwnerOnlyPaths::ownerOnly_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("foundLoose");

    QTest::newRow("log: new folder and file") << "log" << false;
    QTest::newRow("log: loose folder and hour file tightened when opened") << "log" << true;
    QTest::newRow("settings: new folder and file at the first write") << "settings" << false;
    QTest::newRow("settings: loose folder and file tightened at start") << "settings" << true;
    QTest::newRow("install record: new folder and record") << "record" << false;
    QTest::newRow("install record: loose folder and record tightened when read") << "record" << true;
}

void tst_OwnerOnlyPaths::ownerOnly()
{
    QFETCH(QString, what);
    QFETCH(bool, foundLoose);

    QString folder;
    QString file;
    if (what == QLatin1String("log")) {
        // A new hour for each row, so that the handler opens a file of its own.
        g_now = QDateTime(QDate(2024, 5, 1), QTime(foundLoose ? 15 : 16, 0));
        folder = QDir::homePath() + g_logDirPath;
        file = folder + g_now.toString(QStringLiteral("yyyy-MM-dd_hh")) + QStringLiteral("_log.html");
        if (foundLoose)
            QVERIFY(makeLoose(folder, file));
        Logger::initLog(g_logDirPath, 100, true);
        qInfo("a line that opens the hour's file");
        QVERIFY(QFile(file).size() > 0);
    } else if (what == QLatin1String("settings")) {
        folder = QDir::homePath() + g_configDirPath;
        file = folder + QStringLiteral("Pressvane.ini");
        if (foundLoose) {
            QVERIFY(makeLoose(folder, file));
            AppPreferences prefs;
        } else {
            AppPreferences prefs;
            QCOMPARE(fileMode(folder), -1); // not created before a value is written
            prefs.setCompressLevel(7);
            prefs.saveOutputFolder(QStringLiteral("/srv/out")); // a rewrite keeps the mode
        }
    } else {
        folder = QDir::homePath() + g_configDirPath;
        file = folder + QStringLiteral("config.cfg");
        if (foundLoose)
            QVERIFY(makeLoose(folder, file));
        QWriteFile::Instance()->checkFirstRun(folder, QStringLiteral("5.3.0"));
    }

    QCOMPARE(QString::number(fileMode(QDir::cleanPath(folder)), 8), QStringLiteral("700"));
    QCOMPARE(QString::number(fileMode(file), 8), QStringLiteral("600"));
}

QTEST_GUILESS_MAIN(tst_OwnerOnlyPaths)
#include "tst_OwnerOnlyPaths.moc"
