// The case passes over an open print-out (file 1): every case read by the layout's rules into the
// record, and handed on one by one. Classic: the print-out's first line is discarded, and the data
// ending before a block ends the passes. Modern: the passes end when no further case heading is
// found; a print-out in which none is found at all is failure 62, as an empty one is by the
// classic rules.
#pragma once

#include "reading/classic_layout.hpp"
#include "cli/command_line.hpp"
#include "reading/modern_layout.hpp"

namespace tornevix {

// `on_case(record)` after each case; `layout` is classic or modern.
template <class OnCase>
void read_every_case(run_files& files, text& line, case_record& record, print_out_layout layout,
                     OnCase&& on_case) {
  constexpr int print_out = 1;
  if (layout == print_out_layout::modern) {
    bool any_case = false;
    while (find_case_heading(files, line)) {
      read_modern_case_block(files, line, record);
      any_case = true;
      on_case(record);
    }
    if (!any_case) fail_run(failure_number::read_past_end, failure_place::search_case_heading);
  } else {
    read_line_into(files, print_out, line, failure_place::discard_first_line);
    while (!at_end_of_file(files, print_out, failure_place::case_pass_test)) {
      read_case_block(files, line, record);
      on_case(record);
    }
  }
}

}  // namespace tornevix
