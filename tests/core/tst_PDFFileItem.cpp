/*
 * Tests the PDF file item against generated PDFs: plain, truncated, garbage, empty, encrypted in
 * several revisions, and page trees whose declared counts lie, loop or nest past a depth bound.
 * initTestCase builds three source files once in a shared temporary folder. fixture() and the
 * PdfFixtures helpers derive each row's input from those files, so initTestCase must run before
 * any other slot. Each test drives one item through initPDF, then optionally PDFDecrypt and
 * pdfCompress, and checks its flags, page count, icon, emitted signals and captured log messages.
 */
#include "MessageCapture.h"
#include "PDFFileItem.h"
#include "PageCount.h"
#include "PdfFixtures.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using PdfFixtures::Encryption;
using PdfFixtures::PageTree;

// Registers PageTree with the meta-type system, which QTest::addColumn and QFETCH need before a
// row can carry a PageTree value.
Q_DECLARE_METATYPE(PdfFixtures::PageTree)

namespace {

// How many of this process's file descriptors refer to path.
int descriptorsOn(const QString& path)
{
    // canonicalFilePath resolves symlinks and relative parts so the target can match the absolute
    // path the kernel reports. For a missing file it gives an empty string, which no link matches,
    // so the count is 0.
    const QByteArray target = QFile::encodeName(QFileInfo(path).canonicalFilePath());
    // Linux only: each entry in this folder is a symlink named by a descriptor number that points
    // at what that descriptor has open.
    const QDir fds(QStringLiteral("/proc/self/fd"));
    int count = 0;
    // System is included so that links whose targets are sockets, pipes or deleted files are
    // listed too; they never match the target but must not stop the scan.
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char link[4096];
        const ssize_t length = readlink(QFile::encodeName(fds.filePath(fd)).constData(), link, sizeof link);
        // readlink does not terminate the buffer, so only length bytes are compared. A failed call
        // returns -1, and an empty result adds nothing.
        count += length > 0 && QByteArray(link, int(length)) == target;
    }
    return count;
}

} // namespace

// Each private slot runs as one test, in declaration order. Each slot with a _data partner runs
// once per row that partner adds.
class tst_PDFFileItem : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void formatFileSize_data();
    void formatFileSize();
    void fileType_data();
    void fileType();

    void probe_data();
    void probe();
    void declaredPageCount_data();
    void declaredPageCount();
    void twoPageTrees_data();
    void twoPageTrees();
    void deepChain_data();
    void deepChain();
    void unlock_data();
    void unlock();
    void failedUnlockLeavesTheItemAsItWas_data();
    void failedUnlockLeavesTheItemAsItWas();
    void ownerPasswordUnlocksAndKeepsTheEncryption_data();
    void ownerPasswordUnlocksAndKeepsTheEncryption();
    void nonAsciiPasswordUnlocksAndCompresses_data();
    void nonAsciiPasswordUnlocksAndCompresses();
    void releasedDocumentStillUnlocksCountsAndCompresses_data();
    void releasedDocumentStillUnlocksCountsAndCompresses();

    void compressionReportsNameSizeAndPath();
    void failedCompressionReportsNothing();
    void fileProcessFinished_data();
    void fileProcessFinished();

private:
    QString fixture(const QString& kind);

    // Holds the three source PDFs and every fixture folder, and is removed with its contents when
    // the test object is destroyed.
    QTemporaryDir m_tmp;
    QString m_onePage;
    QString m_threePages;
    QString m_imagePages; // Ghostscript's output is much smaller: it is what gets re-encrypted
};

void tst_PDFFileItem::initTestCase()
{
    m_onePage = m_tmp.filePath(QStringLiteral("one.pdf"));
    m_threePages = m_tmp.filePath(QStringLiteral("three.pdf"));
    QVERIFY(PdfFixtures::makeTextPdf(m_onePage, 1));
    QVERIFY(PdfFixtures::makeTextPdf(m_threePages, 3));
    // Two image pages, so compression shrinks the file enough for the size checks in the
    // owner-password test to hold.
    m_imagePages = m_tmp.filePath(QStringLiteral("images.pdf"));
    QVERIFY(PdfFixtures::makeImagePdf(m_imagePages, 2));
}

