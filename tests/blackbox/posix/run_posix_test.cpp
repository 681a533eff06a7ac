// The tool as a user meets it, in what only a POSIX system lets a test arrange: another user's
// rights, process limits, /dev/full, a pseudo-terminal, a keyboard break as a signal and a
// print-out that arrives through a FIFO.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/console_texts.hpp"
#include "support/run_tool.hpp"
#include "support/run_tool_posix.hpp"

namespace tornevix::testing {
namespace {

TEST(Run, ReadOnlyResultsFileStopsWith75) {
  scratch_directory where;
  where.write("PRINT.TXT", "first line\r\n");
  where.write("TORNEVIX.TXT", "kept\r\n");
  std::filesystem::permissions(where.path / "TORNEVIX.TXT", std::filesystem::perms::owner_read |
                                                                std::filesystem::perms::group_read |
                                                                std::filesystem::perms::others_read);
  open_to_everyone(where);
  const tool_run run = run_tool_in(where, {.unprivileged = true});
  EXPECT_EQ(run.console, failure_console(75, 120));
  EXPECT_EQ(run.exit_status, 75);
  EXPECT_EQ(run.results, "kept\r\n");
}

TEST(Run, UnreadablePrintOutStopsWith75) {
  scratch_directory where;
  where.write("PRINT.TXT", "first line\r\n");
  std::filesystem::permissions(where.path / "PRINT.TXT", std::filesystem::perms::owner_write);
  open_to_everyone(where);
  const tool_run run = run_tool_in(where, {.unprivileged = true});
  EXPECT_EQ(run.console, failure_console(75, 110));
  EXPECT_FALSE(run.results.has_value());  // the results file is not created
}

// Standard input, output and error take three of the four files the tool may have open, the
// print-out the fourth: no file is left for the results.
TEST(Run, TooManyOpenFilesStopsWith67) {
  scratch_directory where;
  where.write("PRINT.TXT", "first line\r\n");
  const tool_run run = run_tool_in(where, {.open_file_limit = 4});
  EXPECT_EQ(run.console, failure_console(67, 120));
  EXPECT_EQ(run.exit_status, 67);
  EXPECT_FALSE(run.results.has_value());
}

TEST(Run, FullDiskStopsWith61AfterTheRowsAreWritten) {
  const std::string print_out = example_file("PRINT.TXT");
  if (print_out.find("THE MOL") == std::string::npos)
    GTEST_SKIP() << "the example print-out holds no case block yet, so no row reaches the disk";
  scratch_directory where;
  where.write("PRINT.TXT", print_out);
  std::filesystem::create_symlink("/dev/full", where.path / "TORNEVIX.TXT");
  open_to_everyone(where);
  const tool_run run = run_tool_in(where, {.unprivileged = true});
  EXPECT_EQ(run.exit_status, 61);
  // The rows reach the disk as the files close; the first write the disk refused is the heading row.
  EXPECT_EQ(run.console, failure_console(61, 411));
}

// With too little memory the tool refuses to start, before anything is shown or opened. Where the
// bound lies depends on the system's libraries, so a range of limits is tried: each run either
// could not be loaded at all, or was refused cleanly, or ran normally, and one was refused.
TEST(StartUp, TooLittleMemoryIsRefusedBeforeAnythingElse) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's own memory needs leave no room for this limit";
#else
  if (tool_runs_under_emulator())
    GTEST_SKIP() << "the emulator keeps the tool's memory in room it reserved up front, beyond the data limit";
  scratch_directory where;
  where.write("PRINT.TXT", "first line\r\n");
  int refused = 0;
  for (long limit = 128 * 1024; limit <= 4096 * 1024; limit += 64 * 1024) {
    const tool_run run = run_tool_in(where, {.data_limit = limit});
    if (run.exit_status == 127) continue;  // the loader found no room for the libraries
    if (run.exit_status == 0) {
      EXPECT_EQ(run.console, start_of_console + "DONE\n") << limit;
      continue;
    }
    EXPECT_EQ(run.console, "Program too big to fit in memory") << limit;
    EXPECT_EQ(run.exit_status, 1) << limit;
    EXPECT_FALSE(run.results.has_value()) << limit;
    ++refused;
  }
  EXPECT_GT(refused, 0);
#endif
}

// On a terminal the console is cleared first and shows the same lines, wrapped at its width; the
// terminal itself turns each line end into CR LF.
TEST(Console, OnATerminalIsClearedAndWrappedAtItsWidth) {
  scratch_directory where;
  where.write("PRINT.TXT", "first line\r\n");
  const std::string clear = "\x1b[H\x1b[2J";
  EXPECT_EQ(terminal_console_of_run(where, 80),
            clear + "Tornevix team    info@tornevix.example\r\n\r\n\r\nExtracting data...\r\n\r\n\r\nDONE\r\n");
  // A text that does not fit in the rest of the line starts on the next; a character in the
  // last column ends the line.
  EXPECT_EQ(terminal_console_of_run(where, 20), clear +
                                                    "\r\nTornevix team    inf\r\no@tornevix.example\r\n\r\n\r\n"
                                                    "Extracting data...\r\n\r\n\r\nDONE\r\n");
  EXPECT_EQ(terminal_console_of_run(where, 18),
            clear +
                "\r\nTornevix team    i\r\nnfo@tornevix.examp\r\nle\r\n\r\n\r\n"
                "Extracting data...\r\n\r\n\r\n\r\nDONE\r\n");
}

TEST(Break, PendingAtTheStartEndsTheRunBeforeAnythingIsShownOrOpened) {
  scratch_directory where;
  where.write("PRINT.TXT", "first line\r\n");
  const tool_run run = run_tool_in(where, {.break_pending_at_start = true});
  EXPECT_EQ(run.signal, SIGINT);
  EXPECT_EQ(run.console, "");
  EXPECT_FALSE(run.results.has_value());
}

// A print-out that arrives through a named pipe and fails: the hint about the modern layout is
// decided from the lines already read, so the tool never waits on the pipe a second time.
TEST(Run, FailingPrintOutFromAPipeGetsItsHintWithoutOpeningItAgain) {
  scratch_directory where;
  ASSERT_EQ(::mkfifo((where.path / "PRINT.TXT").c_str(), 0600), 0);
  const started_tool tool = start_tool(where);
  const int feed = ::open((where.path / "PRINT.TXT").c_str(), O_WRONLY);  // waits for the tool
  ASSERT_GE(feed, 0);
  const std::string print_out = "Run 1 of 2\r\n        Code  NAME     WEIGHT\r\n      0 FUEL   1\r\n";
  ASSERT_EQ(::write(feed, print_out.data(), print_out.size()), static_cast<ssize_t>(print_out.size()));
  ::close(feed);
  const tool_run run = finish_tool(tool, where);
  EXPECT_EQ(run.console, failure_console(62, 210));
  EXPECT_EQ(run.exit_status, 62);
  EXPECT_EQ(
      run.errors,
      "\nHint: PRINT.TXT looks like a print-out of today's layout; run tornevix --layout=modern to read it.\n");
}

}  // namespace
}  // namespace tornevix::testing
