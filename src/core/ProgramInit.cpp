/*
 * Sets up the log for a run and writes a description of the host into it: Qt's account of the
 * platform and build, CPU values and memory figures read from the system, then the program's path.
 * init() calls initLogger(), which opens the log first and only then logs the host lines, calling
 * getCpuInfo() and getMemoryInfo() in that order. System values come through two helpers that turn
 * a failed query into 0 or empty text instead of an error, so every line is written whatever the
 * system answers.
 */
#include "ProgramInit.h"

#include "HostStatistics.h"
#include "LocatedLine.h"
#include "Logger.h"
#include "MemoryFigures.h"
#include "ProductConstants.h"
#include "SysInfo.h"
#include "Sysctl.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QSysInfo>

#include <cstdint>

ProgramInit* ProgramInit::sm_instance = nullptr;

namespace {

// A 32-bit system value; 0 when the query fails.
qint32 systemInt(const char* name)
{
    std::int32_t value = 0;
    std::size_t size = sizeof value;
    // The call writes back the size it filled, so a value of any other width counts as a failure
    // here, not a truncated or partial number.
    if (Platform::sysctlByName(name, &value, &size) != 0 || size != sizeof value)
        return 0;
    return value;
}

// A text system value: its size first, then the text into a buffer of that size. Empty when
// either query fails or the system gives no size.
QByteArray systemText(const char* name)
{
    std::size_t size = 0;
    // This first call passes no buffer and only asks how many bytes the text needs.
    if (Platform::sysctlByName(name, nullptr, &size) != 0 || size == 0)
        return QByteArray();
    QByteArray buffer(int(size), '\0');
    // The size written back is not used: the zero-byte scan below bounds the result, so a 12-byte
    // buffer holding "Intel" and seven zero bytes yields the 5-byte text "Intel".
    if (Platform::sysctlByName(name, buffer.data(), &size) != 0)
        return QByteArray();
    // The text ends at its zero byte, wherever the system put it.
    return QByteArray(buffer.constData(), int(qstrnlen(buffer.constData(), uint(buffer.size()))));
}

} // namespace

ProgramInit::ProgramInit()
{
}

ProgramInit::~ProgramInit()
{
}

void ProgramInit::init()
{
    initLogger();
}

void ProgramInit::initLogger()
{
    Logger::initLog(g_logDirPath, 100, true);

    // Marks where one run starts in a log that holds several runs.
    locatedLine(qInfo(), "ProgramInit", "initLogger", __LINE__)
        << "App run >>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>";
    locatedLine(qInfo(), "ProgramInit", "initLogger", __LINE__) << "MacintoshVersion: " << Platform::macintoshVersion();
    locatedLine(qInfo(), "ProgramInit", "initLogger", __LINE__) << "buildAbi: " << QSysInfo::buildAbi();
    locatedLine(qInfo(), "ProgramInit", "initLogger", __LINE__)
        << "buildCpuArchitecture: " << QSysInfo::buildCpuArchitecture();
    locatedLine(qInfo(), "ProgramInit", "initLogger", __LINE__)
        << "currentCpuArchitecture: " << QSysInfo::currentCpuArchitecture();
    locatedLine(qInfo(), "ProgramInit", "initLogger", __LINE__) << "kernelType: " << QSysInfo::kernelType();
    locatedLine(qInfo(), "ProgramInit", "initLogger", __LINE__) << "kernelVersion: " << QSysInfo::kernelVersion();
    locatedLine(qInfo(), "ProgramInit", "initLogger", __LINE__) << "machineHostName: " << QSysInfo::machineHostName();
    locatedLine(qInfo(), "ProgramInit", "initLogger", __LINE__)
        << "prettyProductName: " << QSysInfo::prettyProductName();
    locatedLine(qInfo(), "ProgramInit", "initLogger", __LINE__) << "productType: " << QSysInfo::productType();
    locatedLine(qInfo(), "ProgramInit", "initLogger", __LINE__) << "productVersion: " << QSysInfo::productVersion();

    // The CPU and memory lines go after the system lines and before the program's path.
    getCpuInfo();
    getMemoryInfo();

    locatedLine(qInfo(), "ProgramInit", "initLogger", __LINE__) << QCoreApplication::applicationFilePath();
}

void ProgramInit::getCpuInfo()
{
    const QByteArray name = systemText("machdep.cpu.brand_string");
    locatedLine(qInfo(), "ProgramInit", "getCpuInfo", __LINE__) << "CPU Info:" << name.constData();
    // A failed query logs as 0 for this and the other integer values, so a 0 here can mean the
    // value could not be read.
    locatedLine(qInfo(), "ProgramInit", "getCpuInfo", __LINE__) << "CPU Count:" << systemInt("hw.ncpu");
    locatedLine(qInfo(), "ProgramInit", "getCpuInfo", __LINE__) << "CPU Type:" << systemInt("hw.cputype");
    locatedLine(qInfo(), "ProgramInit", "getCpuInfo", __LINE__) << "CPU Level:" << systemInt("hw.cpulevel");
    locatedLine(qInfo(), "ProgramInit", "getCpuInfo", __LINE__) << "CPU Version:" << systemInt("hw.cpusubtype");
}

void ProgramInit::getMemoryInfo()
{
    // A failed query leaves every count at 0, which gives 0 for every figure.
    Platform::VmStatistics stats;
    Platform::hostVmStatistics(&stats);
    // The figures are derived from page counts and the kernel's page size, not from byte counts
    // the system reports.
    const MemoryFigures figures = MemoryFigures::fromPages(Platform::vmKernelPageSize(), stats.free_count,
                                                           stats.active_count, stats.inactive_count,
                                                           stats.wire_count);
    locatedLine(qInfo(), "ProgramInit", "getMemoryInfo", __LINE__) << "Memory Used(%):" << figures.usedPercent;
    locatedLine(qInfo(), "ProgramInit", "getMemoryInfo", __LINE__) << "Memory (MB):" << figures.totalMiB;
    locatedLine(qInfo(), "ProgramInit", "getMemoryInfo", __LINE__) << "Available Memory (MB):" << figures.availableMiB;
}
