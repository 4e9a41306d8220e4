#pragma once

#include <QString>
#include <QStringList>

// The files of the item benchmark, drawn with QPdfWriter and reshaped with qpdf. Needs a
// QGuiApplication.
//
// Adding files: many small text PDFs of 1 to 4 pages, and a few large ones: a manual of 1,200
// pages (text, a small figure on every page, links between pages and an outline entry per page,
// written with object streams, as large manuals are), the same manual behind an open password,
// a 300-page report and a file of photographs (large on disk, few objects).
//
// A batch: 23 short documents of 20 pages and one of 120 pages, named so that it sorts last; the
// short ones hold more work than the long one, so that a good order keeps every thread busy.
namespace ItemsCorpus {

// The password of the locked manual.
const char* const kPassword = "bench";

struct Files
{
    QStringList small; // in name order
    QStringList large;
    QString lockedLarge; // member of large that needs kPassword
    QStringList batch;   // in list order, the long document last
};

// The paths the corpus in dir consists of (written or not).
Files files(const QString& dir);

// Writes every file of the corpus into dir; false when one could not be written.
bool make(const QString& dir);

} // namespace ItemsCorpus
