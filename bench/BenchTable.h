#pragma once

#include "BenchRun.h"

#include <QString>
#include <QStringList>
#include <QVector>

class QTextStream;

// The measured configurations as a Markdown table, followed by the targets and whether this run
// met them, the engine's own work around Ghostscript and the margins of its helpers' bounds.
namespace BenchTable {

struct Row
{
    BenchRun::Path path = BenchRun::Path::Engine;
    int width = 1;               // threads of the pool, or gs processes at a time
    QString outputDir;
    BenchRun::Outcome outcome;
    QVector<bool> sameAsCommand; // per file: the same document as the command's, one at a time
    double otherCores = 0;       // processors kept busy by everything else during the run, on average
};

// rows hold the engine's runs for 1..k threads, the command one at a time and, when k > 1,
// the command k at a time.
void print(QTextStream& out, const QVector<Row>& rows, const QStringList& inputs);

} // namespace BenchTable
