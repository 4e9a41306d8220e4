// The shared library's binary face: its name, what it links and what it exports.

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {

// Returns standard output only when the tool exits normally with code 0 within 60 seconds.
// Otherwise it returns an empty array, which fails the callers' emptiness checks.
QByteArray runTool(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        return QByteArray();
    }
    return tool.readAllStandardOutput();
}

} // namespace

class tst_ServiceLinkExports : public QObject
{
    Q_OBJECT

private slots:
    void nameAndDependencies();
    void exportsServiceLinkOnly();
};

void tst_ServiceLinkExports::nameAndDependencies()
{
    const QFileInfo library(QStringLiteral(SERVICELINK_LIBRARY));
    // The real file carries the full version, and the ".so.1" name must be a symbolic link to it.
    QCOMPARE(library.fileName(), QStringLiteral("libServiceLink.so.1.0.0"));
    QCOMPARE(QFileInfo(library.dir().filePath(QStringLiteral("libServiceLink.so.1"))).symLinkTarget(),
             library.absoluteFilePath());

    const QByteArray headers = runTool(QStringLiteral("objdump"), {QStringLiteral("-p"), library.filePath()});
    QVERIFY(!headers.isEmpty());
    QSet<QByteArray> needed;
    QByteArray soname;
    // objdump lists dynamic entries as a tag and a value. simplified() collapses their padding, so
    // such lines split into exactly two fields.
    for (const QByteArray& line : headers.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() == 2 && fields.at(0) == "NEEDED") {
            needed.insert(fields.at(1));
        } else if (fields.size() == 2 && fields.at(0) == "SONAME") {
            soname = fields.at(1);
        }
    }
    QCOMPARE(soname, QByteArray("libServiceLink.so.1"));
    QVERIFY(needed.contains("libQt5Core.so.5"));
    QVERIFY(needed.contains("libQt5Network.so.5"));
    // Qt libraries other than Core and Network are refused; libraries outside Qt are not
    // restricted here.
    for (const QByteArray& lib : qAsConst(needed)) {
        QVERIFY2(!lib.startsWith("libQt5") || lib == "libQt5Core.so.5" || lib == "libQt5Network.so.5",
                 lib.constData());
    }
}

void tst_ServiceLinkExports::exportsServiceLinkOnly()
{
    // Mangled names, then the same list demangled, line for line.
    const QStringList nm{QStringLiteral("-D"), QStringLiteral("--defined-only"), QStringLiteral("--format=posix"),
                         QStringLiteral(SERVICELINK_LIBRARY)};
    const QByteArrayList mangled = runTool(QStringLiteral("nm"), nm).trimmed().split('\n');
    const QByteArrayList demangled =
        runTool(QStringLiteral("nm"), QStringList{QStringLiteral("--demangle")} + nm).trimmed().split('\n');
    QVERIFY(!mangled.constFirst().isEmpty());
    // Equal counts let line i of one list be paired with line i of the other.
    QCOMPARE(demangled.size(), mangled.size());

    // Symbols the linker itself may define in any shared object.
    const QSet<QByteArray> linkerSymbols{"_init", "_fini", "_edata", "_end", "__bss_start"};
    // Demangled names contain spaces, so the pattern strips the type letter, value and optional
    // size from the right.
    const QRegularExpression symbolLine(QStringLiteral("^(.*) [A-Za-z] [0-9a-f]+( [0-9a-f]+)?$"));
    QSet<QByteArray> members;
    for (int i = 0; i < mangled.size(); ++i) {
        const QByteArray name = mangled.at(i).left(mangled.at(i).indexOf(' '));
        const QByteArray line = demangled.at(i);
        // A name without the "_Z" prefix is not a C++ name, and only the linker's own symbols may
        // appear that way.
        if (!name.startsWith("_Z")) {
            QVERIFY2(linkerSymbols.contains(name), line.constData());
            continue;
        }
        // The demangled name is everything before the type letter, the value and the size.
        const QRegularExpressionMatch match = symbolLine.match(QString::fromUtf8(line));
        QVERIFY2(match.hasMatch(), line.constData());
        const QByteArray symbol = match.captured(1).toUtf8();
        QVERIFY2(symbol.startsWith("ServiceLink::"), line.constData());
        // Internal classes must not show up anywhere in an exported symbol, not even in parameter
        // types.
        QVERIFY2(!symbol.contains("QNetWorkProcess") && !symbol.contains("QWriteFile")
                     && !symbol.contains("DeviceIdentifier"),
                 line.constData());
        members.insert(symbol);
    }

    // Exactly these five members are allowed. Constructor variants that demangle to the same text
    // collapse into one entry of the set.
    const QSet<QByteArray> expected{"ServiceLink::ServiceLink()",
                                    "ServiceLink::gInstance()",
                                    "ServiceLink::ServiceLinkInitApp(QString, QString, QString)",
                                    "ServiceLink::checkVersionUpdate(int&, QString&, QString&)",
                                    "ServiceLink::checkFirstRun()"};
    QCOMPARE(members, expected);
}

QTEST_GUILESS_MAIN(tst_ServiceLinkExports)
#include "tst_ServiceLinkExports.moc"
