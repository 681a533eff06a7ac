// The batches a large print-out is cut into, and the bytes each batch's reading is given. The cuts
// depend on the bytes alone, wherever the bytes come from (reading/batches/batch_sources.hpp):
// batch k begins in its stretch, the bytes k * S to (k + 1) * S counted from where the batches
// begin (S is 512 KiB), as the layout's cut rule puts it, and ends where batch k + 1 begins.
//
// The modern layout cuts just before the first ingredient heading line right after a line end in
// that stretch; a stretch without one is cut where it begins (never inside a CR LF), so that no
// batch holds more than two stretches however long a stretch without a case runs. The classic
// layout, which has no marker, cuts at the stretch's first byte.
//
// A batch's reading takes its own bytes, the last KiB before them (for a look back from its first
// case) and at least 64 KiB after them, up to a line end (for a case that runs on past the cut).
// Where no line ends soon enough after them (one line of many KiB), they end inside that line: a
// reading that gets there runs past its bytes, and the rest is read in one pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.hpp"
#include "reading/lines/line_reader.hpp"

namespace tornevix::batches {

inline constexpr std::size_t batch_size = std::size_t{512} * 1024;
// The blocks a batch's bytes in memory are served in.
inline constexpr std::size_t block_in_memory = std::size_t{64} * 1024;

// Where a layout cuts its batches: just before an ingredient heading line (the modern layout), or
// at the first byte of each stretch (the classic one, whose batches guess where a case begins).
enum class batch_cuts : std::uint8_t { before_headings, at_fixed_offsets };

// One batch's bytes as its reading is given them.
struct batch_bytes {
  std::string window;  // the bytes from `window_start` on
  std::uint64_t window_start = 0;
  std::uint64_t own_start = 0;  // where the batch begins, from the first byte
  std::size_t own_begin = 0;    // in `window`
  std::size_t own_end = 0;
  std::size_t after_end = 0;
  std::string before;  // the last KiB before the batch
  bool before_from_start = true;
  bool reaches_the_end = false;           // its own bytes and those after them reach the data's end
  bool skipped = false;                   // the data ended before its stretch
  std::optional<std::uint64_t> end_mark;  // a 1Ah byte the window met, from the first byte
  line_stop stop = line_stop::none;       // interrupted or os_failure: its bytes could not be had
  platform::os_error error = platform::os_error::none;

  std::string_view own() const { return std::string_view(window).substr(own_begin, own_end - own_begin); }
  std::string_view after() const { return std::string_view(window).substr(own_end, after_end - own_end); }
};

// Bytes of the print-out from `start` on, read on as the framing of a batch needs them: from its
// source at offsets, or in order from a pipe. The data end at the first 1Ah byte.
class byte_window {
 public:
  std::string bytes;
  std::uint64_t start = 0;
  bool ended = false;                     // the data end within `bytes`
  std::optional<std::uint64_t> end_mark;  // the 1Ah byte that ended them, from the first byte
  line_stop stop = line_stop::none;
  platform::os_error error = platform::os_error::none;

  std::uint64_t end() const { return start + bytes.size(); }
  // Reads on to `wanted` (from the first byte) or the data's end; false when a read failed or a
  // stop signal cut it short (`stop` and `error` say which).
  virtual bool read_to(std::uint64_t wanted) = 0;
  // Reads on by a piece; false when nothing more can come.
  bool read_more();
  // The bytes appended from `from` in `bytes` end at their first 1Ah byte, if they hold one.
  void end_at_mark(std::size_t from);

 protected:
  byte_window() = default;
  ~byte_window() = default;
  byte_window(const byte_window&) = default;
  byte_window& operator=(const byte_window&) = default;
};

// How far the framing of batch k reads at first: enough, nearly always, for the look back, the
// batch, the next cut and the bytes after it.
std::uint64_t first_read_end(std::uint64_t k, std::size_t stretch);

// Frames batch k from `window` (which holds the bytes from at least the KiB before k * stretch
// on, and reads on as needed), cut by `cuts`; `before` and `before_from_start` are the look back
// before the first byte. The window's bytes from its start to the bytes after the batch are those
// the batch is given: the caller takes them into the batch (`window` is left out of it).
batch_bytes frame_batch(byte_window& window, std::uint64_t k, std::size_t stretch, batch_cuts cuts,
                        std::string_view before, bool before_from_start);

// Where a search for a cut got to: the heading found (npos: none yet), and where a search of more
// bytes goes on, every line end before it having been looked at.
struct cut_search {
  std::size_t heading;
  std::size_t resume;
  std::size_t line_end = 0;  // with a heading: where the line end before it begins
};

// The first place from `from` where an ingredient heading line begins right after a line end, so
// that it begins a line whatever came before. A line is told from its first 64 KiB (or fewer, up
// to its end), as the file mode's reader keeps it: a search never waits for the end of a longer
// line, and one that goes on from `resume` looks at each byte once, however the bytes arrive.
cut_search heading_after_line_end(std::string_view bytes, std::size_t from);

// The look back of a reading that begins `start` bytes into `own`: the last KiB of the bytes
// `before` (those just before `own`, from the print-out's first byte when `before_from_start`) and
// of the first `start` of `own`, and whether they begin at the print-out's first byte.
struct look_back {
  std::string bytes;
  bool from_start = true;
};
look_back look_back_before(std::string_view before, bool before_from_start, std::string_view own,
                           std::size_t start);

}  // namespace tornevix::batches
