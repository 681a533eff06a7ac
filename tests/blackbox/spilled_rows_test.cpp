// The rows that wait in the scratch file, once more rows are read than memory keeps: with every
// column group, the table and the report page give the bytes of rows kept in memory, with one
// thread or many. The build of the tool for the tests that keeps 4 rows in memory
// (tests/CMakeLists.txt) takes print-outs of a few cases there; the tool as it ships keeps them
// all in memory, and gives the bytes to compare with.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/run_tool.hpp"
#include "support/varied_print_outs.hpp"

namespace tornevix::testing {
namespace {

std::string example_bytes(const std::string& name) {
  std::ifstream in(std::filesystem::path(TORNEVIX_EXAMPLES_DIR) / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder of print-outs of one to three cases, of the three published kinds in turn (each with
// element and species columns of its own); a sweep of 1,100 cases, so that a piece of 1,024 rows
// goes to the scratch file while the rest of its print-out is read and a stretch of the table
// runs across two pieces; and a print-out of the classic layout, whose rows hold no extras.
struct spilling_print_outs {
  scratch_directory where;
  spilling_print_outs() {
    const char* kinds[] = {published_knsb, published_starter, published_silroc};
    std::filesystem::create_directory(where.path / "runs");
    for (unsigned f = 0; f < 48; ++f)
      where.write("runs/r" + std::to_string(10 + f) + ".txt", varied_cases(kinds[f % 3], 10 * f, 1 + f % 3));
    where.write("sweep.txt", varied_cases(published_knsb, 1000, 1100));
    where.write("classic.txt", example_bytes("PRINT.TXT"));
  }
};

struct table_and_page {
  std::string table;
  std::string page;
  std::string errors;  // the count of the cases with warnings, for the motor group
};

table_and_page run_on(const spilling_print_outs& print_outs, const std::string& group, const std::string& jobs,
                      bool few_rows_in_memory) {
  run_options options;
  options.arguments = {"-j", jobs, "--report=page.html", "classic.txt", "runs", "sweep.txt"};
  if (!group.empty()) options.arguments.push_back("--columns=" + group);
  options.few_rows_in_memory = few_rows_in_memory;
  const tool_run run = run_tool_in(print_outs.where, options);
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  return {run.console, print_outs.where.read("page.html"), run.errors};
}

TEST(SpilledRows, EveryGroupGivesTheBytesOfRowsKeptInMemory) {
  const spilling_print_outs print_outs;
  const std::string groups[] = {"", "ingredients", "mixture", "heat", "species", "motor", "all"};
  for (const std::string& group : groups) {
    SCOPED_TRACE(group.empty() ? "the default groups" : "--columns=" + group);
    const table_and_page in_memory = run_on(print_outs, group, "1", false);
    ASSERT_GT(in_memory.table.size(), 1000u);
    // Only the motor group warns, of the placeholder densities of these print-outs.
    if (group != "motor" && group != "all") {
      EXPECT_EQ(in_memory.errors, "");
    }
    for (const char* jobs : {"1", "4", "16"}) {
      SCOPED_TRACE(std::string("-j ") + jobs);
      const table_and_page spilled = run_on(print_outs, group, jobs, true);
      EXPECT_TRUE(spilled.table == in_memory.table) << "the table differs";
      EXPECT_TRUE(spilled.page == in_memory.page) << "the page differs";
      EXPECT_EQ(spilled.errors, in_memory.errors);
    }
  }
}

}  // namespace
}  // namespace tornevix::testing
