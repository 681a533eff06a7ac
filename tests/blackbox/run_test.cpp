// The tool as a user meets it: console text, exit status and the results file's bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_tool.hpp"

namespace tornevix::testing {
namespace {

const std::string start_of_console = "Tornevix team    info@tornevix.example\n\n\nExtracting data...\n\n\n";

// The report after the start of the console: one line end, then 'Error N  at pgm-ctr: L '.
std::string failure_console(int number, int location) {
  return start_of_console + "\nError " + std::to_string(number) + "  at pgm-ctr: " + std::to_string(location) +
         " ";
}

// The location number of the report that ends `console`, or -1.
int reported_location(const std::string& console) {
  const std::string mark = "  at pgm-ctr: ";
  const std::size_t at = console.rfind(mark);
  if (at == std::string::npos || console.back() != ' ') return -1;
  const std::string digits = console.substr(at + mark.size(), console.size() - at - mark.size() - 1);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::stoi(digits);
}

TEST(Run, PrintOutOfOneLineGivesAnEmptyResultsFile) {
  for (const char* print_out : {"only a first line\r\n", "no line end at all", "first\r\n\x1Alater\r\n"}) {
    const tool_run run = run_tool_on(print_out);
    EXPECT_EQ(run.console, start_of_console + "DONE\n");
    EXPECT_EQ(run.exit_status, 0);
    ASSERT_TRUE(run.results.has_value());
    EXPECT_EQ(*run.results, "");
  }
}

TEST(Run, MissingPrintOutStopsWith53AndLeavesTheResultsFileAlone) {
  scratch_directory where;
  where.write("TORNEVIX.TXT", "results of an earlier run\r\n");
  const tool_run run = run_tool_in(where);
  EXPECT_EQ(run.console, failure_console(53, 110));
  EXPECT_EQ(run.exit_status, 53);
  EXPECT_EQ(run.results, "results of an earlier run\r\n");
  // One line on standard error leads to the file mode; the console stays as it always was.
  const std::string no_print_out_line =
      "tornevix: no PRINT.TXT here; to read print-outs by name: tornevix FILE... (tornevix --help)\n";
  EXPECT_EQ(run.errors, no_print_out_line);
  // The same with a print-out on standard input, which the classic run does not read.
  where.write("run.txt", "a print-out meant for the tool\r\n");
  run_options piped;
  piped.standard_input_file = "run.txt";
  const tool_run from_input = run_tool_in(where, piped);
  EXPECT_EQ(from_input.console, failure_console(53, 110));
  EXPECT_EQ(from_input.exit_status, 53);
  EXPECT_EQ(from_input.errors, no_print_out_line);
}

TEST(Run, PrintOutWithNoDataStopsWith62AfterEmptyingTheResultsFile) {
  for (const char* print_out : {"", "\x1A", "\x1A\r\nhidden\r\n"}) {
    scratch_directory where;
    where.write("PRINT.TXT", print_out);
    where.write("TORNEVIX.TXT", "results of an earlier run\r\n");
    const tool_run run = run_tool_in(where);
    EXPECT_EQ(run.console, failure_console(62, 130));
    EXPECT_EQ(run.exit_status, 62);
    EXPECT_EQ(run.results, "");
  }
}

TEST(Run, PrintOutFoundWhateverTheCaseOfItsName) {
  scratch_directory where;
  where.write("print.txt", "first line\r\n");
  const tool_run run = run_tool_in(where);
  EXPECT_EQ(run.console, start_of_console + "DONE\n");
  EXPECT_TRUE(where.exists("TORNEVIX.TXT"));
}

TEST(Run, DirectoryWhereTheResultsFileShouldBeStopsWith75) {
  scratch_directory where;
  where.write("PRINT.TXT", "first line\r\n");
  std::filesystem::create_directory(where.path / "TORNEVIX.TXT");
  open_to_everyone(where);
  const tool_run run = run_tool_in(where, {.unprivileged = true});
  EXPECT_EQ(run.console, failure_console(75, 120));
  EXPECT_EQ(run.exit_status, 75);
}

TEST(Run, FailureLocationsNameThePlace) {
  scratch_directory missing;
  const int missing_once = reported_location(run_tool_in(missing).console);
  const int missing_again = reported_location(run_tool_in(missing).console);
  const int empty = reported_location(run_tool_on("").console);
  EXPECT_GE(missing_once, 0);
  EXPECT_EQ(missing_once, missing_again);
  EXPECT_GE(empty, 0);
  EXPECT_NE(missing_once, empty);
}

}  // namespace
}  // namespace tornevix::testing