// A fresh file of the given kind in its own folder.
QString tst_PDFFileItem::fixture(const QString& kind)
{
    // Time plus a random number gives each call its own folder. The file inside can then always be
    // called input.pdf, and tests find the output as input.pdf in their out folder.
    const QString dir = m_tmp.filePath(kind + QString::number(QDateTime::currentMSecsSinceEpoch()) +
                                       QString::number(QRandomGenerator::global()->generate()));
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("/input.pdf");
    bool made = false;
    // An unknown kind leaves made false, so the caller gets an empty path. probe and
    // releasedDocumentStillUnlocksCountsAndCompresses check for this; unlock does not.
    if (kind == QLatin1String("one page"))
        made = QFile::copy(m_onePage, path);
    else if (kind == QLatin1String("three pages"))
        made = QFile::copy(m_threePages, path);
    else if (kind == QLatin1String("AES-128 locked"))
        made = PdfFixtures::encryptCopy(m_threePages, path, QStringLiteral("user"), Encryption::R4Aes128);
    else if (kind == QLatin1String("AES-256 locked"))
        made = PdfFixtures::encryptCopy(m_threePages, path, QStringLiteral("user"), Encryption::R6Aes256);
    else if (kind == QLatin1String("owner password only"))
        made = PdfFixtures::encryptCopy(m_threePages, path, QString(), Encryption::R6Aes256);
    else if (kind == QLatin1String("truncated"))
        made = PdfFixtures::damagedCopy(m_threePages, path);
    else if (kind == QLatin1String("garbage")) {
        QFile file(path);
        // 4096 bytes of 'x' with a pdf name: a file that exists and has content but is no PDF.
        made = file.open(QIODevice::WriteOnly) && file.write(QByteArray(4096, 'x')) == 4096;
    } else if (kind == QLatin1String("empty")) {
        QFile file(path);
        // Opening for writing creates the file with zero bytes, which is the whole fixture.
        made = file.open(QIODevice::WriteOnly);
    }
    return made ? path : QString();
}

void tst_PDFFileItem::formatFileSize_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    // A unit is left only when the size is strictly above 1024 of it: 1024 stays "1024 B", and
    // 1025 becomes "1 KB". Fractions are cut to two decimals, not rounded: 1048575 / 1024 =
    // 1023.999…, shown as "1023.99 KB". 10000000 / 1048576 = 9.536…, shown as "9.53 MB".
    // 1073741823 is 1023.999999 MB, which only a single-precision step turns into 1024.
    QTest::newRow("zero") << qint64(0) << "0 B";
    QTest::newRow("negative") << qint64(-5) << "-5 B";
    QTest::newRow("1024 is still bytes") << qint64(1024) << "1024 B";
    QTest::newRow("first kilobyte") << qint64(1025) << "1 KB";
    QTest::newRow("one and a half") << qint64(1536) << "1.5 KB";
    QTest::newRow("cut, not rounded") << qint64(1048575) << "1023.99 KB";
    QTest::newRow("1048576 is still kilobytes") << qint64(1048576) << "1024 KB";
    QTest::newRow("first megabyte") << qint64(1048577) << "1 MB";
    QTest::newRow("ten million") << qint64(10000000) << "9.53 MB";
    QTest::newRow("single precision rounds up") << qint64(1073741823) << "1024 MB";
    QTest::newRow("first gigabyte") << qint64(1073741825) << "1 GB";
    QTest::newRow("five gigabytes") << qint64(5368709120) << "5 GB";
}

void tst_PDFFileItem::formatFileSize()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    // Called on the class, with no item, so the formatting depends on the byte count alone.
    QCOMPARE(FileItem::formatFileSize(bytes), text);
}

void tst_PDFFileItem::fileType_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("name");
    // The type is the text after the last dot of the file name, with its case kept. A dot in a
    // folder name does not count, so "/a.b/file" has no type.
    QTest::newRow("upper-case suffix kept") << "/a/file.PDF" << "PDF" << "file.PDF";
    QTest::newRow("no dot, no type") << "/a.b/file" << "" << "file";
    QTest::newRow("last dot only") << "relative/x.tar.pdf" << "pdf" << "x.tar.pdf";
}

void tst_PDFFileItem::fileType()
{
    QFETCH(QString, path);
    QFETCH(QString, type);
    QFETCH(QString, name);
    PDFFileItem item(path);
    QCOMPARE(item.fileType(), type);
    QCOMPARE(item.fileName(), name);
    // The path is kept exactly as given, relative ones included, and a new item always starts
    // untreated.
    QCOMPARE(item.filePath(), path);
    QVERIFY(item.isUntreated());
}

void tst_PDFFileItem::probe_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("usable");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<bool>("ownerOnly");
    QTest::addColumn<int>("pages");

    QTest::newRow("one page") << "one page" << true << false << false << 1;
    QTest::newRow("three pages") << "three pages" << true << false << false << 3;
    QTest::newRow("AES-128 with an open password") << "AES-128 locked" << true << true << false << 1;
    QTest::newRow("AES-256 with an open password") << "AES-256 locked" << true << true << false << 1;
    // A file with only an owner password opens without one: not locked, but flagged as needing the
    // master password, and all three pages counted.
    QTest::newRow("owner password only") << "owner password only" << true << false << true << 3;
    // Unusable rows return before the page column is read, so their 1 is only filler.
    QTest::newRow("truncated") << "truncated" << false << false << false << 1;
    QTest::newRow("garbage with a pdf suffix") << "garbage" << false << false << false << 1;
    QTest::newRow("empty file") << "empty" << false << false << false << 1;
}

