#include "MachineLoad.h"

#include <QFile>
#include <QList>

#include <unistd.h>

namespace MachineLoad {

qint64 busyNs()
{
    QFile stat(QStringLiteral("/proc/stat"));
    if (!stat.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    // "cpu  user nice system idle iowait irq softirq steal guest guest_nice", in clock ticks.
    const QList<QByteArray> fields = stat.readLine().simplified().split(' ');
    if (fields.size() < 9 || fields.first() != "cpu")
        return -1;
    qint64 ticks = 0;
    for (int i : {1, 2, 3, 6, 7, 8})
        ticks += fields.at(i).toLongLong();
    const long perSecond = sysconf(_SC_CLK_TCK);
    return perSecond > 0 ? ticks * (1000000000 / perSecond) : -1;
}

} // namespace MachineLoad
