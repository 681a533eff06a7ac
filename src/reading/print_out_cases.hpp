// Every case of a print-out read by one layout's rules and handed on in order: the one interface
// both faces read print-outs through. Classic: the first line is discarded, and the data ending
// before a block ends the cases. Today's: the cases end when no further case heading is found; a
// print-out in which none is found at all is failure 62 at the heading search, as an empty one is
// by the classic rules.
#pragma once

#include <optional>

#include "reading/case_record.hpp"
#include "reading/classic_layout.hpp"
#include "reading/failure.hpp"
#include "reading/layout_detection.hpp"
#include "reading/line_reader.hpp"
#include "reading/modern_layout.hpp"

namespace tornevix {

namespace print_out_cases {

// Where the case being read begins: a line before it that was cut is not the case's.
struct case_start {
  std::uint64_t line = 1;
  read_failure in_case(const line_reader& lines, read_failure failure) const {
    failure.cut_line = lines.last_cut_line() >= line ? lines.last_cut_line() : 0;
    return failure;
  }
};

template <class Keeper, class OnCase>
std::optional<read_failure> read_modern_cases(line_reader& lines, case_record& record, Keeper& keeper,
                                              OnCase& on_case, case_details* details) {
  case_start start;
  bool any_case = false;
  read_failure failure;
  for (;;) {
    const std::optional<bool> found = find_case_heading(lines, keeper, failure);
    if (!found) return start.in_case(lines, failure);
    if (!*found) break;
    start.line = lines.line_number();  // the case's heading line
    if (auto failed = read_modern_case(lines, record, keeper, details)) return start.in_case(lines, *failed);
    any_case = true;
    if (!on_case(record)) return std::nullopt;
  }
  if (!any_case) return failure_at(failure_number::read_past_end, failure_place::search_case_heading);
  return std::nullopt;
}

template <class Keeper, class OnCase>
std::optional<read_failure> read_classic_cases(line_reader& lines, case_record& record, OnCase& on_case) {
  case_start start;
  if (auto failed = skip_first_line(lines)) return start.in_case(lines, *failed);
  read_failure failure;
  for (;;) {
    const std::optional<bool> another = another_case_block(lines, failure);
    if (!another) return start.in_case(lines, failure);
    if (!*another) return std::nullopt;
    if (auto failed = read_classic_case(lines, record, Keeper::long_fields)) return start.in_case(lines, *failed);
    start.line = lines.line_number() + 1;
    if (!on_case(record)) return std::nullopt;
  }
}

}  // namespace print_out_cases

// `on_case(record)` after each case, in order; it returns false to end the reading there (with no
// failure). `layout` is classic or modern; `keeper` as reading/kept_texts.hpp says, and `details`
// filled for each case when given (today's layout only). A failure knows its line, and the line of
// the failing case that was longer than 255 bytes and read as several, if any.
template <class Keeper, class OnCase>
std::optional<read_failure> read_every_case(line_reader& lines, case_record& record, print_out_layout layout,
                                            Keeper& keeper, OnCase&& on_case, case_details* details = nullptr) {
  if (layout == print_out_layout::modern)
    return print_out_cases::read_modern_cases(lines, record, keeper, on_case, details);
  return print_out_cases::read_classic_cases<Keeper>(lines, record, on_case);
}

}  // namespace tornevix
