#include "DeviceIdentifier.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QSysInfo>

namespace {

// Key of this library for deriving its own identifier from the machine id. Not a secret: it
// only keeps our identifier from being the machine id itself or matching another program's.
const QByteArray g_device_id_key = QByteArrayLiteral("6f1d2c4e-8a37-4b95-9e02-5c7d3a81f4b6");

} // namespace

QString DeviceIdentifier::compute()
{
    QByteArray machineId = QSysInfo::machineUniqueId();
    if (machineId.isEmpty()) {
        // Some containers have no machine id; the host name is the steadiest thing left.
        machineId = QSysInfo::machineHostName().toUtf8();
    }
    return fromMachineId(machineId);
}

QString DeviceIdentifier::fromMachineId(const QByteArray& machineId)
{
    const QByteArray mac =
        QMessageAuthenticationCode::hash(machineId, g_device_id_key, QCryptographicHash::Sha256);
    return QString::fromLatin1(mac.left(16).toHex());
}
