#include "CachedFileInput.h"
#include "ObjectStreamReader.h"
#include "PageCount.h"
#include "PdfFixtures.h"

#include <QTemporaryDir>
#include <QtTest>

#include <qpdf/QPDF.hh>

using PdfFixtures::Encryption;
using PdfFixtures::PageTree;
using PageCount::Failure;

Q_DECLARE_METATYPE(PdfFixtures::PageTree)
Q_DECLARE_METATYPE(PageCount::Failure)

namespace {

PageCount::Walk walkOf(const QString& path, const QByteArray& password = QByteArray())
{
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    CachedFileInput::process(pdf, path, password.constData());
    return PageCount::walk(pdf);
}

} // namespace

// The walk counts the pages a page tree really holds, whatever its counts say, and ends cleanly
// and soon on any tree: deep, looping, sharing its /Kids arrays, with a kid that is no page
// object or a node that is not clearly a page or a branch, spread over object streams.
class tst_PageCount : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void walk_data();
    void walk();
    void twoPageTrees_data();
    void twoPageTrees();
    void deepChain_data();
    void deepChain();
    void sharedKids_data();
    void sharedKids();
    void objectStreamsReadAsQpdfReadsThem_data();
    void objectStreamsReadAsQpdfReadsThem();
    void objectStreamIndexReadAsQpdfReadsIt_data();
    void objectStreamIndexReadAsQpdfReadsIt();
    void objectStreamsDecodedOnce_data();
    void objectStreamsDecodedOnce();

private:
    QTemporaryDir m_tmp;
    QString m_threePages;
};

void tst_PageCount::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    m_threePages = m_tmp.filePath(QStringLiteral("three.pdf"));
    QVERIFY(PdfFixtures::makeTextPdf(m_threePages, 3));
}

void tst_PageCount::walk_data()
{
    QTest::addColumn<PageTree>("tree");
    QTest::addColumn<int>("pages");
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<bool>("countsTrue");

    const auto flat = [](const QByteArray& rootCount) {
        PageTree tree;
        tree.rootCount = rootCount;
        return tree;
    };
    // Two pages in a chain of depth branches below the root, the third beside them.
    const auto nested = [](const QByteArray& rootCount, const QByteArray& branchCount = QByteArray(), int depth = 1) {
        PageTree tree;
        tree.rootCount = rootCount;
        tree.nested = true;
        tree.branchCount = branchCount;
        tree.depth = depth;
        return tree;
    };

    QTest::newRow("flat, counts true") << flat("3") << 3 << Failure::None << true;
    QTest::newRow("flat, root count too low") << flat("2") << 3 << Failure::None << false;
    QTest::newRow("flat, root count too high") << flat("4") << 3 << Failure::None << false;
    QTest::newRow("flat, root count missing") << flat("") << 3 << Failure::None << false;
    QTest::newRow("branches, counts true") << nested("3", "", 2) << 3 << Failure::None << true;
    QTest::newRow("a branch declares too few, the root agrees with it") << nested("2", "1") << 3 << Failure::None << false;
    QTest::newRow("a branch declares too many, the root agrees with it") << nested("5", "4") << 3 << Failure::None << false;
    QTest::newRow("a lie two levels down") << nested("2", "1", 2) << 3 << Failure::None << false;
    PageTree twice = flat("4");
    twice.lastPageTwice = true;
    QTest::newRow("a page listed twice counts twice") << twice << 4 << Failure::None << true;
    PageTree untyped = nested("3");
    untyped.branchType = "null";
    QTest::newRow("a branch without a /Type") << untyped << 3 << Failure::None << true;
    PageTree noKid = flat("3");
    noKid.pagesRemoved = true;
    QTest::newRow("no kid at all") << noKid << 0 << Failure::None << false;
    PageTree singlePage = flat("1");
    singlePage.singlePageRoot = true;
    QTest::newRow("a single page in place of the tree") << singlePage << 0 << Failure::None << true;
    QTest::newRow("at the depth bound") << nested("3", "", PageCount::kMaxDepth - 1) << 3 << Failure::None << true;
    PageTree number = flat("3");
    number.strayKid = "42";
    QTest::newRow("a kid that is a number") << number << 3 << Failure::None << true;
    PageTree null = flat("3");
    null.strayKid = "null";
    QTest::newRow("a kid that is null") << null << 3 << Failure::None << true;

    PageTree loop = nested("3");
    loop.loop = true;
    QTest::newRow("a branch lists the root") << loop << -1 << Failure::Loop << false;
    PageTree shared = nested("5");
    shared.sharedBranch = true;
    QTest::newRow("the root lists one branch twice") << shared << -1 << Failure::Loop << false;
    QTest::newRow("one past the depth bound") << nested("3", "", PageCount::kMaxDepth) << -1 << Failure::TooDeep << false;
    // Ghostscript takes a node for what its /Type says, qpdf for what /Kids makes it.
    PageTree branchAsPage = nested("3");
    branchAsPage.branchType = "/Page";
    QTest::newRow("a branch that calls itself a page") << branchAsPage << -1 << Failure::NotANode << false;
    PageTree kidsNoArray = flat("3");
    kidsNoArray.strayKid = "<< /Type /Pages /Kids 7 /Count 0 >>";
    QTest::newRow("a branch whose kids are no array") << kidsNoArray << -1 << Failure::NotANode << false;
    PageTree pageAsBranch = flat("4");
    pageAsBranch.strayKid = "<< /Type /Pages /Count 1 >>";
    QTest::newRow("a page that calls itself a branch") << pageAsBranch << -1 << Failure::NotANode << false;
}

