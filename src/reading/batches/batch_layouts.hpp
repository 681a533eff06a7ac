// What a layout brings to the reading in batches: where it cuts (reading/batches/batch_bytes.hpp),
// where it guesses that a batch's first case begins, and how it reads the cases of a batch from a
// place, or the rest of the print-out in one pass. The engine (reading/batches/batch_engine.hpp)
// checks each guess against where the reading before it ended.
//
// The modern layout guesses that a case begins where its batch begins (at an ingredient heading
// line, or where a stretch without one begins, from which its reading looks for the next heading).
// The classic layout guesses the line after a shifting line, which stands 7 lines after the second
// "THE MOL" line of a case (the one that a "***" line follows before any other "THE MOL" line);
// its first batch is read from the print-out's start, its first line passed over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "reading/batches/batch_bytes.hpp"
#include "reading/lines/line_reader.hpp"
#include "reading/record/case_sink.hpp"
#include "reading/record/failure.hpp"

namespace tornevix::batches {

// Where a reading begins: at `offset` in a batch's own bytes, or at the print-out's start (the
// classic layout's first line then passed over), and how the lines there count: the line the
// first case's lines count from, counted from the reading's start (1 after a case that ended in a
// line end, 2 after one whose last line was cut and whose rest is read first, on the same line; 0
// after a first line that ended), and whether the part of its first line before it was cut (1: a
// failure of its first case then names that line). A reading is taken where the reading before it
// ended at the same start, its lines counted alike.
struct reading_start {
  std::size_t offset = 0;
  bool at_print_out_start = false;
  std::uint64_t first_case_start = 1;
  std::uint64_t cut_before = 0;
};

// What a batch is read with: its own bytes, the last KiB before them, the bytes after them (for a
// case that runs on), and whether those reach the print-out's end.
struct batch_bytes_read {
  std::string_view own;
  std::string_view before;
  bool before_from_start = true;
  std::string_view after;
  bool all_of_the_rest = false;

  static batch_bytes_read of(const batch_bytes& batch) {
    return {batch.own(), batch.before, batch.before_from_start, batch.after(), batch.reaches_the_end};
  }
};

// What reading a batch (or the rest of the print-out) gave. Lines are counted from 1 at the
// reading's start.
struct batch_outcome {
  std::unique_ptr<case_rows> rows;
  std::vector<broken_case> broken;
  std::size_t cases = 0;  // broken ones too
  std::optional<read_failure> failure;
  std::optional<reading_start> from;  // where the reading began; none: no reading was made
  // Where the reading after it begins (its offset from this batch's start), when the bytes given
  // go on past the cases that begin in the batch's own bytes.
  std::optional<reading_start> next;
  bool ran_past_its_bytes = false;   // a case or a search needed bytes beyond those given
  bool reached_the_end = false;      // the reading met the end of the data
  std::uint64_t line_ends_read = 0;  // up to where the reading stopped: the next case, or the data's end
  std::uint64_t last_line = 0;       // the line read last (0: none)
  // The reading of the rest: the 1Ah byte its reader met, and where (from the reading's start).
  data_end_mark mark;
  std::uint64_t mark_at = 0;
};

class batch_layout {
 public:
  virtual batch_cuts cuts() const = 0;
  // Where the first batch's reading begins.
  virtual reading_start first_start() const = 0;
  // A batch's own reading, on a thread of the pool: the first from first_start(), each other from
  // its guess (none where it has no guess in its own bytes). Its rows come from `sink`.
  virtual batch_outcome read_own(const batch_bytes_read& batch, bool first, case_sink& sink) const noexcept = 0;
  // The cases that begin in the batch's own bytes, read from `from`.
  virtual batch_outcome read_from(const batch_bytes_read& batch, const reading_start& from,
                                  case_sink& sink) const noexcept = 0;
  // The rest of the print-out read in one pass from `rest` (where `from` begins), a block at a
  // time, so that a case or a stretch without a case that runs on long is never held whole.
  virtual batch_outcome read_rest(const unread_input& rest, const reading_start& from,
                                  case_sink& sink) const noexcept = 0;
  // A reading's failure with its lines counted from the print-out's start: `line_ends_before`
  // line ends came before the reading, `line_before` is the line read last before it.
  virtual void count_lines_on(read_failure& failure, std::uint64_t line_ends_before,
                              std::uint64_t line_before) const = 0;
  // What a reading that gave no case at all ends with; `any_byte`: the print-out had bytes.
  virtual std::optional<read_failure> without_a_case(bool any_byte) const = 0;
  // The step a reading of the bytes that failed (the system's failure, a stop signal) fails at.
  virtual failure_place stop_place() const = 0;

 protected:
  batch_layout() = default;
  ~batch_layout() = default;
  batch_layout(const batch_layout&) = default;
  batch_layout& operator=(const batch_layout&) = default;
};

// Lines counted in a reading, counted from the print-out's start instead: `base` line ends came
// before the reading began.
inline void count_lines_from(read_failure& failure, std::uint64_t base) {
  if (failure.line != 0) failure.line += base;
  if (failure.cut_line != 0) failure.cut_line += base;
}

// The modern layout's batches; `details`: each case's details are read too.
class modern_batches final : public batch_layout {
 public:
  explicit modern_batches(bool details) : details_(details) {}
  batch_cuts cuts() const override { return batch_cuts::before_headings; }
  reading_start first_start() const override { return {}; }
  batch_outcome read_own(const batch_bytes_read& batch, bool first, case_sink& sink) const noexcept override;
  batch_outcome read_from(const batch_bytes_read& batch, const reading_start& from,
                          case_sink& sink) const noexcept override;
  batch_outcome read_rest(const unread_input& rest, const reading_start& from,
                          case_sink& sink) const noexcept override;
  void count_lines_on(read_failure& failure, std::uint64_t line_ends_before,
                      std::uint64_t line_before) const override;
  std::optional<read_failure> without_a_case(bool any_byte) const override;
  failure_place stop_place() const override { return failure_place::search_case_heading; }

 private:
  bool details_;
};

// The classic layout's batches.
class classic_batches final : public batch_layout {
 public:
  batch_cuts cuts() const override { return batch_cuts::at_fixed_offsets; }
  reading_start first_start() const override { return {0, true, 1, 0}; }
  batch_outcome read_own(const batch_bytes_read& batch, bool first, case_sink& sink) const noexcept override;
  batch_outcome read_from(const batch_bytes_read& batch, const reading_start& from,
                          case_sink& sink) const noexcept override;
  batch_outcome read_rest(const unread_input& rest, const reading_start& from,
                          case_sink& sink) const noexcept override;
  void count_lines_on(read_failure& failure, std::uint64_t line_ends_before,
                      std::uint64_t line_before) const override;
  std::optional<read_failure> without_a_case(bool any_byte) const override;
  failure_place stop_place() const override { return failure_place::case_pass_test; }
};

// Where a classic batch's guess puts the start of a case: an offset in its own bytes, right after
// a line end; nullopt when none lies there.
std::optional<std::size_t> guessed_case_start(std::string_view own, std::string_view after);

}  // namespace tornevix::batches
