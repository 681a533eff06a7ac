// The classic run: the start-up checks, then "PRINT.TXT" of the current directory to
// "TORNEVIX.TXT" beside it, with the console messages and "DONE". A failure is reported once, at
// the top, as 'Error N  at pgm-ctr: L ', and gives exit status N; a start-up refusal gives 1.
#pragma once

#include "cli/command_line.hpp"

namespace tornevix {

// How a run ended: the exit status, or a stop signal (which the process end must pass on).
struct run_outcome {
  int exit_status;
  bool interrupted;
};

run_outcome run_tool(const run_settings& settings = {});

}  // namespace tornevix
