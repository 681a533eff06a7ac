// The modern layout's batches: each read from its heading (or from where the reading before it
// ended) until the next case's heading lies past its own bytes. A broken case (see
// reading/layouts/print_out_cases.hpp) is kept in its place, and the reading goes on at the next
// heading, as one pass from the start goes on.
#include <new>

#include "reading/batches/batch_layouts.hpp"
#include "reading/layouts/modern_layout.hpp"
#include "reading/layouts/print_out_cases.hpp"
#include "reading/layouts/text_limits.hpp"

namespace tornevix::batches {

namespace {

// How a batch's reading goes on after one of its cases failed.
enum class going_on : std::uint8_t { no, searching, at_heading };

// Takes the failure of the case whose heading is on `case_line` into `outcome`: a broken case
// (the reading goes on), or what ends the reading. (A case that the end of the bytes given broke
// is taken as a broken one: the search after it meets that end too, and the reading runs past its
// bytes.)
going_on after_failed_case(batch_outcome& outcome, read_failure failed, const line_reader& lines,
                           unlimited_texts& keeper, std::uint64_t case_line) {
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

// Reads cases from `lines` into `outcome` until the next case's heading lies at or past
// `own_size` (counted from the batch's start; the reading began at `start`), the data end or a
// failure ends the reading.
void read_cases(line_reader& lines, batch_outcome& outcome, std::size_t start, std::uint64_t own_size,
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
        outcome.reached_the_end = all_of_the_rest;
        outcome.line_ends_read = lines.line_ends_taken();
        return;
      }
    }
    const std::uint64_t heading = start + lines.last_line_offset();
    if (heading >= own_size) {  // the next batch's first case, or one after it
      outcome.next = reading_start{static_cast<std::size_t>(heading)};
      outcome.line_ends_read = lines.line_number() - 1;  // those before the heading
      return;
    }
    const std::uint64_t case_line = lines.line_number();
    if (std::optional<read_failure> failed = read_modern_case(lines, record, keeper, wanted)) {
      const going_on next = after_failed_case(outcome, *failed, lines, keeper, case_line);
      if (next == going_on::no) return;
      heading_read = next == going_on::at_heading;
      continue;
    }
    heading_read = false;
    outcome.rows->add(record, wanted);
    ++outcome.cases;
  }
}

read_failure out_of_memory() {
  return failure_at(failure_number::out_of_memory, failure_place::search_case_heading);
}

}  // namespace

batch_outcome modern_batches::read_own(const batch_bytes_read& batch, bool /*first*/,
                                       case_sink& sink) const noexcept {
  return read_from(batch, first_start(), sink);
}

batch_outcome modern_batches::read_from(const batch_bytes_read& batch, const reading_start& from,
                                        case_sink& sink) const noexcept {
  batch_outcome outcome;
  outcome.from = from;
  try {
    outcome.rows = sink.new_batch();
    // The bytes before the reading's start, for a look back from its first case.
    const look_back before = look_back_before(batch.before, batch.before_from_start, batch.own, from.offset);
    line_reader lines(batch.own.substr(from.offset), file_mode_lines(line_rules::modern), block_in_memory,
                      batch.after, before.bytes, before.from_start);
    read_cases(lines, outcome, from.offset, batch.own.size(), batch.all_of_the_rest, details_);
  } catch (const std::bad_alloc&) {
    outcome.failure = out_of_memory();
  }
  return outcome;
}

batch_outcome modern_batches::read_rest(const unread_input& rest, const reading_start& from,
                                        case_sink& sink) const noexcept {
  batch_outcome outcome;
  outcome.from = from;
  try {
    outcome.rows = sink.new_batch();
    line_reader lines(rest, file_mode_lines(line_rules::modern));
    read_cases(lines, outcome, 0, UINT64_MAX, true, details_);
    outcome.mark = lines.end_mark();
    if (outcome.mark.met) outcome.mark_at = lines.next_line_offset();
  } catch (const std::bad_alloc&) {
    outcome.failure = out_of_memory();
  }
  return outcome;
}

void modern_batches::count_lines_on(read_failure& failure, std::uint64_t line_ends_before,
                                    std::uint64_t /*line_before*/) const {
  count_lines_from(failure, line_ends_before);
}

std::optional<read_failure> modern_batches::without_a_case(bool /*any_byte*/) const {
  return failure_at(failure_number::read_past_end, failure_place::search_case_heading);
}

}  // namespace tornevix::batches