void tst_PDFFileItem::probe()
{
    QFETCH(QString, kind);
    QFETCH(bool, usable);
    QFETCH(bool, locked);
    QFETCH(bool, ownerOnly);
    QFETCH(int, pages);

    const QString path = fixture(kind);
    QVERIFY(!path.isEmpty());
    MessageCapture capture;
    PDFFileItem item(path);
    QCOMPARE(item.initPDF(), usable);
    // Every file, usable or not, logs exactly one "Open file" line naming its path.
    QCOMPARE(capture.matching(QStringLiteral("Open file:  \"%1\"").arg(path)).size(), 1);
    if (!usable) {
        // The whole message is matched, prefix included, so any change to that prefix in the
        // source breaks this check.
        const QString failed = QStringLiteral("../../../src/PDFFileItem.cpp initPDF 181 File open failed:  \"%1\"").arg(path);
        QCOMPARE(capture.matching(failed).size(), 1);
        return;
    }
    QCOMPARE(item.isEncrypted(), locked);
    // In every usable row the user-password flag follows isEncrypted.
    QCOMPARE(item.IsUserPasswordRequired(), locked);
    QCOMPARE(item.IsMasterPasswordRequired(), ownerOnly);
    QCOMPARE(item.getFileIcon(), locked ? QStringLiteral("PDFLock-3x.png") : QStringLiteral("PDF-3x.png"));
    // A locked file reports 1 page until it is unlocked, because its page tree cannot be read yet.
    QCOMPARE(item.pageCount(), pages);
}

// Pages of a tree whose counts may lie; padding objects make a file large enough that its pages
// are counted by the declared count, not by a walk.
namespace {
constexpr int kLarge = 2500;
// Padding defaults to kLarge, so a tree is large unless a row passes 0.
PageTree tree(const QByteArray& rootCount, int padding = kLarge)
{
    PageTree tree;
    tree.rootCount = rootCount;
    tree.padding = padding;
    return tree;
}
// The first two pages in a chain of depth branches below the root, the third beside them.
PageTree nestedTree(const QByteArray& rootCount, const QByteArray& branchCount = QByteArray(), int depth = 1,
                    int padding = kLarge)
{
    // Builds on tree() and adds the nesting fields, so padding and root count behave as in the
    // flat case.
    PageTree t = tree(rootCount, padding);
    t.nested = true;
    t.branchCount = branchCount;
    t.depth = depth;
    return t;
}
} // namespace

