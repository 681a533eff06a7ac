// Today's layout read in batches, so that the cases of one large print-out are read on several
// threads and still give what one reading from the start gives.
//
// The print-out is cut into batches of about 512 KiB, each cut just before an ingredient heading
// line that starts a line whatever came before it. Each batch is read on its own (with the next
// batch after it, for a case that runs on past the cut) from its heading on, as if a case began
// there. Then, batch after batch in order, that guess is checked: a batch's reading is taken only
// when the reading before it left off at exactly that heading; otherwise (a case read the heading
// as one of its own lines) the batch is read again from where that reading left off. A case that
// runs on past the next batch too is read with the rest of the print-out in one piece. The cuts
// depend on the bytes alone, so any number of threads gives the same cases, failure and lines.
//
// A broken case (see reading/layouts/print_out_cases.hpp) is handed on in its place, and the reading goes
// on at the next heading, as one pass from the start goes on.
//
// This framing serves bytes that can only be read in order (a pipe); bytes in memory and regular
// files are cut at fixed offsets and read by the batches themselves (reading/batches/fetched_batches.hpp).
#pragma once

#include <algorithm>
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
#include "reading/layouts/modern_layout.hpp"
#include "reading/layouts/print_out_cases.hpp"
#include "reading/layouts/text_limits.hpp"
#include "reading/lines/line_reader.hpp"
#include "reading/lines/line_steps.hpp"
#include "reading/record/failure.hpp"

namespace tornevix {

inline constexpr std::size_t batch_size = std::size_t{512} * 1024;

// How a reading in batches ended, beyond what stopped it: whether it read on to the end of the
// data, the line ends in all it read then, and the 1Ah byte the framing met, if it met one.
struct batches_end {
  bool read_to_the_end = false;
  std::uint64_t line_ends = 0;
  data_end_mark end_mark;
  // The mark's bytes after it counted to the data's end: none is left in the file to add (its
  // bytes were read at offsets).
  bool counted_to_the_end = false;
};

// A case that broke the layout, and how many cases came before it in its batch (broken ones
// too): its place among the batch's rows.
struct broken_case {
  read_failure failure;
  std::size_t cases_before = 0;
};

namespace batches {

// Line ends by today's rules in `bytes` (an LF, or a CR that no LF follows); a batch never ends
// inside one.
std::uint64_t line_ends_in(std::string_view bytes);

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

// A batch's bytes, and the last KiB of the bytes before it (for a look back from its first case).
struct framed_batch {
  std::string bytes;
  std::string before;
  bool before_from_start = true;  // `before` begins at the print-out's first byte
  bool ends_mid_line = false;     // cut inside one long line, the data going on after it
};

// Where batches are cut: just before an ingredient heading line (today's layout), or every
// `batch_bytes` bytes (the classic layout, whose batches guess where their first case begins).
enum class batch_cuts : std::uint8_t { before_headings, at_fixed_offsets };

// The print-out's bytes, cut into batches.
class batch_framer {
 public:
  batch_framer(const unread_input& input, std::size_t batch_bytes, batch_cuts cuts = batch_cuts::before_headings);

  // The next batch; nullopt when the bytes are all given out or the reading stopped (stop()
  // says why). The bytes read go out as they lie: only what follows the cut is copied, to begin
  // the next batch.
  std::optional<framed_batch> next();
  // Everything not yet given out, for a reader that takes it in order: what the framing holds,
  // appended to `held` (which the reader's bytes then begin with and point into), then what the
  // print-out still holds. Nothing more is framed after.
  unread_input rest_after(std::string& held);
  line_stop stop() const { return stop_; }
  platform::os_error error() const { return error_; }
  // The 1Ah byte that ended the data, once the framing met one.
  const data_end_mark& end_mark() const { return end_mark_; }

 private:
  void read_more();
  std::size_t forced_cut(std::size_t most, bool& mid_line) const;

