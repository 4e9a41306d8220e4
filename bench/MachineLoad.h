#pragma once

#include <QtGlobal>

// Processor time the whole machine spent busy, from /proc/stat: with the time our own run used,
// it tells how much else was running during a measurement.
namespace MachineLoad {

// Busy time (user, nice, system, interrupts, steal) of all processors together since boot, in
// nanoseconds; -1 when /proc/stat cannot be read.
qint64 busyNs();

} // namespace MachineLoad
