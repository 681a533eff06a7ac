// The classic run started with a print-out on a pipe (`cat run.txt | tornevix`) and no PRINT.TXT:
// its console text as always, and one line on standard error that leads to the file mode.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/console_texts.hpp"
#include "support/run_tool.hpp"

namespace tornevix::testing {
namespace {

TEST(ClassicPipePosix, PrintOutOnAPipeWithoutPrintTxtLeadsToTheFileMode) {
  if (tool_runs_under_emulator()) GTEST_SKIP() << "the shell cannot start the emulated tool by its name";
  scratch_directory where;
  where.write("run.txt", " a print-out\r\n");
  const std::string command = "cd '" + where.path.string() +
                              "' && cat run.txt | '" TORNEVIX_EXECUTABLE
                              "' > console 2> errors; echo $? > status";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(where.read("status"), "53\n");
  EXPECT_EQ(where.read("console"), failure_console(53, 110));
  EXPECT_EQ(where.read("errors"),
            "tornevix: no PRINT.TXT here; to read print-outs by name: tornevix FILE... (tornevix --help)\n");
  EXPECT_FALSE(where.exists("TORNEVIX.TXT"));
}

}  // namespace
}  // namespace tornevix::testing