void tst_PageCount::walk()
{
    QFETCH(PageTree, tree);
    QFETCH(int, pages);
    QFETCH(Failure, failure);
    QFETCH(bool, countsTrue);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tree.pdf"));
    QVERIFY(PdfFixtures::declaredCountCopy(m_threePages, path, tree));
    const PageCount::Walk walk = walkOf(path);
    QCOMPARE(walk.failure, failure);
    QCOMPARE(walk.pages, pages);
    QCOMPARE(walk.countsTrue, countsTrue);
    // As qpdf's own walk counts them; qpdf 11.3 takes a kid that is no dictionary for a page, or
    // fails on a null one.
    if (failure == Failure::None && tree.strayKid.isEmpty())
        QCOMPARE(walk.pages, PdfFixtures::pageCount(path));
}

void tst_PageCount::twoPageTrees_data()
{
    // Two pages, and a kid that is no page object: it counts no page, and the counts say whether
    // Ghostscript, which stops at it, finds both pages. Or a root whose /Parent leads out of the
    // tree: the walk starts at the root.
    QTest::addColumn<QByteArray>("kids");
    QTest::addColumn<QByteArray>("count");
    QTest::addColumn<QByteArray>("rootKeys");
    QTest::addColumn<bool>("countsTrue");

    for (const QByteArray& stray : {QByteArray("null"), QByteArray("50 0 R"), QByteArray("42")}) {
        QTest::addRow("%s after the last page", stray.constData()) << "3 0 R 4 0 R " + stray << QByteArray("2") << QByteArray() << true;
        QTest::addRow("%s between the pages", stray.constData()) << "3 0 R " + stray + " 4 0 R" << QByteArray("3") << QByteArray() << false;
    }
    // qpdf climbs from the root to its /Parent and finds no tree there; Ghostscript prints both pages.
    QTest::newRow("the root's /Parent is the catalogue") << QByteArray("3 0 R 4 0 R") << QByteArray("2")
                                                         << QByteArray("/Parent 1 0 R") << true;
    QTest::newRow("the root's /Parent is the document information")
        << QByteArray("3 0 R 4 0 R") << QByteArray("2") << QByteArray("/Parent 5 0 R") << true;
}

void tst_PageCount::twoPageTrees()
{
    QFETCH(QByteArray, kids);
    QFETCH(QByteArray, count);
    QFETCH(QByteArray, rootKeys);
    QFETCH(bool, countsTrue);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tree.pdf"));
    QVERIFY(PdfFixtures::makeTwoPagePdf(path, kids, count, rootKeys));
    const PageCount::Walk walk = walkOf(path);
    QCOMPARE(walk.failure, Failure::None);
    QCOMPARE(walk.pages, 2);
    QCOMPARE(walk.countsTrue, countsTrue);
}

