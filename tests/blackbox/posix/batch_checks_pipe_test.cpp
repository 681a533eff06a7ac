// Each check by which a batch's own reading is taken, or read again from where the reading before
// it ended, forced by a print-out laid out at the batches' cuts (support/batch_check_print_outs.hpp),
// through a pipe (whose bytes are framed in order, never read at offsets): at -j 1, -j 3 and -j 8
// each gives the table, the messages and the status of one reading from the start of the same
// bytes on standard input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "support/batch_check_print_outs.hpp"
#include "support/print_out_builder.hpp"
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

// A heading read as the shifting line of the case before it, just past the first cut, in a
// print-out of about 3,800 cases piped in: the batch after the cut must be read again from where
// that case ended, or its own reading would make the swallowed heading's lines a case of their
// own (one row more than one reading from the start gives).
TEST(BatchChecksPosix, AHeadingSwallowedAtTheCutThroughAPipeGivesTheRowsOfOneReading) {
  using namespace batch_check_parts;
  const std::string& normal = normal_case();
  std::string bytes;
  std::size_t cases = 0;
  for (; bytes.size() < 400 * 1024; ++cases) bytes += normal;
  case_eating_the_next_line(bytes, batch + 100);
  ++cases;
  bytes += eaten_heading + normal.substr(normal.find("\r\n") + 2);
  for (int k = 0; k < 3000; ++k, ++cases) bytes += normal;
  scratch_directory where;
  where.write("swallowed.txt", bytes);
  run_options options;
  options.standard_input_file = "swallowed.txt";
  options.arguments = {"-", "-j", "1"};
  const tool_run one = run_tool_in(where, options);
  EXPECT_EQ(one.exit_status, 0) << one.errors;
  EXPECT_EQ(static_cast<std::size_t>(std::count(one.console.begin(), one.console.end(), '\n')), cases + 1);
  options.standard_input_piped = true;
  for (const char* jobs : {"3", "8"}) {
    options.arguments = {"-", "-j", jobs};
    const tool_run run = run_tool_in(where, options);
    EXPECT_EQ(run.exit_status, one.exit_status) << "-j " << jobs;
    EXPECT_EQ(run.errors, one.errors) << "-j " << jobs;
    EXPECT_EQ(std::count(run.console.begin(), run.console.end(), '\n'),
              std::count(one.console.begin(), one.console.end(), '\n'))
        << "-j " << jobs;
    EXPECT_TRUE(run.console == one.console) << "-j " << jobs << ": the table differs";
  }
}

}  // namespace
}  // namespace tornevix::testing
