// --cases: the list's form, the numbers a print-out is noted to hold, and those asked that none holds.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "table/case_selection.hpp"

namespace tornevix {
namespace {

// The ranges come back in the order written, neither sorted nor merged: "7,1-3,2" keeps 2 although
// 1-3 already holds it. Numbers run from 1 to 4294967295, the largest 32-bit value; one more is
// refused, not wrapped to 0.
TEST(CaseSelection, AListOfNumbersAndRanges) {
  struct Case {
    std::string text;
    std::optional<std::vector<case_range>> ranges;
  };
  for (const Case& c : {
           Case{"6", {{{6, 6}}}},
           Case{"1-3,7", {{{1, 3}, {7, 7}}}},
           Case{"7,1-3,2", {{{7, 7}, {1, 3}, {2, 2}}}},
           Case{"5-5", {{{5, 5}}}},
           Case{"4294967295", {{{4294967295u, 4294967295u}}}},
           Case{"0012", {{{12, 12}}}},
           Case{"", std::nullopt},
           Case{"0", std::nullopt},
           Case{"3-1", std::nullopt},
           Case{"1-", std::nullopt},
           Case{"-3", std::nullopt},
           Case{"+1", std::nullopt},
           Case{"1,,2", std::nullopt},
           Case{"1,", std::nullopt},
           Case{" 1", std::nullopt},
           Case{"1-2-3", std::nullopt},
           Case{"4294967296", std::nullopt},
           Case{"a", std::nullopt},
       }) {
    const std::optional<case_selection> read = read_case_list(c.text);
    ASSERT_EQ(read.has_value(), c.ranges.has_value()) << c.text;
    // The assertion above has matched the two optionals, so c.ranges holds a value whenever read
    // does.
    if (read) {
      EXPECT_EQ(read->ranges, *c.ranges) << c.text;
    }
  }
  const case_selection selection = *read_case_list("2,5-7");
  for (std::uint32_t n = 1; n <= 9; ++n) EXPECT_EQ(selection.holds(n), n == 2 || (n >= 5 && n <= 7)) << n;
}

TEST(CaseSelection, NumbersSeenAndNumbersMissing) {
  std::vector<case_range> seen;
  // A number one past the last range lengthens it (3 after 2); a gap starts a new range (5 after
  // 3).
  for (const std::uint32_t n : {1u, 2u, 3u, 5u, 6u, 9u}) note_case_number(seen, n);
  EXPECT_EQ(seen, (std::vector<case_range>{{1, 3}, {5, 6}, {9, 9}}));
  std::vector<case_range> other;
  for (const std::uint32_t n : {4u, 10u, 11u}) note_case_number(other, n);
  // The 4 of other closes the gap between 1-3 and 5-6, and its 10-11 carries on from 9.
  const std::vector<case_range> present = joined_case_numbers({&seen, &other});
  EXPECT_EQ(present, (std::vector<case_range>{{1, 6}, {9, 11}}));
  EXPECT_EQ(case_ranges_text(present), "1-6, 9-11");
  EXPECT_EQ(numbers_missing(*read_case_list("2,9-11"), present), std::vector<case_range>{});
  // 5-12 loses 5, 6 and 9 to 11; the 8 asked twice is reported once, within 7-8.
  EXPECT_EQ(numbers_missing(*read_case_list("5-12,8,40-50,3"), present),
            (std::vector<case_range>{{7, 8}, {12, 12}, {40, 50}}));
  // The last gap ends at the largest 32-bit number, where counting one further would wrap to 0.
  EXPECT_EQ(numbers_missing(*read_case_list("1-4294967295"), present),
            (std::vector<case_range>{{7, 8}, {12, 4294967295u}}));
  EXPECT_EQ(numbers_missing(*read_case_list("3"), {}), (std::vector<case_range>{{3, 3}}));
}

}  // namespace
}  // namespace tornevix
