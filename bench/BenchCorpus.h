#pragma once

#include <QString>
#include <QStringList>

// The benchmark's own corpus: image-heavy PDFs (a photo-like colour image on every page, above
// the resolution the engine downsamples to) and text-heavy PDFs (full pages of running text),
// made with QPdfWriter. Needs a QGuiApplication.
namespace BenchCorpus {

struct Shape
{
    int imageFiles = 8;
    int imagePages = 20;
    int textFiles = 8;
    int textPages = 20;
};

// Writes the corpus into dir, several files at once, and returns the paths written; empty when
// a file could not be written.
QStringList make(const QString& dir, const Shape& shape);

} // namespace BenchCorpus
