#pragma once

#include <QtGlobal>

// The time each pool thread spends inside Ghostscript: this program defines the library's
// gsapi_new_instance and gsapi_delete_instance itself, takes the time and hands each call on to
// the library. The engine, linked in statically, calls these, so its runs are timed as they are,
// with nothing in the engine added for the benchmark. A run's Ghostscript stage is from the
// creation of its instance to the return of its deletion; the engine's own work is the rest.
namespace GhostscriptStageClock {

// The Ghostscript time of this thread since the last call, in nanoseconds.
qint64 takeThreadStageNs();

} // namespace GhostscriptStageClock
