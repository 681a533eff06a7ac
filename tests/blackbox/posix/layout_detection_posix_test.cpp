// The layout found past the first 64 KiB of a print-out that arrives through a pipe, which cannot
// be read again from its start: its bytes are kept while the search reads them.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/run_tool.hpp"

namespace tornevix::testing {
namespace {

// Runs the tool at the end of a shell pipe, with "-" as its input, and returns what it wrote to
// standard output. The checks are EXPECT, since ASSERT cannot be used in a function that returns a
// value; after a failure the caller still gets the table.
std::string table_of_pipe(const scratch_directory& where, const std::string& file) {
  const std::string command = "cd '" + where.path.string() + "' && cat '" + file +
                              "' | '" TORNEVIX_EXECUTABLE "' -j 4 - > table.tsv 2> errors";
  // A pipeline's status is that of its last command, so this is the tool's; a failing cat shows
  // only through the table.
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << where.read("errors");
  EXPECT_EQ(where.read("errors"), "");
  return where.read("table.tsv");
}

TEST(LayoutDetectionPosix, BothLayoutsPastTheFirst64KiBOfAPipe) {
  if (tool_runs_under_emulator()) GTEST_SKIP() << "the shell cannot start the emulated tool by its name";
  std::ifstream in(std::filesystem::path(TORNEVIX_EXAMPLES_DIR) / "PRINT.TXT", std::ios::binary);
  std::string classic{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string species;
  // 26 bytes and the digits of the number a line: 118,890 bytes in all, well past 65,536.
  for (int line = 0; line < 4000; ++line) species += " SPECIES " + std::to_string(line) + " CO 0.1 CO2 0.2\r\n";
  // Without "THE MOL" in the example, find gives npos and insert throws, which fails the test.
  classic.insert(classic.find("THE MOL"), species);
  std::ifstream today_in(std::filesystem::path(TORNEVIX_FIXTURES_DIR) / "modern" / "several_cases_lf.txt",
                         std::ios::binary);
  std::string today{std::istreambuf_iterator<char>(today_in), std::istreambuf_iterator<char>()};
  // 35 bytes and the digits a line, 115,890 bytes before the first case.
  std::string preamble;
  for (int line = 0; line < 3000; ++line)
    preamble += "notes before the first case, line " + std::to_string(line) + "\n";
  scratch_directory where;
  where.write("classic.txt", classic);
  where.write("today.txt", preamble + today);
  const std::string classic_table = table_of_pipe(where, "classic.txt");
  // The heading and four rows; the last has "-" as its source and 4 in its second field.
  EXPECT_EQ(std::count(classic_table.begin(), classic_table.end(), '\n'), 5) << classic_table;
  EXPECT_NE(classic_table.find("\n-\t4\t"), std::string::npos);
  const std::string today_table = table_of_pipe(where, "today.txt");
  EXPECT_EQ(std::count(today_table.begin(), today_table.end(), '\n'), 3) << today_table;
}

}  // namespace
}  // namespace tornevix::testing