  unread_input input_;
  bool ended_;
  std::uint64_t file_left_ = unbounded_file;  // the bytes the bound leaves to read from the file
  std::size_t batch_bytes_;
  batch_cuts cuts_;
  std::string pending_;
  std::size_t searched_to_ = 0;  // where the search for the next cut in `pending_` goes on
  data_end_mark end_mark_;
  std::string given_tail_;  // the last KiB of the bytes given out
  bool given_from_start_ = true;
  line_stop stop_ = line_stop::none;
  platform::os_error error_ = platform::os_error::none;
};

// What reading one batch gave.
template <class Rows>
struct batch_outcome {
  Rows rows;
  std::vector<broken_case> broken;      // lines counted from 1 at the reading's start
  std::size_t cases = 0;                // broken ones too
  std::optional<read_failure> failure;  // what ended the reading; lines as for `broken`
  // Where the next case's heading begins, from the batch's start; nullopt once the data ended.
  std::optional<std::size_t> next_case;
  bool ran_past_its_bytes = false;           // the reading needed bytes beyond those it was given
  std::uint64_t line_ends_before_start = 0;  // in the batch's own bytes before `start`
  std::uint64_t line_ends_of_own = 0;        // in all of the batch's own bytes
};

inline constexpr std::size_t block_in_memory = std::size_t{64} * 1024;

// How a batch's reading goes on after one of its cases failed.
enum class going_on : std::uint8_t { no, searching, at_heading };

// Takes the failure of the case whose heading is on `case_line` into `outcome`: a case that runs
// on past the bytes given (and not to the print-out's end), a broken case (the reading goes on),
// or what ends the reading.
template <class Rows, class Keeper>
going_on after_failed_case(batch_outcome<Rows>& outcome, read_failure failed, const line_reader& lines,
                           Keeper& keeper, std::uint64_t case_line, bool all_of_the_rest) {
  if (failed.number == failure_number::read_past_end && failed.detail == failure_detail::none &&
      !failed.interrupted && !all_of_the_rest) {
    outcome.ran_past_its_bytes = true;
    return going_on::no;
  }
  failed.cut_line = lines.last_cut_line() >= case_line ? lines.last_cut_line() : 0;
  if (!is_case_failure(failed)) {
    outcome.failure = failed;
    return going_on::no;
  }
  outcome.broken.push_back({failed, outcome.cases++});
  read_failure failure;
  const std::optional<bool> at_heading = heading_where_case_broke(lines, keeper, failure);
  if (!at_heading) {
    outcome.failure = failure;
    return going_on::no;
  }
  return *at_heading ? going_on::at_heading : going_on::searching;
}

// The look back of a reading that begins `start` bytes into `own`: the last KiB of the bytes
// `before` (those just before `own`, from the print-out's first byte when `before_from_start`) and
// of the first `start` of `own`, and whether they begin at the print-out's first byte.
struct look_back {
  std::string bytes;
  bool from_start = true;
};
inline look_back look_back_before(std::string_view before, bool before_from_start, std::string_view own,
                                  std::size_t start) {
  const std::string_view head = own.substr(0, start);
  look_back back{{}, before_from_start && before.size() + head.size() <= look_back_bytes};
  const std::size_t from_head = std::min(head.size(), look_back_bytes);
  const std::size_t from_before = std::min(before.size(), look_back_bytes - from_head);
  back.bytes.reserve(from_before + from_head);
  back.bytes.append(before.substr(before.size() - from_before));
  back.bytes.append(head.substr(head.size() - from_head));
  return back;
}

// What a batch is read with: its bytes, the last KiB before them, the next batch's bytes (for a
// case that runs on), whether those reach the print-out's end, and whether the cases' details
// are read.
struct batch_bytes_read {
  std::string_view own;
  std::string_view before;
  bool before_from_start = true;
  std::string_view after;
  bool all_of_the_rest = false;
  bool details = false;
};

// Reads cases from `lines` into `outcome` until the next case's heading lies at or past
// `own_size` (counted from the batch's start; the reading began at `start`), the data end or a
// failure ends the reading.
template <class Rows>
void read_cases(line_reader& lines, batch_outcome<Rows>& outcome, std::size_t start, std::uint64_t own_size,
                bool all_of_the_rest, bool details_wanted) {
  case_details details;
  case_details* const wanted = details_wanted ? &details : nullptr;
  case_record record;
  unlimited_texts keeper;
  read_failure failure;
  bool heading_read = false;  // the line read last is the next case's heading
  for (;;) {
    if (!heading_read) {
      const std::optional<bool> found = find_case_heading(lines, keeper, failure);
      if (!found) {
        outcome.failure = failure;
        return;
      }
      if (!*found) {
        outcome.ran_past_its_bytes = !all_of_the_rest;
        return;
      }
    }
    const std::uint64_t heading = start + lines.last_line_offset();
    if (heading >= own_size) {  // the next batch's first case, or one after it
      outcome.next_case = static_cast<std::size_t>(heading);
      return;
    }
    const std::uint64_t case_line = lines.line_number();
    if (std::optional<read_failure> failed = read_modern_case(lines, record, keeper, wanted)) {
      const going_on next = after_failed_case(outcome, *failed, lines, keeper, case_line, all_of_the_rest);
      if (next == going_on::no) return;
      heading_read = next == going_on::at_heading;
      continue;
    }
    heading_read = false;
    outcome.rows.add(record, wanted);
    ++outcome.cases;
  }
}

// Reads the cases whose headings begin in the batch's own bytes, from `start` on.
template <class Rows>
batch_outcome<Rows> read_batch(const batch_bytes_read& batch, std::size_t start) noexcept {
  batch_outcome<Rows> outcome;
  const std::string_view own = batch.own;
  try {
    outcome.line_ends_before_start = line_ends_in(own.substr(0, start));
    outcome.line_ends_of_own = outcome.line_ends_before_start + line_ends_in(own.substr(start));
    // The bytes before the reading's start, for a look back from its first case.
    const look_back before = look_back_before(batch.before, batch.before_from_start, own, start);
    line_reader lines(own.substr(start), file_mode_lines(line_rules::modern), block_in_memory, batch.after,
                      before.bytes, before.from_start);
    read_cases(lines, outcome, start, own.size(), batch.all_of_the_rest, batch.details);
  } catch (const std::bad_alloc&) {
    outcome.failure = failure_at(failure_number::out_of_memory, failure_place::search_case_heading);
  }
  return outcome;
}

// What reading the rest of a print-out in one pass gave: the cases, and the 1Ah byte that ended
// the data, if the reading met one (`mark_at`: where, from the reading's start).
template <class Rows>
struct rest_outcome {
  batch_outcome<Rows> outcome;
  data_end_mark mark;
  std::uint64_t mark_at = 0;
};

// The rest of a print-out read in one pass from `rest` (its lines counted from 1 at its start,
// `line_ends_before_start` line ends before it in the batch it began in), for a case or a search
// for a heading that runs on past a batch and the bytes after it. Its bytes are read as they come,
// a block at a time, so that a long stretch without a case is never held whole.
template <class Rows>
rest_outcome<Rows> read_rest(const unread_input& rest, std::uint64_t line_ends_before_start,
                             bool details) noexcept {
  rest_outcome<Rows> read;
  try {
    read.outcome.line_ends_before_start = line_ends_before_start;
    line_reader lines(rest, file_mode_lines(line_rules::modern));
    read_cases(lines, read.outcome, 0, UINT64_MAX, true, details);
    read.outcome.line_ends_of_own = line_ends_before_start + lines.line_ends_taken();
    read.mark = lines.end_mark();
    if (read.mark.met) read.mark_at = lines.next_line_offset();
  } catch (const std::bad_alloc&) {
    read.outcome.failure = failure_at(failure_number::out_of_memory, failure_place::search_case_heading);
  }
  return read;
}

// Lines counted in a batch's reading, counted from the print-out's start instead.
inline void rebase_lines(read_failure& failure, std::uint64_t base) {
  if (failure.line != 0) failure.line += base;
  if (failure.cut_line != 0) failure.cut_line += base;
}

// The outcome of a batch whose reading from `resume` in its own bytes `own` is left to the reading
// of the rest: only the line ends before that start.
template <class Rows>
batch_outcome<Rows> left_to_the_rest(std::string_view own, std::size_t resume) {
  batch_outcome<Rows> outcome;
  outcome.line_ends_before_start = line_ends_in(own.substr(0, resume));
  outcome.ran_past_its_bytes = true;
  return outcome;
}

// A batch's rows and broken cases handed to `take`, their lines counted from the print-out's start
// (`lines_before` line ends before the batch's reading began), its cases added to `cases`; what
// ended the reading, if anything did.
template <class Rows, class Take>
std::optional<read_failure> hand_on(batch_outcome<Rows>& outcome, std::uint64_t lines_before, std::size_t& cases,
                                    Take& take) {
  cases += outcome.cases;
  for (broken_case& broken : outcome.broken) rebase_lines(broken.failure, lines_before);
  take(std::move(outcome.rows), std::move(outcome.broken));
  if (outcome.failure) rebase_lines(*outcome.failure, lines_before);
  return outcome.failure;
}

template <class Rows, class Take>
class batch_coordinator {
 public:
  batch_coordinator(const unread_input& input, work_pool* pool, Take& take, std::size_t batch_bytes, bool details)
      : framer_(input, batch_bytes),
        take_(take),
        details_(details),
        line_ends_before_(input.line_ends_before),
        slots_(framer_, pool, batches_waiting(pool, 2)) {}

