#include "HostStatistics.h"
#include "Sysctl.h"

#include <QtTest>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// The second processor block has a different family and model name, so any row that gives 6 or the
// Intel name proves that only the first block is read.
const std::string kCpuInfo =
    "processor\t: 0\n"
    "vendor_id\t: GenuineIntel\n"
    "cpu family\t: 6\n"
    "model\t\t: 158\n"
    "model name\t: Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz\n"
    "stepping\t: 10\n"
    "\n"
    "processor\t: 1\n"
    "cpu family\t: 99\n"
    "model name\t: second\n";

// MemAvailable and Active(anon) are present so that the rows can show they are not taken for free
// or active memory.
const std::string kMemInfo =
    "MemTotal:       16384 kB\n"
    "MemFree:         4096 kB\n"
    "MemAvailable:    8192 kB\n"
    "Active:          2048 kB\n"
    "Inactive:        1024 kB\n"
    "Active(anon):     512 kB\n";

} // namespace

class tst_PlatformQueries : public QObject
{
    Q_OBJECT

private slots:
    void integerValues_data();
    void integerValues();
    void processorName();
    void processorNameMissing();
    void memoryStatistics_data();
    void memoryStatistics();
    void thisMachine();
};

void tst_PlatformQueries::integerValues_data()
{
    QTest::addColumn<QString>("cpuInfo");
    QTest::addColumn<int>("onlineCpus");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("value");

    const QString info = QString::fromStdString(kCpuInfo);
    // hw.ncpu comes from the onlineCpus argument and not from the processor blocks: 12 here, while
    // the text lists two.
    QTest::newRow("processor count") << info << 12 << "hw.ncpu" << 0 << 12;
    QTest::newRow("type is the cpu family of the first processor") << info << 1 << "hw.cputype" << 0 << 6;
    QTest::newRow("level is the model, not the model name") << info << 1 << "hw.cpulevel" << 0 << 158;
    QTest::newRow("version is the stepping") << info << 1 << "hw.cpusubtype" << 0 << 10;
    // An online count of -1 stands for an unknown count and makes hw.ncpu fail.
    QTest::newRow("unknown count fails") << info << -1 << "hw.ncpu" << -1 << 0;
    QTest::newRow("missing field fails") << "model name : x\n" << 1 << "hw.cputype" << -1 << 0;
    QTest::newRow("field that is no number fails") << "cpu family : six\n" << 1 << "hw.cputype" << -1 << 0;
    QTest::newRow("unknown name fails") << info << 1 << "hw.memsize" << -1 << 0;
}

void tst_PlatformQueries::integerValues()
{
    QFETCH(QString, cpuInfo);
    QFETCH(int, onlineCpus);
    QFETCH(QString, name);

    // On failure the expected value is 0, the value set here, so a failing call must leave the
    // buffer untouched.
    std::int32_t value = 0;
    std::size_t size = sizeof value;
    const int result = Platform::sysctlByNameFrom(cpuInfo.toStdString(), onlineCpus, qPrintable(name), &value, &size);
    QTEST(result, "result");
    QTEST(int(value), "value");
    // Success must report exactly four bytes written. Every failure, whether from a missing field,
    // a non-number or an unknown name, sets errno to ENOENT.
    if (result == 0)
        QCOMPARE(size, sizeof value);
    else
        QCOMPARE(errno, ENOENT);

    // Asked without a buffer, a known value tells its size of four bytes.
    std::size_t needed = 0;
    // The size query runs for every row; only the rows that succeed must report a size of four.
    if (Platform::sysctlByNameFrom(cpuInfo.toStdString(), onlineCpus, qPrintable(name), nullptr, &needed) == 0)
        QCOMPARE(needed, std::size_t(4));
}

void tst_PlatformQueries::processorName()
{
    const char* name = "machdep.cpu.brand_string";
    const char* expected = "Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz";

    std::size_t size = 0;
    // With a null buffer the call only reports the size needed: the string length plus one for the
    // terminating NUL.
    QCOMPARE(Platform::sysctlByNameFrom(kCpuInfo, 1, name, nullptr, &size), 0);
    QCOMPARE(size, std::strlen(expected) + 1);

    // A buffer one byte short gets nothing.
    QByteArray small(int(size - 1), 'z');
    std::size_t smallSize = size - 1;
    // When the buffer is one byte short, the call fails with ENOMEM and copies nothing, not even a
    // truncated prefix, so the 'z' filler stays whole.
    QCOMPARE(Platform::sysctlByNameFrom(kCpuInfo, 1, name, small.data(), &smallSize), -1);
    QCOMPARE(errno, ENOMEM);
    QCOMPARE(small, QByteArray(int(size - 1), 'z'));

    QByteArray buffer(int(size), 'z');
    QCOMPARE(Platform::sysctlByNameFrom(kCpuInfo, 1, name, buffer.data(), &size), 0);
    QCOMPARE(buffer.constData(), expected);
    QCOMPARE(buffer.at(int(size) - 1), '\0');

    // A buffer without a size pointer is refused with EINVAL.
    QCOMPARE(Platform::sysctlByNameFrom(kCpuInfo, 1, name, buffer.data(), nullptr), -1);
    QCOMPARE(errno, EINVAL);
}

