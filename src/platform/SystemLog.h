#pragma once

#include <QString>

// Stands in for the native system log: one line to syslog (the user facility), echoed to
// standard error as the home platform does. It does not pass through Qt's message handler, so
// the line never reaches the program's HTML log.
namespace SystemLog {

void write(const QString& message);

} // namespace SystemLog
