// The print-out's lines: blocks read (or served from memory), line ends found by the rules of
// the print-out's layout, and the lines numbered as a person counts them.
#include "reading/lines/line_reader.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "platform/named_files.hpp"
#include "platform/precondition.hpp"
#include "reading/lines/line_end_bits.hpp"
#include "reading/lines/utf16_text.hpp"

namespace tornevix {

namespace {

constexpr unsigned char carriage_return = 0x0D;
constexpr unsigned char line_feed = 0x0A;
constexpr int no_byte = -1;

// The index of the first byte from `from` (of `most`) that may end a line: CR, and under the modern
// rules LF as well; `most` when there is none.
std::size_t plain_run(const unsigned char* from, std::size_t most, line_rules rules) {
  const auto first = [from](unsigned char byte, std::size_t count) {
    const void* found = std::memchr(from, byte, count);
    return found == nullptr ? count : static_cast<std::size_t>(static_cast<const unsigned char*>(found) - from);
  };
  // The modern lines end mostly in LF: a CR is only looked for before it.
  return first(carriage_return, rules == line_rules::modern ? first(line_feed, most) : most);
}

}  // namespace

constexpr std::size_t kept_of_a_line(line_lengths lengths) {
  return lengths == line_lengths::cut_at_255 ? longest_line : longest_kept_line;
}

line_reader::line_reader(platform::file_handle file, line_form form, block_filling filling,
                         std::size_t block_size, file_bound bound)
    : rules_(form.rules),
      lengths_(form.lengths),
      limit_(kept_of_a_line(form.lengths)),
      marks_pending_(form.marks_told),
      file_(file),
      bound_(bound),
      buffer_(std::make_unique<unsigned char[]>(block_size)),
      capacity_(block_size),
      block_(buffer_.get()),
      filling_(filling),
      end_bits_(std::make_unique<std::uint64_t[]>((block_size + 63) / 64)) {
  TORNEVIX_ASSERT(block_size > 0);
  file_left_ = bytes_left_within(file_, bound_);
  fill_block();
  first_block_current_ = true;
}

line_reader::line_reader(std::string_view bytes, line_form form, std::size_t chunk, std::string_view after,
                         std::string_view before, bool before_from_start)
    : rules_(form.rules),
      lengths_(form.lengths),
      limit_(kept_of_a_line(form.lengths)),
      marks_pending_(false),
      memory_(reinterpret_cast<const unsigned char*>(bytes.data())),
      memory_left_(bytes.size()),
      memory_after_(after),
      chunk_(std::max<std::size_t>(chunk, 1)),
      // A block is at most a chunk, and never more than one of the two pieces.
      end_bits_(
          std::make_unique<std::uint64_t[]>((std::min(chunk_, std::max(bytes.size(), after.size())) + 63) / 64)),
      tail_(before.substr(before.size() - std::min(before.size(), look_back_bytes))),
      tail_from_start_(before_from_start && before.size() <= look_back_bytes) {
  // The marks are looked for in the bytes whole, however small the blocks served.
  if (form.marks_told) take_start_mark(memory_, memory_left_);
  if (!utf16_) fill_block();
  first_block_current_ = true;
}

line_reader::line_reader(const unread_input& input, line_form form)
    : rules_(form.rules),
      lengths_(form.lengths),
      limit_(kept_of_a_line(form.lengths)),
      marks_pending_(false),
      file_(input.ended ? platform::no_file : input.file),
      utf16_text_(input.ended ? nullptr : input.utf16),
      bound_(input.bound),
      buffer_(std::make_unique<unsigned char[]>(input_block_size)),
      capacity_(input_block_size),
      block_(buffer_.get()),
      memory_(reinterpret_cast<const unsigned char*>(input.block.data())),
      memory_left_(input.block.size()),
      memory_after_(input.memory),
      chunk_(std::max(input_block_size, input.block.size())),  // the block whole: unread() gives it back
      line_ends_taken_(input.line_ends_before),
      bytes_read_counter_(input.bytes_read_counter),
      // A block is at most a chunk, the file's blocks smaller still.
      end_bits_(std::make_unique<std::uint64_t[]>((chunk_ + 63) / 64)),
      tail_(input.before.substr(input.before.size() - std::min(input.before.size(), look_back_bytes))),
      tail_from_start_(input.before_from_start && input.before.size() <= look_back_bytes) {
  TORNEVIX_ASSERT(!form.marks_told);
  if (file_ != platform::no_file) file_left_ = bytes_left_within(file_, bound_);
  fill_block();
  first_block_current_ = true;
}

// A byte-order mark at the print-out's first byte, which `bytes` (of `size`) begin with: UTF-8's
// is passed over, as if the print-out began after it; UTF-16's too, and its byte order kept.
void line_reader::take_start_mark(const unsigned char*& bytes, std::size_t& size) {
  const start_mark mark = start_mark_of({reinterpret_cast<const char*>(bytes), size});
  bytes += mark.size;
  size -= mark.size;
  start_mark_size_ = mark.size;
  utf16_ = mark.utf16;
}

// The last bytes of the block that goes stay for a look back.
void line_reader::keep_tail_of_block() {
  if (count_ == 0) return;
  const std::size_t kept = std::min(count_, look_back_bytes);
  if (tail_.size() + kept > look_back_bytes) {
    tail_.erase(0, std::min(tail_.size(), tail_.size() + kept - look_back_bytes));
    tail_from_start_ = false;
  }
  if (kept < count_) tail_from_start_ = false;
  tail_.append(reinterpret_cast<const char*>(block_) + count_ - kept, kept);
}

// The next stretch of the memory served, in place.
void line_reader::serve_memory() {
  if (memory_left_ == 0 && !memory_after_.empty()) {
    memory_ = reinterpret_cast<const unsigned char*>(memory_after_.data());
    memory_left_ = memory_after_.size();
    memory_after_ = {};
  }
  block_ = memory_;
  count_ = std::min(chunk_, memory_left_);
  memory_ += count_;
  memory_left_ -= count_;
}

// The next block read from the file; false when the read failed (stop_ says why).
bool line_reader::read_file_block() {
  block_ = buffer_.get();
  while (count_ < capacity_) {
    const platform::read_result got =
        read_in_order(file_, utf16_text_, bound_, file_left_, buffer_.get() + count_, capacity_ - count_);
    if (got.error != platform::os_error::none) {
      const bool signalled = got.error == platform::os_error::interrupted || platform::break_pending();
      stop_ = signalled ? line_stop::interrupted : line_stop::os_failure;
      error_ = got.error;
      count_ = 0;
      return false;
    }
    if (got.count == 0) break;
    count_ += got.count;
    if (filling_ == block_filling::one_read) break;
  }
  if (bytes_read_counter_ != nullptr) bytes_read_counter_->fetch_add(count_, std::memory_order_relaxed);
  return true;
}

// The data end at the first 1Ah byte: the block ends there and nothing after it is read.
void line_reader::end_at_mark() {
  if (count_ == 0) return;
  const void* mark = std::memchr(block_, end_of_data_mark, count_);
  if (mark == nullptr) return;
  const auto at = static_cast<std::size_t>(static_cast<const unsigned char*>(mark) - block_);
  end_mark_ = {true, (count_ - at - 1) + memory_left_ + memory_after_.size()};
  count_ = at;
  exhausted_ = true;
}

// The next block into place: the next stretch of the memory served, then what the file holds.
// False when no byte came; stop_ then says why, unless only the data ended.
bool line_reader::fill_block() {
  keep_tail_of_block();
  first_block_current_ = false;
  bytes_before_block_ += count_;
  count_ = 0;
  next_ = 0;
  block_indexed_ = false;
  if (exhausted_) return false;
  if (platform::break_pending()) {
    stop_ = line_stop::interrupted;
    return false;
  }
  if (memory_left_ != 0 || !memory_after_.empty()) serve_memory();
  else if (reads_on() && !read_file_block()) return false;
  if (std::exchange(marks_pending_, false)) {
    take_start_mark(block_, count_);
    if (utf16_) return count_ != 0;  // UTF-16 bytes, for a reader of that text: a 1Ah byte is no mark in them
  }
  end_at_mark();
  if (count_ == 0) exhausted_ = true;
  return count_ != 0;
}

// The next byte the data would deliver, or no_byte (the data ended, or the block's reading
// stopped: stop_ says which). Nothing is taken, so the end is met again by every later look.
int line_reader::peek_byte() {
  if (next_ == count_ && !fill_block() && stop_ == line_stop::none) stop_ = line_stop::end_of_data;
  if (next_ == count_) return no_byte;
  return block_[next_];
}

// After a line-ending CR: classic, every LF that follows belongs to the line end; modern, one.
void line_reader::skip_line_feeds_after_carriage_return() {
  const int most_line_feeds = rules_ == line_rules::modern ? 1 : -1;
  for (int skipped = 0; skipped != most_line_feeds && peek_byte() == line_feed; ++skipped) ++next_;
}

// A line that lies across blocks, or holds a classic LF-then-CR, is gathered piece by piece.
std::string_view line_reader::gather_line(bool& ended) {
  if (!gathered_) gathered_ = std::make_unique_for_overwrite<char[]>(limit_);
  char* const bytes = gathered_.get();
  std::size_t length = 0;
  bool ended_at_carriage_return = false;
  while (length < limit_) {
    if (peek_byte() == no_byte) break;  // the end stays for the next read
    const unsigned char* from = block_ + next_;
    const std::size_t most = std::min(count_ - next_, limit_ - length);
    const std::size_t plain = plain_run(from, most, rules_);
    std::memcpy(bytes + length, from, plain);
    length += plain;
    next_ += plain;
    if (plain == most) continue;
    ++next_;
    if (from[plain] == line_feed) {  // a lone LF, under the modern rules
      ended = true;
      break;
    }
    // A classic CR ends the line, unless it follows an LF of the text: then it is text too.
    if (rules_ == line_rules::modern || length == 0 ||
        static_cast<unsigned char>(bytes[length - 1]) != line_feed) {
      ended_at_carriage_return = true;
      break;
    }
    bytes[length++] = static_cast<char>(carriage_return);
  }
  // The file mode reads a line whole: what it does not keep of one is passed over.
  if (lengths_ == line_lengths::whole && length == limit_ && !ended && !ended_at_carriage_return)
    ended_at_carriage_return = pass_over_rest_of_line(static_cast<unsigned char>(bytes[length - 1]), ended);
  if (ended_at_carriage_return) skip_line_feeds_after_carriage_return();
  ended = ended || ended_at_carriage_return;
  return {bytes, length};
}

// The rest of a line of which all that is kept was taken (`last` its last byte kept), passed over
// up to its line end or the end of the data: whether a CR ended it (`ended` set for an LF).
bool line_reader::pass_over_rest_of_line(unsigned char last, bool& ended) {
  for (;;) {
    if (peek_byte() == no_byte) return false;
    const unsigned char* from = block_ + next_;
    const std::size_t available = count_ - next_;
    const std::size_t plain = plain_run(from, available, rules_);
    if (plain != 0) {
      passed_over_ = true;
      last = from[plain - 1];
    }
    next_ += plain;
    if (plain == available) continue;
    ++next_;
    if (from[plain] == line_feed) {  // a lone LF, under the modern rules
      ended = true;
      return false;
    }
    // A classic CR after an LF of the text is text too.
    if (rules_ == line_rules::modern || last != line_feed) return true;
    passed_over_ = true;
    last = carriage_return;
  }
}

// The bits of the line ends of the whole block.
void line_reader::index_block() {
  line_end_words(block_, count_, rules_ == line_rules::modern, end_bits_.get());
  block_indexed_ = true;
}

// The next line, and whether a line end closed it (not so for a line cut at 255 bytes, nor for
// the last line of data without an end).
std::optional<std::string_view> line_reader::next_line(bool& ended) {
  if (peek_byte() == no_byte) return std::nullopt;
  last_line_offset_ = bytes_before_block_ + next_;
  // Nearly every line lies within the block: its bytes are taken where they are.
  const unsigned char* from = block_ + next_;
  const std::size_t available = count_ - next_;
  const std::size_t most = std::min(available, limit_);
  if (!block_indexed_) index_block();
  const std::size_t end = first_line_end_from(next_, next_ + most) - next_;
  if (end == most || (rules_ == line_rules::classic && end != 0 && from[end - 1] == line_feed))
    return gather_line(ended);
  std::size_t after = end + 1;
  if (from[end] == carriage_return) {
    // The line feeds after the CR, as far as this block holds them (modern: one at most).
    const std::size_t feeds_end = rules_ == line_rules::modern ? std::min(after + 1, available) : available;
    while (after < feeds_end && from[after] == line_feed) ++after;
    // Line feeds that may go on in the next block, which takes this one's place: the line is
    // gathered instead.
    if (after == available && (rules_ == line_rules::classic || after == end + 1)) return gather_line(ended);
  }
  ended = true;
  next_ += after;
  return std::string_view{reinterpret_cast<const char*>(from), end};
}

void line_reader::keep_opening_line(std::string_view whole_line) {
  // Three lines of at most 255 bytes, each with its LF, fill the room at most: of a longer line
  // (the file mode's) its first 255 are kept.
  const std::string_view line = whole_line.substr(0, longest_line);
  TORNEVIX_ASSERT(opening_length_ + line.size() + 1 <= opening_.size());
  ++opening_count_;
  std::memcpy(opening_.data() + opening_length_, line.data(), line.size());
  opening_length_ += line.size();
  opening_[opening_length_++] = static_cast<char>(line_feed);
}

std::string_view line_reader::next_the_whole_way() {
  last_line_ = {};
  // However long a search passes lines, a stop signal ends it.
  if (stop_ != line_stop::os_failure && platform::break_pending()) stop_ = line_stop::interrupted;
  if (stop_ == line_stop::os_failure || stop_ == line_stop::interrupted) return {};
  bool ended = false;
  const std::optional<std::string_view> line = next_line(ended);
  // A block's reading that failed or was cut short loses the line it was in.
  if (!line || stop_ == line_stop::os_failure || stop_ == line_stop::interrupted) return {};
  // Every line's view points into the block or the gathered bytes: none is without data.
  TORNEVIX_ASSERT(line->data() != nullptr);
  if (stop_ == line_stop::end_of_data) stop_ = line_stop::none;  // the end is met again by the next look
  last_line_number_ = line_ends_taken_ + 1;
  if (std::exchange(passed_over_, false)) last_cut_line_ = last_line_number_;
  if (ended) {
    ++line_ends_taken_;
  } else if (lengths_ == line_lengths::cut_at_255 && line->size() == longest_line) {
    last_cut_line_ = last_line_number_;
  }
  if (opening_count_ < 3) keep_opening_line(*line);
  last_line_ = *line;
  return *line;
}

std::optional<bool> line_reader::at_end() {
  last_line_ = {};  // a block read to look may take its place
  if (stop_ != line_stop::os_failure && platform::break_pending()) stop_ = line_stop::interrupted;
  if (stop_ == line_stop::os_failure || stop_ == line_stop::interrupted) return std::nullopt;
  const bool ended = peek_byte() == no_byte;
  if (stop_ == line_stop::os_failure || stop_ == line_stop::interrupted) return std::nullopt;
  if (stop_ == line_stop::end_of_data) stop_ = line_stop::none;
  return ended;
}

std::string_view line_reader::first_block() const {
  if (!first_block_current_) return {};
  return {reinterpret_cast<const char*>(block_), count_};
}

line_reader::bytes_before line_reader::bytes_before_last_line(std::string& scratch) const {
  // The tail lies right before the block, which may be before the first byte read (the bytes a
  // reader from memory was given as those before its own).
  const auto block_start = static_cast<std::int64_t>(bytes_before_block_);
  const std::int64_t tail_start = block_start - static_cast<std::int64_t>(tail_.size());
  const auto line_start = static_cast<std::int64_t>(last_line_offset_);
  if (line_start < tail_start) return {};  // nothing of it is kept
  if (line_start < block_start) {
    const auto kept = static_cast<std::size_t>(line_start - tail_start);
    return {std::string_view(tail_).substr(0, kept), tail_from_start_};
  }
  const auto in_block = static_cast<std::size_t>(line_start - block_start);
  scratch.assign(tail_).append(reinterpret_cast<const char*>(block_), in_block);
  bool from_start = tail_from_start_;
  if (scratch.size() > look_back_bytes) {
    scratch.erase(0, scratch.size() - look_back_bytes);
    from_start = false;
  }
  return {scratch, from_start};
}

unread_input line_reader::unread() const {
  // The look back is the tail before the block while no line of it was taken.
  const bool whole_block = next_ == 0;
  return {
      {reinterpret_cast<const char*>(block_) + next_, count_ - next_},
      memory_left_ != 0 ? std::string_view(reinterpret_cast<const char*>(memory_), memory_left_) : memory_after_,
      file_,
      utf16_text_,
      exhausted_,
      bytes_read_counter_,
      line_ends_taken_,
      whole_block ? std::string_view(tail_) : std::string_view(),
      whole_block && tail_from_start_,
      bound_};
}

void line_reader::count_bytes_into(std::atomic<std::uint64_t>* counter) {
  bytes_read_counter_ = counter;
  if (counter != nullptr)
    counter->fetch_add(start_mark_size_ + bytes_before_block_ + count_, std::memory_order_relaxed);
}

std::optional<std::uint64_t> line_reader::file_size() const {
  if (file_ == platform::no_file) return std::nullopt;
  return platform::regular_file_size(file_);
}

}  // namespace tornevix
