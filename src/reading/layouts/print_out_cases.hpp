// Every case of a print-out read by one layout's rules and handed on in order: the one interface
// both faces read print-outs through. Classic: the first line is discarded, and the data ending
// before a block ends the cases. The modern one: the cases end when no further case heading is found; a
// print-out in which none is found at all is failure 62 at the heading search, as an empty one is
// by the classic rules.
//
// A case of the modern layout that breaks the layout (a value line short of values, a value beyond
// single precision, an eleventh ingredient, the next case beginning or the data ending before its
// sections are all found) stops the reading there in the classic run. The file mode goes on: the
// broken case is handed on as such, and the reading goes on at the next ingredient heading line
// (the line the failure was met on, when it is one). The classic layout has no marker to go on
// at: it always stops. A failure that is not the case's own (the system failing to read, memory
// running out, a stop signal) ends the reading in both.
#pragma once

#include <cstdint>
#include <optional>

#include "reading/layouts/classic_layout.hpp"
#include "reading/layouts/layout_detection.hpp"
#include "reading/layouts/modern_layout.hpp"
#include "reading/lines/line_reader.hpp"
#include "reading/record/case_record.hpp"
#include "reading/record/failure.hpp"

namespace tornevix {

enum class after_broken_case : std::uint8_t { stop, go_on };

// Whether a failure is the case's own, after which the modern layout can go on at the next heading.
constexpr bool is_case_failure(const read_failure& failure) {
  return !failure.interrupted && failure.number != failure_number::out_of_memory &&
         (failure.number < failure_number::other_file_failure || failure.number == failure_number::read_past_end);
}

// After a broken case of the modern layout: whether the line it failed on is the next case's heading
// line, which is then kept as the search for a heading keeps it; nullopt with `failure` set when
// the keeper cannot keep it.
template <class Keeper>
std::optional<bool> heading_where_case_broke(const line_reader& lines, Keeper& keeper, read_failure& failure) {
  if (!is_ingredient_heading(lines.last_line())) return false;
  if (auto failed = keeper.keep_line(failure_place::search_case_heading, lines.last_line().size())) {
    failure = on_last_line(lines, *failed);
    return std::nullopt;
  }
  return true;
}

namespace print_out_cases {

// A failure knows the line of the failing case that was longer than 255 bytes and read as
// several, if any: a line before the case that was cut is not the case's.
inline read_failure in_case(const line_reader& lines, read_failure failure, std::uint64_t case_start) {
  failure.cut_line = lines.last_cut_line() >= case_start ? lines.last_cut_line() : 0;
  return failure;
}

template <after_broken_case After, class Keeper, class OnCase, class OnBrokenCase>
std::optional<read_failure> read_modern_cases(line_reader& lines, case_record& record, Keeper& keeper,
                                              OnCase&& on_case, OnBrokenCase&& on_broken_case,
                                              case_details* details) {
  std::uint64_t case_start = 1;  // the heading line of the case being read
  read_failure failure;
  bool any_case = false;
  bool heading_read = false;  // the line read last is the next case's heading
  for (;;) {
    if (!heading_read) {
      const std::optional<bool> found = find_case_heading(lines, keeper, failure);
      if (!found) return in_case(lines, failure, case_start);
      if (!*found) break;
    }
    case_start = lines.line_number();
    any_case = true;
    if (auto failed = read_modern_case(lines, record, keeper, details)) {
      if (After == after_broken_case::stop || !is_case_failure(*failed))
        return in_case(lines, *failed, case_start);
      on_broken_case(in_case(lines, *failed, case_start));
      const std::optional<bool> at_heading = heading_where_case_broke(lines, keeper, failure);
      if (!at_heading) return failure;
      heading_read = *at_heading;
      continue;
    }
    heading_read = false;
    if (!on_case(record)) return std::nullopt;
  }
  if (!any_case) return failure_at(failure_number::read_past_end, failure_place::search_case_heading);
  return std::nullopt;
}

template <class Keeper, class OnCase>
std::optional<read_failure> read_classic_cases(line_reader& lines, case_record& record, OnCase&& on_case) {
  std::uint64_t case_start = 1;  // where the case being read begins
  read_failure failure;
  if (auto failed = skip_first_line(lines)) return in_case(lines, *failed, case_start);
  for (;;) {
    const std::optional<bool> another = another_case_block(lines, failure);
    if (!another) return in_case(lines, failure, case_start);
    if (!*another) return std::nullopt;
    if (auto failed = read_classic_case(lines, record, Keeper::long_fields))
      return in_case(lines, *failed, case_start);
    case_start = lines.line_number() + 1;
    if (!on_case(record)) return std::nullopt;
  }
}

}  // namespace print_out_cases

// `on_case(record)` after each case, in order; it returns false to end the reading there (with no
// failure). `layout` is classic or modern; `keeper` as reading/layouts/text_limits.hpp says, and `details`
// filled for each case when given (the modern layout only). The first failure ends the reading.
template <class Keeper, class OnCase>
std::optional<read_failure> read_every_case(line_reader& lines, case_record& record, print_out_layout layout,
                                            Keeper& keeper, OnCase&& on_case, case_details* details = nullptr) {
  if (layout == print_out_layout::modern)
    return print_out_cases::read_modern_cases<after_broken_case::stop>(
        lines, record, keeper, on_case, [](const read_failure&) {}, details);
  return print_out_cases::read_classic_cases<Keeper>(lines, record, on_case);
}

// The same, but a broken case of the modern layout is handed to `on_broken_case(failure)` in its
// place among the cases, and the reading goes on; what ends it is returned.
template <class Keeper, class OnCase, class OnBrokenCase>
std::optional<read_failure> read_every_case_going_on(line_reader& lines, case_record& record,
                                                     print_out_layout layout, Keeper& keeper, OnCase&& on_case,
                                                     OnBrokenCase&& on_broken_case,
                                                     case_details* details = nullptr) {
  if (layout == print_out_layout::modern)
    return print_out_cases::read_modern_cases<after_broken_case::go_on>(lines, record, keeper, on_case,
                                                                        on_broken_case, details);
  return print_out_cases::read_classic_cases<Keeper>(lines, record, on_case);
}

}  // namespace tornevix
