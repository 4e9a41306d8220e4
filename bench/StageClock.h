#pragma once

#include <QtGlobal>

// The time each pool thread spends inside Ghostscript, and in fsync: this program defines the
// library's gsapi_new_instance and gsapi_delete_instance, and the C library's fsync, itself,
// takes the time and hands each call on. The engine, linked in statically, calls these, so its
// runs are timed as they are, with nothing in the engine added for the benchmark. A run's
// Ghostscript stage is from the creation of its instance to the return of its deletion; the
// engine's own work is the rest, of which fsync is the time spent waiting for the disk.
namespace StageClock {

// The Ghostscript time of this thread since the last call, in nanoseconds.
qint64 takeThreadStageNs();
// The fsync time of this thread since the last call, in nanoseconds.
qint64 takeThreadSyncNs();

} // namespace StageClock
