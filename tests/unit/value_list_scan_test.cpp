/*
 * Checks the helpers that cut a line into fields, then the scan that reads a line's numbers into a
 * caller's buffer. The buffer's size sets how many values are asked for, so the tests size it
 * first and then look at the values stored, the failure if there is one, and the rest of the line.
 * Most tests run a table of cases and print the line with a mismatch.
 */
#include <gtest/gtest.h>

#include <vector>

#include "reading/lines/line_fields.hpp"
#include "reading/lines/value_list_scan.hpp"

namespace tornevix {

// What a failure holds, for the tests' messages.
void PrintTo(const read_failure& failure, std::ostream* os) {
  *os << "failure " << number_of(failure.number) << " at " << location_number(failure.place);
}

namespace {

// Only the space counts as a blank: a leading tab stops the trimming, so " \t7" loses its space
// and keeps the tab. Trailing blanks stay, except with trim_blanks, which takes both ends and
// leaves inner blanks alone.
TEST(LineFields, TrimLeadingBlanksTakesOffBlanksOnly) {
  struct Case {
    std::string_view line, trimmed;
  };
  for (const Case& c : {Case{"   12.5  3", "12.5  3"}, Case{"", ""}, Case{"    ", ""}, Case{"12  ", "12  "},
                        Case{"\t 7", "\t 7"}, Case{" \t7", "\t7"}})
    EXPECT_EQ(trim_leading_blanks(c.line), c.trimmed) << c.line;
  EXPECT_EQ(trim_blanks("  a b  "), "a b");
  EXPECT_EQ(trim_blanks("    "), "");
}

TEST(LineFields, BeginsWithIsTheLeftPartCompared) {
  struct Case {
    std::string_view s, t;
    bool expected;
  };
  for (const Case& c : {Case{"*** RESULTS", "***", true}, Case{"***", "***", true}, Case{" ***", "***", false},
                        Case{"**", "***", false}, Case{"", "***", false}, Case{"THE MO", "THE MOL", false},
                        Case{"THE MOLECULAR", "THE MOL", true}, Case{"The mol", "THE MOL", false},
                        Case{"x", "", true}, Case{"", "", true}}) {
    EXPECT_EQ(begins_with(c.s, c.t), c.expected) << c.s << " / " << c.t;
    // Ties the two helpers together: a line shorter than the prefix gives its whole self as left
    // part, so "**" is compared with "***" and differs.
    EXPECT_EQ(begins_with(c.s, c.t), left_part(c.s, c.t.size()) == c.t) << c.s;
  }
}

// Columns count from 1; past the end a field is empty, and a left part longer than the line is
// the whole line.
TEST(LineFields, ColumnsAtEveryEdge) {
  EXPECT_EQ(from_column("abc", 1), "abc");
  EXPECT_EQ(from_column("abc", 3), "c");
  EXPECT_EQ(from_column("abc", 4), "");
  // Column 5 is offset 4, beyond the length 3, where a plain string_view substr would throw;
  // column 4 is offset 3, the end itself, which substr accepts.
  EXPECT_EQ(from_column("abc", 5), "");
  EXPECT_EQ(from_column("", 1), "");
  EXPECT_EQ(left_part("abc", 0), "");
  EXPECT_EQ(left_part("abc", 2), "ab");
  EXPECT_EQ(left_part("abc", 40), "abc");
  EXPECT_EQ(left_part("", 3), "");
}

TEST(ScanValueList, TakesValuesInOrder) {
  struct Case {
    std::string_view line;
    std::vector<float> values;
  };
  for (const Case& c : {Case{"  352.2  684.9  68.05  100.0", {352.2f, 684.9f, 68.05f, 100.0f}},
                        Case{"1 2 3", {1, 2, 3}}, Case{"1 2 ", {1, 2, 0}},  // a trailing blank: the last one is 0
                        Case{"1.5E 3 7", {0, 3}},                           // a spoilt exponent splits the number
                        Case{"\t5 6", {5, 6}},                              // the decoding passes over the tab
                        Case{"-1  -2   -3", {-1, -2, -3}}}) {
    std::vector<float> got(c.values.size());
    const value_list scanned = scan_value_list(c.line, got);
    EXPECT_FALSE(scanned.failure.has_value()) << c.line;
    EXPECT_EQ(got, c.values) << c.line;
  }
}

// Fewer values than asked and no blank after the last: failure 5, the values found counted.
TEST(ScanValueList, TooFewValuesAreFailure5) {
  struct Case {
    std::string_view line;
    std::size_t asked;
    int found;
  };
  // An empty line still counts one value, and blanks after the last number count one more: "1 2  "
  // gives 3 of the 4 asked.
  for (const Case& c : {Case{"1 2", 3, 2}, Case{"1", 3, 1}, Case{"", 3, 1}, Case{"1 2  ", 4, 3}}) {
    std::vector<float> got(c.asked);
    const value_list scanned =
        scan_value_list(c.line, got, accepted_decimal_marks::point, failure_detail::frozen_line);
    // Stops the test here when there is no failure, since the lines below dereference the
    // optional.
    ASSERT_TRUE(scanned.failure.has_value()) << c.line;
    EXPECT_EQ(scanned.failure->number, failure_number::bad_argument);
    EXPECT_EQ(scanned.failure->place, failure_place::scan_next_tail);
    EXPECT_EQ(scanned.failure->count, c.found) << c.line;
    EXPECT_EQ(scanned.failure->detail, failure_detail::frozen_line);
  }
}

// The largest single is about 3.4E38, so 1E39 and -4E40 both overflow. The place tells the first
// value from a later one, and the field keeps the number's text with its sign.
TEST(ScanValueList, AValueBeyondSinglePrecisionIsFailure6NamingIt) {
  std::vector<float> got(3);
  const value_list first = scan_value_list("1E39 2 3", got);
  ASSERT_TRUE(first.failure.has_value());
  EXPECT_EQ(first.failure->place, failure_place::scan_first_value);
  const value_list later = scan_value_list("1 2 -4E40", got);
  ASSERT_TRUE(later.failure.has_value());
  EXPECT_EQ(later.failure->number, failure_number::overflow);
  EXPECT_EQ(later.failure->place, failure_place::scan_next_value);
  EXPECT_EQ(later.failure->field.view(), "-4E40");
}

TEST(ScanValueList, LeavesTheRestOfTheLineFromItsLastValue) {
  std::vector<float> got(2);
  // The rest starts at the last value read, not after it: two values are asked for, and the 2 is
  // still in the rest.
  EXPECT_EQ(scan_value_list(" 1 2 3 4", got).rest, "2 3 4");
}

TEST(ScanValueList, ReadsADecimalCommaWhereModernPrintOutsHaveIt) {
  std::vector<float> got(2);
  scan_value_list("68,05 1,5", got, accepted_decimal_marks::point_or_comma);
  EXPECT_EQ(got, (std::vector<float>{68.05f, 1.5f}));
  // Without the argument only the point is a decimal mark: 68 ends at its comma, ",05" is passed
  // over, and the next value starts after the blank.
  scan_value_list("68,05 1,5", got);
  EXPECT_EQ(got, (std::vector<float>{68, 1}));  // the comma ends a number by the classic rules
}

}  // namespace
}  // namespace tornevix
