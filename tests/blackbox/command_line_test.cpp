// The command line: --help and --version only print, and an argument the tool does not take
// stops it before it touches any file (an accidental run would otherwise empty the old results).
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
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
    for (const char* mentioned :
         {"PRINT.TXT", "TORNEVIX.TXT", "--layout=modern", "--decimal-comma", "Exit status", "FILE...", "-o FILE",
          "--format=tsv|csv|jsonl", "--numbers=shortest|wide", "--layout=auto", "--report=FILE.html",
          "--report-x=NAME", "-j N"})
      EXPECT_NE(run.console.find(mentioned), std::string::npos) << mentioned;
    // Every line fits an 80-column terminal without wrapping (the CRs of a Windows console left out).
    std::size_t line_start = 0;
    while (line_start < run.console.size()) {
      std::size_t line_end = run.console.find('\n', line_start);
      if (line_end == std::string::npos) line_end = run.console.size();
      std::string_view line(run.console.data() + line_start, line_end - line_start);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      EXPECT_LE(line.size(), 79u) << line;
      line_start = line_end + 1;
    }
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

// Each refused line: status 2, its one line on standard error, nothing on standard output, and
// the folder as it was (no results file emptied, no table written anywhere).
TEST(CommandLine, ArgumentsNotTakenStopWithStatus2BeforeAnyFile) {
  struct refused_line {
    std::vector<std::string> arguments;
    std::string message;
  };
  const std::vector<refused_line> table{
      {{"-x"}, "'-x' is not an option (see --help)"},
      {{"--decimal-comma", "--frobnicate", "PRINT.TXT"}, "'--frobnicate' is not an option (see --help)"},
      {{"extra", "--help", "--bad"}, "'--bad' is not an option (see --help)"},
      {{"--layout=other"}, "--layout takes classic, modern or auto, not 'other'"},
      {{"--layout"}, "--layout needs a value (see --help)"},
      {{"--layout=classic", "--layout=modern"}, "--layout is given twice, as 'classic' and 'modern'"},
      {{"--layout=modern", "PRINT.TXT", "--layout=auto"}, "--layout is given twice, as 'modern' and 'auto'"},
      {{"--layout=auto"},
       "--layout=auto is for named print-outs: give FILE arguments, or --layout=classic or modern"},
      {{"-o", "table.tsv"}, "-o is for named print-outs: give FILE arguments (see --help)"},
      {{"--format=csv"}, "--format is for named print-outs: give FILE arguments (see --help)"},
      {{"PRINT.TXT", "-o"}, "-o needs a file name"},
      {{"PRINT.TXT", "--output="}, "-o needs a file name"},
      {{"PRINT.TXT", "--format=xls"}, "--format takes tsv, csv or jsonl, not 'xls'"},
      {{"PRINT.TXT", "--numbers=long"}, "--numbers takes shortest or wide, not 'long'"},
      {{"PRINT.TXT", "-j", "0"}, "-j takes a number of threads from 1 to 256, not '0'"},
      {{"PRINT.TXT", "--jobs=many"}, "-j takes a number of threads from 1 to 256, not 'many'"},
      {{"-", "PRINT.TXT", "-"}, "standard input ('-') can be read only once"},
      {{"PRINT.TXT", "--format=jsonl", "--decimal-comma"},
       "--decimal-comma does not go with --format=jsonl: JSON numbers have a decimal point"},
      {{"PRINT.TXT", "--report-x=ALUMINUM"},
       "--report-x chooses the x axis of --report=FILE.html: give --report too"},
      {{"PRINT.TXT", "-o", "."}, "-o names a directory: ."},
      {{"PRINT.TXT", "-o", "PRINT.TXT"}, "-o names a print-out that the run reads: PRINT.TXT"},
      {{"PRINT.TXT", "-o", "./PRINT.TXT"}, "-o names a print-out that the run reads: ./PRINT.TXT"},
      {{"PRINT.TXT", "--report=TORNEVIX.TXT", "-o", "TORNEVIX.TXT"},
       "-o and --report name the same file: TORNEVIX.TXT"},
  };
  for (const refused_line& line : table) {
    users_folder folder;
    const tool_run run = run_with(folder, line.arguments);
    EXPECT_EQ(run.exit_status, 2) << line.message;
    EXPECT_EQ(run.console, "") << line.message;
    EXPECT_EQ(run.errors, "tornevix: " + line.message + "\n");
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
