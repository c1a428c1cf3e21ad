#pragma once

namespace mv {

struct ProgramOptions;

// The program without a window: the same start-up checks and start-up record, then one
// automatic run (--auto-once) or the automatic cycle by its settings until SIGTERM
// (--auto). Every log text is printed on standard output, errors on standard error.
// Each run reads the active scales, the general settings and the template in force
// afresh. Returns the exit status: 0 when the run loaded every target scale, 2 when it
// went through but some target scale was not (fully) loaded, 1 when start-up failed or
// an error ended the run (a lost connection to the database, a stop during the run
// included); faulty import lines do not count. --auto returns the status of its last
// run, as its summary gives it, also on a stop between runs; 0 on a stop before the
// first run. With --compare it compares every target scale with the catalogue instead and
// sends nothing (CompareRun): 0 when every scale matches, 2 when one differs, 1 when one
// could not be compared or an error ended it.
int runUnattended(const ProgramOptions& options);

} // namespace mv
