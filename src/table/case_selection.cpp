/*
 * Reads a list of case numbers and works with such numbers as inclusive ranges. read_case_list
 * keeps the ranges as typed, overlapping or out of order, which holds can deal with. The numbers
 * seen are gathered by note_case_number and made sorted and separate by joined_case_numbers;
 * numbers_missing relies on that form when it subtracts them from the selection, and
 * case_ranges_text writes the outcome.
 */
#include "table/case_selection.hpp"

#include <algorithm>
#include <charconv>

namespace tornevix {

namespace {

// A number from 1, of decimal digits only.
std::optional<std::uint32_t> case_number_of(std::string_view text) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  std::uint32_t number = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  // Reading has to reach the end, so 12a fails, as does a number too large for 32 bits; 007 is
  // read as 7.
  if (error != std::errc{} || stop != end || number == 0) return std::nullopt;
  return number;
}

}  // namespace

bool case_selection::holds(std::uint32_t case_number) const {
  return std::any_of(ranges.begin(), ranges.end(), [case_number](const case_range& range) {
    return case_number >= range.first && case_number <= range.last;
  });
}

std::optional<case_selection> read_case_list(std::string_view text) {
  case_selection selection;
  for (std::string_view rest = text;;) {
    const std::size_t comma = rest.find(',');
    const std::string_view item = rest.substr(0, comma);
    const std::size_t dash = item.find('-');
    const std::optional<std::uint32_t> first = case_number_of(item.substr(0, dash));
    const std::optional<std::uint32_t> last =
        dash == std::string_view::npos ? first : case_number_of(item.substr(dash + 1));
    // This also turns away empty items, as in "1,,3" or after a last comma, and "1-2-3", whose
    // part after the first dash is no number.
    if (!first || !last || *first > *last) return std::nullopt;
    selection.ranges.push_back({*first, *last});
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return selection;
}

void note_case_number(std::vector<case_range>& seen, std::uint32_t case_number) {
  if (!seen.empty() && seen.back().last + 1 == case_number) {
    seen.back().last = case_number;
    return;
  }
  // A number within the last range adds nothing: 1, 2, 2, 3, 7 gives 1-3 and 7. One below that
  // range opens a new range, so the list is in order only if the numbers came so.
  if (!seen.empty() && case_number >= seen.back().first && case_number <= seen.back().last) return;
  seen.push_back({case_number, case_number});
}

std::vector<case_range> joined_case_numbers(const std::vector<const std::vector<case_range>*>& each) {
  std::vector<case_range> all;
  for (const std::vector<case_range>* ranges : each) all.insert(all.end(), ranges->begin(), ranges->end());
  std::sort(all.begin(), all.end(), [](const case_range& a, const case_range& b) {
    return a.first < b.first || (a.first == b.first && a.last < b.last);
  });
  std::vector<case_range> joined;
  for (const case_range& range : all) {
    // Ranges that merely touch are joined too: 1-3 and 4-6 become 1-6. The sum is made in 64 bits,
    // as 4294967295 plus one would wrap to 0.
    if (!joined.empty() && range.first <= joined.back().last + std::uint64_t{1}) {
      // The larger end is kept, because a range may lie inside the one before it: 1-10 then 2-3
      // stays 1-10.
      joined.back().last = std::max(joined.back().last, range.last);
      continue;
    }
    joined.push_back(range);
  }
  return joined;
}

std::vector<case_range> numbers_missing(const case_selection& selection, const std::vector<case_range>& present) {
  std::vector<case_range> missing;
  for (const case_range& asked : selection.ranges) {
    // What of the range the present ranges (in order, apart) leave, piece by piece.
    std::uint64_t from = asked.first;
    // For 1-10 asked with 2-3 and 5-7 held, 1 is missing and from moves to 4, then 4 is missing
    // and from moves to 8; the line after the loop adds 8-10.
    for (const case_range& held : present) {
      if (from > asked.last) break;
      if (held.last < from) continue;
      if (held.first > asked.last) break;
      // held.first is above from here, so taking one off cannot wrap below zero.
      if (held.first > from) missing.push_back({static_cast<std::uint32_t>(from), held.first - 1});
      from = std::uint64_t{held.last} + 1;
    }
    if (from <= asked.last) missing.push_back({static_cast<std::uint32_t>(from), asked.last});
  }
  // Each number once, in order.
  return joined_case_numbers({&missing});
}

std::string case_ranges_text(const std::vector<case_range>& ranges) {
  std::string text;
  for (const case_range& range : ranges) {
    if (!text.empty()) text += ", ";
    text += std::to_string(range.first);
    if (range.last != range.first) text.append("-").append(std::to_string(range.last));
  }
  return text;
}

}  // namespace tornevix
