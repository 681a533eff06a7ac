// The file mode where only a POSIX system lets a test arrange it: a standard output that takes
// nothing (/dev/full), a reader of the table that goes away (| head -1), the file-size limit
// under -o, and a break while a print-out arrives through a FIFO.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/print_out_builder.hpp"
#include "support/run_tool.hpp"
#include "support/run_tool_posix.hpp"

namespace tornevix::testing {
namespace {

std::string many_cases(int count) {
  std::string bytes;
  const std::string one = modern_case({ingredient("1", "OXIDIZER", "70"), ingredient("2", "FUEL", "30")});
  for (int i = 0; i < count; ++i) bytes += one;
  return bytes;
}

// Runs `script` in `where` through the POSIX shell, which gives the tool the dispositions a shell
// gives ($0 is the tool); its exit status.
int shell_status(const scratch_directory& where, const std::string& script) {
  const std::string command =
      "cd '" + where.path.string() + "' && sh -c '" + script + "' '" TORNEVIX_EXECUTABLE "'";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A stretch of megabytes that no heading breaks, coming through a pipe (whose bytes are framed in
// order, never read at offsets), is read as one reading from the start reads it.
TEST(FileModePosix, LongStretchesThroughAPipeGiveWhatOneReadingGives) {
  if (tool_runs_under_emulator()) GTEST_SKIP() << "the shell cannot start the emulated tool by its name";
  for (const named_print_out& print_out : long_stretch_print_outs()) {
    scratch_directory where;
    where.write(print_out.name, print_out.bytes);
    run_options from_file;
    from_file.standard_input_file = print_out.name;
    from_file.arguments = {"-", "-j", "1"};
    const tool_run single = run_tool_in(where, from_file);
    EXPECT_EQ(shell_status(where, "cat " + print_out.name + " | \"$0\" - -j 8 > table 2> errors"),
              single.exit_status)
        << print_out.name;
    EXPECT_EQ(where.read("errors"), single.errors) << print_out.name;
    EXPECT_TRUE(where.read("table") == single.console) << print_out.name;
  }
}

TEST(FileModePosix, StandardOutputThatTakesNothingIsFailure61) {
  if (tool_runs_under_emulator()) GTEST_SKIP() << "the shell cannot start the emulated tool by its name";
  scratch_directory where;
  where.write("a.txt", many_cases(3));
  EXPECT_EQ(shell_status(where, "\"$0\" a.txt > /dev/full 2> errors"), 61);
  EXPECT_EQ(where.read("errors"),
            "tornevix: standard output: cannot write: the disk is full or the file size limit is reached "
            "(failure 61)\n");
}

// The reader of the table goes away after its first line: the run ends quietly with status 0,
// whether SIGPIPE is at its default (which would end the tool by the signal, 141) or ignored
// (which would make every write fail), and a report page is written all the same.
TEST(FileModePosix, ReaderThatGoesAwayEndsTheRunQuietly) {
  if (tool_runs_under_emulator()) GTEST_SKIP() << "the shell cannot start the emulated tool by its name";
  scratch_directory where;
  where.write("a.txt", many_cases(3000));  // a table far larger than a pipe holds
  for (const char* disposition : {"", "trap '' PIPE; "}) {
    SCOPED_TRACE(*disposition == '\0' ? "SIGPIPE at its default" : "SIGPIPE ignored");
    std::filesystem::remove(where.path / "page.html");
    shell_status(where, std::string(disposition) +
                            "{ \"$0\" a.txt --report=page.html 2> errors; echo $? > status; } | head -1 > first");
    EXPECT_EQ(where.read("status"), "0\n");
    EXPECT_EQ(where.read("errors"), "");
    EXPECT_EQ(where.read("first").rfind("SOURCE\tCASE\tOXIDIZER\tFUEL\t", 0), 0u);
    EXPECT_EQ(where.read("page.html").rfind("<!DOCTYPE html>", 0), 0u);
  }
}

// Started with standard input, output and error closed (`<&- >&- 2>&-`), the tool gives those
// numbers /dev/null before it opens a file: the scratch file of the rows, or a print-out, never
// takes descriptor 2, so no message is written into the table's rows.
TEST(FileModePosix, ClosedStandardDescriptorsAreNotTakenByTheRunsFiles) {
  if (tool_runs_under_emulator()) GTEST_SKIP() << "the emulator opens files of its own in the closed numbers";
  scratch_directory where;
  where.write("big.txt", many_cases(12000));  // rows beyond the memory budget: a scratch file
  run_options whole;
  whole.arguments = {"-j", "1", "big.txt", "-o", "expected.tsv"};
  ASSERT_EQ(run_tool_in(where, whole).exit_status, 0);
  const std::string expected = where.read("expected.tsv");
  struct closed_case {
    const char* what;
    std::vector<int> closed;
    std::vector<std::string> arguments;
    int status;
  };
  const closed_case cases[] = {
      {"all three closed, a print-out missing",
       {0, 1, 2},
       {"-j", "1", "big.txt", "nosuch.txt", "-o", "table.tsv"},
       53},
      {"standard error closed, four threads", {2}, {"-j", "4", "nosuch.txt", "big.txt", "-o", "table.tsv"}, 53},
      // /dev/null as standard input holds no case.
      {"standard input closed, read as -", {0}, {"big.txt", "-", "-o", "table.tsv"}, 62},
  };
  for (const closed_case& c : cases) {
    SCOPED_TRACE(c.what);
    run_options options;
    options.closed_descriptors = c.closed;
    options.arguments = c.arguments;
    const tool_run run = run_tool_in(where, options);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exit_status, c.status);
    const std::string table = where.read("table.tsv");
    EXPECT_TRUE(table == expected) << "the table differs (" << table.size() << " bytes)";
  }
}

TEST(FileModePosix, FileSizeLimitLeavesTheOldOutputFile) {
  if (tool_runs_under_emulator()) GTEST_SKIP() << "the limit would be the emulator's";
  scratch_directory where;
  where.write("a.txt", many_cases(200));
  where.write("table.tsv", "old table\n");
  run_options options;
  options.arguments = {"a.txt", "-o", "table.tsv"};
  options.file_size_limit = 8192;
  const tool_run run = run_tool_in(where, options);
  EXPECT_EQ(run.exit_status, 61);
  EXPECT_EQ(
      run.errors,
      "tornevix: table.tsv: cannot write: the disk is full or the file size limit is reached (failure 61)\n");
  EXPECT_EQ(where.read("table.tsv"), "old table\n");
  EXPECT_EQ(names_in(where), (std::set<std::string>{"a.txt", "table.tsv"}));
}

// More cases than the tool keeps in memory: their rows wait in a scratch file in the temporary
// folder, which has no name there (nothing is left behind), or in memory when no scratch file can
// be made or written. The table is the same every way, with one thread or several, and the rows
// that waited keep their own print-out's ingredient columns.
TEST(FileModePosix, RowsBeyondTheMemoryBudgetGiveTheSameTable) {
  const std::string a_case = modern_case({ingredient("1", "OXIDIZER", "70"), ingredient("2", "FUEL", "30")});
  const std::string b_case = modern_case({ingredient("1", "FUEL", "20"), ingredient("2", "BINDER", "80")});
  constexpr int a_cases = 12000;
  constexpr int b_cases = 9000;

  // Every row of a print-out is its first row with another case number.
  scratch_directory small;
  small.write("a.txt", a_case);
  small.write("b.txt", b_case);
  run_options one_each;
  one_each.arguments = {"a.txt", "b.txt"};
  const std::string first_rows = run_tool_in(small, one_each).console;
  const std::size_t a_row = first_rows.find("\na.txt\t1\t") + 1;
  const std::size_t b_row = first_rows.find("\nb.txt\t1\t") + 1;
  ASSERT_NE(a_row, 0u);
  ASSERT_NE(b_row, 0u);
  const std::string a_rest = first_rows.substr(a_row + 7, b_row - a_row - 7);
  const std::string b_rest = first_rows.substr(b_row + 7);
  std::string expected = first_rows.substr(0, a_row);
  for (int k = 1; k <= a_cases; ++k) expected += "a.txt\t" + std::to_string(k) + a_rest;
  for (int k = 1; k <= b_cases; ++k) expected += "b.txt\t" + std::to_string(k) + b_rest;

  scratch_directory where;
  std::string bytes;
  for (int k = 0; k < a_cases; ++k) bytes += a_case;
  where.write("a.txt", bytes);
  bytes.clear();
  for (int k = 0; k < b_cases; ++k) bytes += b_case;
  where.write("b.txt", bytes);
  const std::filesystem::path temporary = where.path / "tmp";
  std::filesystem::create_directory(temporary);

  struct way {
    const char* name;
    const char* jobs;
    std::filesystem::path temporary_folder;
    long file_size_limit;
    std::vector<std::string> faults;
  };
  const way ways[] = {
      {"in a scratch file, one thread", "1", temporary, 0, {}},
      {"in a scratch file, four threads", "4", temporary, 0, {}},
      {"in memory: no temporary folder", "4", where.path / "missing", 0, {}},
      {"in memory: the scratch file cannot grow", "4", temporary, 64 * 1024, {}},
      {"in memory: the temporary folder is a file", "4", where.path / "a.txt", 0, {}},
      {"in memory: the disk takes no more", "2", temporary, 0, {"inject=pwrite64:error=ENOSPC"}},
  };
  for (const way& w : ways) {
    if (w.file_size_limit != 0 && tool_runs_under_emulator()) continue;  // the limit would be the emulator's
    run_options options;
    if (!w.faults.empty()) {
      options.wrapper = with_faults(w.faults);
      if (options.wrapper.empty()) continue;  // strace cannot inject faults here
    }
    options.arguments = {"a.txt", "b.txt", "-j", w.jobs};
    options.environment = {{"TMPDIR", w.temporary_folder.string()}};
    options.file_size_limit = w.file_size_limit;
    const tool_run run = run_tool_in(where, options);
    EXPECT_EQ(run.exit_status, 0) << w.name;
    EXPECT_EQ(run.errors, "") << w.name;
    EXPECT_TRUE(run.console == expected) << w.name << ": the table differs";
    EXPECT_TRUE(std::filesystem::is_empty(temporary)) << w.name;
  }
}

// The rows that waited in the scratch file cannot be read back (the device fails there, through
// a library preloaded into the tool): the run ends with that failure in words, with one thread or
// several, with the report page or without, and the -o FILE and the page stay as they were.
TEST(FileModePosix, RowsThatCannotBeReadBackAreAFailureInWords) {
  if (tool_runs_under_emulator()) GTEST_SKIP() << "the library would be loaded into the emulator";
  scratch_directory where;
  where.write("a.txt", many_cases(12000));
  where.write("table.tsv", "old table\n");
  const std::filesystem::path temporary = where.path / "tmp";
  std::filesystem::create_directory(temporary);
  const std::vector<std::vector<std::string>> runs = {
      {"-j", "1", "a.txt", "-o", "table.tsv"},
      {"-j", "4", "a.txt", "-o", "table.tsv"},
      {"-j", "4", "a.txt", "-o", "table.tsv", "--report=page.html"},
  };
  for (const std::vector<std::string>& arguments : runs) {
    SCOPED_TRACE(arguments[1] + (arguments.size() > 5 ? " with the page" : ""));
    run_options options;
    options.arguments = arguments;
    // (verify_asan_link_order: the library comes before a sanitizer build's own runtime.)
    options.environment = {{"TMPDIR", temporary.string()},
                           {"LD_PRELOAD", TORNEVIX_FAULT_LIBRARY},
                           {"ASAN_OPTIONS", "verify_asan_link_order=0"}};
    const tool_run run = run_tool_in(where, options);
    EXPECT_EQ(run.exit_status, 72);
    EXPECT_EQ(run.errors,
              "tornevix: the scratch file of the table's rows: cannot read: a read or write fault of the device "
              "(failure 72)\n");
    EXPECT_TRUE(where.read("table.tsv") == "old table\n");
    EXPECT_EQ(names_in(where), (std::set<std::string>{"a.txt", "table.tsv", "tmp"}));
    EXPECT_TRUE(std::filesystem::is_empty(temporary));
  }
}

// A print-out that stalls halfway: the break ends the run at once, the old table stays whole and
// no temporary file is left.
TEST(FileModePosix, BreakWhileAFifoStallsLeavesTheOldOutputFile) {
  scratch_directory where;
  const std::string fifo = (where.path / "sweep.txt").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  where.write("table.tsv", "old table\n");
  run_options options;
  options.arguments = {"sweep.txt", "-o", "table.tsv"};
  const started_tool tool = start_tool(where, options);
  const int writer = ::open(fifo.c_str(), O_WRONLY);
  ASSERT_GE(writer, 0);
  const std::string half = many_cases(20);
  ASSERT_EQ(::write(writer, half.data(), half.size()), static_cast<ssize_t>(half.size()));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const auto sent = std::chrono::steady_clock::now();
  ::kill(tool.pid, SIGINT);
  const tool_run run = finish_tool(tool, where);
  const auto took = std::chrono::steady_clock::now() - sent;
  ::close(writer);
  EXPECT_EQ(run.signal, SIGINT);
  EXPECT_LT(took, std::chrono::seconds(1));
  EXPECT_EQ(where.read("table.tsv"), "old table\n");
  EXPECT_EQ(names_in(where), (std::set<std::string>{"sweep.txt", "table.tsv"}));
}

// A print-out that arrives slowly: after about a second the run shows its progress on standard
// error when that is a terminal, and erases it at the end; with standard error a pipe it shows
// nothing.
class SlowFifo {
 public:
  explicit SlowFifo(const scratch_directory& where) : path_((where.path / "slow.txt").string()) {
    if (::mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("no FIFO");
    writer_ = std::thread([this] {
      const int fd = ::open(path_.c_str(), O_WRONLY);
      const std::string bytes = many_cases(40);
      const std::size_t half = bytes.size() / 2;
      bool whole = ::write(fd, bytes.data(), half) == static_cast<ssize_t>(half);
      std::this_thread::sleep_for(std::chrono::milliseconds(1600));
      whole = whole &&
              ::write(fd, bytes.data() + half, bytes.size() - half) == static_cast<ssize_t>(bytes.size() - half);
      written_whole_ = whole;
      ::close(fd);
    });
  }
  ~SlowFifo() {
    if (writer_.joinable()) writer_.join();
  }
  SlowFifo(const SlowFifo&) = delete;
  SlowFifo& operator=(const SlowFifo&) = delete;
  bool finish() {
    writer_.join();
    return written_whole_;
  }

 private:
  std::string path_;
  std::thread writer_;
  bool written_whole_ = false;
};

TEST(FileModePosix, ProgressIsShownOnATerminalAndErased) {
  if (tool_runs_under_emulator()) GTEST_SKIP() << "the terminal would be the emulator's";
  scratch_directory where;
  SlowFifo fifo(where);
  const std::string screen = terminal_console_of_run(where, 80, {"slow.txt", "-o", "table.tsv"});
  EXPECT_TRUE(fifo.finish());
  // A FIFO has no size: the line tells the bytes read and the rate.
  EXPECT_NE(screen.find("\rtornevix: 0.0 MB, 0.0 MB/s\x1b[K"), std::string::npos) << screen;
  // Erased, and the run's summary after it: nothing else was shown (the terminal ends its line
  // with CR LF).
  const std::string ending = "\r\x1b[Ktornevix: 40 cases from 1 print-out, no failures, no warnings\r\n";
  ASSERT_GE(screen.size(), ending.size());
  EXPECT_EQ(screen.substr(screen.size() - ending.size()), ending) << screen;
  EXPECT_EQ(where.read("table.tsv").substr(0, 12), "SOURCE\tCASE\t");
}

// --quiet: neither the progress line nor the summary, on a terminal too.
TEST(FileModePosix, QuietShowsNeitherProgressNorSummary) {
  if (tool_runs_under_emulator()) GTEST_SKIP() << "the terminal would be the emulator's";
  scratch_directory where;
  SlowFifo fifo(where);
  const std::string screen = terminal_console_of_run(where, 80, {"--quiet", "slow.txt", "-o", "table.tsv"});
  EXPECT_TRUE(fifo.finish());
  EXPECT_EQ(screen, "");
  EXPECT_EQ(where.read("table.tsv").substr(0, 12), "SOURCE\tCASE\t");
}

// A run on a terminal ends with one line: the cases, the print-outs that gave them, the failures
// and the warnings told above it, and the files of the folders skipped as no print-out. A run that
// is refused, or whose table cannot be written, ends with its reason alone; standard error that is
// no terminal gets no summary.
TEST(FileModePosix, ARunOnATerminalEndsWithItsSummary) {
  if (tool_runs_under_emulator()) GTEST_SKIP() << "the terminal would be the emulator's";
  scratch_directory where;
  std::filesystem::create_directory(where.path / "runs");
  where.write("runs/a.txt", many_cases(3));
  where.write("runs/b.txt", many_cases(1) + "\x1A" + "left over");
  where.write("runs/c.txt", many_cases(2) + modern_case({ingredient("1", "OXIDIZER", "70")}, false));
  where.write("runs/notes.pdf", "%PDF-1.4 no print-out\n");
  where.write("runs/list.txt", "a list of the runs\n");
  where.write("one.txt", many_cases(1));
  struct summed_run {
    std::vector<std::string> arguments;
    std::string last_line;
  };
  const std::vector<summed_run> table{
      {{"-o", "t.tsv", "runs"},
       "tornevix: 6 cases from 3 print-outs, 1 failure, 1 warning; 2 files skipped (no print-out)"},
      {{"-o", "t.tsv", "one.txt"}, "tornevix: 1 case from 1 print-out, no failures, no warnings"},
      {{"-o", "t.tsv", "one.txt", "missing.txt"}, "tornevix: 1 case from 1 print-out, 1 failure, no warnings"},
      {{"-o", "t.tsv", "runs/list.txt"}, "tornevix: no cases from no print-outs, 1 failure, no warnings"},
      {{"-o", "t.tsv", "--format=xml", "one.txt"}, "tornevix: --format takes tsv, csv or jsonl, not 'xml'"},
      {{"-o", "t.tsv", "--report-x=IRON", "--report=p.html", "one.txt"},
       "tornevix: --report-x=IRON: no ingredient has that name or begins with it; the ingredients are "
       "\"OXIDIZER\", "
       "\"FUEL\""},
  };
  for (const summed_run& run : table) {
    SCOPED_TRACE(run.last_line);
    const std::string screen = terminal_console_of_run(where, 200, run.arguments);
    ASSERT_GE(screen.size(), 2u);
    EXPECT_EQ(screen.substr(screen.size() - 2), "\r\n");
    const std::size_t line_end = screen.rfind("\r\n", screen.size() - 3);
    const std::size_t start = line_end == std::string::npos ? 0 : line_end + 2;
    EXPECT_EQ(screen.substr(start, screen.size() - 2 - start), run.last_line) << screen;
  }
  run_options options;
  options.arguments = {"-o", "t.tsv", "one.txt"};
  const tool_run piped = run_tool_in(where, options);
  EXPECT_EQ(piped.exit_status, 0);
  EXPECT_EQ(piped.errors, "");
}

TEST(FileModePosix, NoProgressWhenStandardErrorIsNoTerminal) {
  scratch_directory where;
  SlowFifo fifo(where);
  run_options options;
  options.arguments = {"slow.txt", "-o", "table.tsv"};
  const tool_run run = run_tool_in(where, options);
  EXPECT_TRUE(fifo.finish());
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.console, "");
}

}  // namespace
}  // namespace tornevix::testing
