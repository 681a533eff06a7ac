// Each check by which a batch's own reading is taken, or read again from where the reading before
// it ended, forced by a print-out laid out at the batches' cuts (support/batch_check_print_outs.hpp):
// read from a file (and from standard input that is one), in batches at -j 3 and -j 8, each gives
// the table, the messages and the status of one reading from the start (-j 1).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/batch_check_print_outs.hpp"
#include "support/run_tool.hpp"

namespace tornevix::testing {
namespace {

std::size_t lines_of(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(BatchChecks, ThroughAFileEveryJGivesWhatOneReadingGives) {
  for (const batch_check_print_out& print_out : batch_check_print_outs()) {
    SCOPED_TRACE(print_out.name);
    scratch_directory where;
    where.write(print_out.name, print_out.bytes);
    const tool_run one = run_in(where, {print_out.name, "-j", "1"});
    EXPECT_GT(lines_of(one.console), std::size_t{300}) << one.errors;
    EXPECT_NE(one.errors, "");  // each tells a broken case, a failure or a 1Ah byte
    run_options from_input;
    from_input.standard_input_file = print_out.name;
    from_input.arguments = {"-", "-j", "1"};
    const tool_run input_one = run_tool_in(where, from_input);
    for (const char* jobs : {"3", "8"}) {
      const tool_run run = run_in(where, {print_out.name, "-j", jobs});
      EXPECT_EQ(run.exit_status, one.exit_status) << "-j " << jobs;
      EXPECT_EQ(run.errors, one.errors) << "-j " << jobs;
      EXPECT_TRUE(run.console == one.console) << "-j " << jobs << ": the table differs";
      from_input.arguments = {"-", "-j", jobs};
      const tool_run input_run = run_tool_in(where, from_input);
      EXPECT_EQ(input_run.exit_status, input_one.exit_status) << "standard input, -j " << jobs;
      EXPECT_EQ(input_run.errors, input_one.errors) << "standard input, -j " << jobs;
      EXPECT_TRUE(input_run.console == input_one.console)
          << "standard input, -j " << jobs << ": the table differs";
    }
  }
}

}  // namespace
}  // namespace tornevix::testing
