#include "SystemLog.h"

#include <syslog.h>

namespace SystemLog {

void write(const QString& message)
{
    // No identity given: the C library names the lines after the program.
    static const bool opened = [] {
        openlog(nullptr, LOG_PID | LOG_PERROR, LOG_USER);
        return true;
    }();
    (void)opened;
    syslog(LOG_NOTICE, "%s", message.toUtf8().constData());
}

} // namespace SystemLog
