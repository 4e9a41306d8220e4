/*
 * Tests the shared QWriteFile object's first-run check against a fresh temporary folder per case.
 * Each data row either seeds config.cfg with given bytes or leaves it absent. The test then calls
 * checkFirstRun with a version, capturing standard output, and checks the result, the printed line
 * and the file afterwards. A second call with the same version must then report no first run.
 * Other cases make the record unwritable, and check that Instance hands out one object whatever
 * parent is passed.
 */
#include "QWriteFile.h"
#include "StreamCapture.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class tst_QWriteFile : public QObject
{
    Q_OBJECT

private slots:
    void checkFirstRun_data();
    void checkFirstRun();
    void unwritableRecordCountsAsFirstRunEachTime();
    void instanceIsShared();
};

void tst_QWriteFile::checkFirstRun_data()
{
    // `record` is the file's content before the call; a null array means there is no file.
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("firstRun");

    QTest::newRow("no file") << QByteArray() << "5.3.0" << true;
    // A matching INIT_CODE gives false, prints "0", and leaves the file byte for byte as it was.
    QTest::newRow("same version") << QByteArray("[General]\nINIT_CODE=5.3.0\n") << "5.3.0" << false;
    QTest::newRow("older version counts as first run") << QByteArray("[General]\nINIT_CODE=5.3.0\n") << "5.2.0"
                                                       << true;
    // Any difference in the recorded version counts as a first run, whether the running version is
    // older or newer.
    QTest::newRow("newer version") << QByteArray("[General]\nINIT_CODE=5.3.0\n") << "5.4.0" << true;
    QTest::newRow("comparison is case-sensitive") << QByteArray("[General]\nINIT_CODE=5.3.0b\n") << "5.3.0B"
                                                  << true;
    // An empty file has no INIT_CODE, yet these two rows expect it to behave as if "2.0.0" were
    // recorded.
    QTest::newRow("empty file reads as 2.0.0, same") << QByteArray("") << "2.0.0" << false;
    QTest::newRow("empty file reads as 2.0.0, other") << QByteArray("") << "5.3.0" << true;
    QTest::newRow("other keys only, other version") << QByteArray("[General]\nOTHER=5.3.0\n") << "5.3.0" << true;
    // QSettings keeps top-level keys under [General], so a key under [Old] is "Old/INIT_CODE" and
    // does not count as the record.
    QTest::newRow("value in a group is not the record") << QByteArray("[Old]\nINIT_CODE=5.3.0\n") << "5.3.0"
                                                        << true;
}

void tst_QWriteFile::checkFirstRun()
{
    QFETCH(QByteArray, record);
    QFETCH(QString, version);
    QFETCH(bool, firstRun);

    // The program's folder ends with "/" and need not exist yet.
    QTemporaryDir tmp;
    // The folder is joined to "config.cfg" by plain concatenation, which is why it ends with "/".
    // In the "no file" row nothing creates it beforehand.
    const QString configDir = tmp.filePath(QStringLiteral("Application Support/Config")) + '/';
    const QString path = configDir + QStringLiteral("config.cfg");
    if (!record.isNull()) {
        QVERIFY(QDir().mkpath(configDir));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(record);
    }

    StreamCapture out(stdout);
    const bool result = QWriteFile::Instance()->checkFirstRun(configDir, version);
    const QByteArray printed = out.finish();

    QCOMPARE(result, firstRun);
    // Only a run that is not a first run prints anything: the single line "0".
    QCOMPARE(printed, firstRun ? QByteArray() : QByteArray("0\n"));

    // The file must exist after either outcome, including the row that started without one.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    if (firstRun) {
        QCOMPARE(QSettings(path, QSettings::IniFormat).value(QStringLiteral("INIT_CODE")).toString(), version);
    } else {
        QCOMPARE(file.readAll(), record);
    }

    // The version is now recorded: the next start of it is not a first run.
    StreamCapture again(stdout);
    QVERIFY(!QWriteFile::Instance()->checkFirstRun(configDir, version));
    QCOMPARE(again.finish(), QByteArray("0\n"));
}

// When the record cannot be written, the version is never stored, so every call counts as a first
// run.
void tst_QWriteFile::unwritableRecordCountsAsFirstRunEachTime()
{
    // A folder path that is a file: nothing can be written below it.
    QTemporaryDir tmp;
    const QString blocker = tmp.filePath(QStringLiteral("blocker"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    QVERIFY(QWriteFile::Instance()->checkFirstRun(blocker, QStringLiteral("5.3.0")));
    QVERIFY(QWriteFile::Instance()->checkFirstRun(blocker, QStringLiteral("5.3.0")));
    // "blocker" is a plain file, so no config.cfg can appear below it.
    QVERIFY(!QFile::exists(blocker + QStringLiteral("/config.cfg")));
}

void tst_QWriteFile::instanceIsShared()
{
    QObject parent;
    QWriteFile* first = QWriteFile::Instance();
    // A parent passed on a later call is ignored. The same object comes back and its parent stays
    // null, so destroying `parent` cannot delete it.
    QCOMPARE(QWriteFile::Instance(&parent), first);
    QVERIFY(first->parent() == nullptr);
}

QTEST_GUILESS_MAIN(tst_QWriteFile)
#include "tst_QWriteFile.moc"