void tst_PDFFileItem::declaredPageCount_data()
{
    QTest::addColumn<PageTree>("tree");
    QTest::addColumn<int>("pages");      // what the row shows; -1: the file is dropped
    QTest::addColumn<bool>("asWalked"); // the same as a walk of the whole tree finds

    PageTree indirect = tree("3");
    indirect.indirectCount = true;
    PageTree indirectLow = tree("1");
    indirectLow.indirectCount = true;
    PageTree noKids = tree("3");
    noKids.pagesRemoved = true;
    PageTree singlePage = tree("1");
    singlePage.singlePageRoot = true;

    // For large files, a root count that is false alone is still caught: low, high, negative,
    // beyond any int, fractional, missing or indirect, the item shows the 3 real pages.
    QTest::newRow("large, count true") << tree("3") << 3 << true;
    QTest::newRow("large, count too low") << tree("2") << 3 << true;
    QTest::newRow("large, count too high") << tree("4") << 3 << true;
    QTest::newRow("large, count negative") << tree("-3") << 3 << true;
    QTest::newRow("large, count huge") << tree("1000000000000") << 3 << true;
    QTest::newRow("large, count not an integer") << tree("3.0") << 3 << true;
    QTest::newRow("large, count missing") << tree("") << 3 << true;
    QTest::newRow("large, count indirect") << indirect << 3 << true;
    QTest::newRow("large, count indirect and too low") << indirectLow << 3 << true;
    QTest::newRow("large, branches, root count too low") << nestedTree("2") << 3 << true;
    QTest::newRow("large, branches, root count too high") << nestedTree("5") << 3 << true;
    // A root that keeps a count but has no kids, or a single page standing where the tree should
    // be, shows 0, and the fixture's walk agrees.
    QTest::newRow("large, count but no page") << noKids << 0 << true;
    QTest::newRow("large, a single page in place of the tree") << singlePage << 0 << true;
    // Small files are walked whatever they declare, so a wrong root count never shows.
    QTest::newRow("small, count too high") << tree("4", 0) << 3 << true;
    QTest::newRow("small, count too low") << tree("1", 0) << 3 << true;
    // A branch that lies as the root does is found only by a walk: the engine's, before its run.
    QTest::newRow("large, a branch lies and the root with it") << nestedTree("4", "3") << 4 << false;
    QTest::newRow("large, a branch declares too few, the root agrees with it") << nestedTree("2", "1") << 2 << false;
    // The same lies as the large rows above, in small files, are walked and come out as 3.
    QTest::newRow("small, a branch declares too few, the root agrees with it") << nestedTree("2", "1", 1, 0) << 3 << true;
    QTest::newRow("large, a lie two levels down") << nestedTree("2", "1", 2) << 2 << false;
    QTest::newRow("small, a lie two levels down") << nestedTree("2", "1", 2, 0) << 3 << true;
    // kMaxDepth - 1 branch levels is the deepest chain still walked; the row at kMaxDepth drops
    // the file.
    QTest::newRow("small, at the depth bound") << nestedTree("3", "", PageCount::kMaxDepth - 1, 0) << 3 << true;
    // A kid that is no page object counts no page (qpdf 11.3 fails on it: not as walked).
    PageTree nullKid = tree("3", 0);
    nullKid.strayKid = "null";
    // The walk gives 3 here, but the fixture's own count does not match it, hence false.
    QTest::newRow("small, a kid that is null") << nullKid << 3 << false;
    PageTree nullKidLarge = tree("3");
    nullKidLarge.strayKid = "null";
    QTest::newRow("large, a kid that is null") << nullKidLarge << 3 << false;

    // A tree that is walked and found broken drops the file, as one qpdf cannot open.
    PageTree loop = nestedTree("3", "", 1, 0);
    loop.loop = true;
    // A loop, a branch listed twice, a branch typed /Page, and excess depth each make initPDF
    // return false.
    QTest::newRow("small, a branch lists the root") << loop << -1 << false;
    PageTree loopCountWrong = nestedTree("4");
    loopCountWrong.loop = true;
    QTest::newRow("large, a branch lists the root, the root count wrong") << loopCountWrong << -1 << false;
    PageTree shared = nestedTree("5", "", 1, 0);
    shared.sharedBranch = true;
    QTest::newRow("small, the root lists one branch twice") << shared << -1 << false;
    PageTree branchAsPage = nestedTree("3", "", 1, 0);
    branchAsPage.branchType = "/Page";
    QTest::newRow("small, a branch that calls itself a page") << branchAsPage << -1 << false;
    QTest::newRow("small, one past the depth bound") << nestedTree("3", "", PageCount::kMaxDepth, 0) << -1 << false;
    // Not walked when added; the engine refuses it before its run.
    PageTree loopLarge = nestedTree("3");
    loopLarge.loop = true;
    QTest::newRow("large, a branch lists the root, the root count true") << loopLarge << 3 << false;
}

void tst_PDFFileItem::declaredPageCount()
{
    QFETCH(PageTree, tree);
    QFETCH(int, pages);
    QFETCH(bool, asWalked);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tree.pdf"));
    QVERIFY(PdfFixtures::declaredCountCopy(m_threePages, path, tree));
    PDFFileItem item(path);
    // initPDF reports success exactly when the row expects a page count, and -1 marks a dropped
    // file.
    QCOMPARE(item.initPDF(), pages >= 0);
    if (pages < 0)
        return;
    QCOMPARE(item.pageCount(), pages);
    // Checks whether the item's number matches the fixture's count of the same file. This is how
    // the rows separate an accepted declared count from a walked one.
    QCOMPARE(item.pageCount() == PdfFixtures::pageCount(path), asWalked);
}

void tst_PDFFileItem::twoPageTrees_data()
{
    // Written as text: trees qpdf would not write. Each is added with the pages its walk finds.
    QTest::addColumn<QByteArray>("kids");
    // Each row gives the root's /Kids list text, its /Count, extra keys for the root, and how many
    // padding objects to add.
    QTest::addColumn<QByteArray>("count");
    QTest::addColumn<QByteArray>("rootKeys");
    QTest::addColumn<int>("padding");
    QTest::newRow("a reference to no object after the last page") << QByteArray("3 0 R 4 0 R 50 0 R") << QByteArray("2")
                                                                   << QByteArray() << 0;
    // Added; its run fails, as Ghostscript stops at the kid.
    QTest::newRow("a number between the pages") << QByteArray("3 0 R 42 4 0 R") << QByteArray("3") << QByteArray() << 0;
    QTest::newRow("the root's /Parent is the catalogue") << QByteArray("3 0 R 4 0 R") << QByteArray("2")
                                                         << QByteArray("/Parent 1 0 R") << 0;
    // Four branches declare 2^62 pages each, the last 3 more: the sum, 2^64 + 3, wrapped around,
    // would be the 3 the root declares.
    const auto branch = [](const QByteArray& kids, const QByteArray& count) {
        return "<< /Type /Pages /Kids [" + kids + "] /Count " + count + " >> ";
    };
    // Only the first two branches hold a page. The expected 2 shows that the wrapped sum is not
    // taken as the root's 3.
    QTest::newRow("large, the kids' counts add up past what a long long holds")
        << branch("3 0 R", "4611686018427387904") + branch("4 0 R", "4611686018427387904")
               + branch("", "4611686018427387904") + branch("", "4611686018427387907")
        << QByteArray("3") << QByteArray() << 2500;
}

