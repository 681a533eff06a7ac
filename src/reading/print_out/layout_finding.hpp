// The layout of a print-out, as the file mode finds it: forced by the command line, found in the
// first block, or by a search past it (reading/layouts/layout_search.hpp), after which a new reader
// serves the bytes the search kept and reads on where it stopped.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/platform.hpp"
#include "reading/layouts/layout_detection.hpp"
#include "reading/layouts/layout_search.hpp"
#include "reading/lines/line_reader.hpp"
#include "reading/lines/utf16_text.hpp"
#include "reading/print_out/print_out_reading.hpp"

namespace tornevix {

// Where the bytes of a print-out come from after those its reader holds: the file, or the file's
// UTF-16 text (the file is then read through it alone, and `file` is none).
struct byte_origin {
  platform::file_handle file = platform::no_file;
  utf16_text* utf16 = nullptr;
};

// The print-out as its layout is read: the reader the search for the layout leaves (the first
// block's, or one made after a search past it), and the 1Ah byte that search met. The search's
// result stays in `searched` (the new reader serves bytes it holds).
struct layout_reading {
  print_out_layout layout = print_out_layout::modern;
  line_reader* lines = nullptr;
  std::optional<line_reader> again;
  data_end_mark searched_mark;
  layout_search_result searched;
};

// Finds the layout `layout` asks for in what `lines` read (of `origin`) into `reading`: false when
// there is none, what was met then in `outcome` (a failure, or no case found).
bool find_layout(layout_reading& reading, line_reader& lines, print_out_layout layout, std::uint32_t source,
                 const byte_origin& origin, reading_outcome& outcome);

// The bytes a 1Ah byte left unread, when there are any and the reading got to it, having read
// `line_ends` line ends before it; `origin` what is read after the bytes in memory, a file counted
// up to `bound` (the size it had when it was opened, as the batches that read at offsets count
// them).
std::optional<bytes_after_end_mark> bytes_after_the_mark(const data_end_mark& mark, std::uint64_t line_ends,
                                                         const byte_origin& origin, const file_bound& bound);

// The fault of the print-out's UTF-16 text, when the text ended at one and the reading got to the
// data's end there, after `line_ends` line ends.
std::optional<read_failure> fault_met(const byte_origin& origin, std::optional<std::uint64_t> line_ends);

}  // namespace tornevix
