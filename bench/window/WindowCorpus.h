#pragma once

#include <QString>
#include <QStringList>

// The benchmark's input: many small PDFs of one and two text pages, as people add them.
namespace WindowCorpus {

// Writes count files into folder (file00001.pdf, ...), odd ones of one page, even ones of two.
// Two documents are drawn with QPdfWriter and copied, so that a large corpus costs little.
// Needs a QGuiApplication. Returns the paths in order, or an empty list on failure.
QStringList make(const QString& folder, int count);

} // namespace WindowCorpus
