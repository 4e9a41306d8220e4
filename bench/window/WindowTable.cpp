/*
 * Turns the rounds of each size into Markdown. print writes one table row per size that has
 * rounds, mostly medians over its rounds of the fields the small accessors pick out. When both the
 * 1,000- and 3,000-file sizes have rounds, it adds a second table checking fixed targets against
 * those medians. seconds, range and verdict format the cells.
 */
#include "WindowTable.h"

#include <QLocale>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace WindowTable {

namespace {

using Figures = WindowRound::Figures;

// Sorts a copy of the chosen field, and an even count averages the two middle values. Example: {4,
// 1, 3} gives 3 and {1, 2, 3, 10} gives 2.5. No rounds gives 0.
double median(const QVector<Figures>& rounds, const std::function<double(const Figures&)>& value)
{
    QVector<double> values;
    for (const Figures& figures : rounds)
        values << value(figures);
    std::sort(values.begin(), values.end());
    if (values.isEmpty())
        return 0;
    const int middle = values.size() / 2;
    return values.size() % 2 ? values.at(middle) : (values.at(middle - 1) + values.at(middle)) / 2;
}

double addMs(const Figures& f) { return f.addMs; }
double addCpuMs(const Figures& f) { return f.addCpuMs; }
double stallMs(const Figures& f) { return f.stallMs; }
double settledMs(const Figures& f) { return f.settledMs; }
// Memory the add cost per row in KiB; 0 when no rows appeared, so a round without rows does not
// divide by zero.
double kibPerRow(const Figures& f) { return f.rows ? double(f.rssAddedKib - f.rssBeforeKib) / f.rows : 0; }
double widgetsPerRow(const Figures& f) { return f.rows ? double(f.widgetsAdded) / f.rows : 0; }
// How far memory after Clear stays above the idle level before the add, in MiB.
double clearedMib(const Figures& f) { return (f.rssClearedKib - f.rssBeforeKib) / 1024.0; }
double clearMs(const Figures& f) { return f.clearMs; }

QString seconds(double ms)
{
    // Two decimals under 10 s, one above: 1234 ms gives "1.23 s" and 12345 ms gives "12.3 s".
    return QString::number(ms / 1000.0, 'f', ms < 10000 ? 2 : 1) + QStringLiteral(" s");
}

QString range(const QVector<Figures>& rounds)
{
    // With no round, value(0) returns a default Figures, so the cell reads "0.00 s".
    if (rounds.size() < 2)
        return seconds(rounds.value(0).addMs);
    double low = rounds.first().addMs;
    double high = low;
    for (const Figures& figures : rounds) {
        low = std::min(low, figures.addMs);
        high = std::max(high, figures.addMs);
    }
    // The median with the lowest and highest round in brackets, e.g. "1.50 s (1.42-1.61)".
    return QStringLiteral("%1 (%2-%3)").arg(seconds(median(rounds, addMs)),
                                            QString::number(low / 1000.0, 'f', 2),
                                            QString::number(high / 1000.0, 'f', 2));
}

const Size* find(const QVector<Size>& sizes, int files)
{
    for (const Size& size : sizes) {
        // A size listed without rounds does not count as found.
        if (size.files == files && !size.rounds.isEmpty())
            return &size;
    }
    return nullptr;
}

QString verdict(bool met)
{
    return met ? QStringLiteral("met") : QStringLiteral("missed");
}

} // namespace

void print(QTextStream& out, const QVector<Size>& sizes)
{
    const QLocale c = QLocale::c();
    out << "| files | add call | per file | processor per file | longest stall after | idle after | memory per file | widgets per file "
           "| Clear call | after Clear | rows, dialogs left | rounds | others busy |\n";
    out << "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|---:|---:|\n";
    for (const Size& size : sizes) {
        if (size.rounds.isEmpty())
            continue;
        // rowsLeft and dialogsLeft come from the last round, not from a median.
        const Figures& last = size.rounds.last();
        out << "| " << c.toString(size.files) << " | " << range(size.rounds) << " | "
            << QString::number(median(size.rounds, addMs) / size.files, 'f', 2) << " ms | "
            << QString::number(median(size.rounds, addCpuMs) / size.files, 'f', 2) << " ms | "
            << seconds(median(size.rounds, stallMs)) << " | " << seconds(median(size.rounds, settledMs)) << " | "
            << QString::number(median(size.rounds, kibPerRow), 'f', 0) << " KiB | "
            << QString::number(median(size.rounds, widgetsPerRow), 'f', 1) << " | "
            << seconds(median(size.rounds, clearMs)) << " | "
            << QString::number(median(size.rounds, clearedMib), 'f', 1) << " MiB above before | "
            << last.rowsLeft << ", " << last.dialogsLeft << " | " << size.rounds.size() << " | "
            << QString::number(size.otherCores, 'f', 1) << " |\n";
    }

    const Size* thousand = find(sizes, 1000);
    const Size* threeThousand = find(sizes, 3000);
    // The targets need both sizes; without them only the first table is printed.
    if (!thousand || !threeThousand)
        return;
    const double perFile = median(thousand->rounds, addMs) / 1000;
    // Example: medians of 1500 ms and 4800 ms give 3.2, which meets the 3.3 limit.
    const double ratio = median(threeThousand->rounds, addMs) / median(thousand->rounds, addMs);
    const double stall = median(threeThousand->rounds, stallMs);
    double worstKib = 0;
    double worstCleared = 0;
    // The memory targets use the worst median over every size, not only 1,000 and 3,000.
    for (const Size& size : sizes) {
        if (size.rounds.isEmpty())
            continue;
        worstKib = std::max(worstKib, median(size.rounds, kibPerRow));
        worstCleared = std::max(worstCleared, median(size.rounds, clearedMib));
    }
    out << "\n| target | result | |\n|---|---|---|\n";
    out << "| at most 2 ms per file at 1,000 files | " << QString::number(perFile, 'f', 2) << " ms | "
        << verdict(perFile <= 2.0) << " |\n";
    out << "| 3,000 files cost at most 3.3 x 1,000 files | " << QString::number(ratio, 'f', 2) << " x | "
        << verdict(ratio <= 3.3) << " |\n";
    out << "| no stall over 500 ms at 3,000 files | " << QString::number(stall, 'f', 0) << " ms | "
        << verdict(stall <= 500) << " |\n";
    // The targets are in decimal units: KiB times 1.024 gives KB, and MiB times 1.048576 gives MB.
    out << "| at most 100 KB per row | " << QString::number(worstKib * 1.024, 'f', 0) << " KB at most | "
        << verdict(worstKib * 1.024 <= 100) << " |\n";
    out << "| after Clear at most 10 MB above before the add | "
        << QString::number(worstCleared * 1.048576, 'f', 1) << " MB at most | "
        << verdict(worstCleared * 1.048576 <= 10) << " |\n";
}

} // namespace WindowTable
