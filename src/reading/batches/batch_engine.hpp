// The one engine that reads a large print-out in batches on several threads and still gives what
// one reading from the start gives, for both layouts (reading/batches/batch_layouts.hpp) and both
// sources of bytes (reading/batches/batch_sources.hpp).
//
// The print-out is cut into batches at offsets that depend on the bytes alone
// (reading/batches/batch_bytes.hpp). Each batch is read on its own, from where its layout guesses
// that a case begins, a few batches ahead of the one taken. Then, batch after batch in order, the
// guess is checked: a batch's reading is taken only where the reading before it ended exactly at
// its start, its lines counted alike; otherwise (a case read the cut's heading as one of its own
// lines, the guess missed a case or fell inside one) the batch is read again from where the
// reading before it ended. A case, or a search for the next one, that runs on past the bytes a
// batch is given is read with the rest of the print-out in one pass, a block at a time, so that
// memory stays bounded however long a stretch without a case runs. Any number of threads gives
// the same cases, failure and lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/work_pool.hpp"
#include "reading/batches/batch_layouts.hpp"
#include "reading/batches/batch_sources.hpp"
#include "reading/lines/line_reader.hpp"
#include "reading/record/case_sink.hpp"
#include "reading/record/failure.hpp"

namespace tornevix::batches {

// How a reading in batches ended, beyond what stopped it: whether it read on to the end of the
// data, the line ends in all it read then, and the 1Ah byte that ended the data, if one did (its
// bytes after it counted to the data's end when `counted_to_the_end`: none is left in the file to
// add).
struct batches_end {
  bool read_to_the_end = false;
  std::uint64_t line_ends = 0;
  data_end_mark end_mark;
  bool counted_to_the_end = false;
};

// The cases of a print-out from `source` (made of what `input` still holds: no line read from it
// yet, `input.line_ends_before` line ends before it), read by `layout`'s rules, handed to `sink`
// in order a batch at a time, with each batch's broken cases. `pool`: the threads that read the
// batches; none: all on this thread. The failure that stopped the reading, as one reading from the
// start meets it, with its lines counted from the print-out's start (a broken case does not end
// it); `end` says how it ended.
std::optional<read_failure> read_in_batches(const unread_input& input, batch_source& source,
                                            const batch_layout& layout, work_pool* pool, case_sink& sink,
                                            batches_end& end);

}  // namespace tornevix::batches