void tst_PDFFileItem::twoPageTrees()
{
    QFETCH(QByteArray, kids);
    QFETCH(QByteArray, count);
    QFETCH(QByteArray, rootKeys);
    QFETCH(int, padding);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tree.pdf"));
    QVERIFY(PdfFixtures::makeTwoPagePdf(path, kids, count, rootKeys, padding));
    PDFFileItem item(path);
    // Every row must be accepted with the two pages its walk finds, whatever the root declares.
    QVERIFY(item.initPDF());
    QCOMPARE(item.pageCount(), 2);
}

void tst_PDFFileItem::deepChain_data()
{
    // Far deeper than the walk goes (qpdf's own walk dies of a stack overflow on these): a root
    // count that stands keeps the file, with that count, and the engine refuses it; one that does
    // not makes the file walked, and dropped.
    QTest::addColumn<int>("depth");
    QTest::addColumn<QByteArray>("rootCount");
    QTest::addColumn<int>("pages"); // what the row shows; -1: the file is dropped
    // addRow puts the depth into each row's name, giving four rows in all.
    for (const int depth : {25000, 100000}) {
        QTest::addRow("%d levels, the root count wrong", depth) << depth << QByteArray("4") << -1;
        QTest::addRow("%d levels, the root count true", depth) << depth << QByteArray("3") << 3;
    }
}

void tst_PDFFileItem::deepChain()
{
    QFETCH(int, depth);
    QFETCH(QByteArray, rootCount);
    QFETCH(int, pages);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("deep.pdf"));
    QVERIFY(PdfFixtures::makeDeepTreePdf(path, depth, rootCount));
    PDFFileItem item(path);
    QCOMPARE(item.initPDF(), pages >= 0);
    if (pages >= 0)
        QCOMPARE(item.pageCount(), pages);
}

void tst_PDFFileItem::unlock_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("unlocked");

    QTest::newRow("wrong password") << "AES-256 locked" << "nope" << false << false;
    QTest::newRow("empty password") << "AES-256 locked" << "" << false << false;
    QTest::newRow("right password, AES-256") << "AES-256 locked" << "user" << true << true;
    QTest::newRow("right password, AES-128") << "AES-128 locked" << "user" << true << true;
    QTest::newRow("owner password unlocks too") << "AES-256 locked" << "owner-secret" << true << true;
}

void tst_PDFFileItem::unlock()
{
    QFETCH(QString, kind);
    QFETCH(QString, password);
    QFETCH(bool, accepted);
    QFETCH(bool, unlocked);

    // The fixture is encrypted with the open password "user". The owner row relies on the owner
    // password that encryptCopy writes.
    PDFFileItem item(fixture(kind));
    QVERIFY(item.initPDF());
    QVERIFY(item.isEncrypted());
    QSignalSpy unlockSpy(&item, &PDFFileItem::unlockSuccess);
    MessageCapture capture;

    QCOMPARE(item.PDFDecrypt(password), accepted);
    QCOMPARE(item.isEncrypted(), !unlocked);
    QCOMPARE(unlockSpy.count(), unlocked ? 1 : 0);
    // Unlocking re-reads the tree, so the count goes from the placeholder 1 to the real 3; a
    // refused password leaves 1.
    QCOMPARE(item.pageCount(), unlocked ? 3 : 1);
    QCOMPARE(item.getFileIcon(), QStringLiteral("PDFLock-3x.png")); // the row shows the open image itself
    // Exactly one "Incorrect password." line per refusal, none on success. The empty password is
    // refused like a wrong one.
    QCOMPARE(capture.matching(QStringLiteral("Incorrect password.")).size(), accepted ? 0 : 1);
    // An empty password is skipped, because every line contains the empty string.
    if (!password.isEmpty()) {
        for (const QString& line : capture.messages())
            QVERIFY2(!line.contains(password), qPrintable(line));
    }

    // Only an accepted open password ever reaches Ghostscript, and the compressed copy keeps it.
    if (unlocked) {
        QTemporaryDir out;
        // 0 means success. The output takes the input's file name inside the given folder.
        QCOMPARE(item.pdfCompress(item.filePath(), out.path()), 0);
        QCOMPARE(PdfFixtures::pageCount(out.filePath(QStringLiteral("input.pdf")), password), 3);
        // -1 from the fixture means the output cannot be opened without the password.
        QCOMPARE(PdfFixtures::pageCount(out.filePath(QStringLiteral("input.pdf"))), -1);
    }
}

