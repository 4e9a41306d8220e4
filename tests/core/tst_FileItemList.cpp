/*
 * Exercises FileItemList, the list the window adds files through, against real PDFs made in one
 * temporary folder from a two-page fixture. It checks which paths addFiles keeps and in what
 * order, how removeAt and clear change the rows, and when allowedRun permits a run. initTestCase
 * must build m_pdf first, since copyTo and every test copy it. Files made by one test or data row
 * stay in m_tmp for the rest. Damaged, encrypted and hostile page-tree files come from PdfFixtures
 * and are made per test beside the plain copies.
 */
#include "FileItemList.h"
#include "PDFFileItem.h"
#include "PdfFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>

class tst_FileItemList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void addFiles_data();
    void addFiles();
    void lockedFilesAndAllowedRun();
    void removeAtAndClear();
    void manyFilesBeyondTheOpenFileLimit();
    void brokenPageTreesAreDropped();

private:
    QString copyTo(const QString& relativePath, const QString& source = QString());

    // One folder for the whole class, removed with the test object; a later row reuses a file an
    // earlier row left here rather than making it again.
    QTemporaryDir m_tmp;
    QString m_pdf;
};

void tst_FileItemList::initTestCase()
{
    m_pdf = m_tmp.filePath(QStringLiteral("source.pdf"));
    // A failure here stops every test function from running, which is right since all of them copy
    // m_pdf.
    QVERIFY(PdfFixtures::makeTextPdf(m_pdf, 2));
}

// Copies source, or m_pdf when source is empty, to relativePath under m_tmp and returns the new
// path; a failed copy returns an empty string, which callers check with isEmpty.
QString tst_FileItemList::copyTo(const QString& relativePath, const QString& source)
{
    const QString path = m_tmp.filePath(relativePath);
    QDir().mkpath(QFileInfo(path).path());
    // QFile::copy does not write over an existing file, so a copy left by an earlier test is
    // removed first.
    QFile::remove(path);
    return QFile::copy(source.isEmpty() ? m_pdf : source, path) ? path : QString();
}

// Each row holds the addFiles calls to make, one inner list per call, and the paths relative to
// m_tmp that the list must hold afterwards, in that order. The rows pin down the rules: a
// duplicate is found within one call and across calls, paths differing only in case count as two,
// and of notes.txt, x.pdf.txt, nodot and scan.pdfx only scan.pdfx is kept.
void tst_FileItemList::addFiles_data()
{
    // Each call is a list of names; "!" before a name makes that file damaged.
    QTest::addColumn<QList<QStringList>>("calls");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("same path twice in one call")
        << QList<QStringList>{{"a/x.pdf", "a/x.pdf"}} << QStringList{"a/x.pdf"};
    QTest::newRow("same path again later")
        << QList<QStringList>{{"a/x.pdf"}, {"a/y.pdf", "a/x.pdf"}} << QStringList{"a/x.pdf", "a/y.pdf"};
    QTest::newRow("paths differing in case are two files")
        << QList<QStringList>{{"b/Report.pdf", "b/report.pdf"}} << QStringList{"b/Report.pdf", "b/report.pdf"};
    QTest::newRow("PDF and pdf in different folders")
        << QList<QStringList>{{"c1/report.PDF", "c2/report.pdf"}} << QStringList{"c1/report.PDF", "c2/report.pdf"};
    QTest::newRow("other suffixes are skipped")
        << QList<QStringList>{{"d/notes.txt", "d/x.pdf.txt", "d/nodot", "d/scan.pdfx"}} << QStringList{"d/scan.pdfx"};
    QTest::newRow("damaged among good keeps the order of the good")
        << QList<QStringList>{{"e/1.pdf", "!e/2.pdf", "e/3.pdf"}} << QStringList{"e/1.pdf", "e/3.pdf"};
}

