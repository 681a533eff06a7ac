// The classic run over an existing TORNEVIX.TXT, longer or shorter than what the run writes: the
// file ends as it would have had it been emptied when it opened, whether the run ends normally or
// stops at a failure half way, or before its first row; the console and the exit status are those
// of a run in a folder without the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/print_out_builder.hpp"
#include "support/run_tool.hpp"
#include "support/scratch_directory.hpp"

namespace tornevix::testing {
namespace {

std::string print_out_of_blocks(std::size_t count) { return print_out_of(std::vector<case_block>(count)); }

struct rewrite_case {
  const char* what;
  std::string print_out;
};

std::vector<rewrite_case> rewrite_cases() {
  std::string cut_in_third = print_out_of_blocks(3);
  cut_in_third.resize(cut_in_third.size() - 40);
  case_block overflowing;
  overflowing.density_line = at_column(at_column(" DENSITY", 27, "9.9E+99") + " GM/CC", 47, "4");
  std::vector<case_block> third_overflows(4);
  third_overflows[2] = overflowing;
  return {
      {"a run to its end", print_out_of_blocks(500)},
      {"a print-out that ends inside its third case (62)", cut_in_third},
      {"a value beyond single precision in the third case (6)", print_out_of(third_overflows)},
      {"a first case that fails before any row", print_out_of({overflowing})},
  };
}

TEST(ResultsFileRewrite, AnOldResultsFileLeavesNoBytesOfItsOwn) {
  const std::vector<std::string> old_files = {std::string(60000, 'o') + "\r\n", "old\r\n"};
  for (const rewrite_case& c : rewrite_cases()) {
    SCOPED_TRACE(c.what);
    const tool_run fresh = run_tool_on(c.print_out);
    ASSERT_TRUE(fresh.results.has_value());
    for (const std::string& old : old_files) {
      SCOPED_TRACE("an old file of " + std::to_string(old.size()) + " bytes");
      scratch_directory where;
      where.write("PRINT.TXT", c.print_out);
      where.write("TORNEVIX.TXT", old);
      const tool_run over_old = run_tool_in(where);
      EXPECT_EQ(over_old.console, fresh.console);
      EXPECT_EQ(over_old.exit_status, fresh.exit_status);
      EXPECT_EQ(over_old.results, fresh.results);
    }
  }
}

}  // namespace
}  // namespace tornevix::testing
