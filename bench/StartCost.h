#pragma once

class QTextStream;

// What starting the Ghostscript helper costs per file: one minimal Ghostscript job run many times
// through the library in this process and through GhostscriptProcess::run (a helper process, as
// the engine runs every file), the two taking turns so that both share the machine's conditions.
// The difference of their medians is the helper's own cost: starting the process, loading the
// library, handing over the job and reaping the process; Ghostscript's own instance start is in both.
namespace StartCost {

// Runs the job runs times each way, after one warm-up run each, and prints the figures to out.
// False when a run did not end as the job should.
bool measure(QTextStream& out, int runs);

} // namespace StartCost
