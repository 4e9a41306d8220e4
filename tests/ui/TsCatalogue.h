#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// Reading Qt Linguist .ts catalogues and checking one against the texts a program shows.

struct TsMessage
{
    QString context;
    QString source;
    QString translation;
    bool finished = false; // translated and neither unfinished nor obsolete
};

struct TsFile
{
    QString language;
    QVector<TsMessage> messages;
    QString error; // empty when the file was read completely
};

TsFile readTsFile(const QString& path);

// The placeholders "%1" ... "%99" (also "%L1") of a text, sorted, each once.
QStringList placeholdersOf(const QString& text);

// One line per text of `wanted` that `catalogue` lacks, leaves untranslated or translates with
// other placeholders; empty when the catalogue covers every text.
QStringList findCatalogueProblems(const QVector<TsMessage>& wanted, const TsFile& catalogue, const QString& name);

// Runs lupdate over `sourceFolder` (sources and forms, recursively) and returns the texts it
// finds. On failure returns an empty list and explains in `error`.
QVector<TsMessage> extractTexts(const QString& lupdate, const QString& sourceFolder, const QString& workFolder,
                                QString* error);
