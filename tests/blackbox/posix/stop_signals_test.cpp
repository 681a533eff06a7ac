// The keyboard break (SIGINT), termination (SIGTERM) and hang-up (SIGHUP), sent while the tool
// waits on its print-out or reads a long one: the run ends within a moment, the results file
// holds complete rows only, and the process ends by the signal it got (a shell sees 130, 143 or
// 129). Started as a background job, with the break ignored, a run goes on to its end.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/console_texts.hpp"
#include "support/print_out_builder.hpp"
#include "support/run_tool.hpp"

namespace tornevix::testing {
namespace {

using namespace std::chrono_literals;

// A time limit, not a measure: the run is to end within 0.2 s of the signal; a busy machine or
// a sanitizer build gets the rest of a second.
constexpr std::chrono::duration<double> prompt_end = 1s;

// About 200 MB of default case blocks, written once for all the tests that read it.
struct long_print_out {
  scratch_directory folder;
  std::size_t cases = 0;
  long_print_out() {
    const std::string block = case_block{}.bytes();
    cases = 200'000'000 / block.size();
    std::string all = " PROPELLANT EVALUATION\r\n";
    all.reserve(all.size() + cases * block.size());
    for (std::size_t i = 0; i < cases; ++i) all += block;
    folder.write("PRINT.TXT", all);
  }
};

const long_print_out& the_long_print_out() {
  static const long_print_out made;
  return made;
}

// A folder whose PRINT.TXT is the long print-out (a hard link to it).
void link_long_print_out(const scratch_directory& where) {
  std::filesystem::create_hard_link(the_long_print_out().folder.path / "PRINT.TXT", where.path / "PRINT.TXT");
}

// How many default rows follow the heading row, when `results` is exactly that; -1 otherwise.
long complete_default_rows(const std::string& results) {
  if (results.compare(0, default_heading_row.size(), default_heading_row) != 0) return -1;
  const std::size_t rest = results.size() - default_heading_row.size();
  if (rest % default_case_row.size() != 0) return -1;
  for (std::size_t at = default_heading_row.size(); at < results.size(); at += default_case_row.size())
    if (results.compare(at, default_case_row.size(), default_case_row) != 0) return -1;
  return static_cast<long>(rest / default_case_row.size());
}

void expect_prompt_end_by(const tool_run& run, int signal_number) {
  EXPECT_TRUE(run.signal_sent) << "the tool ended before the signal";
  EXPECT_EQ(run.signal, signal_number);
  EXPECT_LT(run.end_after_signal.count(), prompt_end.count());
  EXPECT_EQ(run.errors, "");
}

run_options signalled(int signal_number, std::chrono::milliseconds delay,
                      std::vector<std::string> arguments = {}) {
  run_options options;
  options.send_signal = signal_number;
  options.signal_delay = delay;
  options.arguments = std::move(arguments);
  return options;
}

// Nobody opens the FIFO for writing: the tool waits in its open of the print-out, before the
// results file is created.
TEST(StopSignals, BreakWhileOpeningAFifoThatNobodyWrites) {
  scratch_directory where;
  ASSERT_EQ(::mkfifo((where.path / "PRINT.TXT").c_str(), 0600), 0);
  const tool_run run = run_tool_in(where, signalled(SIGINT, 100ms));
  expect_prompt_end_by(run, SIGINT);
  EXPECT_EQ(run.console, start_of_console);
  EXPECT_FALSE(run.results.has_value());
}

// The writer sends the first line and then nothing: the tool waits in a read.
TEST(StopSignals, BreakWhileReadingAFifoThatStalls) {
  scratch_directory where;
  ASSERT_EQ(::mkfifo((where.path / "PRINT.TXT").c_str(), 0600), 0);
  const int feed = ::open((where.path / "PRINT.TXT").c_str(), O_RDWR);  // a writer that never goes
  ASSERT_GE(feed, 0);
  ASSERT_EQ(::write(feed, "first line\r\n", 12), 12);
  const tool_run run = run_tool_in(where, signalled(SIGINT, 100ms));
  ::close(feed);
  expect_prompt_end_by(run, SIGINT);
  EXPECT_EQ(run.console, start_of_console);
  EXPECT_EQ(run.results, "");
}

// An endless print-out without a line end under the modern rules: the search for a case heading
// passes 255-byte lines for ever.
TEST(StopSignals, BreakWhileASearchPassesAnEndlessPrintOut) {
  scratch_directory where;
  std::filesystem::create_symlink("/dev/zero", where.path / "PRINT.TXT");
  const tool_run run = run_tool_in(where, signalled(SIGINT, 100ms, {"--layout=modern"}));
  expect_prompt_end_by(run, SIGINT);
  EXPECT_EQ(run.console, start_of_console);
  EXPECT_EQ(run.results, "");
}

// 0.1 s into a run of about 200 MB: the rows written so far, each complete, and no more.
TEST(StopSignals, EachEndsALongRunWithCompleteRowsOnly) {
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(::strsignal(signal_number));
    scratch_directory where;
    link_long_print_out(where);
    const tool_run run = run_tool_in(where, signalled(signal_number, 100ms));
    expect_prompt_end_by(run, signal_number);
    EXPECT_EQ(run.console, start_of_console);
    ASSERT_TRUE(run.results.has_value());
    const long rows = complete_default_rows(*run.results);
    EXPECT_GE(rows, 0) << "not the heading row and complete rows: " << run.results->size() << " bytes";
    EXPECT_LT(rows, static_cast<long>(the_long_print_out().cases));
  }
}

// The same over an old TORNEVIX.TXT far longer than all the rows (256 MiB, sparse): nothing of
// it stays after the rows the stop left.
TEST(StopSignals, AStopOverAnOldResultsFileLeavesItsRowsOnly) {
  scratch_directory where;
  link_long_print_out(where);
  where.write("TORNEVIX.TXT", "old");
  std::filesystem::resize_file(where.path / "TORNEVIX.TXT", std::uintmax_t{256} << 20);
  const tool_run run = run_tool_in(where, signalled(SIGTERM, 100ms));
  expect_prompt_end_by(run, SIGTERM);
  ASSERT_TRUE(run.results.has_value());
  EXPECT_GE(complete_default_rows(*run.results), 0) << run.results->size() << " bytes";
}

TEST(StopSignals, BackgroundJobIgnoresTheBreakAndRunsToItsEnd) {
  // Under an emulator the long run to its end takes longer than the runner waits after a signal.
  if (tool_runs_under_emulator()) GTEST_SKIP() << "the emulated run is too slow to run to its end";
  scratch_directory where;
  link_long_print_out(where);
  run_options options = signalled(SIGINT, 100ms);
  options.breaks_ignored = true;
  const tool_run run = run_tool_in(where, options);
  EXPECT_TRUE(run.signal_sent);
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.console, start_of_console + "DONE\n");
  ASSERT_TRUE(run.results.has_value());
  EXPECT_EQ(complete_default_rows(*run.results), static_cast<long>(the_long_print_out().cases));
}

}  // namespace
}  // namespace tornevix::testing
