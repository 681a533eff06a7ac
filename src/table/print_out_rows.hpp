// One print-out of the file mode read whole into rows of the table: its cases, with the
// ingredient columns of this print-out alone, and its failures: each broken case of the modern
// layout (the reading goes on after it), and the failure that stopped it, if one did.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/work_pool.hpp"
#include "reading/print_out/print_out_reading.hpp"
#include "table/case_selection.hpp"
#include "table/column_keeper.hpp"
#include "table/comparison_table.hpp"
#include "table/row_store.hpp"

namespace tornevix {

// The rows of a print-out, and what its reading tells beyond them (reading/print_out/print_out_reading.hpp).
struct print_out_result : reading_outcome {
  std::vector<ingredient_column> columns;  // in order of first appearance in this print-out
  std::vector<element_column> elements;    // with details: the columns a row's extras name
  std::vector<species_column> species;
  row_sequence rows;  // `columns` of a row index the lists above
  // The case numbers of the cases read whole, those --cases leaves out included.
  std::vector<case_range> case_numbers;
  // Memory ran out: the reading stopped there, its failure 7 not yet among the failures (the
  // thread that read takes no memory for it: see add_out_of_memory_failure).
  bool out_of_memory = false;
};

// How print-outs are read. `pool`: the threads that read batches of a large print-out of the modern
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
// failing case are kept, and with the modern layout those after a broken one too; a print-out in
// which no case is found is failure 62. Memory that runs out does not leave it as an exception
// (which a thread of the pool would hold until its result is taken): the rows read before stay
// and `out_of_memory` tells it.
print_out_result read_print_out(std::uint32_t source, const std::string& name, const print_out_reading& how);

// Puts failure 7 after the failures of a result whose reading ran out of memory, once the result
// is back on the thread that gathers them; it may run out of memory itself (std::bad_alloc).
void add_out_of_memory_failure(print_out_result& result, std::uint32_t source);

// The same from bytes in memory (the fuzz target, the tests), served `chunk` bytes a block so that
// lines cross block edges; `batch_bytes` the size of the modern layout's batches. Failure 7 is among the
// failures where memory ran out.
print_out_result read_print_out_bytes(std::uint32_t source, std::string_view bytes, const print_out_reading& how,
                                      std::size_t chunk, std::size_t batch_bytes);

}  // namespace tornevix
