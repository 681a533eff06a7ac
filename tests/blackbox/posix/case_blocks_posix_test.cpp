// Case blocks into rows under a POSIX process limit: a results file that cannot grow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/console_texts.hpp"
#include "support/print_out_builder.hpp"
#include "support/run_tool.hpp"

namespace tornevix::testing {
namespace {

// A results file that may not grow past 1000 bytes: the run stops with 61, and the file holds
// exactly the bytes that fitted, each once. The report names the write of the value item that
// the limit cut (421), as if nothing had waited in a buffer.
TEST(CaseBlocks, ResultsFileThatCannotGrowStopsWith61KeepingWhatFitted) {
  const tool_run run = run_tool_on(example_file("PRINT.TXT"), {.file_size_limit = 1000});
  EXPECT_EQ(run.console, failure_console(61, 421));
  EXPECT_EQ(run.exit_status, 61);
  EXPECT_EQ(run.results, example_file("TORNEVIX.TXT").substr(0, 1000));
}

// The limit met while the rows of 1,000 cases go out, with the file-size signal at its default
// action as a shell leaves it: the tool is not killed, the write fails and reports 61.
TEST(CaseBlocks, FileSizeLimitReachedAmidManyRowsStopsWith61) {
  constexpr long limit = 100'000;
  std::string expected = default_heading_row;
  for (int i = 0; i < 1000; ++i) expected += default_case_row;
  ASSERT_GT(expected.size(), static_cast<std::size_t>(limit) + 64 * 1024);  // it fails amid the rows
  const tool_run run = run_tool_on(print_out_of(std::vector<case_block>(1000)), {.file_size_limit = limit});
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.exit_status, 61);
  // The buffer goes out when it fills, in the middle of writing some field of a row.
  const std::string report_start = start_of_console + "\nError 61  at pgm-ctr: 42";
  EXPECT_EQ(run.console.substr(0, report_start.size()), report_start);
  EXPECT_EQ(run.results, expected.substr(0, static_cast<std::size_t>(limit)));
}

// The print-out fails (it ends inside its fifth case) while rows still wait to be written, and
// the file cannot take them all: the write failure came first in the run's order and is the one
// reported, with the file cut where it stopped taking bytes.
TEST(CaseBlocks, WriteFailureBeforeAnInputFailureIsTheOneReported) {
  const std::string example = example_file("PRINT.TXT");
  const std::string cut_case = example.substr(example.find(" CASE"), 200);
  const tool_run run = run_tool_on(example + cut_case, {.file_size_limit = 3000});
  EXPECT_EQ(run.console, failure_console(61, 421));
  EXPECT_EQ(run.exit_status, 61);
  EXPECT_EQ(run.results, example_file("TORNEVIX.TXT").substr(0, 3000));
  // Without the limit the same print-out is failure 62, after every complete row.
  const tool_run unlimited = run_tool_on(example + cut_case);
  EXPECT_EQ(unlimited.exit_status, 62);
  EXPECT_EQ(unlimited.results, example_file("TORNEVIX.TXT"));
}

}  // namespace
}  // namespace tornevix::testing
