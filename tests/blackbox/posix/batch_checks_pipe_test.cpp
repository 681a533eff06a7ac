// Each check by which a batch's own reading is taken, or read again from where the reading before
// it ended, forced by a print-out laid out at the batches' cuts (support/batch_check_print_outs.hpp),
// through a pipe (whose bytes are framed in order, never read at offsets): at -j 1, -j 3 and -j 8
// each gives the table, the messages and the status of one reading from the start of the same
// bytes on standard input.
#include <gtest/gtest.h>

#include <string>

#include "support/batch_check_print_outs.hpp"
#include "support/run_tool.hpp"

namespace tornevix::testing {
namespace {

TEST(BatchChecksPosix, ThroughAPipeEveryJGivesWhatOneReadingGives) {
  for (const batch_check_print_out& print_out : batch_check_print_outs()) {
    SCOPED_TRACE(print_out.name);
    scratch_directory where;
    where.write(print_out.name, print_out.bytes);
    run_options options;
    options.standard_input_file = print_out.name;
    options.arguments = {"-", "-j", "1"};
    const tool_run one = run_tool_in(where, options);
    EXPECT_NE(one.errors, "");
    options.standard_input_piped = true;
    for (const char* jobs : {"1", "3", "8"}) {
      options.arguments = {"-", "-j", jobs};
      const tool_run run = run_tool_in(where, options);
      EXPECT_EQ(run.exit_status, one.exit_status) << "-j " << jobs;
      EXPECT_EQ(run.errors, one.errors) << "-j " << jobs;
      EXPECT_TRUE(run.console == one.console) << "-j " << jobs << ": the table differs";
    }
  }
}

}  // namespace
}  // namespace tornevix::testing
