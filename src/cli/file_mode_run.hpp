// The file mode: the named print-outs read (spread over threads, a file each), their cases put
// into one table under ingredient columns matched by name, the table written in argument order to
// standard output or through a temporary file to -o FILE. Failures are told on standard error,
// one line each, and the other files are still read.
#pragma once

#include <cstddef>

#include "cli/classic_run.hpp"
#include "cli/command_line.hpp"

namespace tornevix {

// Exit status: 2 for a refused output name (before any file is touched); else the failure number
// of the first print-out that failed, in argument order, or of the table's writing; 0 when every
// print-out was read whole. `rows_in_memory`: how many rows wait in memory before the scratch file
// takes the others (see table/row_store.hpp).
run_outcome run_file_mode(const run_settings& settings, const file_mode_settings& file_mode,
                          std::size_t rows_in_memory);

}  // namespace tornevix
