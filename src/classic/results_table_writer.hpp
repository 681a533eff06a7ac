// The results table "TORNEVIX.TXT": one tab-separated heading row (the first case's ingredient
// names, then the 41 fixed headings), then one case row per case block (its n amounts, then its 41
// values, each in the 16-digit number text), each row ended by CR LF and never by a tab.
#pragma once

#include <optional>

#include "classic/failure_report.hpp"
#include "classic/numbered_files.hpp"
#include "numbers/decimal_mark.hpp"
#include "reading/record/case_record.hpp"

namespace tornevix {

// The heading row into file 2. It is built as one text in the run's text store before it is
// written (failure 15 when it would pass 32767 bytes, 14 without room).
std::optional<run_failure> write_heading_row(run_files& files, const case_record& record);
// The record's case row into file 2. A value with no number text (infinity, NaN) is failure 6,
// before anything of it is written.
std::optional<run_failure> write_case_row(run_files& files, const case_record& record,
                                          decimal_mark mark = decimal_mark::point);

}  // namespace tornevix
