#pragma once

#include <QString>
#include <QStringList>

// The child that adds files and writes one line per step into its result file:
// kind, path, nanoseconds, resident KiB after, peak KiB after, pages, allocator bytes in use
// after in KiB, resident KiB before (tab-separated). The peak is that of the step alone: it is
// started afresh before each step.
//
// Items: every path is added to a FileItemList, one call per file, with the program's log
// handler installed as the program has it (a file the list drops shows -1 pages); then the
// locked file is unlocked with the password.
// Qpdf: the reference, qpdf's own open and page count of each file (the document made, the
// file processed, the pages counted, the document destroyed), nothing else.
// QpdfOpen: qpdf's bare open of each file, with its own file reader, and no page count.
// QpdfWalk and Walk: each file opened as the engine opens it (CachedFileInput), then only the
// walk of its page tree measured: qpdf's (getAllPages) or the engine's (PageCount::walk).
namespace AddFilesWorker {

enum class Mode { Items, Qpdf, QpdfOpen, QpdfWalk, Walk };

int run(Mode mode, const QStringList& paths, const QString& lockedPath, const QString& resultPath);

} // namespace AddFilesWorker