void tst_PageCount::deepChain_data()
{
    QTest::addColumn<int>("depth"); // branches below the root, each the only kid of the one above
    QTest::addColumn<Failure>("failure");
    QTest::newRow("at the depth bound") << PageCount::kMaxDepth - 1 << Failure::None;
    QTest::newRow("one past the depth bound") << PageCount::kMaxDepth << Failure::TooDeep;
    // qpdf's own walk (and qpdf --check) dies of a stack overflow on these.
    QTest::newRow("25,000 levels") << 25000 << Failure::TooDeep;
    QTest::newRow("100,000 levels") << 100000 << Failure::TooDeep;
}

void tst_PageCount::deepChain()
{
    QFETCH(int, depth);
    QFETCH(Failure, failure);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("deep.pdf"));
    QVERIFY(PdfFixtures::makeDeepTreePdf(path, depth, "3"));
    const PageCount::Walk walk = walkOf(path);
    QCOMPARE(walk.failure, failure);
    QCOMPARE(walk.pages, failure == Failure::None ? 3 : -1);
    QCOMPARE(walk.countsTrue, failure == Failure::None);
    if (failure == Failure::None)
        QCOMPARE(PdfFixtures::pageCount(path), 3);
}

void tst_PageCount::sharedKids_data()
{
    // Direct branches that share one /Kids array a level: 2^depth pages, one path to each, in a
    // few kilobytes. qpdf refuses them ("Loop detected").
    QTest::addColumn<int>("depth");
    QTest::newRow("1 level") << 1;
    QTest::newRow("16 levels") << 16;
    QTest::newRow("30 levels") << 30;
}

void tst_PageCount::sharedKids()
{
    QFETCH(int, depth);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shared.pdf"));
    QVERIFY(PdfFixtures::makeSharedKidsPdf(path, depth));
    const PageCount::Walk walk = walkOf(path);
    QCOMPARE(walk.failure, Failure::Loop);
    QCOMPARE(walk.pages, -1);
    QVERIFY2(walk.steps <= 2 * depth + 1, QByteArray::number(walk.steps).constData()); // the kids the file lists
    QCOMPARE(PdfFixtures::pageCount(path), -1);
}

void tst_PageCount::objectStreamsReadAsQpdfReadsThem_data()
{
    // The nodes are parsed one by one out of the object streams' data, which must be decrypted
    // first when the file is encrypted.
    QTest::addColumn<bool>("encrypted");
    QTest::addColumn<int>("encryption");
    QTest::addColumn<int>("padding"); // objects beside the tree, in the same streams

    QTest::newRow("plain") << false << 0 << 0;
    QTest::newRow("plain, the tree among many objects") << false << 0 << 2500;
    QTest::newRow("RC4, 128 bits") << true << int(Encryption::R3Rc4) << 2500;
    QTest::newRow("AES-128") << true << int(Encryption::R4Aes128) << 2500;
    QTest::newRow("AES-256") << true << int(Encryption::R6Aes256) << 2500;
}

void tst_PageCount::objectStreamsReadAsQpdfReadsThem()
{
    QFETCH(bool, encrypted);
    QFETCH(int, encryption);
    QFETCH(int, padding);

    QTemporaryDir dir;
    PageTree tree;
    tree.rootCount = "3";
    tree.nested = true;
    tree.depth = 3;
    tree.padding = padding;
    QString path = dir.filePath(QStringLiteral("tree.pdf"));
    QVERIFY(PdfFixtures::declaredCountCopy(m_threePages, path, tree));
    const QByteArray password = encrypted ? "user" : "";
    if (encrypted) {
        const QString locked = dir.filePath(QStringLiteral("locked.pdf"));
        QVERIFY(PdfFixtures::encryptCopy(path, locked, QString::fromLatin1(password), Encryption(encryption)));
        path = locked;
    }
    const PageCount::Walk walk = walkOf(path, password);
    QCOMPARE(walk.failure, Failure::None);
    QCOMPARE(walk.pages, 3);
    QVERIFY(walk.countsTrue);
    QCOMPARE(walk.pages, PdfFixtures::pageCount(path, QString::fromLatin1(password)));
}

