// The lines of a print-out, by the print-out's line rules, from a file or from bytes in memory.
//
// Classic rules: a lone CR, CR LF, or a CR followed by several LF ends a line; an LF that does not
// follow a line-ending CR is text, and so is a CR right after such an LF. The modern rules: CR LF, a
// lone CR and a lone LF each end a line (so CR LF LF is a line end and then an empty line). Under
// both, a 1Ah byte marks the end of the data and is never consumed.
//
// The classic run reads a line of at most 255 bytes, as the old runtime did: a longer one is read
// as several (and one of exactly 255 as that line, then an empty one). The file mode reads every
// line whole, whatever its length; of a line longer than 64 KiB it keeps the first 64 KiB and
// passes over the rest, so that a huge line is never held whole. The file mode's first reader of
// a print-out also looks at its first bytes for a byte-order mark (reading/lines/text_marks.hpp).
//
// A stop signal (the keyboard break, termination, hang-up) is looked at before every line and
// every block read, and a blocking read it cuts short ends the reading the same way: whatever a
// reader built on this does, a stop signal is acted on within a line.
#pragma once

#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.hpp"
#include "reading/lines/bounded_reads.hpp"
#include "reading/lines/text_marks.hpp"
#include "reading/record/failure.hpp"

namespace tornevix {

inline constexpr std::size_t longest_line = 255;
inline constexpr std::size_t input_block_size = std::size_t{64} * 1024;
inline constexpr unsigned char end_of_data_mark = 0x1A;
inline constexpr std::size_t look_back_bytes = 1024;

enum class line_rules : std::uint8_t { classic, modern };

// How long a line is: at most 255 bytes (the classic run's), or whole (the file mode's).
enum class line_lengths : std::uint8_t { cut_at_255, whole };

// How a reader reads lines: by which rules, how long, and whether it is the file mode's first
// reader of a print-out, which passes over a UTF-8 byte-order mark at its first byte and tells one
// of UTF-16 (it then reads no line: its bytes are UTF-16 text for reading/lines/utf16_text.hpp).
struct line_form {
  line_rules rules = line_rules::modern;
  line_lengths lengths = line_lengths::whole;
  bool marks_told = false;
};

constexpr line_form classic_run_lines(line_rules rules) { return {rules, line_lengths::cut_at_255, false}; }
constexpr line_form file_mode_lines(line_rules rules) { return {rules, line_lengths::whole, false}; }
constexpr line_form print_out_start_lines(line_rules rules) { return {rules, line_lengths::whole, true}; }

class utf16_text;

// Why no line (or no look ahead) could be had.
enum class line_stop : std::uint8_t { none, end_of_data, os_failure, interrupted };

// What a file being read still holds for a reader that takes its bytes whole: the rest of the
// current block, then the rest of the bytes in memory or the file to read them from (or its
// UTF-16 text, read through `utf16`, in the file's place); `ended` once the data end (the end of
// the file, or a 1Ah byte) lies in what was read.
// `line_ends_before`: the line ends in the bytes before it; `before` the last of those bytes (at
// most a look back's), `before_from_start` when they begin at the print-out's first byte;
// `bound`: how far the file is read.
struct unread_input {
  std::string_view block;
  std::string_view memory;
  platform::file_handle file = platform::no_file;
  utf16_text* utf16 = nullptr;
  bool ended = false;
  std::atomic<std::uint64_t>* bytes_read_counter = nullptr;
  std::uint64_t line_ends_before = 0;
  std::string_view before;
  bool before_from_start = true;
  file_bound bound;
};

// A 1Ah byte that ended the data, and how many bytes after it were taken from the print-out
// (the rest of the block it stood in, and of the bytes in memory) though never read.
struct data_end_mark {
  bool met = false;
  std::uint64_t bytes_after_taken = 0;
};

class line_reader {
 public:
  // How a file's blocks are read: each filled as far as the file goes (so that the first holds
  // the first 64 KiB even from a pipe), or one read a block, taking what a read gives.
  enum class block_filling : std::uint8_t { whole, one_read };

  // From a file the caller keeps open, read no further than `bound`.
  line_reader(platform::file_handle file, line_form form, block_filling filling = block_filling::whole,
              std::size_t block_size = input_block_size, file_bound bound = {});
  // From bytes the caller keeps, served `chunk` bytes a block in place (no copy), then `after`:
  // two pieces read as one, a line across them gathered. `before`: the bytes that come before
  // `bytes` in the print-out (the last KiB of them is kept for a look back), `before_from_start`
  // when they begin at its first byte.
  line_reader(std::string_view bytes, line_form form, std::size_t chunk, std::string_view after = {},
              std::string_view before = {}, bool before_from_start = true);

