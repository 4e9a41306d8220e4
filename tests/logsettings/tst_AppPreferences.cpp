/*
 * Tests AppPreferences against the INI file it keeps under the home folder. The tests cover the
 * defaults on a first start, values written at once and read back by a new object, the file's
 * sections, a later construction that leaves the file's bytes alone, stored values that are odd or
 * unusable, and the single shared instance. init deletes the Library folder under home before
 * every test, and the tests expect to find no configuration file after it. The tests read or write
 * the file themselves with QFile or QSettings, beside the object under test.
 */
#include "AppPreferences.h"
#include "ProductConstants.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QtTest>

class tst_AppPreferences : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void firstStart_data();
    void firstStart();
    void valuesRoundTrip();
    void fileLayout();
    void touchKeepsContent();
    void nonNumericModeReadsZero();
    void storedOutputFolderMustBeAbsolute_data();
    void storedOutputFolderMustBeAbsolute();
    void singleton();

private:
    // The configuration path is appended to the home path as it stands, and iniPath appends the
    // file name straight after it, so the path must start and end with a separator for iniPath to
    // name a file inside configDir.
    QString configDir() const { return QDir::homePath() + g_configDirPath; }
    QString iniPath() const { return configDir() + QStringLiteral("Pressvane.ini"); }
};

void tst_AppPreferences::init()
{
    // This runs before every test function and before each of its data rows.
    QDir(QDir::homePath() + QStringLiteral("/Library")).removeRecursively();
}

void tst_AppPreferences::firstStart_data()
{
    QTest::addColumn<bool>("folderExists");
    QTest::newRow("configuration folder exists: the file is created empty") << true;
    QTest::newRow("no configuration folder: nothing is created") << false;
}

void tst_AppPreferences::firstStart()
{
    QFETCH(bool, folderExists);
    // Only the first row makes the folder, so the object under test finds either an empty folder
    // or no folder at all.
    if (folderExists)
        QVERIFY(QDir().mkpath(configDir()));

    AppPreferences prefs;
    // These are the defaults with no stored value: an empty output folder, "/" for the last opened
    // folder, mode 0 and level 5.
    QCOMPARE(prefs.getOutputFolder(), QString());
    QCOMPARE(prefs.getLasteOpenDir(), QStringLiteral("/"));
    QCOMPARE(prefs.getCompressOption(), 0);
    QCOMPARE(prefs.getCompressLevel(), 5);

    // The constructor creates the file only inside a folder that already exists. It never makes
    // the folder itself.
    QCOMPARE(QFileInfo::exists(iniPath()), folderExists);
    if (folderExists)
        QCOMPARE(QFileInfo(iniPath()).size(), 0);
}

void tst_AppPreferences::valuesRoundTrip()
{
    // The value holds a space, a literal "%1", double quotes and non-ASCII letters, all of which
    // must come back from the INI file unchanged.
    const QString output = QStringLiteral("/tmp/out %1 \"é\"/報告");
    {
        // The folder is missing: the first write creates it and the file.
        AppPreferences prefs;
        prefs.saveOutputFolder(output);
        prefs.saveLastOpenDir(QStringLiteral("/home/user/PDFs"));
        prefs.setCompressOption(3);
        prefs.setCompressLevel(8);
        // Written at once, before the object goes away.
        QSettings disk(iniPath(), QSettings::IniFormat);
        QCOMPARE(disk.value(QStringLiteral("General/output")).toString(), output);
        QCOMPARE(disk.value(QStringLiteral("Compressor/level")).toInt(), 8);
    }
    // A second object reads only what the first one left on disk.
    AppPreferences next;
    QCOMPARE(next.getOutputFolder(), output);
    QCOMPARE(next.getLasteOpenDir(), QStringLiteral("/home/user/PDFs"));
    QCOMPARE(next.getCompressOption(), 3);
    QCOMPARE(next.getCompressLevel(), 8);
}

void tst_AppPreferences::fileLayout()
{
    AppPreferences prefs;
    prefs.saveOutputFolder(QStringLiteral("/srv/out"));
    prefs.setCompressOption(2);
    prefs.setCompressLevel(7);

    QFile file(iniPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // QSettings writes its General group under the section name [%General], because [General] in
    // an INI file holds keys that have no group. Keys inside a section come out in alphabetical
    // order, so level is written before mode.
    QVERIFY2(text.contains(QStringLiteral("[%General]\noutput=/srv/out\n")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("[Compressor]\nlevel=7\nmode=2\n")), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("[General]")));
}

void tst_AppPreferences::touchKeepsContent()
{
    {
        AppPreferences prefs;
        prefs.setCompressLevel(9);
    }
    // The size is taken after the first object is gone, so every write it made is counted.
    const qint64 size = QFileInfo(iniPath()).size();
    QVERIFY(size > 0);
    AppPreferences again;
    // Constructing again must neither truncate nor rewrite the file.
    QCOMPARE(QFileInfo(iniPath()).size(), size);
    QCOMPARE(again.getCompressLevel(), 9);
}

void tst_AppPreferences::nonNumericModeReadsZero()
{
    QVERIFY(QDir().mkpath(configDir()));
    QFile file(iniPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // "fast" is not a number, so it reads as 0. The level 12 lies outside the usual range.
    file.write("[Compressor]\nmode=fast\nlevel=12\n");
    file.close();

    AppPreferences prefs;
    QCOMPARE(prefs.getCompressOption(), 0);
    QCOMPARE(prefs.getCompressLevel(), 12); // no range check
}

void tst_AppPreferences::storedOutputFolderMustBeAbsolute_data()
{
    // The text as it stands in the file, and what the program takes from it.
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("expected");
    QTest::newRow("absolute folder") << QByteArray("/srv/out") << QStringLiteral("/srv/out");
    // Each rejected value reads as an empty string, the same as no stored folder at all.
    QTest::newRow("pipe to a command is no folder") << QByteArray("\"|touch /tmp/x\"") << QString();
    QTest::newRow("Ghostscript pipe device is no folder") << QByteArray("%pipe%cat") << QString();
    QTest::newRow("relative folder is ignored") << QByteArray("out/pdfs") << QString();
    QTest::newRow("home shorthand is ignored") << QByteArray("~/out") << QString();
    QTest::newRow("Qt resource path is ignored") << QByteArray(":/out") << QString();
    QTest::newRow("empty value") << QByteArray("") << QString();
}

void tst_AppPreferences::storedOutputFolderMustBeAbsolute()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, expected);

    QVERIFY(QDir().mkpath(configDir()));
    QFile file(iniPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The value is stored where QSettings keeps a General-group key, so AppPreferences reads it as
    // the output folder.
    file.write("[%General]\noutput=" + stored + "\n");
    file.close();

    AppPreferences prefs;
    QCOMPARE(prefs.getOutputFolder(), expected);
}

void tst_AppPreferences::singleton()
{
    // Both calls return the same pointer, and that pointer is also the one held in the static
    // m_instance.
    AppPreferences* first = AppPreferences::getInstance();
    QVERIFY(first);
    QCOMPARE(AppPreferences::getInstance(), first);
    QCOMPARE(AppPreferences::m_instance, first);
}

QTEST_GUILESS_MAIN(tst_AppPreferences)
#include "tst_AppPreferences.moc"
