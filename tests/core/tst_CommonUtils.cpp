/*
 * Tests CommonUtils' search for a free file name and its cutting of decimals. Each
 * duplicateFilenameHandle row fills a folder with files, sub-folders and dangling links. It then
 * checks the returned name, that the call created nothing and that existing files are unchanged.
 * Two more tests cover a missing folder and one that cannot be made. getNonRoundingNumber rows
 * compare the result exactly, as 17-digit strings.
 */
#include "CommonUtils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>
#include <unistd.h>

class tst_CommonUtils : public QObject
{
    Q_OBJECT

private slots:
    void duplicateFilenameHandle_data();
    void duplicateFilenameHandle();
    void missingFolderIsCreated();
    void folderThatCannotBeMadeFails();
    void getNonRoundingNumber_data();
    void getNonRoundingNumber();
};

void tst_CommonUtils::duplicateFilenameHandle_data()
{
    // Entries already in the folder: "name" is a file, "dir:name" a folder, "link:name" a
    // symbolic link to a file that does not exist.
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    QTest::newRow("free name stays") << QStringList{"other.pdf"} << "report.pdf" << "report.pdf";
    // A taken name gets a number before its suffix: report.pdf becomes report_1.pdf.
    QTest::newRow("taken name gets _1") << QStringList{"report.pdf"} << "report.pdf" << "report_1.pdf";
    QTest::newRow("sub-folder of the same name is taken") << QStringList{"dir:report.pdf"} << "report.pdf"
                                                          << "report_1.pdf";
    QTest::newRow("counts from the first base name") << QStringList{"report.pdf", "report_1.pdf"}
                                                     << "report.pdf" << "report_2.pdf";
    // Numbers are tried from 1 upward, so _1 is chosen although _2 already exists.
    QTest::newRow("gap in the sequence is filled") << QStringList{"report.pdf", "report_2.pdf"} << "report.pdf"
                                                   << "report_1.pdf";
    QTest::newRow("only the last dot splits the suffix") << QStringList{"a.b.pdf"} << "a.b.pdf" << "a.b_1.pdf";
    QTest::newRow("suffix keeps its case") << QStringList{"REPORT.PDF"} << "REPORT.PDF" << "REPORT_1.PDF";
    QTest::newRow("hidden file of the same name is taken") << QStringList{".notes.pdf"} << ".notes.pdf"
                                                           << ".notes_1.pdf";
    QTest::newRow("dangling link of the same name is taken") << QStringList{"link:report.pdf"} << "report.pdf"
                                                             << "report_1.pdf";
    QTest::newRow("percent sign in the name") << QStringList{"50%d.pdf"} << "50%d.pdf" << "50%d_1.pdf";
    QTest::newRow("Japanese name") << QStringList{"報告書.pdf"} << "報告書.pdf" << "報告書_1.pdf";
    QTest::newRow("accented name") << QStringList{"résumé.pdf", "résumé_1.pdf"} << "résumé.pdf"
                                   << "résumé_2.pdf";
    QTest::newRow("name without suffix") << QStringList{"README"} << "README" << "README_1";
    // With only a suffix the base is empty, which gives "_1.pdf".
    QTest::newRow("name that is all suffix") << QStringList{".pdf"} << ".pdf" << "_1.pdf";

    // Names as long as the folder takes (255 bytes): the number and suffix must fit, so the base
    // loses whole characters from its end. An empty expected name: no name fits, the call fails.
    const auto repeated = [](const QString& text, int count) { return text.repeated(count); };
    // 251 ASCII letters plus ".pdf" make 255 bytes, the longest name the folder takes.
    const QString a251 = repeated("a", 251) + ".pdf"; // 255 bytes
    QTest::newRow("longest free name stays") << QStringList{} << a251 << a251;
    QTest::newRow("taken name that fits with its number keeps every character")
        << QStringList{repeated("a", 249) + ".pdf"} << repeated("a", 249) + ".pdf" << repeated("a", 249) + "_1.pdf";
    // "_1" needs two bytes, so the base drops from 251 to 249 letters: 249 + 2 + 4 = 255.
    QTest::newRow("taken longest name loses two characters to its number")
        << QStringList{a251} << a251 << repeated("a", 249) + "_1.pdf";
    // With _1 to _9 taken, the next number is 10, which needs three bytes, so one more letter
    // goes: 248 + 3 + 4 = 255.
    QStringList upToNine{a251};
    for (int k = 1; k <= 9; ++k)
        upToNine << repeated("a", 249) + QStringLiteral("_%1.pdf").arg(k);
    QTest::newRow("a two-digit number takes one character more") << upToNine << a251
                                                                 << repeated("a", 248) + "_10.pdf";
    // é is two UTF-8 bytes: 125 × 2 + 4 = 254, and adding "_1" would make 256. One whole é goes,
    // giving 248 + 2 + 4 = 254.
    QTest::newRow("two-byte letters are cut whole")
        << QStringList{repeated("é", 125) + ".pdf"} << repeated("é", 125) + ".pdf" << repeated("é", 124) + "_1.pdf";
    // 報 is three bytes: 2 + 83 × 3 + 4 = 255. Making room for "_1" drops one whole 報, giving 2 +
    // 246 + 2 + 4 = 254.
    QTest::newRow("three-byte characters are cut whole")
        << QStringList{"ab" + repeated("報", 83) + ".pdf"} << "ab" + repeated("報", 83) + ".pdf"
        << "ab" + repeated("報", 82) + "_1.pdf";
    // 😀 is four UTF-8 bytes and two UTF-16 units: 3 + 62 × 4 + 4 = 255. Dropping one whole emoji
    // gives 3 + 244 + 2 + 4 = 253.
    QTest::newRow("a surrogate pair is cut whole")
        << QStringList{"abc" + repeated("😀", 62) + ".pdf"} << "abc" + repeated("😀", 62) + ".pdf"
        << "abc" + repeated("😀", 61) + "_1.pdf";
    // e plus its combining acute is 1 + 2 bytes: 248 + 3 + 4 = 255. Making room for "_1" removes
    // the accent together with its e.
    QTest::newRow("a letter goes with its combining accent")
        << QStringList{repeated("a", 248) + "e\u0301.pdf"} << repeated("a", 248) + "e\u0301.pdf"
        << repeated("a", 248) + "_1.pdf";
    // A free name over 255 bytes is still cut, to 251 letters and ".pdf", with no number added.
    QTest::newRow("name longer than the folder takes is cut to fit") << QStringList{} << repeated("a", 300) + ".pdf"
                                                                     << a251;
    // "a." plus 253 x is 255 bytes, with a 254-byte suffix. Even "_1" alone makes 256, so the call
    // must return false.
    QTest::newRow("suffix too long for any number fails")
        << QStringList{"a." + repeated("x", 253)} << "a." + repeated("x", 253) << QString();
}

