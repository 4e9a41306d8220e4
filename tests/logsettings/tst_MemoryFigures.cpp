/*
 * Checks how MemoryFigures::fromPages turns a page size in bytes and four page counts into a used
 * share, a total and an available figure in MiB. Each data row gives the inputs and the three
 * expected results, and fromPages compares each result field in turn. The rows show that the share
 * and both MiB figures are truncated, that only free pages count as available, and that a zero
 * page size or all-zero counts give zeros. They also show that totals past 32 bits of pages do not
 * overflow.
 */
#include "MemoryFigures.h"

#include <QtTest>

class tst_MemoryFigures : public QObject
{
    Q_OBJECT

private slots:
    void fromPages_data();
    void fromPages();
};

void tst_MemoryFigures::fromPages_data()
{
    QTest::addColumn<quint64>("page");
    QTest::addColumn<quint32>("freePages");
    QTest::addColumn<quint32>("activePages");
    QTest::addColumn<quint32>("inactivePages");
    QTest::addColumn<quint32>("wiredPages");
    QTest::addColumn<quint64>("usedPercent");
    QTest::addColumn<quint64>("totalMiB");
    QTest::addColumn<quint64>("availableMiB");

    // Total is 4000 pages of 4096 bytes, which is 16,384,000 bytes or 15.6 MiB, truncated to 15.
    // Used is 3000 of 4000 pages, which is 75. Available is the 1000 free pages, 3.9 MiB,
    // truncated to 3.
    QTest::newRow("4096-byte pages: 75 per cent of 15 MiB, 3 free")
        << quint64(4096) << 1000u << 2000u << 500u << 500u << quint64(75) << quint64(15) << quint64(3);
    QTest::newRow("16 KiB pages, 8 GiB") << quint64(16384) << 131072u << 131072u << 131072u << 131072u
                                         << quint64(75) << quint64(8192) << quint64(2048);
    // Two of three pages are used, which is 66.67 per cent and gives 66. The three pages make
    // 12288 bytes, under one MiB, so the total is 0.
    QTest::newRow("share is truncated, not rounded") << quint64(4096) << 1u << 1u << 1u << 0u << quint64(66)
                                                     << quint64(0) << quint64(0);
    QTest::newRow("all free") << quint64(4096) << 256u << 0u << 0u << 0u << quint64(0) << quint64(1) << quint64(1);
    QTest::newRow("nothing free") << quint64(4096) << 0u << 256u << 0u << 0u << quint64(100) << quint64(1)
                                  << quint64(0);
    QTest::newRow("failed query: all counts zero") << quint64(4096) << 0u << 0u << 0u << 0u << quint64(0)
                                                   << quint64(0) << quint64(0);
    // With no page size every figure is zero, the used share included, although the counts are not
    // zero.
    QTest::newRow("page size unknown") << quint64(0) << 1000u << 2000u << 500u << 500u << quint64(0) << quint64(0)
                                       << quint64(0);
    // 2^32 + 2^31 pages of 4 KiB: 24 TiB in all, more than 32 bits of pages.
    QTest::newRow("page counts past 32 bits") << quint64(4096) << 0x80000000u << 0x80000000u << 0x80000000u
                                              << 0u << quint64(66) << quint64(25165824) << quint64(8388608);
}

void tst_MemoryFigures::fromPages()
{
    QFETCH(quint64, page);
    QFETCH(quint32, freePages);
    QFETCH(quint32, activePages);
    QFETCH(quint32, inactivePages);
    QFETCH(quint32, wiredPages);

    // The page counts are 32-bit, but the last row needs their sum to be taken in 64 bits: 3 ×
    // 2^31 pages of 4096 bytes is 25165824 MiB.
    const MemoryFigures figures = MemoryFigures::fromPages(page, freePages, activePages, inactivePages, wiredPages);
    QTEST(figures.usedPercent, "usedPercent");
    QTEST(figures.totalMiB, "totalMiB");
    QTEST(figures.availableMiB, "availableMiB");
}

QTEST_APPLESS_MAIN(tst_MemoryFigures)
#include "tst_MemoryFigures.moc"
