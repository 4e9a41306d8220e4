/*
 * Measures one round against the live main window. run shows the window and waits with
 * runUntilIdle until the event loop answers steadily, then times add_pdf_files and Clear, sampling
 * resident memory, widget counts and processor time between idle waits. runUntilIdle finds a busy
 * loop from late ticks of a 1 ms timer. Figures carries the results across the process boundary as
 * text, one "name value" line per field, which fromText reads back.
 */
#include "WindowRound.h"

#include "Appearance.h"
#include "CompressSettingWidget.h"
#include "fileItemWidget.h"
#include "mainwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFont>
#include <QStyle>
#include <QTimer>

#include <algorithm>

#include <sys/resource.h>
#include <time.h>

namespace WindowRound {

namespace {

constexpr qint64 kBusyGapNs = 50 * 1000 * 1000; // a tick later than this: the loop was busy
constexpr qint64 kQuietNs = 1500LL * 1000 * 1000; // this long without such a gap: idle
// Safety stop: the wait ends after 300 s even if the loop never goes quiet.
constexpr qint64 kGiveUpNs = 300LL * 1000 * 1000 * 1000;

struct Settle
{
    double longestGapMs = 0;
    double settledMs = 0;
};

// Runs the event loop with a 1 ms timer until the timer has come on time for kQuietNs. The
// longest gap between two ticks, the first one counted from the call, is the longest time the
// window did not answer.
Settle runUntilIdle()
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    qint64 lastBusy = 0;
    QEventLoop loop;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    // last starts at 0, the clock's start, so work queued before the call shows as the first gap.
    // lastBusy also starts at 0, so every wait lasts at least kQuietNs. Example: a 2 s block gives
    // a 2000 ms gap and sets lastBusy near 2000 ms, so the loop quits near 3500 ms and returns
    // 2000 and 2000.
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        const qint64 now = clock.nsecsElapsed();
        const qint64 gap = now - last;
        longest = std::max(longest, gap);
        if (gap > kBusyGapNs)
            lastBusy = now;
        last = now;
        if (now - lastBusy >= kQuietNs || now > kGiveUpNs)
            loop.quit();
    });
    tick.start();
    loop.exec();
    // settledMs is the time the last late tick arrived, or 0 when no tick was late.
    return {longest / 1e6, lastBusy / 1e6};
}

qint64 residentKib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    // A /proc file has no size: read it whole rather than testing for its end.
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The line reads like "VmRSS:   12345 kB", and the first word after the label is the size
        // in KiB. A missing file or line gives -1.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// Processor time of the calling thread: unlike wall time, hardly moved by other work on the machine.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

int widgetCount(QWidget* window)
{
    // findChildren searches recursively, so this counts every descendant widget, not only direct
    // children.
    return window->findChildren<QWidget*>().size();
}

} // namespace

Figures run(const QStringList& paths)
{
    Appearance::install();
    MainWindow* window = MainWindow::instance();
    MainWindow::m_instance = window;
    window->show();
    // Startup work finishes before the baseline, so it is not counted in the add figures.
    runUntilIdle();

    Figures figures;
    figures.rssBeforeKib = residentKib();
    const int widgetsBefore = widgetCount(window);

    QElapsedTimer add;
    // Wall time and thread processor time bracket only the call. Work the call posts to the event
    // loop shows in stallMs and settledMs instead.
    const double cpuBefore = threadCpuMs();
    add.start();
    window->add_pdf_files(paths);
    figures.addMs = add.nsecsElapsed() / 1e6;
    figures.addCpuMs = threadCpuMs() - cpuBefore;
    const Settle afterAdd = runUntilIdle();
    figures.stallMs = afterAdd.longestGapMs;
    figures.settledMs = afterAdd.settledMs;
    figures.rows = window->findChildren<FileItemWidget*>().size();
    figures.widgetsAdded = widgetCount(window) - widgetsBefore;
    figures.rssAddedKib = residentKib();

    QElapsedTimer clear;
    clear.start();
    window->btn_clear_clicked();
    figures.clearMs = clear.nsecsElapsed() / 1e6;
    runUntilIdle();
    figures.rssClearedKib = residentKib();
    figures.rowsLeft = window->findChildren<FileItemWidget*>().size();
    figures.dialogsLeft = window->findChildren<CompressSettingWidget*>().size();
    rusage usage{};
    // User plus system time of the whole worker, startup included; it stays 0 if getrusage fails.
    if (getrusage(RUSAGE_SELF, &usage) == 0) {
        figures.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                        (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    }
    return figures;
}

QString Figures::toText() const
{
    // QString::arg fills the lowest-numbered marker still left, so the thirteenth call, addCpuMs,
    // lands in %13 on the first line. The markers, not the order of the calls, set the order of
    // the lines.
    return QStringLiteral("addCpuMs %13\nrows %1\naddMs %2\nstallMs %3\nsettledMs %4\nrssBeforeKib %5\nrssAddedKib %6\n"
                          "rssClearedKib %7\nwidgetsAdded %8\nclearMs %9\nrowsLeft %10\ndialogsLeft %11\ncpuMs %12\n")
        .arg(rows)
        .arg(addMs, 0, 'f', 3)
        .arg(stallMs, 0, 'f', 3)
        .arg(settledMs, 0, 'f', 3)
        .arg(rssBeforeKib)
        .arg(rssAddedKib)
        .arg(rssClearedKib)
        .arg(widgetsAdded)
        .arg(clearMs, 0, 'f', 3)
        .arg(rowsLeft)
        .arg(dialogsLeft)
        .arg(cpuMs, 0, 'f', 1)
        .arg(addCpuMs, 0, 'f', 3);
}

Figures Figures::fromText(const QString& text, bool* ok)
{
    QMap<QString, QString> values;
    // Only lines of exactly two space-separated words count, and a repeated name keeps its last
    // value.
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(QLatin1Char(' '));
        if (parts.size() == 2)
            values.insert(parts.at(0), parts.at(1));
    }
    Figures figures;
    figures.rows = values.value(QStringLiteral("rows")).toInt();
    figures.addMs = values.value(QStringLiteral("addMs")).toDouble();
    figures.stallMs = values.value(QStringLiteral("stallMs")).toDouble();
    figures.settledMs = values.value(QStringLiteral("settledMs")).toDouble();
    figures.rssBeforeKib = values.value(QStringLiteral("rssBeforeKib")).toLongLong();
    figures.rssAddedKib = values.value(QStringLiteral("rssAddedKib")).toLongLong();
    figures.rssClearedKib = values.value(QStringLiteral("rssClearedKib")).toLongLong();
    figures.widgetsAdded = values.value(QStringLiteral("widgetsAdded")).toInt();
    figures.clearMs = values.value(QStringLiteral("clearMs")).toDouble();
    figures.rowsLeft = values.value(QStringLiteral("rowsLeft")).toInt();
    figures.dialogsLeft = values.value(QStringLiteral("dialogsLeft")).toInt();
    figures.cpuMs = values.value(QStringLiteral("cpuMs")).toDouble();
    figures.addCpuMs = values.value(QStringLiteral("addCpuMs")).toDouble();
    // ok is true when 13 distinct names were read, as many as toText writes; a missing name leaves
    // its field at 0.
    if (ok)
        *ok = values.size() == 13;
    return figures;
}

} // namespace WindowRound
