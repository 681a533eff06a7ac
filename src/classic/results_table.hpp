// The classic run's results table: every case of the open print-out read by the layout's rules, and
// its row written into the open results file (file 2), the heading row after the first case.
#pragma once

#include <optional>

#include "classic/failure_report.hpp"
#include "classic/numbered_files.hpp"
#include "classic/text_store_keeper.hpp"
#include "numbers/decimal_mark.hpp"
#include "reading/layouts/layout_detection.hpp"
#include "reading/lines/line_reader.hpp"
#include "reading/record/case_record.hpp"

namespace tornevix {

// `layout` is classic or modern; `keeper` holds the texts a reading of the modern layout keeps to the
// run's text store. The failure that stopped the run, if one did.
std::optional<run_failure> write_results_table(run_files& files, line_reader& lines, case_record& record,
                                               text_store_keeper& keeper, print_out_layout layout,
                                               decimal_mark mark);

}  // namespace tornevix
