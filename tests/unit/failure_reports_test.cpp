#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classic/failure_report.hpp"
#include "support/failure_locations.hpp"

namespace tornevix {
namespace {

// The field a failure names is one piece of one line: from its first character after blanks, tabs
// and line feeds up to the next blank or control byte, at most 40 characters.
TEST(FailureReport, FieldNamedIsOnePieceOfText) {
  struct named {
    std::string field;
    std::string shown;
  };
  const std::vector<named> table{
      {"  1E39 2 3", "1E39"},
      {"\t\n1E39", "1E39"},
      {"1E39\n", "1E39"},
      {"1E39\r\n", "1E39"},
      {"1E39\tx", "1E39"},
      {"-4E40\x7f", "-4E40"},
      {std::string(50, '9'), std::string(40, '9')},
      {"   ", ""},
  };
  for (const named& row : table) {
    const read_failure failure =
        failure_on_field(failure_number::overflow, failure_place::scan_next_value, row.field);
    EXPECT_EQ(failure.field.view(), row.shown) << row.field;
    EXPECT_EQ(failure.number, failure_number::overflow);
    EXPECT_EQ(failure.place, failure_place::scan_next_value);
  }
}

TEST(FailureReport, NumberAndLocationFramedByBlanks) {
  EXPECT_EQ(failure_report_text(failure_number::read_past_end, 1234), "Error 62  at pgm-ctr: 1234 ");
  EXPECT_EQ(failure_report_text(failure_number::bad_argument, 0), "Error 5  at pgm-ctr: 0 ");
  EXPECT_EQ(failure_report_text(failure_number::path_not_found, 310), "Error 76  at pgm-ctr: 310 ");
}

// The reading's steps and the run's own share one numbering: the report of a step always shows
// its own location.
TEST(FailureReport, EveryPlaceHasItsOwnLocation) {
  EXPECT_TRUE(testing::is_failure_location(location_number(failure_place::search_case_heading)));
  EXPECT_TRUE(testing::is_failure_location(location_number(run_place::write_row_end)));
  EXPECT_FALSE(testing::is_failure_location(0));
  EXPECT_EQ(failure_of(failure_at(failure_number::overflow, failure_place::decode_chamber_weight)).location, 261);
}

}  // namespace
}  // namespace tornevix