  std::optional<read_failure> read() {
    std::optional<read_failure> failure = take_batches();
    slots_.end_readings();
    if (!failure && cases_ == 0)
      return failure_at(failure_number::read_past_end, failure_place::search_case_heading);
    return failure;
  }

  batches_end end() const {
    return {!stopped_ && read_to_the_end_, line_ends_, framer_.end_mark().met ? framer_.end_mark() : rest_mark_};
  }

 private:
  std::optional<read_failure> framing_failure() const {
    return stop_failure(framer_.stop(), framer_.error(), failure_place::search_case_heading);
  }

  std::optional<read_failure> take_batches() {
    std::uint64_t lines_before = line_ends_before_;  // line ends before the batches not yet taken
    std::size_t resume = 0;                          // where in the first waiting batch the next case begins
    frame_ahead();
    if (auto failed = framing_failure()) return failed;
    read_to_the_end_ = slots_.slots().empty();  // no byte at all
    line_ends_ = lines_before;
    while (!slots_.slots().empty()) {
      const auto& slot = slots_.slots().front();
      batch_outcome<Rows> outcome = unsure(0)     ? left_to_the_rest<Rows>(slot.bytes(), resume)
                                    : resume == 0 ? slots_.wait_front()
                                                  : read_batch<Rows>(bytes_of(0), resume);
      const std::uint64_t lines_to_start = outcome.line_ends_before_start;
      const std::uint64_t lines_of_own = outcome.line_ends_of_own;
      const std::uint64_t lines_of_next = slot.next_bytes ? line_ends_in(*slot.next_bytes) : 0;
      const std::size_t own_size = slot.bytes().size();
      const bool read_rest = outcome.ran_past_its_bytes;
      if (read_rest) outcome = read_the_rest(resume, lines_to_start);
      if (outcome.failure && outcome.failure->interrupted) return outcome.failure;
      if (auto failed = hand_on(outcome, lines_before + lines_to_start, cases_, take_)) return failed;
      if (!outcome.next_case) {
        // The data ended in the batch's own bytes or in the next batch's, all of which were read.
        read_to_the_end_ = true;
        line_ends_ = lines_before + outcome.line_ends_of_own + (read_rest ? 0 : lines_of_next);
        break;
      }
      lines_before += lines_of_own;
      resume = *outcome.next_case - own_size;
      slots_.pop_front();
      frame_ahead();
      if (auto failed = framing_failure()) return failed;
    }
    stopped_ = framing_failure().has_value();
    return framing_failure();
  }

