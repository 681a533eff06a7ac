// A case record as a row of the file mode's table: its ingredients under the columns of their
// print-out, and its 41 values.
#pragma once

#include <array>
#include <new>
#include <string>
#include <vector>

#include "reading/failure_words.hpp"
#include "reading/case_record.hpp"
#include "table/comparison_table.hpp"
#include "table/print_out_rows.hpp"

namespace tornevix {

// Gives each case's ingredients their columns in `columns`, reusing the last case's when its
// names are the same (as in a sweep).
struct column_keeper {
  std::vector<ingredient_column>& columns;
  std::vector<std::string> last_names{};
  std::array<std::uint32_t, highest_ingredient_index> last_columns{};

  std::uint32_t column_of(std::string_view name, std::uint32_t occurrence);
  void place(const case_record& record, case_row& row);
};

void fill_values(const case_record& record, case_row& row);

source_failure no_case_found(std::uint32_t source);

// Runs `read` (which fills `result`), turning the failure that stops it into the result's failure
// (`failure_of(failure)`: that of the case after the rows read so far), running out of memory
// into its own failure, and a break or termination signal into an interrupted result.
template <class Read, class FailureOf>
void read_guarded(print_out_result& result, std::uint32_t source, Read&& read, FailureOf&& failure_of) {
  try {
    try {
      read();
    } catch (const run_failure& failure) {
      result.failure = failure_of(failure);
    } catch (const std::bad_alloc&) {
      result.failure = source_failure{source, failure_number::out_of_memory, 0,
                                      std::string(failure_number_words(failure_number::out_of_memory))};
    }
  } catch (const run_interrupted&) {
    result.interrupted = true;
  }
}

}  // namespace tornevix
