// The classic layout's batches: no marker starts a classic case, so each batch after the first is
// read from its guess (with the bytes after it, for a case that runs on past the cut), the first
// from the print-out's start. A classic case never breaks apart from the reading: a failure ends
// it, unless the bytes given may have cut the case short, when the rest is read in one pass.
#include <new>
#include <utility>

#include "reading/batches/batch_layouts.hpp"
#include "reading/layouts/classic_layout.hpp"
#include "reading/layouts/text_limits.hpp"
#include "reading/lines/line_fields.hpp"
#include "reading/lines/line_steps.hpp"

namespace tornevix::batches {

namespace {

// What a reading is given: its own bytes, and all it may read (its own and the bytes after them),
// or the rest of the print-out.
struct bytes_given {
  std::uint64_t own = 0;
  std::uint64_t all = 0;
  bool all_of_the_rest = false;

  static bytes_given of(const batch_bytes_read& batch) {
    return {batch.own.size(), batch.own.size() + batch.after.size(), batch.all_of_the_rest};
  }
  static bytes_given rest() { return {UINT64_MAX, UINT64_MAX, true}; }
};

// What the reading does at `next`, where the next line begins: a case begins there, the next
// batch's first case does, or the bytes given end there (short of the data's end, the line read
// last may have been cut short by them: the reading is done again with more).
enum class before_a_case : std::uint8_t { read_it, next_batch, bytes_short };

before_a_case at_next_line(std::uint64_t next, const bytes_given& given) {
  if (next == given.all && !given.all_of_the_rest) return before_a_case::bytes_short;
  if (next >= given.own && next < given.all) return before_a_case::next_batch;
  return before_a_case::read_it;
}

// Whether a case's failure may come from the end of the bytes given rather than from the case:
// short of the data's end, it was met at the end of the bytes (the bytes ended inside the case, or
// its last line may have been cut short by them).
bool short_of_bytes(line_reader& lines, const bytes_given& given) {
  return !given.all_of_the_rest && lines.at_end().value_or(true);
}

// One reading: the cases that begin in the batch's own bytes (read by `lines` from `from` on: the
// batch's own, then the bytes after them for a case that runs on; or the rest of the print-out).
class batch_reading {
 public:
  batch_reading(line_reader lines, const bytes_given& given, const reading_start& from, case_rows& rows)
      : given_(given), from_(from), lines_(std::move(lines)), rows_(rows), case_start_(from.first_case_start) {
    read_.from = from;
  }

  const data_end_mark& end_mark() const { return lines_.end_mark(); }
  std::uint64_t next_line_offset() const { return lines_.next_line_offset(); }

  batch_outcome run() {
    if (from_.at_print_out_start) {
      if (auto failed = skip_first_line(lines_)) return stop_with(*failed);
    }
    std::optional<std::size_t> next_case;
    for (;;) {
      const std::uint64_t next = from_.offset + lines_.next_line_offset();
      const before_a_case at = at_next_line(next, given_);
      if (at == before_a_case::bytes_short) return ran_past();
      if (at == before_a_case::next_batch) {
        next_case = static_cast<std::size_t>(next);  // inside the bytes given, which are in memory
        break;
      }
      read_failure failure;
      const std::optional<bool> another = another_case_block(lines_, failure);
      if (!another) return stop_with(failure);
      if (!*another) {
        read_.reached_the_end = true;
        break;
      }
      if (auto failed = read_classic_case(lines_, record_, unlimited_texts::long_fields))
        return short_of_bytes(lines_, given_) ? ran_past() : stop_with(*failed);
      case_start_ = lines_.line_number() + 1;
      rows_.add(record_, nullptr);
      ++read_.cases;
    }
    read_.line_ends_read = lines_.line_ends_taken();
    read_.last_line = lines_.line_number();
    // The lines the next reading counts from 1 begin after the line ends this one took.
    const std::uint64_t taken = read_.line_ends_read;
    if (next_case)
      read_.next =
          reading_start{*next_case, false, case_start_ - taken, last_cut() > taken ? last_cut() - taken : 0};
    return std::move(read_);
  }

 private:
  std::uint64_t last_cut() const {
    return lines_.last_cut_line() != 0 ? lines_.last_cut_line() : from_.cut_before;
  }

  batch_outcome ran_past() {
    read_.ran_past_its_bytes = true;
    return std::move(read_);
  }

