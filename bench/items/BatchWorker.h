#pragma once

#include <QString>
#include <QStringList>

// The child that compresses a batch the way the user does: the program's main window (offscreen)
// gets the files in the given order and its Compress button is clicked. Writes into its result
// file one line "run", wall ns from the click to the window's end of run, process CPU ns over the
// run, pool threads, ns the threads waited for a processor over the run (-1 unknown); then one line per file in the order the files started: "file", path, pages,
// start ns and end ns after the click, result code. Needs a QApplication.
namespace BatchWorker {

int run(const QStringList& paths, const QString& outputDir, const QString& resultPath);

} // namespace BatchWorker