void tst_PDFFileItem::failedUnlockLeavesTheItemAsItWas_data()
{
    // Locked files whose pages cannot be counted once the right password opens them.
    QTest::addColumn<PageTree>("tree");
    PageTree loop = nestedTree("3", "", 1, 0);
    loop.loop = true;
    QTest::newRow("a branch lists the root") << loop;
    // The default large padding would make the root count trusted, but the wrong count forces a
    // walk, and the walk hits the depth bound.
    QTest::newRow("one past the depth bound, the root count wrong") << nestedTree("4", "", PageCount::kMaxDepth);
}

void tst_PDFFileItem::failedUnlockLeavesTheItemAsItWas()
{
    QFETCH(PageTree, tree);

    QTemporaryDir dir;
    const QString open = dir.filePath(QStringLiteral("open.pdf"));
    const QString path = dir.filePath(QStringLiteral("locked.pdf"));
    QVERIFY(PdfFixtures::declaredCountCopy(m_threePages, open, tree));
    QVERIFY(PdfFixtures::encryptCopy(open, path, QStringLiteral("user"), Encryption::R6Aes256));
    PDFFileItem item(path);
    QVERIFY(item.initPDF());
    QSignalSpy unlockSpy(&item, &PDFFileItem::unlockSuccess);
    MessageCapture capture;

    // The password is right, yet the tree cannot be counted once decrypted, so the unlock is
    // reported exactly like a wrong password.
    QVERIFY(!item.PDFDecrypt(QStringLiteral("user")));
    QCOMPARE(unlockSpy.count(), 0);
    QCOMPARE(capture.matching(QStringLiteral("Incorrect password.")).size(), 1);
    QVERIFY(item.isEncrypted());
    QVERIFY(item.IsUserPasswordRequired());
    QVERIFY(!item.IsMasterPasswordRequired());
    QCOMPARE(item.pageCount(), 1);
    QCOMPARE(item.getFileIcon(), QStringLiteral("PDFLock-3x.png"));
    // No password was kept: the run cannot open the file, and refuses it before Ghostscript.
    QTemporaryDir out;
    // InputUnreadable is returned, and the empty folder shows nothing was written.
    QCOMPARE(item.pdfCompress(path, out.path()), int(InputUnreadable));
    QVERIFY(QDir(out.path()).isEmpty());
}

void tst_PDFFileItem::ownerPasswordUnlocksAndKeepsTheEncryption_data()
{
    QTest::addColumn<int>("encryption");
    // The typed string must come out as these exact bytes. The two non-ASCII rows store them in
    // different encodings.
    QTest::addColumn<QByteArray>("owner"); // the owner password's bytes in the file
    QTest::addColumn<QString>("typed");

    QTest::newRow("R2 (RC4, 40 bits)") << int(Encryption::R2Rc4) << QByteArray("owner secret") << "owner secret";
    QTest::newRow("R3 (RC4, 128 bits)") << int(Encryption::R3Rc4) << QByteArray("owner secret") << "owner secret";
    QTest::newRow("R4 (AES-128)") << int(Encryption::R4Aes128) << QByteArray("owner secret") << "owner secret";
    QTest::newRow("R6 (AES-256)") << int(Encryption::R6Aes256) << QByteArray("owner secret") << "owner secret";
    QTest::newRow("R4, non-ASCII owner password in PDFDocEncoding")
        << int(Encryption::R4Aes128) << QByteArray("propri\xe9taire \xe0 c\xf4t\xe9") << QStringLiteral("propriétaire à côté");
    QTest::newRow("R6, non-ASCII owner password in UTF-8")
        << int(Encryption::R6Aes256) << QStringLiteral("所有者 propriétaire").toUtf8() << QStringLiteral("所有者 propriétaire");
}