  // A failure ends the reading; when the bytes given reach the data's end, whether the data end
  // after it, as one reading from the start would look.
  batch_outcome stop_with(read_failure failure) {
    failure.cut_line = last_cut() >= case_start_ ? last_cut() : 0;
    read_.failure = failure;
    read_.last_line = lines_.line_number();
    if (given_.all_of_the_rest && !failure.interrupted) read_.reached_the_end = lines_.at_end().value_or(false);
    read_.line_ends_read = lines_.line_ends_taken();
    return std::move(read_);
  }

  bytes_given given_;
  reading_start from_;
  line_reader lines_;
  case_rows& rows_;
  case_record record_;
  std::uint64_t case_start_;
  batch_outcome read_;
};

batch_outcome out_of_memory() {
  batch_outcome read;
  read.failure = failure_at(failure_number::out_of_memory, failure_place::case_pass_test);
  return read;
}

}  // namespace

batch_outcome classic_batches::read_own(const batch_bytes_read& batch, bool first,
                                        case_sink& sink) const noexcept {
  if (first) return read_from(batch, first_start(), sink);
  std::optional<std::size_t> guess;
  try {
    guess = guessed_case_start(batch.own, batch.after);
  } catch (const std::bad_alloc&) {
  }
  if (!guess) return {};  // no start: the batch is read again from where the one before ended
  return read_from(batch, {*guess, false, 1, 0}, sink);
}

batch_outcome classic_batches::read_from(const batch_bytes_read& batch, const reading_start& from,
                                         case_sink& sink) const noexcept {
  try {
    std::unique_ptr<case_rows> rows = sink.new_batch();
    line_reader lines(batch.own.substr(from.offset), file_mode_lines(line_rules::classic), block_in_memory,
                      batch.after);
    batch_outcome read = batch_reading(std::move(lines), bytes_given::of(batch), from, *rows).run();
    read.rows = std::move(rows);
    return read;
  } catch (const std::bad_alloc&) {
    return out_of_memory();
  }
}

batch_outcome classic_batches::read_rest(const unread_input& rest, const reading_start& from,
                                         case_sink& sink) const noexcept {
  try {
    std::unique_ptr<case_rows> rows = sink.new_batch();
    reading_start start = from;
    start.offset = 0;
    batch_reading reading(line_reader(rest, file_mode_lines(line_rules::classic)), bytes_given::rest(), start,
                          *rows);
    batch_outcome read = reading.run();
    read.rows = std::move(rows);
    read.mark = reading.end_mark();
    if (read.mark.met) read.mark_at = reading.next_line_offset();
    return read;
  } catch (const std::bad_alloc&) {
    return out_of_memory();
  }
}

void classic_batches::count_lines_on(read_failure& failure, std::uint64_t line_ends_before,
                                     std::uint64_t line_before) const {
  // A failure met before the reading read a line is on the line read last before it.
  const std::uint64_t line = failure.line;
  count_lines_from(failure, line_ends_before);
  if (line == 0) failure.line = line_before;
}

std::optional<read_failure> classic_batches::without_a_case(bool any_byte) const {
  // No byte at all: the first line cannot be read.
  if (!any_byte) return failure_at(failure_number::read_past_end, failure_place::discard_first_line);
  return std::nullopt;
}

std::optional<std::size_t> guessed_case_start(std::string_view own, std::string_view after) {
  // After a "THE MOL" line: the 7th line read after it, when the 6th (the shifting line, if it is
  // the case's second) ended in a line end. It is the guess once a "***" line (the next case's
  // chamber section) comes before any other "THE MOL" line.
  constexpr std::uint64_t lines_to_next_case = 7;
  line_reader lines(own, file_mode_lines(line_rules::classic), block_in_memory, after);
  std::optional<std::uint64_t> since_weight_line;  // lines read since the last "THE MOL" line
  std::optional<std::size_t> candidate;
  for (;;) {
    const bool previous_ended = lines.line_number() == lines.line_ends_taken();
    const std::string_view line = lines.next_or_none();
    if (line.data() == nullptr) return std::nullopt;
    const auto offset = static_cast<std::size_t>(lines.last_line_offset());
    if (since_weight_line) {
      ++*since_weight_line;
      if (*since_weight_line == lines_to_next_case && previous_ended) candidate = offset;
    }
    if (begins_with(line, molecular_weight_marker)) {
      since_weight_line = 0;
      candidate.reset();
      if (offset >= own.size()) return std::nullopt;
    } else if (begins_with(line, chamber_marker) && candidate) {
      if (*candidate < own.size()) return candidate;
      return std::nullopt;
    }
  }
}

}  // namespace tornevix::batches
