// The classic layout read in batches on several threads, giving what one reading from the start
// gives. No marker starts a classic case, so the batches guess.
//
// The print-out is cut every 512 KiB. In each batch after the first, the place where a case begins
// is guessed: the line after a shifting line, which stands 6 lines after the second "THE MOL" line
// of a case (the one that a "***" line follows before any other "THE MOL" line). Each batch is read
// on its own from its guess (with the next batch after it, for a case that runs on past the cut),
// the first from the print-out's start. Then, batch after batch in order, the guess is checked: a
// batch's reading is taken only when the reading before it ended exactly there, after a line end;
// otherwise the batch is read again from where that reading ended (its next case's lines counted
// as that reading would have counted them). A case that runs on past the
// next batch too is read with the rest of the print-out in one pass, a block at a time. The cuts and the guesses
// depend on the bytes alone, so any number of threads gives the same cases, failure and lines.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/work_pool.hpp"
#include "reading/batches/framed_slots.hpp"
#include "reading/batches/modern_batches.hpp"
#include "reading/layouts/classic_layout.hpp"
#include "reading/layouts/print_out_cases.hpp"
#include "reading/layouts/text_limits.hpp"
#include "reading/lines/line_fields.hpp"
#include "reading/lines/line_reader.hpp"
#include "reading/lines/line_steps.hpp"
#include "reading/record/failure.hpp"

namespace tornevix {

namespace classic_batches {

// Where a batch's guess puts the start of a case: an offset in its own bytes, right after a line
// end; nullopt when none lies there.
std::optional<std::size_t> guessed_case_start(std::string_view own, std::string_view after);

// What reading one batch gave; lines are counted from 1 at the reading's start.
template <class Rows>
struct outcome {
  Rows rows;
  std::size_t cases = 0;
  std::optional<read_failure> failure;
  std::optional<std::size_t> start;      // where the reading began in the batch's own bytes
  std::optional<std::size_t> next_case;  // where the next case begins, from the batch's start
  bool ran_past_its_bytes = false;       // a case needed bytes beyond those given
  bool reached_the_end = false;          // the reading met the end of the data
  std::uint64_t case_start = 1;          // where the next case's lines count from, as read
  std::uint64_t last_cut = 0;            // the line cut last (0: none)
  std::uint64_t line_ends_read = 0;      // line ends taken, up to where the reading stopped
  std::uint64_t last_line = 0;           // the line read last (0: none)
};

// Where a batch's reading begins: at `start` in its own bytes, or at the print-out's start (the
// first line then skipped); `first_case_start` is the line the first case's lines count from (a
// line cut at 255 bytes before it is not the case's), counted from the reading's start: 1 after
// a case that ended in a line end, 2 after one whose last line was cut (its rest is read first,
// on the same line), 0 after a first line that ended. `cut_before`: whether the part of its
// first line before it was cut at 255 bytes (a failure of its first case then names that line).
struct reading_start {
  std::size_t start = 0;
  bool at_print_out_start = false;
  std::uint64_t first_case_start = 1;
  std::uint64_t cut_before = 0;  // 1: the line the reading begins in was cut before its start
};

// What the reading does at `next`, where the next line begins: a case begins there, the next
// batch's first case does, or the bytes given end there (short of the data's end, the line read
// last may have been cut short by them: the reading is done again with more).
enum class before_a_case : std::uint8_t { read_it, next_batch, bytes_short };

// What a reading is given: its own bytes, and all it may read (its own and the next batch's), or
// the rest of the print-out.
struct bytes_given {
  std::uint64_t own = 0;
  std::uint64_t all = 0;
  bool all_of_the_rest = false;

  static bytes_given of(const batches::batch_bytes_read& batch) {
    return {batch.own.size(), batch.own.size() + batch.after.size(), batch.all_of_the_rest};
  }
  static bytes_given rest() { return {UINT64_MAX, UINT64_MAX, true}; }
};

inline before_a_case at_next_line(std::uint64_t next, const bytes_given& given) {
  if (next == given.all && !given.all_of_the_rest) return before_a_case::bytes_short;
  if (next >= given.own && next < given.all) return before_a_case::next_batch;
  return before_a_case::read_it;
}

// Whether a case's failure may come from the end of the bytes given rather than from the case:
// short of the data's end, the data ended in it, or it met the end of the bytes (its last line
// may have been cut short).
inline bool short_of_bytes(const read_failure& failed, line_reader& lines, const bytes_given& given) {
  if (given.all_of_the_rest || failed.interrupted) return false;
  return failed.number == failure_number::read_past_end || lines.at_end().value_or(true);
}

// One batch's reading: the cases that begin in the batch's own bytes (read by `lines` from `from`
// on: the batch's own, then the next batch's bytes for a case that runs on; or the rest of the
// print-out).
template <class Rows>
class batch_reading {
 public:
  batch_reading(line_reader lines, const bytes_given& given, reading_start from)
      : given_(given), from_(from), lines_(std::move(lines)), case_start_(from.first_case_start) {
    read_.start = from.start;
  }

