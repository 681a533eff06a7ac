// One print-out of the file mode read whole into rows of the table: its cases, with the
// ingredient columns of this print-out alone, and its failures: each broken case of today's
// layout (the reading goes on after it), and the failure that stopped it, if one did.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/work_pool.hpp"
#include "reading/layouts/layout_detection.hpp"
#include "reading/print_out/progress_counts.hpp"
#include "table/case_selection.hpp"
#include "table/column_keeper.hpp"
#include "table/comparison_table.hpp"
#include "table/row_store.hpp"

namespace tornevix {

// A 1Ah byte that ended the data with bytes after it, once the reading got to it: the line it
// stands on, and how many bytes after it were not read.
struct bytes_after_end_mark {
  std::uint64_t line = 0;
  std::uint64_t count = 0;
};

struct print_out_result {
  std::vector<ingredient_column> columns;  // in order of first appearance in this print-out
  std::vector<element_column> elements;    // with details: the columns a row's extras name
  std::vector<species_column> species;
  row_sequence rows;  // `columns` of a row index the lists above
  // The case numbers of the cases read whole, those --cases leaves out included.
  std::vector<case_range> case_numbers;
  // In the order met: the broken cases of today's layout, each in its place, then what ended the
  // reading, if anything did.
  std::vector<source_failure> failures;
  bool holds_no_case = false;  // the one failure is that no case was found: a file of a folder is then skipped
  std::optional<bytes_after_end_mark> not_read;  // told as a warning
  // With a forced layout, a print-out that failed and whose first block looks like the other
  // layout: told with a hint to let the tool find the layout.
  std::optional<print_out_layout> other_layout;
  bool interrupted = false;  // a break or termination signal stopped the reading
  // Memory ran out: the reading stopped there, its failure 7 not yet among the failures (the
  // thread that read takes no memory for it: see add_out_of_memory_failure).
  bool out_of_memory = false;
};

// How print-outs are read. `pool`: the threads that read batches of a large print-out of today's
// layout (none, or one thread: it is read in one pass from its start, with the same result).
// `progress`: where the bytes read and the files' sizes are added up. `spill`: where the rows go
// beyond the memory budget (none: they all stay in memory).
struct print_out_reading {
  print_out_layout layout = print_out_layout::automatic;
  work_pool* pool = nullptr;
  progress_counts* progress = nullptr;
  row_spill* spill = nullptr;
  bool details = false;  // each row also holds what its case states beyond the 41 values
  // The cases to keep (--cases): the others are read and numbered, but give no row and no column.
  const case_selection* cases = nullptr;
};

// Reads the print-out `name` ("-": standard input), as source `source` of the table. Rows before a
// failing case are kept, and with today's layout those after a broken one too; a print-out in
// which no case is found is failure 62. Memory that runs out does not leave it as an exception
// (which a thread of the pool would hold until its result is taken): the rows read before stay
// and `out_of_memory` tells it.
print_out_result read_print_out(std::uint32_t source, const std::string& name, const print_out_reading& how);

// Whether the file `name` holds a print-out as --layout=auto finds one: an ingredient heading line
// or a "THE MOL" line, looked for past the first block as a reading does (no case need be whole).
// A file whose first block `is_other_kind` takes for one of another kind holds none, and is read no
// further. `unknown`: the file could not be opened or read.
enum class print_out_presence : std::uint8_t { print_out, none, unknown, interrupted };
print_out_presence presence_of_print_out(const std::string& name,
                                         bool (*is_other_kind)(std::string_view first_block));

// Puts failure 7 after the failures of a result whose reading ran out of memory, once the result
// is back on the thread that gathers them; it may run out of memory itself (std::bad_alloc).
void add_out_of_memory_failure(print_out_result& result, std::uint32_t source);

// The failure of source `source` that could not be opened (a print-out, or a folder of the walk):
// `error` in words, with its failure number.
source_failure cannot_open(std::uint32_t source, platform::os_error error);

// The same from bytes in memory (the fuzz target, the tests), served `chunk` bytes a block so that
// lines cross block edges; `batch_bytes` the size of today's batches. Failure 7 is among the
// failures where memory ran out.
print_out_result read_print_out_bytes(std::uint32_t source, std::string_view bytes, const print_out_reading& how,
                                      std::size_t chunk, std::size_t batch_bytes);

}  // namespace tornevix
