#include <gtest/gtest.h>

#include "conventions/failure_reports.hpp"

namespace tornevix {
namespace {

TEST(FailureReport, NumberAndLocationFramedByBlanks) {
  EXPECT_EQ(failure_report_text(62, 1234), "Error 62  at pgm-ctr: 1234 ");
  EXPECT_EQ(failure_report_text(5, 0), "Error 5  at pgm-ctr: 0 ");
  EXPECT_EQ(failure_report_text(255, 310), "Error 255  at pgm-ctr: 310 ");
}

}  // namespace
}  // namespace tornevix
