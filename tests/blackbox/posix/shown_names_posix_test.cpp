// File names that hold a line end or a terminal's control sequence are quoted in the messages on
// standard error, as GNU ls shows them, and kept in the table.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/json_reader.hpp"
#include "support/print_out_builder.hpp"
#include "support/run_tool.hpp"

namespace tornevix::testing {
namespace {

TEST(ShownNamesPosix, NamesThatWouldDriveTheTerminalAreQuotedInMessages) {
  scratch_directory where;
  const std::string clearing = "e\x1b[2J.txt";
  std::string broken = modern_case({ingredient("1", "OXIDIZER", "70")});
  broken.replace(broken.find("   5 6 7"), 8, "   5 1E39 7");
  where.write(clearing, broken + modern_case({ingredient("1", "OXIDIZER", "71")}));
  std::filesystem::create_directories(where.path / "runs");
  where.write("runs/list\nof runs.txt", "just a list\n");

  const tool_run run = run_in(where, {"--verbose", clearing, "no\nsuch.txt", "runs"});
  EXPECT_EQ(run.exit_status, 6);
  EXPECT_EQ(run.errors,
            "tornevix: 'e'$'\\033''[2J.txt':7: a value beyond single precision: 1E39 (failure 6)\n"
            "tornevix: 'no'$'\\n''such.txt': cannot open: no such file or directory (failure 53)\n"
            "tornevix: 'runs/list'$'\\n''of runs.txt': no case found: is this a print-out? (skipped)\n"
            "tornevix: runs: 1 file holds no print-out\n"
            "tornevix: runs: no print-out found in this folder (failure 62)\n");
  // The table keeps the name (a TSV field has no control bytes to show).
  EXPECT_NE(run.console.find("\n" + clearing + "\t2\t71\t"), std::string::npos) << run.console;
  const tool_run json = run_in(where, {"--format=jsonl", clearing});
  EXPECT_EQ(read_json_lines(json.console).at(0).at("source").text, clearing);

  const tool_run refused = run_in(where, {clearing, "-o", "no\x1b]0;title\x07/t.tsv"});
  EXPECT_EQ(refused.exit_status, 2);
  EXPECT_EQ(refused.errors,
            "tornevix: -o names a file in a folder that does not exist: 'no'$'\\033'']0;title'$'\\a''/t.tsv'\n");
}

}  // namespace
}  // namespace tornevix::testing
