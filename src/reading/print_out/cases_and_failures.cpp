/*
 * Passes cases on to the wrapped sink while numbering them and putting failures into words for the
 * outcome. The running count covers whole and broken cases alike, whether they come singly or in
 * batches, so calls must arrive in print-out order. The closing call comes last, since it settles
 * what ended the reading from that count and from how the last case broke.
 */
#include "reading/print_out/cases_and_failures.hpp"

#include <string>

#include "reading/record/os_failures.hpp"

namespace tornevix {

namespace {

// Whether the data's end ended the reading (inside a case, or in the search for one).
bool ended_by_the_data_end(const read_failure& failure) {
  // The same failure number is given when the next case's heading cuts a search short, so the
  // detail has to tell the two apart.
  return !failure.interrupted && failure.number == failure_number::read_past_end &&
         failure.detail != failure_detail::next_case_began;
}

// Whether the reading ended before any case began: no case was found.
bool before_any_case(const read_failure& failure, std::size_t cases_read) {
  return cases_read == 0 && failure.number == failure_number::read_past_end &&
         (failure.place == failure_place::discard_first_line ||
          failure.place == failure_place::search_case_heading);
}

}  // namespace

source_failure no_case_found(std::uint32_t source) {
  return {source, failure_number::read_past_end, 0, "no case found: is this a print-out?", ""};
}

source_failure cannot_read(std::uint32_t source, platform::os_error error) {
  const failure_number number = failure_number_for(error, file_use::reading);
  return {source, number, 0, "cannot read: " + std::string(failure_number_words(number)), ""};
}

// `case_number` must be at least 1: the count of cases before it is taken by an unsigned
// subtraction.
source_failure failure_in_words(std::uint32_t source, const read_failure& failure, std::size_t case_number) {
  if (before_any_case(failure, case_number - 1)) return no_case_found(source);
  return {source, failure.number, failure.line, case_failure_words(failure, case_number),
          std::string(failure.field.view())};
}

void cases_and_failures::add(const case_record& record, const case_details* details) {
  rows_.add(record, details);
  ++cases_;
  last_broken_by_the_data_end_ = false;
}

void cases_and_failures::add_broken(const read_failure& failure) {
  outcome_.failures.push_back(failure_in_words(source_, failure, ++cases_));
  last_broken_by_the_data_end_ = ended_by_the_data_end(failure);
  rows_.add_broken(failure);
}

void cases_and_failures::take_batch(case_rows& batch, std::size_t cases, std::span<const broken_case> broken) {
  // `cases_` still excludes this batch here: with 10 cases before it and `cases_before` 2, the
  // broken case is number 13.
  for (const broken_case& one : broken)
    outcome_.failures.push_back(failure_in_words(source_, one.failure, cases_ + one.cases_before + 1));
  rows_.take_batch(batch, cases, broken);
  // An empty batch leaves the flag as the last real case set it.
  if (cases != 0)
    last_broken_by_the_data_end_ = !broken.empty() && broken.back().cases_before + 1 == cases &&
                                   ended_by_the_data_end(broken.back().failure);
  cases_ += cases;
}

void cases_and_failures::finish(std::optional<read_failure> failure, const std::optional<read_failure>& fault) {
  if (fault && (!failure || ended_by_the_data_end(*failure))) {
    // The flag guarantees that the last entry is that broken case's, so the fault replaces it
    // instead of being told beside it.
    if (!failure && last_broken_by_the_data_end_) outcome_.failures.pop_back();
    failure = fault;
  }
  if (failure && failure->interrupted) {
    outcome_.interrupted = true;
  } else if (failure) {
    outcome_.failures.push_back(failure_in_words(source_, *failure, cases_ + 1));
    outcome_.holds_no_case = before_any_case(*failure, cases_);
  } else if (cases_ == 0) {  // a classic print-out of its first line
    outcome_.failures.push_back(no_case_found(source_));
    outcome_.holds_no_case = true;
  }
}

}  // namespace tornevix