void tst_PageCount::objectStreamIndexReadAsQpdfReadsIt_data()
{
    // Three pages, the third (object 5) in an object stream beside object 6; the stream's data
    // holds null at 0 and a page at 5 from /First. Each object is read as qpdf reads it, whatever
    // the index says: qpdf gives up the whole stream for an offset past an int.
    QTest::addColumn<QByteArray>("index");
    QTest::addColumn<QByteArray>("first"); // empty: where the first object begins
    QTest::addColumn<int>("pages");
    QTest::newRow("as written") << QByteArray("6 0 5 5") << QByteArray() << 3;
    // qpdf takes the last offset.
    QTest::newRow("an object listed twice") << QByteArray("5 0 5 5") << QByteArray() << 3;
    QTest::newRow("/First past an int, its sum with an offset past a long long")
        << QByteArray("5 5 6 0") << QByteArray("9223372036854775807") << 2;
    QTest::newRow("an offset whose sum with /First is past a long long")
        << QByteArray("5 5 6 9223372036854775807") << QByteArray() << 2;
    QTest::newRow("an offset past the data") << QByteArray("5 5 6 1000") << QByteArray() << 3;
    QTest::newRow("an offset before the data") << QByteArray("5 5 6 -1000") << QByteArray() << 3;
}

void tst_PageCount::objectStreamIndexReadAsQpdfReadsIt()
{
    QFETCH(QByteArray, index);
    QFETCH(QByteArray, first);
    QFETCH(int, pages);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tree.pdf"));
    const QByteArray page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>";
    const QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R >>",
                                    "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>", page, page, page, "null"};
    QVERIFY(PdfFixtures::writeObjectStreams(path, objects, {{{6, 5}, index, first}}));

    QPDF pdf;
    pdf.setSuppressWarnings(true);
    CachedFileInput::process(pdf, path, "");
    ObjectStreamReader reader(pdf);
    QPDF qpdf; // qpdf alone
    qpdf.setSuppressWarnings(true);
    qpdf.processFile(QFile::encodeName(path).constData());
    const auto text = [](QPDFObjectHandle object) { return QByteArray::fromStdString(object.unparseResolved()); };
    for (int number = 1; number <= objects.size(); ++number)
        QCOMPARE(text(reader.resolve(pdf.getObject(number, 0))), text(qpdf.getObject(number, 0)));
    QCOMPARE(walkOf(path).pages, pages);
}

void tst_PageCount::objectStreamsDecodedOnce_data()
{
    // 200 pages, each in the next of a few object streams: the walk goes from stream to stream.
    QTest::addColumn<int>("streams");
    QTest::addColumn<int>("fillerBytes"); // besides the pages, in each stream
    QTest::newRow("more streams than are kept") << 5 << 100000;
    QTest::newRow("more than the budget holds") << 5 << int(ObjectStreamReader::kBudget / 3);
    QTest::newRow("one stream larger than the budget") << 1 << int(ObjectStreamReader::kBudget + 1000);
}

void tst_PageCount::objectStreamsDecodedOnce()
{
    QFETCH(int, streams);
    QFETCH(int, fillerBytes);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("scattered.pdf"));
    QVERIFY(PdfFixtures::makeScatteredPagesPdf(path, 200, streams, fillerBytes));
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    CachedFileInput::process(pdf, path, "");
    // The pages one by one, as the walk reads them.
    ObjectStreamReader reader(pdf);
    QPDFObjectHandle root = reader.resolve(pdf.getRoot().getKey("/Pages"));
    for (const QPDFObjectHandle& kid : reader.resolve(root.getKey("/Kids")).getArrayAsVector())
        QVERIFY(reader.resolve(kid).isDictionary());
    QVERIFY2(reader.decodes() <= streams, QByteArray::number(reader.decodes()).constData());
    QCOMPARE(walkOf(path).pages, 200);
}

QTEST_MAIN(tst_PageCount)
#include "tst_PageCount.moc"