void tst_CommonUtils::duplicateFilenameHandle()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, name);
    QFETCH(QString, expected);

    QTemporaryDir tmp;
    // The folder's path holds a space, "%1d" and an accented letter, so every row's path passes
    // through them.
    const QString dir = tmp.filePath(QStringLiteral("out %1d/été"));
    QVERIFY(QDir().mkpath(dir));
    // The long-name rows are written for the 255 bytes of Linux's local file systems.
    if (::pathconf(QFile::encodeName(dir).constData(), _PC_NAME_MAX) != 255 && QFile::encodeName(name).size() > 100)
        QSKIP("the test folder does not take names of 255 bytes");
    // Entries are made by kind: a sub-folder, a link to a missing file, or a file holding
    // "existing", which is checked afterwards.
    for (const QString& entry : existing) {
        if (entry.startsWith(QLatin1String("dir:"))) {
            QVERIFY(QDir(dir).mkdir(entry.mid(4)));
        } else if (entry.startsWith(QLatin1String("link:"))) {
            // The link target nowhere.pdf lies outside dir and is never created, so the link
            // dangles.
            QVERIFY(QFile::link(tmp.filePath(QStringLiteral("nowhere.pdf")), dir + '/' + entry.mid(5)));
        } else {
            QFile file(dir + '/' + entry);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("existing");
        }
    }

    // The call rewrites name in place, so the requested name is kept here to check that a failure
    // leaves it unchanged.
    const QString asked = name;
    const bool found = CommonUtils::duplicateFilenameHandle(dir, name, 0);
    QCOMPARE(found, !expected.isEmpty());
    QCOMPARE(name, found ? expected : asked);

    // The check creates nothing, and nothing that was there has changed.
    QVERIFY(!found || !QFileInfo::exists(dir + '/' + name));
    // Counting every entry, hidden and system ones included, shows that nothing was added or
    // removed.
    QCOMPARE(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(),
             existing.size());
    // The link's target must still be missing, so nothing was written through the dangling link.
    QVERIFY(!QFileInfo::exists(tmp.filePath(QStringLiteral("nowhere.pdf"))));
    for (const QString& entry : existing) {
        // Folders and links carry a prefix with a colon; only plain files have content to check.
        if (!entry.contains(QLatin1Char(':'))) {
            QFile file(dir + '/' + entry);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("existing"));
        }
    }
}

