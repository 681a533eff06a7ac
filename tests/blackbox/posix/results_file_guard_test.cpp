// A results file that is the print-out itself, reached through a hard link or a symbolic link:
// writing it would destroy the print-out while it is read, so the run stops with 75 before the
// results file is opened, and neither file is touched.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/console_texts.hpp"
#include "support/print_out_builder.hpp"
#include "support/run_tool.hpp"

namespace tornevix::testing {
namespace {

namespace fs = std::filesystem;

struct linked_case {
  const char* what;
  const char* print_out_name;  // the name the print-out is written under
  std::function<void(const fs::path& folder)> link;
};

TEST(ResultsFileGuard, ResultsFileThatIsThePrintOutStopsWith75TouchingNeither) {
  // More than one 64 KiB input block, so that an emptied file would show after the first.
  const std::string print_out = print_out_of(std::vector<case_block>(300));
  ASSERT_GT(print_out.size(), 2u * 64 * 1024);
  const std::vector<linked_case> cases = {
      {"hard link", "PRINT.TXT",
       [](const fs::path& folder) { fs::create_hard_link(folder / "PRINT.TXT", folder / "TORNEVIX.TXT"); }},
      {"symbolic link", "PRINT.TXT",
       [](const fs::path& folder) { fs::create_symlink("PRINT.TXT", folder / "TORNEVIX.TXT"); }},
      {"symbolic link through another folder", "PRINT.TXT",
       [](const fs::path& folder) {
         fs::create_directory(folder / "sub");
         fs::create_symlink("../PRINT.TXT", folder / "sub" / "OUT");
         fs::create_symlink("sub/OUT", folder / "TORNEVIX.TXT");
       }},
      {"print-out found by letter case", "print.txt",
       [](const fs::path& folder) { fs::create_hard_link(folder / "print.txt", folder / "TORNEVIX.TXT"); }},
  };
  for (const linked_case& c : cases) {
    SCOPED_TRACE(c.what);
    scratch_directory where;
    where.write(c.print_out_name, print_out);
    c.link(where.path);
    const tool_run run = run_tool_in(where);
    EXPECT_EQ(run.console, failure_console(75, 120));
    EXPECT_EQ(run.exit_status, 75);
    EXPECT_EQ(where.read(c.print_out_name), print_out);
    EXPECT_EQ(where.read("TORNEVIX.TXT"), print_out);
  }
}

// The same print-out copied, not linked, is a file of its own: it is written as usual.
TEST(ResultsFileGuard, ACopyOfThePrintOutIsReplacedByTheResults) {
  const std::string print_out = print_out_of({case_block{}});
  scratch_directory where;
  where.write("PRINT.TXT", print_out);
  where.write("TORNEVIX.TXT", print_out);
  const tool_run run = run_tool_in(where);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.results, default_heading_row + default_case_row);
  EXPECT_EQ(where.read("PRINT.TXT"), print_out);
}

}  // namespace
}  // namespace tornevix::testing
