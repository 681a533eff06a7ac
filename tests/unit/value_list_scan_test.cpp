#include <gtest/gtest.h>

#include <vector>

#include "reading/value_list_scan.hpp"
#include "support/expect_failure.hpp"

namespace tornevix {
namespace {

constexpr auto here = failure_place::copy_text;

TEST(TrimLeadingBlanks, TakesOffBlanksOnly) {
  text_store store;
  struct Case {
    std::string_view line, trimmed;
  };
  for (const Case& c : {Case{"   12.5  3", "12.5  3"}, Case{"", ""}, Case{"    ", ""}, Case{"12  ", "12  "},
                        Case{"\t 7", "\t 7"}, Case{" \t7", "\t7"}})
    EXPECT_EQ(trim_leading_blanks(text(store, c.line, here)).view(), c.trimmed) << c.line;
  const text caller(store, "  kept", here);
  EXPECT_EQ(trim_leading_blanks(caller).view(), "kept");
  EXPECT_EQ(caller.view(), "  kept");  // the function works on its own copy
  EXPECT_EQ(trim_leading_blanks(text(store, std::string(32767, ' '), here)).view(), "");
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
    text_store store;
    text line(store, c.line, here);
    std::vector<float> got(c.values.size());
    scan_value_list(line, got);
    EXPECT_EQ(got, c.values) << c.line;
  }
}

TEST(ScanValueList, TooFewValuesStopTheRunWith5) {
  for (std::string_view short_line : {"1 2", "1", "", "1 2  "}) {
    text_store store;
    text line(store, short_line, here);
    std::vector<float> got(short_line == "1 2  " ? 4 : 3);
    EXPECT_RUN_FAILURE(5, failure_place::scan_next_tail, scan_value_list(line, got));
  }
}

TEST(ScanValueList, LeavesTheRestOfTheLineFromItsLastValue) {
  text_store store;
  text line(store, " 1 2 3 4", here);
  std::vector<float> got(2);
  scan_value_list(line, got);
  EXPECT_EQ(line.view(), "2 3 4");
}

}  // namespace
}  // namespace tornevix
