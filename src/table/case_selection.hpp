// Which cases a run of the file mode takes (--cases=LIST): case numbers within each print-out
// (its CASE column, from 1), as a list of numbers and ranges, "6" or "1-3,7"; and the case
// numbers a print-out holds, as ranges, for the message that names a number no print-out has.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tornevix {

// first to last, both included.
struct case_range {
  std::uint32_t first = 0;
  std::uint32_t last = 0;
  bool operator==(const case_range&) const = default;
};

// The numbers asked for, in the order given.
struct case_selection {
  std::vector<case_range> ranges;
  bool holds(std::uint32_t case_number) const;
};

// The list read: numbers from 1 (decimal digits only) and ranges FIRST-LAST with FIRST not above
// LAST, separated by commas; nothing for any other text (an empty one, a blank, 0, 3-1, 1-, a
// sign, a number above 4294967295).
std::optional<case_selection> read_case_list(std::string_view text);

// Adds `case_number` to the ranges of numbers seen, which grow in order (a print-out's cases come
// in order): the last range grows by it, or a new one begins.
void note_case_number(std::vector<case_range>& seen, std::uint32_t case_number);

// The union of several print-outs' numbers, as ranges in order.
std::vector<case_range> joined_case_numbers(const std::vector<const std::vector<case_range>*>& each);

// The numbers of `selection` that none of `present` (ranges in order, apart, as
// joined_case_numbers gives them) holds, as ranges in order.
std::vector<case_range> numbers_missing(const case_selection& selection, const std::vector<case_range>& present);

// "1-3, 7, 9-12": ranges as a message gives them; a range of one number as that number.
std::string case_ranges_text(const std::vector<case_range>& ranges);

}  // namespace tornevix
