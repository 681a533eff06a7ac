// The entry of the file mode's reading: one print-out read whole, its cases handed to a sink in
// order (reading/record/case_sink.hpp) and what the reading tells beyond them: each broken case of
// the modern layout in words (the reading goes on after it), and the failure that stopped it, if
// one did.
//
// The reading finds the print-out's layout (in its first block, or by a search past it), reads a
// print-out in UTF-16 as its UTF-8 form, and reads it in one pass from its start or in batches on
// the pool (reading/batches/batch_engine.hpp): both give the same cases, failures and lines. The
// data end at the end of the file or at a 1Ah byte (the bytes after one are told); a regular file
// is read to the size it had when it was opened, and one that shrank meanwhile is told.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/work_pool.hpp"
#include "reading/layouts/layout_detection.hpp"
#include "reading/print_out/progress_counts.hpp"
#include "reading/record/case_sink.hpp"
#include "reading/record/failure_words.hpp"

namespace tornevix {

// How print-outs are read. `pool`: the threads that read batches of a large print-out (none, or
// one thread: it is read in one pass from its start, with the same result). `progress`: where the
// bytes read, the files' sizes and the files read are added up. `details`: each case's details
// are read too (the modern layout's).
struct reading_choices {
  print_out_layout layout = print_out_layout::automatic;
  work_pool* pool = nullptr;
  progress_counts* progress = nullptr;
  bool details = false;
};

// A 1Ah byte that ended the data, once the reading got to it: the line it stands on, and how many
// bytes after it were not read.
struct bytes_after_end_mark {
  std::uint64_t line = 0;
  std::uint64_t count = 0;
};

// What the reading of a print-out tells beyond its cases.
struct reading_outcome {
  // In the order met: the broken cases of the modern layout, each in its place, then what ended
  // the reading, if anything did.
  std::vector<source_failure> failures;
  bool holds_no_case = false;  // the one failure is that no case was found: a file of a folder is then skipped
  std::optional<bytes_after_end_mark> not_read;  // told as a warning
  // With a forced layout, a print-out that failed and whose first block looks like the other
  // layout: told with a hint to let the tool find the layout.
  std::optional<print_out_layout> other_layout;
  bool interrupted = false;  // a break or termination signal stopped the reading
};

// Reads the print-out `name` ("-": standard input), as source `source` of the table, into `sink`
// and `outcome`; a print-out in which no case is found is failure 62. Memory that runs out leaves
// it as std::bad_alloc, all that was read before in the sink and the outcome.
void read_print_out_to(std::uint32_t source, const std::string& name, const reading_choices& how, case_sink& sink,
                       reading_outcome& outcome);

// The same from bytes in memory (the fuzz target, the tests), served `chunk` bytes a block so that
// lines cross block edges; `batch_bytes` the size of the batches.
void read_print_out_bytes_to(std::uint32_t source, std::string_view bytes, const reading_choices& how,
                             std::size_t chunk, std::size_t batch_bytes, case_sink& sink,
                             reading_outcome& outcome);

// Whether the file `name` holds a print-out as --layout=auto finds one: an ingredient heading line
// or a "THE MOL" line, looked for past the first block as a reading does (no case need be whole).
// A file whose first block `is_other_kind` takes for one of another kind holds none, and is read no
// further. `unknown`: the file could not be opened or read.
enum class print_out_presence : std::uint8_t { print_out, none, unknown, interrupted };
print_out_presence presence_of_print_out(const std::string& name,
                                         bool (*is_other_kind)(std::string_view first_block));

}  // namespace tornevix
