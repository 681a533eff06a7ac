#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classic/failure_report.hpp"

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
    try {
      fail_run_on_field(failure_number::overflow, failure_place::scan_next_value, row.field);
      ADD_FAILURE() << "no failure";
    } catch (const run_failure& failure) {
      EXPECT_EQ(failure.field.view(), row.shown) << row.field;
      EXPECT_EQ(failure.number, failure_number::overflow);
    }
  }
}

TEST(FailureReport, NumberAndLocationFramedByBlanks) {
  EXPECT_EQ(failure_report_text(62, 1234), "Error 62  at pgm-ctr: 1234 ");
  EXPECT_EQ(failure_report_text(5, 0), "Error 5  at pgm-ctr: 0 ");
  EXPECT_EQ(failure_report_text(255, 310), "Error 255  at pgm-ctr: 310 ");
}

}  // namespace
}  // namespace tornevix