void tst_PlatformQueries::processorNameMissing()
{
    std::size_t size = 77;
    // When the brand string is missing, the size the caller passed in stays as it was: 77.
    QCOMPARE(Platform::sysctlByNameFrom("cpu family : 6\n", 1, "machdep.cpu.brand_string", nullptr, &size), -1);
    QCOMPARE(errno, ENOENT);
    QCOMPARE(size, std::size_t(77));
}

void tst_PlatformQueries::memoryStatistics_data()
{
    QTest::addColumn<QString>("memInfo");
    QTest::addColumn<quint64>("page");
    QTest::addColumn<int>("result");
    QTest::addColumn<quint32>("freePages");
    QTest::addColumn<quint32>("activePages");
    QTest::addColumn<quint32>("inactivePages");
    QTest::addColumn<quint32>("wiredPages");

    const QString info = QString::fromStdString(kMemInfo);
    // The pages are 4 kB, so free is 4096/4 = 1024, active 2048/4 = 512 and inactive 1024/4 = 256.
    // Wired is (16384 − 4096 − 2048 − 1024)/4 = 2304.
    QTest::newRow("wired is the rest of the total") << info << quint64(4096) << 0 << 1024u << 512u << 256u << 2304u;
    QTest::newRow("larger pages") << info << quint64(16384) << 0 << 256u << 128u << 64u << 576u;
    // Free (8 kB) is above the total (4 kB), so the leftover would be negative. It is clamped to
    // zero wired pages, while free still converts to 2 pages.
    QTest::newRow("figures above the total leave no wired pages")
        << "MemTotal: 4 kB\nMemFree: 8 kB\nActive: 4 kB\nInactive: 0 kB\n" << quint64(4096) << 0 << 2u << 1u << 0u
        << 0u;
    // Inactive is missing, so the call returns 1 and every count reads zero.
    QTest::newRow("missing figure fails") << "MemTotal: 16 kB\nMemFree: 4 kB\nActive: 4 kB\n" << quint64(4096) << 1
                                          << 0u << 0u << 0u << 0u;
    QTest::newRow("negative figure fails") << "MemTotal: 16 kB\nMemFree: -4 kB\nActive: 4 kB\nInactive: 0 kB\n"
                                           << quint64(4096) << 1 << 0u << 0u << 0u << 0u;
    // A page size of zero cannot divide the kB figures, so the call fails with 1.
    QTest::newRow("unknown page size fails") << info << quint64(0) << 1 << 0u << 0u << 0u << 0u;
}

void tst_PlatformQueries::memoryStatistics()
{
    QFETCH(QString, memInfo);
    QFETCH(quint64, page);

    Platform::VmStatistics stats;
    // The status is 0 for success and 1 for failure, unlike the -1 returned by sysctlByNameFrom.
    const int code = Platform::vmStatisticsFromMemInfo(memInfo.toStdString(), page, &stats);
    QTEST(code, "result");
    QTEST(stats.free_count, "freePages");
    QTEST(stats.active_count, "activePages");
    QTEST(stats.inactive_count, "inactivePages");
    QTEST(stats.wire_count, "wiredPages");
}

void tst_PlatformQueries::thisMachine()
{
    // On Linux every figure is to be had, and the counts add up to the machine's memory.
    const std::uint64_t page = Platform::vmKernelPageSize();
    QVERIFY(page > 0);
    Platform::VmStatistics stats;
    QCOMPARE(Platform::hostVmStatistics(&stats), 0);
    // The sum is widened to 64 bits before adding, so four large 32-bit counts cannot wrap.
    const quint64 pages = quint64(stats.free_count) + stats.active_count + stats.inactive_count + stats.wire_count;
    QVERIFY(pages > 0);

    std::int32_t count = 0;
    std::size_t size = sizeof count;
    // The real query reads the online CPU count, which on any running machine is at least one.
    QCOMPARE(Platform::sysctlByName("hw.ncpu", &count, &size), 0);
    QVERIFY(count >= 1);
}

QTEST_APPLESS_MAIN(tst_PlatformQueries)
#include "tst_PlatformQueries.moc"
