// Today's layout read in batches, so that the cases of one large print-out are read on several
// threads and still give what one reading from the start gives.
//
// The print-out is cut into batches of about 512 KiB, each cut just before an ingredient heading
// line that starts a line whatever came before it. Each batch is read on its own (with the next
// batch after it, for a case that runs on past the cut) from its heading on, as if a case began
// there. Then, batch after batch in order, that guess is checked: a batch's reading is taken only
// when the reading before it left off at exactly that heading; otherwise (a case read the heading
// as one of its own lines) the batch is read again from where that reading left off. A case that
// runs on past the next batch too is read with the rest of the print-out in one piece. The cuts
// depend on the bytes alone, so any number of threads gives the same rows, failure and lines.
#pragma once

#include <cstdint>

#include "classic/numbered_files.hpp"
#include "platform/work_pool.hpp"
#include "table/print_out_rows.hpp"

namespace tornevix {

inline constexpr std::size_t batch_size = std::size_t{512} * 1024;

// The cases of the print-out open as file 1 of `files` (no line read from it yet), by today's
// rules. `workers`: the threads that read batches; none: all on this thread. `spill`: where the
// rows go beyond the memory budget; none: they stay in memory. `batch_bytes`: the batches' size,
// other than the default only to try the cuts often (the fuzz target).
print_out_result read_modern_in_batches(run_files& files, std::uint32_t source, batch_workers* workers,
                                        row_spill* spill = nullptr, std::size_t batch_bytes = batch_size);

}  // namespace tornevix
