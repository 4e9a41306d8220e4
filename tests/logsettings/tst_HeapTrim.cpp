// HeapTrim::useOneHeap limits the C library to one heap arena unless the environment sets the
// arena count; a child process reports the arenas it ends up with.

#include <QProcess>
#include <QtTest>

class tst_HeapTrim : public QObject
{
    Q_OBJECT

private slots:
    void arenaCount_data();
    void arenaCount();
};

void tst_HeapTrim::arenaCount_data()
{
    // `variables`: NAME=value items added to the child's environment, from which both of the C
    // library's arena settings are removed first.
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<int>("arenas");

    QTest::newRow("nothing set: one heap") << QStringList() << 1;
    QTest::newRow("MALLOC_ARENA_MAX is left in force") << QStringList{QStringLiteral("MALLOC_ARENA_MAX=3")} << 3;
    QTest::newRow("an empty MALLOC_ARENA_MAX sets nothing") << QStringList{QStringLiteral("MALLOC_ARENA_MAX=")} << 1;
    QTest::newRow("the arena_max tunable is left in force")
        << QStringList{QStringLiteral("GLIBC_TUNABLES=glibc.malloc.trim_threshold=131072:glibc.malloc.arena_max=2")}
        << 2;
    QTest::newRow("other tunables only: one heap")
        << QStringList{QStringLiteral("GLIBC_TUNABLES=glibc.malloc.trim_threshold=131072")} << 1;
}

void tst_HeapTrim::arenaCount()
{
    QFETCH(QStringList, variables);
    QFETCH(int, arenas);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("MALLOC_ARENA_MAX"));
    environment.remove(QStringLiteral("GLIBC_TUNABLES"));
    for (const QString& variable : variables) {
        const int equals = variable.indexOf(QLatin1Char('='));
        environment.insert(variable.left(equals), variable.mid(equals + 1));
    }
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(HEAP_ARENAS_PROBE), QStringList());
    QVERIFY(probe.waitForFinished(30000));
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    QCOMPARE(probe.exitCode(), 0);
    QCOMPARE(probe.readAllStandardOutput().trimmed().toInt(), arenas);
}

QTEST_GUILESS_MAIN(tst_HeapTrim)
#include "tst_HeapTrim.moc"