  const data_end_mark& end_mark() const { return lines_.end_mark(); }

  outcome<Rows> run() {
    if (from_.at_print_out_start) {
      if (auto failed = skip_first_line(lines_)) return stop_with(*failed);
    }
    for (;;) {
      const std::uint64_t next = from_.start + lines_.next_line_offset();
      const before_a_case at = at_next_line(next, given_);
      if (at == before_a_case::bytes_short) return ran_past();
      if (at == before_a_case::next_batch) {
        read_.next_case = static_cast<std::size_t>(next);  // inside the bytes given, which are in memory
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
        return short_of_bytes(*failed, lines_, given_) ? ran_past() : stop_with(*failed);
      case_start_ = lines_.line_number() + 1;
      read_.rows.add(record_, nullptr);
      ++read_.cases;
    }
    read_.line_ends_read = lines_.line_ends_taken();
    read_.last_line = lines_.line_number();
    read_.case_start = case_start_;
    read_.last_cut = last_cut();
    return std::move(read_);
  }

 private:
  std::uint64_t last_cut() const {
    return lines_.last_cut_line() != 0 ? lines_.last_cut_line() : from_.cut_before;
  }

  outcome<Rows> ran_past() {
    read_.ran_past_its_bytes = true;
    return std::move(read_);
  }

  // A failure ends the reading; when the bytes given reach the data's end, whether the data end
  // after it, as one reading from the start would look.
  outcome<Rows> stop_with(read_failure failure) {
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
  case_record record_;
  std::uint64_t case_start_;
  outcome<Rows> read_;
};

template <class Rows>
outcome<Rows> read_batch(const batches::batch_bytes_read& batch, reading_start from) noexcept {
  try {
    line_reader lines(batch.own.substr(from.start), file_mode_lines(line_rules::classic),
                      batches::block_in_memory, batch.after);
    return batch_reading<Rows>(std::move(lines), bytes_given::of(batch), from).run();
  } catch (const std::bad_alloc&) {
    outcome<Rows> read;
    read.failure = failure_at(failure_number::out_of_memory, failure_place::case_pass_test);
    return read;
  }
}

// The rest of the print-out read in one pass from `rest` (where `from` begins), a block at a
// time, so that a case that runs on over a long stretch is never held whole; `mark`: the 1Ah byte
// the reading met, if it met one.
template <class Rows>
outcome<Rows> read_rest(const unread_input& rest, reading_start from, data_end_mark& mark) noexcept {
  try {
    from.start = 0;
    batch_reading<Rows> reading(line_reader(rest, file_mode_lines(line_rules::classic)), bytes_given::rest(),
                                from);
    outcome<Rows> read = reading.run();
    mark = reading.end_mark();
    return read;
  } catch (const std::bad_alloc&) {
    outcome<Rows> read;
    read.failure = failure_at(failure_number::out_of_memory, failure_place::case_pass_test);
    return read;
  }
}

// A batch after the first: read from its guess, if it has one in its own bytes.
template <class Rows>
outcome<Rows> read_from_guess(const batches::batch_bytes_read& batch) noexcept {
  std::optional<std::size_t> guess;
  try {
    guess = guessed_case_start(batch.own, batch.after);
  } catch (const std::bad_alloc&) {
  }
  if (!guess) return {};  // no start: the batch is read again from where the one before ended
  return read_batch<Rows>(batch, {*guess, false, 1});
}

// Lines counted in a reading, counted from the print-out's start instead: `base` line ends came
// before the reading began, and `before` is the line read last before it (a failure met before
// the reading read a line is on that line).
inline void rebase_lines(read_failure& failure, std::uint64_t base, std::uint64_t before) {
  failure.line = failure.line != 0 ? failure.line + base : before;
  if (failure.cut_line != 0) failure.cut_line += base;
}

template <class Rows, class Take>
class coordinator {
 public:
  coordinator(const unread_input& input, work_pool* pool, Take& take, std::size_t batch_bytes)
      : framer_(input, batch_bytes, batches::batch_cuts::at_fixed_offsets),
        take_(take),
        slots_(framer_, pool, batches::batches_waiting(pool, 2)) {}

  std::optional<read_failure> read() {
    std::optional<read_failure> failure = take_batches();
    slots_.end_readings();
    return failure;
  }

  batches_end end() const {
    return {read_to_the_end_, line_ends_, framer_.end_mark().met ? framer_.end_mark() : rest_mark_};
  }

 private:
  std::optional<read_failure> framing_failure() const {
    return stop_failure(framer_.stop(), framer_.error(), failure_place::case_pass_test);
  }

  std::optional<read_failure> take_batches() {
    std::uint64_t lines_before = 0;  // line ends before the reading of the first waiting batch
    std::uint64_t line_before = 0;   // the line read last before it
    reading_start resume{0, true, 1};
    frame_ahead();
    if (auto failed = framing_failure()) return failed;
    if (slots_.slots().empty()) {  // no byte at all: the first line cannot be read
      read_to_the_end_ = true;
      return failure_at(failure_number::read_past_end, failure_place::discard_first_line);
    }
    while (!slots_.slots().empty()) {
      std::optional<outcome<Rows>> taken = reading_of_front(resume);
      if (!taken) return framing_failure();
      outcome<Rows> read = std::move(*taken);
      if (read.failure && read.failure->interrupted) return read.failure;
      take_(std::move(read.rows), std::vector<broken_case>());
      if (read.failure) {
        rebase_lines(*read.failure, lines_before, line_before);
        read_to_the_end_ = read.reached_the_end;
        line_ends_ = lines_before + read.line_ends_read;
        return read.failure;
      }
      if (read.reached_the_end || !read.next_case) {
        read_to_the_end_ = read.reached_the_end;
        line_ends_ = lines_before + read.line_ends_read;
        break;
      }
      line_before = read.last_line != 0 ? lines_before + read.last_line : line_before;
      lines_before += read.line_ends_read;
      // The lines the next reading counts from 1 begin after the line ends this one took.
      resume = {*read.next_case - slots_.slots().front().bytes().size(), false,
                read.case_start - read.line_ends_read,
                read.last_cut > read.line_ends_read ? read.last_cut - read.line_ends_read : 0};
      slots_.pop_front();
      frame_ahead();
      if (auto failed = framing_failure()) return failed;
    }
    return framing_failure();
  }

  // The reading of the first waiting batch from `resume`: its own when its guess holds (the
  // reading before ended right there, after a line end, and its lines count as that reading's
  // would), else a reading from there; with the rest of the print-out when a case runs on past
  // the next batch. nullopt when the framing failed.
  std::optional<outcome<Rows>> reading_of_front(reading_start resume) {
    const bool first = slots_.slots().front().first;
    outcome<Rows> read = slots_.wait_front();
    const bool guess_held = read.start.has_value() && *read.start == resume.start &&
                            resume.first_case_start == 1 && resume.cut_before == 0 && !resume.at_print_out_start;
    if (!first && !guess_held) read = read_batch<Rows>(bytes_of(0), resume);
    if (read.ran_past_its_bytes) return read_the_rest(resume);
    return read;
  }

  // What slot `s` is read with.
  batches::batch_bytes_read bytes_of(std::size_t s) const {
    const auto& one = slots_.slots()[s];
    return {one.bytes(),
            {},
            false,
            one.next_bytes ? std::string_view(*one.next_bytes) : std::string_view(),
            slots_.reaches_the_end(s),
            false};
  }

  // A case runs on past the next batch: the rest of the print-out, from `resume` in the first
  // waiting batch on, read in one pass. The readings ahead are of no more use; the batches framed
  // are handed to the reading and let go.
  std::optional<outcome<Rows>> read_the_rest(reading_start resume) {
    std::string held = slots_.take_bytes_from(resume.start);
    const unread_input rest = framer_.rest_after(held);
    return read_rest<Rows>(rest, resume, rest_mark_);
  }

  // Frames batches until enough wait, and starts the reading of each whose next batch is there.
  void frame_ahead() {
    slots_.frame_ahead([this](std::size_t s) {
      const auto& one = slots_.slots()[s];
      // The reading keeps what its bytes point into alive.
      return std::function<outcome<Rows>()>(
          [framed = one.framed, next = one.next_bytes, read = bytes_of(s), first = one.first] {
            return first ? read_batch<Rows>(read, {0, true, 1}) : read_from_guess<Rows>(read);
          });
    });
  }

  batches::batch_framer framer_;
  Take& take_;
  batches::framed_slots<batches::batch_framer, outcome<Rows>> slots_;
  bool read_to_the_end_ = false;
  std::uint64_t line_ends_ = 0;
  data_end_mark rest_mark_;  // the 1Ah byte the reading of the rest met
};

}  // namespace classic_batches

// The cases of a classic print-out from what `input` still holds (no line read from it yet, the
// print-out's first byte first), their rows made by `Rows::add(const case_record&, nullptr)` a
// batch at a time and handed to `take(Rows&&, std::vector<broken_case>&&)` in order (a classic
// case never breaks apart from the reading: the vector is empty). `pool`: the threads that read
// the batches; none: all on this thread. `batch_bytes`: the batches' size, other than the default
// only to try the cuts often (the fuzz target). The failure that stopped the reading, as one
// reading from the start meets it, with its lines counted from the print-out's start.
template <class Rows, class Take>
std::optional<read_failure> read_classic_in_batches(const unread_input& input, work_pool* pool, Take&& take,
                                                    std::size_t batch_bytes = batch_size,
                                                    batches_end* end = nullptr) {
  classic_batches::coordinator<Rows, std::remove_reference_t<Take>> coordinator(input, pool, take, batch_bytes);
  std::optional<read_failure> failure = coordinator.read();
  if (end != nullptr) *end = coordinator.end();
  return failure;
}

}  // namespace tornevix
