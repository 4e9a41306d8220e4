#pragma once

#include "WindowRound.h"

#include <QVector>

class QTextStream;

// The measured rounds as a Markdown table (medians over the rounds of each size), followed by the
// targets and whether this run met them.
namespace WindowTable {

struct Size
{
    int files = 0;
    QVector<WindowRound::Figures> rounds;
    double otherCores = 0; // processors kept busy by everything else during the rounds, on average
};

void print(QTextStream& out, const QVector<Size>& sizes);

} // namespace WindowTable
