// The command line: --help and --version only print, and an argument the tool does not take
// stops it before it touches any file (an accidental run would otherwise empty the old results).
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/run_tool.hpp"

namespace tornevix::testing {
namespace {

const std::string old_results = "old results\r\n";

// A folder holding a print-out and an old results file, as a user's folder does.
struct users_folder {
  scratch_directory where;
  users_folder() {
    where.write("PRINT.TXT", "first line\r\n");
    where.write("TORNEVIX.TXT", old_results);
  }
  std::set<std::string> names() const {
    std::set<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(where.path))
      found.insert(entry.path().filename().string());
    return found;
  }
};

tool_run run_with(users_folder& folder, std::vector<std::string> arguments) {
  run_options options;
  options.arguments = std::move(arguments);
  return run_tool_in(folder.where, options);
}

void expect_folder_untouched(const users_folder& folder, const tool_run& run) {
  EXPECT_EQ(run.results, old_results);
  EXPECT_EQ(folder.names(), (std::set<std::string>{"PRINT.TXT", "TORNEVIX.TXT"}));
}

TEST(CommandLine, HelpPrintsUsageAndTouchesNoFile) {
  for (const char* help : {"--help", "-h"}) {
    users_folder folder;
    const tool_run run = run_with(folder, {help});
    EXPECT_EQ(run.exit_status, 0) << help;
    EXPECT_EQ(run.console.rfind("Usage: tornevix", 0), 0u) << run.console;
    for (const char* mentioned : {"PRINT.TXT", "TORNEVIX.TXT", "--layout=modern", "--decimal-comma", "Exit status"})
      EXPECT_NE(run.console.find(mentioned), std::string::npos) << mentioned;
    EXPECT_EQ(run.errors, "");
    expect_folder_untouched(folder, run);
  }
}

TEST(CommandLine, VersionPrintsTheProjectVersionAndTouchesNoFile) {
  users_folder folder;
  const tool_run run = run_with(folder, {"--version"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.console, std::string("tornevix ") + TORNEVIX_VERSION + "\n");
  expect_folder_untouched(folder, run);
}

TEST(CommandLine, ArgumentNotTakenStopsWithStatus2BeforeAnyFile) {
  const std::vector<std::vector<std::string>> refused{
      {"PRINT.TXT"}, {"-x"}, {"--layout=other"}, {"--layout"}, {""}, {"--decimal-comma", "out.txt"},
      {"extra", "--help"}};
  for (const auto& arguments : refused) {
    users_folder folder;
    const tool_run run = run_with(folder, arguments);
    EXPECT_EQ(run.exit_status, 2) << arguments.back();
    EXPECT_EQ(run.console, "");
    const std::string line = "tornevix: '" + (arguments[0] == "--decimal-comma" ? arguments[1] : arguments[0]) +
                             "' is not an option: tornevix takes no arguments but its options (see --help); run it in "
                             "the folder that holds PRINT.TXT.\n";
    EXPECT_EQ(run.errors, line);
    expect_folder_untouched(folder, run);
  }
}

TEST(CommandLine, ClassicLayoutNamedOutrightRunsAsWithoutArguments) {
  users_folder plain;
  users_folder named;
  const tool_run without = run_with(plain, {});
  const tool_run with = run_with(named, {"--layout=classic"});
  EXPECT_EQ(without.exit_status, 0);
  EXPECT_EQ(with.console, without.console);
  EXPECT_EQ(with.results, without.results);
  EXPECT_EQ(with.results, "");
}

}  // namespace
}  // namespace tornevix::testing
