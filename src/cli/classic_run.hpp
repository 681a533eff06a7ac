// The run driver: the tool's whole control flow, from the start-up checks to the end of the run.
#pragma once

#include "classic/numbered_files.hpp"
#include "reading/case_record.hpp"
#include "cli/command_line.hpp"
#include "classic/fixed_texts.hpp"

namespace tornevix {

// Everything a run owns, for the whole run. The text store comes first so that it outlives
// every text bound to it.
struct run_context {
  run_settings settings;
  text_store store;
  run_files files{store};
  console_state console;
  text current_line;
  case_record record;
};

// The case passes, from the open print-out (file 1) to the open results file (file 2): every
// case block read by the layout's rules and its row written, the heading row after the first.
// Classic: the print-out's first line is discarded, and the data ending before a block ends the
// passes. Modern: the passes end when no further case heading is found.
void write_results_table(run_files& files, text& line, case_record& record, const run_settings& settings);

// How a run ended: the exit status, or a keyboard break (which the process end must pass on).
struct run_outcome {
  int exit_status;
  bool interrupted;
};

// The start-up checks, then the run in the current directory: console messages, "PRINT.TXT" to
// "TORNEVIX.TXT", "DONE". A failure is reported as 'Error N  at pgm-ctr: L ' and gives exit
// status N; a start-up refusal gives status 1.
run_outcome run_tool(const run_settings& settings = {});

}  // namespace tornevix
