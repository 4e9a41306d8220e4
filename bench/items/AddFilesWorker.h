#pragma once

#include <QString>
#include <QStringList>

// The child that adds files and writes one line per step into its result file:
// kind, path, nanoseconds, resident KiB after, peak KiB after, pages, allocator bytes in use
// after in KiB (tab-separated).
//
// Items: every path is added to a FileItemList, one call per file, with the program's log
// handler installed as the program has it; then the locked file is unlocked with the password.
// Qpdf: the reference, qpdf's own open and page count of each file (the document made, the
// file processed, the pages counted, the document destroyed), nothing else.
namespace AddFilesWorker {

enum class Mode { Items, Qpdf };

int run(Mode mode, const QStringList& paths, const QString& lockedPath, const QString& resultPath);

} // namespace AddFilesWorker