// Every reader opens a document with its owner password as with its open password. The output
// keeps the input's encryption whichever of the two was given: the same passwords, revision,
// permissions and methods.
void tst_PDFFileItem::ownerPasswordUnlocksAndKeepsTheEncryption()
{
    QFETCH(int, encryption);
    QFETCH(QByteArray, owner);
    QFETCH(QString, typed);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("locked.pdf"));
    const QByteArray user("user");
    // The restricted copy sets separate user and owner passwords, so the permissions and both
    // passwords can be compared afterwards.
    QVERIFY(PdfFixtures::encryptCopyRestricted(m_imagePages, path, user, owner, Encryption(encryption)));
    PDFFileItem item(path);
    QVERIFY(item.initPDF());
    QVERIFY(item.isEncrypted());
    QSignalSpy unlockSpy(&item, &PDFFileItem::unlockSuccess);

    // Typing the owner password unlocks the file in every revision, and the item then counts both
    // image pages.
    QVERIFY(item.PDFDecrypt(typed));
    QVERIFY(!item.isEncrypted());
    QCOMPARE(item.pageCount(), 2);
    QCOMPARE(unlockSpy.count(), 1);

    // The out folder is not created beforehand; the run must still write out/locked.pdf and return
    // 0.
    QCOMPARE(item.pdfCompress(path, dir.filePath(QStringLiteral("out"))), 0);
    const QString output = dir.filePath(QStringLiteral("out/locked.pdf"));
    // The image PDF compresses well, so an output under half the input's size shows Ghostscript
    // rewrote it before the encryption was put back.
    QVERIFY(QFileInfo(output).size() < QFileInfo(path).size() / 2); // Ghostscript's work, re-encrypted
    const PdfFixtures::EncryptionFacts before = PdfFixtures::encryptionFacts(path, user);
    const PdfFixtures::EncryptionFacts after = PdfFixtures::encryptionFacts(output, user);
    QVERIFY(after.opens);
    QVERIFY(after.userPasswordMatched);
    QCOMPARE(after.pages, 2);
    // Revision, methods and permissions must match the input's, not just the passwords.
    QCOMPARE(PdfFixtures::encryptionParameters(after), PdfFixtures::encryptionParameters(before));
    QVERIFY(PdfFixtures::encryptionFacts(output, owner).ownerPasswordMatched);
    QVERIFY(!PdfFixtures::encryptionFacts(output).opens);
}

void tst_PDFFileItem::nonAsciiPasswordUnlocksAndCompresses_data()
{
    QTest::addColumn<int>("encryption");
    QTest::addColumn<QByteArray>("stored"); // the password bytes in the file
    // RC4 and AES-128 files keep the password in PDFDocEncoding, AES-256 in UTF-8.
    QTest::newRow("R3, PDFDocEncoding") << int(Encryption::R3Rc4) << QByteArray("cl\xe9 \xe0 fran\xe7" "ais");
    QTest::newRow("R4, PDFDocEncoding") << int(Encryption::R4Aes128) << QByteArray("cl\xe9 \xe0 fran\xe7" "ais");
    QTest::newRow("R6, UTF-8") << int(Encryption::R6Aes256) << QStringLiteral("clé à français").toUtf8();
}

void tst_PDFFileItem::nonAsciiPasswordUnlocksAndCompresses()
{
    QFETCH(int, encryption);
    QFETCH(QByteArray, stored);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("secret.pdf"));
    QVERIFY(PdfFixtures::encryptCopyRaw(m_threePages, path, stored, Encryption(encryption)));
    PDFFileItem item(path);
    QVERIFY(item.initPDF());
    QVERIFY(item.isEncrypted());

    // The same typed text must match each row's stored bytes, whichever encoding the revision
    // uses.
    QVERIFY(item.PDFDecrypt(QStringLiteral("clé à français")));
    QVERIFY(!item.isEncrypted());
    QCOMPARE(item.pageCount(), 3);

    QCOMPARE(item.pdfCompress(path, dir.filePath(QStringLiteral("out"))), 0);
    // The output keeps the input's password, in the bytes the input stores.
    QCOMPARE(PdfFixtures::encryptionFacts(dir.filePath(QStringLiteral("out/secret.pdf")), stored).pages, 3);
    QVERIFY(!PdfFixtures::encryptionFacts(dir.filePath(QStringLiteral("out/secret.pdf"))).opens);
}

void tst_PDFFileItem::releasedDocumentStillUnlocksCountsAndCompresses_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("password"); // empty: the file opens without one
    QTest::newRow("open file") << "three pages" << "";
    QTest::newRow("owner password only") << "owner password only" << "";
    QTest::newRow("open password, a wrong try first") << "AES-256 locked" << "user";
}

// The item keeps what it read, not qpdf's document: nothing holds the file between the probe, an
// unlock and the compression, and each step that needs the file reads it again.
void tst_PDFFileItem::releasedDocumentStillUnlocksCountsAndCompresses()
{
    QFETCH(QString, kind);
    QFETCH(QString, password);

    const QString path = fixture(kind);
    QVERIFY(!path.isEmpty());
    {
        // Holding the file open here first shows that descriptorsOn sees an open descriptor. The
        // scope closes it before the item is made.
        QFile open(path); // the check does see an open file
        QVERIFY(open.open(QIODevice::ReadOnly));
        QCOMPARE(descriptorsOn(path), 1);
    }
    PDFFileItem item(path);
    QVERIFY(item.initPDF());
    // After initPDF the item holds no descriptor on the file.
    QCOMPARE(descriptorsOn(path), 0);
    if (!password.isEmpty()) {
        QVERIFY(item.isEncrypted());
        // A wrong try first, so a refused unlock is also checked for leaving no descriptor behind.
        QVERIFY(!item.PDFDecrypt(QStringLiteral("wrong")));
        QCOMPARE(descriptorsOn(path), 0);
        QSignalSpy unlocked(&item, &PDFFileItem::unlockSuccess);
        QVERIFY(item.PDFDecrypt(password));
        QCOMPARE(unlocked.count(), 1);
        QCOMPARE(descriptorsOn(path), 0);
    }
    // In all three rows the item ends unencrypted: the open file and the owner-only file never
    // were, and the third was just unlocked.
    QVERIFY(!item.isEncrypted());
    QCOMPARE(item.pageCount(), 3);

    QSignalSpy info(&item, &PDFFileItem::CompressedInfo);
    QTemporaryDir out;
    QCOMPARE(item.pdfCompress(path, out.path()), 0);
    // One CompressedInfo per successful run.
    QCOMPARE(info.count(), 1);
    // A locked input gives a locked output: it opens with the same password.
    QCOMPARE(PdfFixtures::pageCount(out.filePath(QStringLiteral("input.pdf")), password), 3);
    QCOMPARE(descriptorsOn(path), 0);
}