  // From what is left of a print-out (its bytes in memory served first, from `input.block` on,
  // then its file unless the data ended, up to `input.bound`), the lines counted on from
  // `input.line_ends_before` and `input.before` kept for a look back. The caller keeps the bytes
  // and the file.
  line_reader(const unread_input& input, line_form form);

  line_reader(line_reader&&) noexcept = default;
  line_reader& operator=(line_reader&&) noexcept = default;
  line_reader(const line_reader&) = delete;
  line_reader& operator=(const line_reader&) = delete;
  ~line_reader() = default;

  // The rules lines are read by, decided before the first line is read (from the first block).
  void use_rules(line_rules rules) {
    rules_ = rules;
    block_indexed_ = false;
  }

  // The first block is read when the reader is made; what that read met, if anything.
  line_stop opening_stop() const { return stop_ == line_stop::end_of_data ? line_stop::none : stop_; }
  // A first reader of a print-out whose first bytes are UTF-16's mark: the byte order. Its bytes
  // after the mark (unread()) are the text, and it reads no line.
  std::optional<utf16_order> utf16_marked() const { return utf16_; }

  // The next line's bytes, valid until the next call; nullopt when there is none: stop() says why
  // (at the end of the data the end stays: every later call meets it again).
  std::optional<std::string_view> next() {
    const std::string_view line = next_or_none();
    if (line.data() == nullptr) return std::nullopt;
    return line;
  }
  // The same, with a view without bytes (data() null) when there is no line: an empty line's view
  // points into the block.
  std::string_view next_or_none() {
    // Nearly every line lies within the block and ends in a line end that the block holds whole:
    // it is taken here, at the bits of the block's line ends. Every other line, and every stop,
    // takes the whole way.
    if (stop_ == line_stop::none && opening_count_ >= 3 && !platform::break_pending()) {
      if (!block_indexed_) index_block();
      const std::size_t available = count_ - next_;
      const std::size_t most = available < limit_ ? available : limit_;
      const std::size_t end = first_line_end_from(next_, next_ + most) - next_;
      const unsigned char* from = block_ + next_;
      if (end < most && from[end] == 0x0A) return take_line(from, end, end + 1);  // an LF, by the modern rules
      // A CR that is no classic text (no LF before it), with whatever may follow it in the block.
      if (end < most && end + 1 < available &&
          (rules_ == line_rules::modern || end == 0 || from[end - 1] != 0x0A))
        return take_line_ended_by_carriage_return(from, end, available);
    }
    return next_the_whole_way();
  }
  // Whether the data end before the next byte; nothing is taken. nullopt when the look failed.
  std::optional<bool> at_end();

  line_stop stop() const { return stop_; }
  platform::os_error error() const { return error_; }

  // The line on which the last line read stood (from 1; 0 before the first): a line cut at 255
  // bytes goes on in the next one on the same line. The last line that was cut (0 if none): in
  // the file mode, the last line longer than 64 KiB, of which only the first 64 KiB were kept.
  std::uint64_t line_number() const { return last_line_number_; }
  std::uint64_t last_cut_line() const { return last_cut_line_; }
  // Where in the bytes (from 0) the last line read began.
  std::uint64_t last_line_offset() const { return last_line_offset_; }
  // Where in the bytes the next line would begin: after the last line read and its line end.
  std::uint64_t next_line_offset() const { return bytes_before_block_ + next_; }
  // The bytes of the last line read, until the next look at the data (next() or at_end()); empty
  // once a look found no line.
  std::string_view last_line() const { return last_line_; }
  // The line ends taken so far: lines read in whole.
  std::uint64_t line_ends_taken() const { return line_ends_taken_; }

  // The first block's bytes while it is still the one being read (empty after).
  std::string_view first_block() const;
  // The first 3 lines read, each followed by LF, kept for a look at the print-out's layout.
  std::string_view opening_lines() const { return {opening_.data(), opening_length_}; }

  // The bytes right before the last line read, at most the last KiB of them (in `scratch`, or in
  // the reader), and whether they begin at the print-out's first byte: for a look at the lines
  // that lead up to a case's heading.
  struct bytes_before {
    std::string_view bytes;
    bool from_start = false;
  };
  bytes_before bytes_before_last_line(std::string& scratch) const;

  // The 1Ah byte that ended the data, once a block holding one was taken.
  const data_end_mark& end_mark() const { return end_mark_; }

  // What is still to be read, for a reader that takes the bytes whole; no line is read after.
  unread_input unread() const;
  // From now on the bytes read are added to `counter` (those read already at once).
  void count_bytes_into(std::atomic<std::uint64_t>* counter);
  // The size of the file when it is a regular file.
  std::optional<std::uint64_t> file_size() const;