void tst_FileItemList::addFiles()
{
    QFETCH(QList<QStringList>, calls);
    QFETCH(QStringList, expected);

    FileItemList list;
    for (const QStringList& call : calls) {
        QStringList paths;
        for (QString name : call) {
            const bool damaged = name.startsWith(QLatin1Char('!'));
            if (damaged)
                name.remove(0, 1);
            const QString path = m_tmp.filePath(name);
            // Skipping existing files lets a name repeated in a row, or made by an earlier row, be
            // handed over again without copying.
            if (!QFileInfo::exists(path)) {
                QVERIFY(!copyTo(name).isEmpty());
                // The damaged copy is written under a side name and renamed into place after the
                // plain copy is removed, because QFile::rename does not replace an existing file.
                if (damaged)
                    QVERIFY(PdfFixtures::damagedCopy(m_pdf, path + QStringLiteral(".tmp")) &&
                            QFile::remove(path) && QFile::rename(path + QStringLiteral(".tmp"), path));
            }
            paths << path;
        }
        // One addFiles per inner list, so a row can repeat a path in a later call.
        list.addFiles(paths);
    }

    QCOMPARE(list.fileCount(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(list.getFileItem(i)->filePath(), m_tmp.filePath(expected.at(i)));
}

// allowedRun follows the list's contents: true when empty, false while its only file is encrypted,
// true once an openable file sits beside it, false again after removeAt(1) drops that file, and
// true once PDFDecrypt unlocks the remaining file with "pw". The cast assumes the list made a
// PDFFileItem for a .pdf path.
void tst_FileItemList::lockedFilesAndAllowedRun()
{
    FileItemList list;
    QVERIFY(list.isEmpty());
    QVERIFY(list.allowedRun());
    // clear on an empty list must leave it empty and do no harm.
    list.clear();
    QVERIFY(list.isEmpty());

    const QString locked = m_tmp.filePath(QStringLiteral("locked/l.pdf"));
    QDir().mkpath(QFileInfo(locked).path());
    QVERIFY(PdfFixtures::encryptCopy(m_pdf, locked, QStringLiteral("pw")));
    list.addFiles({locked});
    QCOMPARE(list.fileCount(), 1);
    QVERIFY(!list.allowedRun());

    list.addFiles({copyTo(QStringLiteral("locked/open.pdf"))});
    QVERIFY(list.allowedRun());

    list.removeAt(1);
    QVERIFY(!list.allowedRun());
    QVERIFY(static_cast<PDFFileItem*>(list.getFileItem(0))->PDFDecrypt(QStringLiteral("pw")));
    QVERIFY(list.allowedRun());
}

// With three rows, indices -1 and 3 lie outside 0..2 and must change nothing, while removing row 0
// moves the other two up. Re-adding the removed path gives [2.pdf, 3.pdf, 1.pdf], so clear,
// destroying from the last row, reports 1.pdf, 3.pdf, 2.pdf.
void tst_FileItemList::removeAtAndClear()
{
    FileItemList list;
    const QStringList paths{copyTo(QStringLiteral("r/1.pdf")), copyTo(QStringLiteral("r/2.pdf")),
                            copyTo(QStringLiteral("r/3.pdf"))};
    list.addFiles(paths);
    QCOMPARE(list.fileCount(), 3);

    list.removeAt(-1);
    list.removeAt(3);
    QCOMPARE(list.fileCount(), 3);

    list.removeAt(0);
    QCOMPARE(list.fileCount(), 2);
    QCOMPARE(list.getFileItem(0)->filePath(), paths.at(1));
    QCOMPARE(list.getFileItem(1)->filePath(), paths.at(2));

    // A removed path can be added again, and goes to the end.
    list.addFiles({paths.at(0)});
    QCOMPARE(list.fileCount(), 3);
    QCOMPARE(list.getFileItem(2)->filePath(), paths.at(0));

    QStringList destroyed;
    for (int i = 0; i < list.fileCount(); ++i) {
        FileItem* item = list.getFileItem(i);
        const QString path = item->filePath();
        // The path is copied into the lambda when connecting, because the item is already being
        // destroyed when destroyed fires.
        connect(item, &QObject::destroyed, this, [&destroyed, path] { destroyed << path; });
    }
    list.clear();
    QVERIFY(list.isEmpty());
    QCOMPARE(destroyed, (QStringList{paths.at(0), paths.at(2), paths.at(1)})); // last row first
}

// Lowers the soft limit on open descriptors to 256 and adds 400 files, all of which must be kept.
void tst_FileItemList::manyFilesBeyondTheOpenFileLimit()
{
    rlimit original{};
    QCOMPARE(getrlimit(RLIMIT_NOFILE, &original), 0);
    rlimit lowered = original;
    // Only the soft limit changes, so the original value can be set back without privileges.
    lowered.rlim_cur = 256;
    QCOMPARE(setrlimit(RLIMIT_NOFILE, &lowered), 0);

    QStringList paths;
    for (int i = 0; i < 400; ++i)
        paths << copyTo(QStringLiteral("many/file%1.pdf").arg(i));
    FileItemList list;
    list.addFiles(paths);
    // The count is saved and the limit restored before comparing, because a failing QCOMPARE
    // returns at once and would leave the low limit in place for the tests that follow.
    const int kept = list.fileCount();
    list.clear();
    setrlimit(RLIMIT_NOFILE, &original);
    QCOMPARE(kept, 400);
}

// The window adds files through the list: a page tree that loops, nests far deeper than any real
// one, or shares its /Kids arrays (2^30 pages in 4 KB), drops its file when the tree is walked,
// without taking the program down or keeping it busy. A tree that is not walked when added (its
// root's count stands) is kept, and refused by the run.
void tst_FileItemList::brokenPageTreesAreDropped()
{
    // The paths are, in order: a good copy, the looping tree, chains 25,000 deep declaring 4,
    // 100,000 deep declaring 4 and 100,000 deep declaring 3, the shared-kids file, and another
    // good copy. Of these seven, only the two good copies and the 100,000-deep chain declaring 3
    // remain, in their given order, and that chain's pageCount reports its declared 3.
    PdfFixtures::PageTree loop;
    loop.rootCount = "2";
    loop.nested = true;
    loop.loop = true;
    QStringList paths{copyTo(QStringLiteral("broken/first.pdf")), m_tmp.filePath(QStringLiteral("broken/loop.pdf"))};
    QVERIFY(PdfFixtures::declaredCountCopy(m_pdf, paths.last(), loop));
    // Each pair is a chain's depth and the count its root declares, as makeDeepTreePdf takes them.
    const QVector<QPair<int, QByteArray>> chains{{25000, "4"}, {100000, "4"}, {100000, "3"}}; // depth, root count
    for (const auto& chain : chains) {
        paths << m_tmp.filePath(QStringLiteral("broken/deep-%1-%2.pdf").arg(chain.first).arg(QString::fromLatin1(chain.second)));
        QVERIFY(PdfFixtures::makeDeepTreePdf(paths.last(), chain.first, chain.second));
    }
    paths << m_tmp.filePath(QStringLiteral("broken/shared.pdf"));
    QVERIFY(PdfFixtures::makeSharedKidsPdf(paths.last(), 30));
    paths << copyTo(QStringLiteral("broken/last.pdf"));

    FileItemList list;
    list.addFiles(paths);
    QCOMPARE(list.fileCount(), 3);
    QCOMPARE(list.getFileItem(0)->filePath(), paths.first());
    QCOMPARE(list.getFileItem(1)->filePath(), m_tmp.filePath(QStringLiteral("broken/deep-100000-3.pdf")));
    QCOMPARE(list.getFileItem(1)->pageCount(), 3);
    QCOMPARE(list.getFileItem(2)->filePath(), paths.last());
}

QTEST_MAIN(tst_FileItemList)
#include "tst_FileItemList.moc"
