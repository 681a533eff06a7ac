// The case block reader: consumes one case block of the print-out (file 1) into the case record.
// It knows the print-out only by line counts, column positions and the two marker lines "***"
// and "THE MOL"; it never checks what the lines it skips say.
#pragma once

#include "classic/numbered_files.hpp"
#include "reading/case_record.hpp"

namespace tornevix {

// Reads the block that starts at the next line of file 1, every line into `current_line`.
// Failures: 9 for an eleventh ingredient line, 62 when the data end inside the block, 5 for a
// value line with too few values, 6 for a value beyond the single-precision range.
void read_case_block(run_files& files, text& current_line, case_record& record);

}  // namespace tornevix
