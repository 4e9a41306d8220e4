#pragma once

#include <QByteArray>
#include <QString>

// A stable identifier of this machine for the web service. It is derived from the machine id
// with a keyed hash, so the raw id never leaves the machine and the value means nothing to
// other programs that see the same machine id.
class DeviceIdentifier
{
public:
    // The identifier of this machine: the same at every start.
    static QString compute();

    // 32 lower-case hexadecimal digits, safe to put into a query as they are.
    static QString fromMachineId(const QByteArray& machineId);
};