  // Whether slot `s` is left to the reading of the rest: the next batch, which its reading takes
  // too, ends inside a line, so that its last line may be cut short.
  bool unsure(std::size_t s) const {
    const auto& slots = slots_.slots();
    return s + 1 < slots.size() && slots[s + 1].framed->ends_mid_line && !slots[s + 1].last;
  }

  // What slot `s` is read with.
  batch_bytes_read bytes_of(std::size_t s) const {
    const auto& slot = slots_.slots()[s];
    return {slot.bytes(),
            slot.framed->before,
            slot.framed->before_from_start,
            slot.next_bytes ? std::string_view(*slot.next_bytes) : std::string_view(),
            slots_.reaches_the_end(s),
            details_};
  }

  // A case, or the search for the next one, runs on past the next batch: the rest of the
  // print-out, from `resume` in the first waiting batch on, read in one pass. The readings ahead
  // are of no more use; the batches framed are handed to the reading and let go.
  batch_outcome<Rows> read_the_rest(std::size_t resume, std::uint64_t line_ends_before_start) {
    const look_back before = [&] {
      const framed_batch& first = *slots_.slots().front().framed;
      return look_back_before(first.before, first.before_from_start, first.bytes, resume);
    }();
    std::string held = slots_.take_bytes_from(resume);
    unread_input rest = framer_.rest_after(held);
    rest.before_from_start = before.from_start;
    rest.before = before.bytes;
    rest_outcome<Rows> read = read_rest<Rows>(rest, line_ends_before_start, details_);
    rest_mark_ = read.mark;
    return std::move(read.outcome);
  }

  // Frames batches until enough wait, and starts the reading of each whose next batch is there; a
  // batch left to the reading of the rest is read with it when its turn comes.
  void frame_ahead() {
    slots_.frame_ahead([this](std::size_t s) {
      if (unsure(s)) return std::function<batch_outcome<Rows>()>();
      const auto& slot = slots_.slots()[s];
      // The reading keeps what its bytes point into alive.
      return std::function<batch_outcome<Rows>()>([framed = slot.framed, next = slot.next_bytes,
                                                   read = bytes_of(s)] { return read_batch<Rows>(read, 0); });
    });
  }

  batch_framer framer_;
  Take& take_;
  bool details_;
  std::size_t cases_ = 0;
  std::uint64_t line_ends_before_;  // before the input
  framed_slots<batch_framer, batch_outcome<Rows>> slots_;
  data_end_mark rest_mark_;  // the 1Ah byte the reading of the rest met
  bool read_to_the_end_ = false;
  bool stopped_ = false;
  std::uint64_t line_ends_ = 0;
};

}  // namespace batches

}  // namespace tornevix
