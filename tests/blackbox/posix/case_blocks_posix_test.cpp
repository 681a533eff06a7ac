// Case blocks into rows under a POSIX process limit: a results file that cannot grow.
#include <gtest/gtest.h>

#include <string>

#include "support/console_texts.hpp"
#include "support/run_tool.hpp"

namespace tornevix::testing {
namespace {

// A results file that may not grow past 1000 bytes: the run stops with 61, and the file holds
// exactly the bytes that fitted, each once.
TEST(CaseBlocks, ResultsFileThatCannotGrowStopsWith61KeepingWhatFitted) {
  const tool_run run = run_tool_on(example_file("PRINT.TXT"), {.file_size_limit = 1000});
  EXPECT_EQ(run.console, failure_console(61, 150));
  EXPECT_EQ(run.exit_status, 61);
  EXPECT_EQ(run.results, example_file("TORNEVIX.TXT").substr(0, 1000));
}

}  // namespace
}  // namespace tornevix::testing
