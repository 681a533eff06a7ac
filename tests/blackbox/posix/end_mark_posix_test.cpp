// A 1Ah byte in a print-out that arrives through a pipe: the bytes after it are counted by reading
// on to the end of the pipe.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/print_out_builder.hpp"
#include "support/run_tool.hpp"

namespace tornevix::testing {
namespace {

TEST(EndMarkPosix, BytesAfterItInAPipeAreCounted) {
  if (tool_runs_under_emulator()) GTEST_SKIP() << "the shell cannot start the emulated tool by its name";
  const std::string one_case = modern_case({ingredient("1", "OXIDIZER", "70")});
  std::string bytes;
  for (int c = 0; c < 2000; ++c) bytes += one_case;
  const std::string after(3 * 1024 * 1024 + 7, 'z');
  scratch_directory where;
  where.write("big.txt", bytes + "\x1a" + after);
  const std::string command =
      "cd '" + where.path.string() + "' && cat big.txt | '" TORNEVIX_EXECUTABLE "' -j 4 - > table.tsv 2> errors";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(where.read("errors"), "tornevix: -:" + std::to_string(2000 * 17 + 1) +
                                      ": warning: a 1Ah byte ends the data here; " +
                                      std::to_string(after.size()) + " bytes after it are not read\n");
  const std::string table = where.read("table.tsv");
  EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 2001);
}

}  // namespace
}  // namespace tornevix::testing