void tst_PDFFileItem::compressionReportsNameSizeAndPath()
{
    const QString path = fixture(QStringLiteral("three pages"));
    PDFFileItem item(path);
    QVERIFY(item.initPDF());
    // The option must be set before pdfCompress for that run to use it.
    item.setCompressionOption({LowCompression, 5});
    QSignalSpy info(&item, &PDFFileItem::CompressedInfo);
    QSignalSpy output(&item, &FileItem::outputFileSignal);
    MessageCapture capture;

    QTemporaryDir out;
    QCOMPARE(item.pdfCompress(path, out.path()), 0);
    const QString written = out.filePath(QStringLiteral("input.pdf"));
    QCOMPARE(info.count(), 1);
    // The signal's first argument is the bare output file name, and its second is the output size
    // passed through formatFileSize.
    QCOMPARE(info.at(0).at(0).toString(), QStringLiteral("input.pdf"));
    // The size is read back from the written file, so this catches a report that does not match
    // the file on disk.
    QCOMPARE(info.at(0).at(1).toString(), FileItem::formatFileSize(QFileInfo(written).size()));
    QCOMPARE(output.count(), 1);
    QCOMPARE(output.at(0).at(0).toString(), written);
    // One log line names the input before the run, and one names the output after it succeeds.
    QCOMPARE(capture.matching(QStringLiteral("../../../src/PDFFileItem.cpp pdfCompress 252 Compressing:  \"%1\"").arg(path)).size(), 1);
    QCOMPARE(capture.matching(QStringLiteral("../../../src/PDFFileItem.cpp pdfCompress 263 Compress success:  \"%1\"").arg(written)).size(), 1);
}

void tst_PDFFileItem::failedCompressionReportsNothing()
{
    const QString path = fixture(QStringLiteral("one page"));
    PDFFileItem item(path);
    QVERIFY(item.initPDF());
    // initPDF had already read the file, so only pdfCompress sees it missing.
    QVERIFY(QFile::remove(path)); // gone between adding and compressing
    QSignalSpy info(&item, &PDFFileItem::CompressedInfo);
    QSignalSpy output(&item, &FileItem::outputFileSignal);
    MessageCapture capture;

    QTemporaryDir out;
    // Any non-zero code counts as failure here; its value is not checked.
    QVERIFY(item.pdfCompress(path, out.path()) != 0);
    QCOMPARE(info.count(), 0);
    QCOMPARE(output.count(), 0);
    QVERIFY(capture.matching(QStringLiteral("Compress success")).isEmpty());
    // A failed run leaves no partial output in the folder.
    QVERIFY(QDir(out.path()).isEmpty());
}

void tst_PDFFileItem::fileProcessFinished_data()
{
    QTest::addColumn<int>("code");
    QTest::newRow("success") << 0;
    QTest::newRow("no work done") << -1;
    QTest::newRow("Ghostscript failure") << -100;
    QTest::newRow("input unreadable") << int(InputUnreadable);
}

void tst_PDFFileItem::fileProcessFinished()
{
    QFETCH(int, code);
    PDFFileItem item(QStringLiteral("/x/a.pdf"));
    QSignalSpy finished(&item, &FileItem::processFinishedSignal);
    item.fileProcessFinished(0); // first processed, so that a failure visibly clears it
    item.fileProcessFinished(code);
    // Only code 0 marks the item processed; -1, -100 and InputUnreadable all leave it untreated.
    QCOMPARE(item.isUntreated(), code != 0);
    QCOMPARE(finished.count(), 2);
    // Each call emits processFinishedSignal with its own code, so the second emission carries the
    // row's code.
    QCOMPARE(finished.at(1).at(0).toInt(), code);
    // Afterwards the item is untreated in every row, whether the previous call left it processed
    // or not.
    item.changeProcessCompletionMark();
    QVERIFY(item.isUntreated());
}

// Creates the application object and runs every slot. The moc include is needed because the
// Q_OBJECT class is declared in this file.
QTEST_MAIN(tst_PDFFileItem)
#include "tst_PDFFileItem.moc"
