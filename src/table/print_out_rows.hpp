// One print-out of the file mode read whole: its cases as rows, with the ingredient columns of
// this print-out alone, and the failure that stopped it, if one did.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "classic/numbered_files.hpp"
#include "platform/work_pool.hpp"
#include "cli/command_line.hpp"
#include "table/comparison_table.hpp"
#include "cli/progress_display.hpp"
#include "table/row_store.hpp"

namespace tornevix {

// An ingredient column: the name (trimmed of blanks at both ends) and which occurrence of it in
// one case (0 for the first), so that a name a case holds twice gets two columns.
struct ingredient_column {
  std::string name;
  std::uint32_t occurrence = 0;
  bool operator==(const ingredient_column&) const = default;
};

struct print_out_result {
  std::vector<ingredient_column> columns;  // in order of first appearance in this print-out
  row_sequence rows;                       // `columns` of a row index the list above
  std::optional<source_failure> failure;
  bool interrupted = false;  // a break or termination signal stopped the reading
};

// Reads the print-out `name` ("-": standard input) by `layout` (automatic: decided from its first
// 64 KiB). Rows before a failing case are kept; a print-out in which no case is found is failure
// 62.
// `workers`: threads that read batches of a large print-out of today's layout; none: all on this
// thread, with the same result.
// `progress`: where the bytes read and the file's size are added up, and the file counted when done.
// `spill`: where the rows go beyond the memory budget; none: they all stay in memory.
print_out_result read_print_out(std::uint32_t source, const std::string& name, print_out_layout layout,
                                batch_workers* workers = nullptr, progress_counts* progress = nullptr,
                                row_spill* spill = nullptr);

// The cases of the print-out open as file 1 of `files`, read as read_print_out does (which opens
// the file and calls this). The file stays open.
print_out_result read_cases(run_files& files, std::uint32_t source, print_out_layout layout,
                            batch_workers* workers = nullptr, row_spill* spill = nullptr);

// Whether today's rules read these first bytes of a print-out: an ingredient heading line
// (blanks, then "Code") among them.
bool looks_like_todays_layout(std::string_view first_bytes);

}  // namespace tornevix
