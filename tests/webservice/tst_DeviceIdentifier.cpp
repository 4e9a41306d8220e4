/*
 * Checks that DeviceIdentifier turns a machine id into 32 lower-case hex characters that stay the
 * same for the same input and do not contain the id. It also checks that the result differs for
 * each row, including a host name and an empty id, and that compute on this machine uses its
 * unique id, or its host name when that id is empty.
 */
#include "DeviceIdentifier.h"

#include <QRegularExpression>
#include <QSysInfo>
#include <QtTest>

class tst_DeviceIdentifier : public QObject
{
    Q_OBJECT

private slots:
    void fromMachineId_data();
    void fromMachineId();
    void thisMachine();
};

void tst_DeviceIdentifier::fromMachineId_data()
{
    QTest::addColumn<QByteArray>("machineId");

    QTest::newRow("systemd machine id") << QByteArray("0123456789abcdef0123456789abcdef");
    QTest::newRow("one digit apart") << QByteArray("0123456789abcdef0123456789abcdee");
    QTest::newRow("host name fallback") << QByteArray("build-host");
    QTest::newRow("nothing at all") << QByteArray();
}

void tst_DeviceIdentifier::fromMachineId()
{
    QFETCH(QByteArray, machineId);

    // Static, so it keeps every row's id and each new id is checked against all earlier rows,
    // including one that differs from the first row in its last character only.
    static QSet<QString> seen;
    const QString id = DeviceIdentifier::fromMachineId(machineId);

    // Query-safe as it stands, the same every time, not the machine id, and distinct per machine.
    QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(id).hasMatch(), qPrintable(id));
    QCOMPARE(DeviceIdentifier::fromMachineId(machineId), id);
    // An empty id would be found in any string, so that row skips this check.
    QVERIFY(machineId.isEmpty() || !id.contains(QString::fromLatin1(machineId)));
    QVERIFY(!seen.contains(id));
    seen.insert(id);
}

void tst_DeviceIdentifier::thisMachine()
{
    const QByteArray machineId = QSysInfo::machineUniqueId();
    const QString id = DeviceIdentifier::compute();
    QCOMPARE(DeviceIdentifier::compute(), id);
    QCOMPARE(id, DeviceIdentifier::fromMachineId(machineId.isEmpty() ? QSysInfo::machineHostName().toUtf8()
                                                                     : machineId));
}

QTEST_GUILESS_MAIN(tst_DeviceIdentifier)
#include "tst_DeviceIdentifier.moc"