 private:
  bool fill_block();
  void keep_tail_of_block();
  void serve_memory();
  bool read_file_block();
  void end_at_mark();
  int peek_byte();
  std::string_view gather_line(bool& ended);
  bool pass_over_rest_of_line(unsigned char last, bool& ended);
  void take_start_mark(const unsigned char*& bytes, std::size_t& size);
  bool reads_on() const { return file_ != platform::no_file || utf16_text_ != nullptr; }
  std::optional<std::string_view> next_line(bool& ended);
  void skip_line_feeds_after_carriage_return();
  std::string_view next_the_whole_way();
  void index_block();
  // The first byte of the block from `at` before `limit` that may end a line by the rules (a CR,
  // and under the modern rules an LF), found in the bits of the block's words; `limit` when none.
  std::size_t first_line_end_from(std::size_t at, std::size_t limit) const {
    if (at >= limit) return limit;
    std::size_t word = at / 64;
    std::uint64_t bits = end_bits_[word] & (~std::uint64_t{0} << (at % 64));
    while (bits == 0) {
      ++word;
      if (64 * word >= limit) return limit;
      bits = end_bits_[word];
    }
    const std::size_t found = 64 * word + static_cast<std::size_t>(std::countr_zero(bits));
    return found < limit ? found : limit;
  }
  // The line of `length` bytes at `from` in the block, ended by the CR after it, which is not the
  // block's last byte: the LF after it too (under the classic rules every LF), unless the line
  // feeds may go on in the next block.
  std::string_view take_line_ended_by_carriage_return(const unsigned char* from, std::size_t length,
                                                      std::size_t available) {
    std::size_t after = length + 1;
    if (rules_ == line_rules::modern) {
      after += from[after] == 0x0A ? 1 : 0;
    } else {
      while (after < available && from[after] == 0x0A) ++after;
      if (after == available) return next_the_whole_way();
    }
    return take_line(from, length, after);
  }
  // The line of `length` bytes at `from` in the block, its line end taken up to `after`.
  std::string_view take_line(const unsigned char* from, std::size_t length, std::size_t after) {
    last_line_offset_ = bytes_before_block_ + next_;
    next_ += after;
    last_line_number_ = ++line_ends_taken_;
    last_line_ = {reinterpret_cast<const char*>(from), length};
    return last_line_;
  }
  void keep_opening_line(std::string_view line);

  line_rules rules_;
  line_lengths lengths_;
  std::size_t limit_;  // the most bytes of a line kept
  bool marks_pending_;
  std::optional<utf16_order> utf16_;
  std::size_t start_mark_size_ = 0;
  platform::file_handle file_ = platform::no_file;
  utf16_text* utf16_text_ = nullptr;
  file_bound bound_;
  std::uint64_t file_left_ = unbounded_file;  // the bytes the bound leaves to read from the file
  std::unique_ptr<unsigned char[]> buffer_;   // a file's blocks; none for bytes in memory
  std::size_t capacity_ = 0;
  const unsigned char* block_ = nullptr;  // the current block: in buffer_, or in the memory served
  std::size_t count_ = 0;
  std::size_t next_ = 0;
  const unsigned char* memory_ = nullptr;
  std::size_t memory_left_ = 0;
  std::string_view memory_after_;
  std::size_t chunk_ = 0;
  block_filling filling_ = block_filling::whole;
  bool exhausted_ = false;
  data_end_mark end_mark_;
  bool first_block_current_ = true;
  line_stop stop_ = line_stop::none;
  platform::os_error error_ = platform::os_error::none;
  std::uint64_t bytes_before_block_ = 0;
  std::uint64_t line_ends_taken_ = 0;
  std::uint64_t last_line_number_ = 0;
  std::uint64_t last_cut_line_ = 0;
  std::uint64_t last_line_offset_ = 0;
  std::string_view last_line_;
  std::atomic<std::uint64_t>* bytes_read_counter_ = nullptr;
  // Which bytes of the block may end a line (reading/lines/line_end_bits.hpp), a bit a byte in words of
  // 64, found for the whole block when its first line is read.
  std::unique_ptr<std::uint64_t[]> end_bits_;
  bool block_indexed_ = false;
  std::unique_ptr<char[]> gathered_;  // room for limit_ bytes, once a line is gathered
  bool passed_over_ = false;          // bytes of the line being read were passed over
  std::string tail_;                  // the last bytes before the current block, at most a look back's
  bool tail_from_start_ = true;       // tail_ begins at the print-out's first byte
  std::array<char, 3 * (longest_line + 1)> opening_{};
  std::size_t opening_length_ = 0;
  int opening_count_ = 0;
};

}  // namespace tornevix
