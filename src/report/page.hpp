// The report page (--report=FILE.html): one self-contained HTML page with a summary, the
// failures and the cases the motor group warns of first, a sweep chart for each print-out that is a
// sweep (print-outs with the same ingredients share one), a comparison chart when the run read at
// least 2 files, the files read (folded), and the table (a list, for one case), each within the
// bounds of page_bounds.hpp and saying what it left out. It needs nothing outside itself: inline
// CSS, inline SVG and a small inline script that sorts the table (everything else works with
// scripts off); its content
// security policy forbids any request.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "report/page_bounds.hpp"
#include "table/comparison_table.hpp"
#include "table/formats.hpp"

namespace tornevix {

struct report_settings {
  std::string x_ingredient;  // --report-x: the ingredient along the sweeps' x; empty: the first that varies
  number_form numbers = number_form::shortest;  // as the table output writes its numbers
  bool decimal_comma = false;
  column_groups groups;  // as the table output has them
  // The files found in folders that hold no print-out (the first ones), listed with the files read.
  const std::vector<std::string>* skipped_files = nullptr;
  std::size_t skipped_file_count = 0;  // all of them
};

// Appends the whole page to `out`.
void append_html_report(std::string& out, const comparison_table& table, const report_settings& settings);

}  // namespace tornevix
