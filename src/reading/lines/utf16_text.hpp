// A print-out saved as UTF-16 text (with its byte-order mark, either byte order), read in the
// file mode as the same print-out in UTF-8: every character becomes its UTF-8 bytes (so an
// ASCII print-out gives the very bytes of its ASCII form), and the readers take those bytes as
// they take a pipe's, in order, a piece at a time, so that memory stays bounded however large the
// file. A U+001A character ends the data as a 1Ah byte does. Text that is no UTF-16 (a surrogate
// without its pair, an odd number of bytes) ends the text where it stands, so that every reading,
// on any number of threads, ends there, and the fault is told.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.hpp"
#include "reading/lines/line_reader.hpp"
#include "reading/lines/text_marks.hpp"

namespace tornevix {

enum class utf16_fault : std::uint8_t { none, unpaired_surrogate, odd_byte_count };

// What converting a piece of UTF-16 text gave.
struct utf16_piece {
  std::size_t taken = 0;                  // bytes of the piece converted
  utf16_fault fault = utf16_fault::none;  // met right after them
  bool data_end = false;                  // the last character taken is U+001A
};

// The characters of `raw` (UTF-16 in `order`) as UTF-8, appended to `out`: up to a U+001A (taken,
// and no more after it), a fault, or the end of `raw`. A character of which `raw` holds only a
// part at its end is left for the bytes that follow, unless `last` says none do: then it is a
// fault.
utf16_piece utf16_to_utf8(std::string_view raw, utf16_order order, bool last, std::string& out);

class utf16_text {
 public:
  // `raw`: what is left of the print-out after its mark, as a reader that took no line leaves it.
  utf16_text(utf16_order order, const unread_input& raw);
  utf16_text(const utf16_text&) = delete;
  utf16_text& operator=(const utf16_text&) = delete;
  ~utf16_text() = default;

  // Up to `capacity` bytes of the text's UTF-8 form, the next in order; none at its end.
  platform::read_result read(unsigned char* into, std::size_t capacity);
  // The fault that ended the text, once it was met.
  utf16_fault fault() const { return fault_; }
  // The bytes of the UTF-8 form after those given, to the text's end (or a fault), read on to it:
  // what a 1Ah byte leaves unread. A read that fails or a stop signal ends the count there.
  std::uint64_t bytes_left();
  // The text, for a reader that takes it from its first byte.
  unread_input as_input();

 private:
  platform::read_result more_raw();

  utf16_order order_;
  std::string_view block_;
  std::string_view memory_;
  platform::file_handle file_;
  file_bound bound_;                          // how far the file of the UTF-16 bytes is read
  std::uint64_t file_left_ = unbounded_file;  // the bytes the bound leaves to read from it
  std::atomic<std::uint64_t>* counter_;
  std::string raw_;  // bytes of UTF-16 taken, from raw_at_ not yet converted
  std::size_t raw_at_ = 0;
  bool raw_ended_ = false;
  std::string out_;  // UTF-8, from out_at_ not yet given
  std::size_t out_at_ = 0;
  bool ended_ = false;  // nothing more is given
  utf16_fault fault_ = utf16_fault::none;
};

// The next bytes of a print-out read in order: from its UTF-16 text when it has one, else from
// `file`, within `bound` (`left` the bytes it leaves, lowered by those read).
inline platform::read_result read_in_order(platform::file_handle file, utf16_text* text, const file_bound& bound,
                                           std::uint64_t& left, unsigned char* into, std::size_t capacity) {
  return text != nullptr ? text->read(into, capacity) : read_within(file, bound, left, into, capacity);
}

}  // namespace tornevix
