// The layout of a print-out whose first block holds neither an ingredient heading line nor a
// "THE MOL" line: the search reads on, block by block, to the first line that is one or the other,
// wherever it stands. A heading line means the modern layout, a "THE MOL" line the classic one
// (unless a NUL byte came before it: a binary file). Lines are split as the modern rules split them,
// and told by their first 64 KiB, as the file mode's readers take them.
//
// Memory stays bounded: of the bytes read only those the reading that follows needs are kept,
// the heading's line and what follows it in its block (with the KiB before it, for a look back).
// A classic print-out is read again from its start: a file is put back to its first byte, and the
// bytes of a pipe (or of memory) are kept as they are read, up to a limit past which a "THE MOL"
// line no longer counts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "reading/layouts/layout_detection.hpp"
#include "reading/lines/line_reader.hpp"

namespace tornevix {

// The most bytes kept of a print-out that cannot be read again from its start.
inline constexpr std::size_t most_bytes_kept_for_classic = std::size_t{64} * 1024 * 1024;

struct layout_search_result {
  std::optional<print_out_layout> layout;  // none: no print-out
  // The modern layout: the bytes from the heading line on (the file goes on after them), the line
  // ends before them, and the last KiB before them. The classic one: when `rewound`, the file is
  // back at its first byte and `kept` is empty; otherwise `kept` holds every byte from the first.
  std::string kept;
  std::uint64_t line_ends_before = 0;
  std::string before;
  bool before_from_start = false;
  bool rewound = false;
  bool ended = false;            // the file holds nothing more to read (its data ended in what was read)
  std::string_view memory_left;  // of the bytes in memory the input was read from, those after `kept`
  data_end_mark end_mark;
  bool searched = false;                 // the search was made
  std::uint64_t line_ends_searched = 0;  // no marker found: the line ends of all the bytes searched
  line_stop stop = line_stop::none;      // os_failure or interrupted: the search could not go on
  platform::os_error error = platform::os_error::none;
};

// Searches on from what `input` still holds: all of the print-out but its first block, read by
// a reader that took no line (`input.block` is that block). `can_rewind`: the file may be put
// back to its start (it is a regular file).
layout_search_result search_layout(const unread_input& input, bool can_rewind);

}  // namespace tornevix
