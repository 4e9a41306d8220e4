#pragma once

#include <QByteArray>
#include <QString>

// Whether two pdfwrite outputs are the same document. Ghostscript ends each file with a
// document ID that is a digest of the time and the output path; it differs from run to run, and
// since Ghostscript writes it either in hex or as a literal string, so does the file's length.
// With SOURCE_DATE_EPOCH set for both runs, that ID is the only difference left.
namespace OutputCompare {

// pdf with the contents of the last "/ID [...]" array removed.
QByteArray withoutDocumentId(const QByteArray& pdf);

// True when both files can be read and are equal byte for byte apart from the document ID.
bool sameDocument(const QString& a, const QString& b);

} // namespace OutputCompare
