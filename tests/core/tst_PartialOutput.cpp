/*
 * Checks that a PartialOutput stage stays reachable through its open descriptor after its folder
 * moves, and is published where the file really is. The stage is created in "out", which is then
 * renamed to "moved" and replaced by a new empty "out". The test runs once with hidden stages off,
 * leaving no entry in the folder, and once with them on, leaving a private
 * ".report.pdf.unfinished-" entry. Publishing then puts report.pdf in "moved" and leaves the new
 * "out" empty.
 */
#include "FileMode.h"
#include "HiddenStages.h"
#include "OutputFolder.h"
#include "PartialOutput.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class tst_PartialOutput : public QObject
{
    Q_OBJECT

private slots:
    void pathLeadsToTheOpenFile_data();
    void pathLeadsToTheOpenFile();
};

void tst_PartialOutput::pathLeadsToTheOpenFile_data()
{
    QTest::addColumn<bool>("hidden");
    QTest::newRow("unnamed stage") << false;
    QTest::newRow("hidden stage") << true;
}

void tst_PartialOutput::pathLeadsToTheOpenFile()
{
    QFETCH(bool, hidden);

    QTemporaryDir tmp;
    const QString out = tmp.filePath(QStringLiteral("out"));
    const QString moved = tmp.filePath(QStringLiteral("moved"));
    QVERIFY(QDir().mkpath(out));

    const HiddenStages stages(hidden);
    PartialOutput stage(std::make_shared<const OutputFolder>(out), QStringLiteral("report.pdf"));
    QVERIFY(stage.create());
    // Others reach the stage through its open descriptor, never through the folder.
    QCOMPARE(stage.path(), QStringLiteral("/proc/self/fd/%1").arg(stage.fd()));

    // A new folder where the old one was: writing by the path still fills the stage.
    QVERIFY(QDir().rename(out, moved));
    // Nothing in the new folder is the stage, so only the descriptor path can still reach the
    // file.
    QVERIFY(QDir().mkdir(out));
    QFile writer(stage.path());
    QVERIFY(writer.open(QIODevice::WriteOnly));
    QCOMPARE(writer.write("content"), qint64(7));
    writer.close();
    QCOMPARE(stage.size(), qint64(7));

    const QStringList inMoved = QDir(moved).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // Only a hidden stage has an entry in the folder before publishing, and its mode is 0600.
    QCOMPARE(inMoved.size(), hidden ? 1 : 0);
    if (hidden) {
        QVERIFY2(inMoved.first().startsWith(QLatin1String(".report.pdf.unfinished-")), qPrintable(inMoved.first()));
        QCOMPARE(fileMode(moved + QLatin1Char('/') + inMoved.first()), 0600);
    }

    QString name;
    QVERIFY(stage.publish(0, name));
    QCOMPARE(name, QStringLiteral("report.pdf"));
    // The name lands beside the stage in "moved", not in the new "out".
    QCOMPARE(QDir(moved).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{name});
    QFile published(moved + QLatin1Char('/') + name);
    QVERIFY(published.open(QIODevice::ReadOnly));
    QCOMPARE(published.readAll(), QByteArray("content"));
    QVERIFY(QDir(out).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

QTEST_GUILESS_MAIN(tst_PartialOutput)
#include "tst_PartialOutput.moc"