// A missing nested folder a/b/c must be created by the call and left empty, with the name kept as
// asked.
void tst_CommonUtils::missingFolderIsCreated()
{
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("a/b/c"));
    QString name = QStringLiteral("report.pdf");
    QVERIFY(CommonUtils::duplicateFilenameHandle(dir, name, 0));
    QCOMPARE(name, QStringLiteral("report.pdf"));
    QVERIFY(QFileInfo(dir).isDir());
    QVERIFY(QDir(dir).isEmpty());
}

void tst_CommonUtils::folderThatCannotBeMadeFails()
{
    QTemporaryDir tmp;
    QFile blocker(tmp.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    // A folder below a regular file can never be created, whoever runs the test.
    QString name = QStringLiteral("report.pdf");
    // mkdir below a regular file fails on any file system, so the call must return false and leave
    // name unchanged.
    QVERIFY(!CommonUtils::duplicateFilenameHandle(blocker.fileName() + QStringLiteral("/sub"), name, 0));
    QCOMPARE(name, QStringLiteral("report.pdf"));
}

void tst_CommonUtils::getNonRoundingNumber_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("expected");

    // Digits past the requested count are dropped: 1.999 with 2 decimals gives 1.99, not 2.00.
    QTest::newRow("cuts instead of rounding") << 1.999 << 2 << 1.99;
    QTest::newRow("negative cuts toward zero") << -2.567 << 2 << -2.56;
    QTest::newRow("no decimals") << 12.3456 << 0 << 12.0;
    QTest::newRow("just below a thousand and twenty-four") << 1023.999 << 2 << 1023.99;
    // 0.29 is stored in binary as slightly less than 0.29, yet the result must stay 0.29 rather
    // than drop to 0.28.
    QTest::newRow("stored just below 0.29 stays 0.29") << 0.29 << 2 << 0.29;
    // A value within printing precision of 1 counts as 1, so two decimals give 1.0, not 0.99.
    QTest::newRow("within printing precision carries up") << 0.99999999999996 << 2 << 1.0;
    QTest::newRow("nine decimals") << 3.1415926535897 << 9 << 3.141592653;
    QTest::newRow("zero") << 0.0 << 2 << 0.0;
    // 2147483648.5 lies past the signed 32-bit range, and its .5 must survive the cut.
    QTest::newRow("just past 32 bits keeps its fraction") << 2147483648.5 << 2 << 2147483648.5;
    QTest::newRow("four gibibytes and a fraction") << 4294967296.129 << 2 << 4294967296.12;
    QTest::newRow("negative past 32 bits") << -3000000000.567 << 2 << -3000000000.56;
    QTest::newRow("a terabyte") << 1e12 << 2 << 1e12;
    QTest::newRow("a petabyte and a quarter") << 1e15 + 0.25 << 2 << 1e15 + 0.25;
    // From 2^53 = 9007199254740992 on, a double holds no fraction, so the value must come back
    // unchanged.
    QTest::newRow("two to the 53") << 9007199254740992.0 << 2 << 9007199254740992.0;
    QTest::newRow("past two to the 53") << 9007199254740994.0 << 9 << 9007199254740994.0;
    // The largest double with zero decimals must come back exactly.
    QTest::newRow("largest double") << std::numeric_limits<double>::max() << 0
                                    << std::numeric_limits<double>::max();
}

void tst_CommonUtils::getNonRoundingNumber()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(double, expected);
    // Exact: a fuzzy comparison would hide a lost fraction on a large number.
    const double result = CommonUtils::getNonRoundingNumber(value, decimals);
    // 17 significant digits print any double uniquely, so equal strings mean equal values.
    QCOMPARE(QString::number(result, 'g', 17), QString::number(expected, 'g', 17));
}

QTEST_GUILESS_MAIN(tst_CommonUtils)
#include "tst_CommonUtils.moc"
