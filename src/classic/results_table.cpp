#include "classic/results_table.hpp"

#include "classic/results_table_writer.hpp"
#include "reading/layouts/print_out_cases.hpp"

namespace tornevix {

std::optional<run_failure> write_results_table(run_files& files, line_reader& lines, case_record& record,
                                               text_store_keeper& keeper, print_out_layout layout,
                                               decimal_mark mark) {
  float first_case_counter = 1;  // counted as every counter of the tool is
  std::optional<run_failure> write_failure;
  const auto write_rows = [&](const case_record& read) {
    if (first_case_counter == 1) write_failure = write_heading_row(files, read);
    first_case_counter = first_case_counter + 1;
    if (!write_failure) write_failure = write_case_row(files, read, mark);
    return !write_failure;
  };
  // By the classic rules the store cannot fill: the keeper's calls are made by the modern reader alone.
  const std::optional<read_failure> failure = read_every_case(lines, record, layout, keeper, write_rows);
  if (write_failure) return write_failure;
  if (failure) return failure_of(*failure);
  return std::nullopt;
}

}  // namespace tornevix
