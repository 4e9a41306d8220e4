#pragma once

// The process-wide message log: once initLog has run, every message of the process (ours, Qt's,
// the service library's, from any thread) becomes one line of an hourly HTML file in the log
// folder, "yyyy-MM-dd_hh_log.html", and is echoed to standard error.

#include <QDateTime>
#include <QString>

namespace Logger {

// The log folder: the home folder followed by the path given to initLog; empty until then.
extern QString gLogDir;
// How many files the pruning at start keeps.
extern int gLogMaxCount;
// The HTML head at the top of every new file: styles per message type and a type filter.
extern const QString logTemplate;

// logDirPath is below the home folder and begins with "/". With asyncHandler true the log's
// message handler replaces Qt's for every thread. Creates the folder when missing, then deletes
// the non-hidden files (not folders) with the smallest names until at most maxCount remain.
// The folder is the owner's alone (0700, an existing one restricted), as is each file the
// handler opens (0600).
void initLog(const QString& logDirPath, int maxCount, bool asyncHandler);

// The file this hour's messages go to; it exists once one of them has been written. Empty until
// initLog has run.
QString currentLogFile();

// The time source of the handler; null restores the system's local time. For tests.
using Clock = QDateTime (*)();
void setClock(Clock clock);

} // namespace Logger
