// Print-outs of thousands of cases with the column groups beyond amounts and performance reach
// the scratch file with the memory budget the tool ships with: the table and the report page are
// those of a run whose rows all stayed in memory (no scratch file could be made), with one thread
// or many. That the rows did wait in the scratch file shows where it cannot be read back (through
// a library preloaded into the tool): the run then ends with that failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_tool.hpp"
#include "support/varied_print_outs.hpp"

namespace tornevix::testing {
namespace {

struct table_and_page {
  std::string table;
  std::string page;
  std::string errors;  // the count of the cases with warnings, for the motor group
};

table_and_page run_on(const scratch_directory& where, std::vector<std::string> arguments,
                      const std::filesystem::path& temporary_folder) {
  run_options options;
  options.arguments = std::move(arguments);
  options.arguments.emplace_back("--report=page.html");
  options.environment = {{"TMPDIR", temporary_folder.string()}};
  const tool_run run = run_tool_in(where, options);
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.exit_status, 0) << run.errors.substr(0, 500);
  return {run.console, where.read("page.html"), run.errors};
}

TEST(SpilledRowsPosix, ThousandsOfCasesSpillWithTheShippedBudget) {
  if (tool_runs_under_emulator()) GTEST_SKIP() << "the library would be loaded into the emulator";
  scratch_directory where;
  const std::filesystem::path temporary = where.path / "tmp";
  std::filesystem::create_directory(temporary);
  where.write("sweep.txt", varied_cases(published_knsb, 0, 3000));
  const char* kinds[] = {published_knsb, published_starter, published_silroc};
  std::filesystem::create_directory(where.path / "runs");
  for (unsigned f = 0; f < 40; ++f)
    where.write("runs/r" + std::to_string(10 + f) + ".txt", varied_cases(kinds[f % 3], 300 * f, 300));

  struct way {
    const char* name;
    std::vector<std::string> arguments;
  };
  const way ways[] = {
      {"one print-out of 3,000 cases", {"--columns=mixture", "sweep.txt"}},
      {"a folder of 40 print-outs of 300 cases", {"--columns=species", "runs"}},
      {"both, every group", {"--columns=all", "sweep.txt", "runs"}},
  };
  for (const way& w : ways) {
    SCOPED_TRACE(w.name);
    std::vector<std::string> one_thread = w.arguments;
    one_thread.insert(one_thread.begin(), {"-j", "1"});
    const table_and_page in_memory = run_on(where, one_thread, where.path / "missing");
    // Only the motor group warns, of the placeholder densities of these print-outs.
    if (w.arguments.front() != "--columns=all") {
      EXPECT_EQ(in_memory.errors, "");
    }
    for (const char* jobs : {"1", "8"}) {
      SCOPED_TRACE(std::string("-j ") + jobs);
      std::vector<std::string> arguments = w.arguments;
      arguments.insert(arguments.begin(), {"-j", jobs});
      const table_and_page spilled = run_on(where, arguments, temporary);
      EXPECT_TRUE(spilled.table == in_memory.table) << "the table differs";
      EXPECT_TRUE(spilled.page == in_memory.page) << "the page differs";
      EXPECT_EQ(spilled.errors, in_memory.errors);
      EXPECT_TRUE(std::filesystem::is_empty(temporary));
    }
    run_options unreadable;
    unreadable.arguments = w.arguments;
    unreadable.environment = {{"TMPDIR", temporary.string()},
                              {"LD_PRELOAD", TORNEVIX_FAULT_LIBRARY},
                              {"ASAN_OPTIONS", "verify_asan_link_order=0"}};
    const tool_run run = run_tool_in(where, unreadable);
    EXPECT_EQ(run.exit_status, 72) << "the rows did not wait in the scratch file";
  }
}

}  // namespace
}  // namespace tornevix::testing
