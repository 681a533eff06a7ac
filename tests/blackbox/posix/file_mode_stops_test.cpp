// A break (SIGINT), SIGTERM or SIGHUP in the file mode, wherever it comes before the commit: while
// helper threads wait on print-outs that stall, while the tool waits for a FIFO's writer, with
// the end of standard input at the same moment, while the table is written and at the commit
// itself. Each time nothing is committed (an -o FILE and a report page stay as they were, and
// nothing is left beside them) and the process ends by the signal it got.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/print_out_builder.hpp"
#include "support/run_tool.hpp"
#include "support/run_tool_posix.hpp"

namespace tornevix::testing {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A time limit, not a measure: the run is to end at once; a busy machine or a sanitizer build gets
// the rest of a second.
constexpr auto prompt_end = 1s;

// A FIFO whose writer sends some cases and then nothing more, until the test ends.
class stalled_fifo {
 public:
  stalled_fifo(const scratch_directory& where, const std::string& name) {
    const fs::path path = where.path / name;
    if (::mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("no FIFO");
    writer_ = ::open(path.c_str(), O_RDWR);  // a writer that never goes: no end of file
    const std::string some = sweep(3);
    if (writer_ < 0 || ::write(writer_, some.data(), some.size()) != static_cast<ssize_t>(some.size()))
      throw std::runtime_error("no writer for the FIFO");
  }
  stalled_fifo(const stalled_fifo&) = delete;
  stalled_fifo& operator=(const stalled_fifo&) = delete;
  ~stalled_fifo() { ::close(writer_); }

 private:
  int writer_ = -1;
};

struct stopped_run {
  tool_run run;
  std::chrono::steady_clock::duration took{};
};

// Starts the tool, sends it `signal_number` after `delay`, and waits for its end.
stopped_run stop_after(const scratch_directory& where, const run_options& options, int signal_number,
                       std::chrono::milliseconds delay) {
  const started_tool tool = start_tool(where, options);
  std::this_thread::sleep_for(delay);
  const auto sent = std::chrono::steady_clock::now();
  ::kill(tool.pid, signal_number);
  stopped_run stopped{finish_tool(tool, where)};
  stopped.took = std::chrono::steady_clock::now() - sent;
  return stopped;
}

// Several files, three of them FIFOs that stall: with -j 4 at least two are read by helper
// threads, each waiting in a read. The signal cuts every wait short.
TEST(FileModeStops, ASignalEndsTheRunWhileHelperThreadsWaitOnStalledInputs) {
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(::strsignal(signal_number));
    scratch_directory where;
    where.write("a.txt", sweep(40));
    where.write("b.txt", sweep(40));
    where.write("table.tsv", "old table\n");
    where.write("page.html", "old page\n");
    const stalled_fifo first(where, "f1.txt");
    const stalled_fifo second(where, "f2.txt");
    const stalled_fifo third(where, "f3.txt");
    const std::set<std::string> before = names_in(where.path);
    run_options options;
    options.arguments = {"-j",    "4",      "-o",     "table.tsv", "--report=page.html",
                         "a.txt", "f1.txt", "f2.txt", "f3.txt",    "b.txt"};
    const stopped_run stopped = stop_after(where, options, signal_number, 300ms);
    EXPECT_EQ(stopped.run.signal, signal_number);
    EXPECT_LT(stopped.took, prompt_end);
    EXPECT_TRUE(stopped.run.errors.empty()) << stopped.run.errors.substr(0, 300);
    EXPECT_TRUE(where.read("table.tsv") == "old table\n");
    EXPECT_TRUE(where.read("page.html") == "old page\n");
    EXPECT_EQ(names_in(where.path), before);
  }
}

// Nobody opens the FIFO for writing: the tool waits for a writer. The signal ends the wait; no
// failure is told and no heading-only table takes the old one's place.
TEST(FileModeStops, ASignalEndsTheWaitForAFifosWriter) {
  for (const char* jobs : {"1", "4"}) {
    SCOPED_TRACE(jobs);
    scratch_directory where;
    where.write("a.txt", sweep(3));
    ASSERT_EQ(::mkfifo((where.path / "nobody.txt").c_str(), 0600), 0);
    where.write("table.tsv", "old table\n");
    run_options options;
    options.arguments = {"-j", jobs, "-o", "table.tsv", "a.txt", "nobody.txt"};
    const stopped_run stopped = stop_after(where, options, SIGINT, 300ms);
    EXPECT_EQ(stopped.run.signal, SIGINT);
    EXPECT_LT(stopped.took, prompt_end);
    EXPECT_TRUE(stopped.run.errors.empty()) << stopped.run.errors.substr(0, 300);
    EXPECT_TRUE(where.read("table.tsv") == "old table\n");
    EXPECT_EQ(names_in(where.path), (std::set<std::string>{"a.txt", "nobody.txt", "table.tsv"}));
  }
}

// Standard input ends at the moment the signal comes, before any byte (as when a break ends the
// writer of the pipe too): the signal is delivered and the input's end seen together, with the
// tool stopped meanwhile. The run ends by the signal, not with failure 62 and a new table.
TEST(FileModeStops, ASignalWithTheEndOfStandardInputEndsTheRun) {
  for (const char* jobs : {"1", "4"}) {
    SCOPED_TRACE(jobs);
    scratch_directory where;
    where.write("a.txt", sweep(3));
    where.write("table.tsv", "old table\n");
    ASSERT_EQ(::mkfifo((where.path / "input").c_str(), 0600), 0);
    const int writer = ::open((where.path / "input").c_str(), O_RDWR);
    ASSERT_GE(writer, 0);
    run_options options;
    options.arguments = {"-j", jobs, "-o", "table.tsv", "a.txt", "-"};
    options.standard_input_file = "input";
    const started_tool tool = start_tool(where, options);
    std::this_thread::sleep_for(300ms);  // the tool waits in its read of standard input
    ::kill(tool.pid, SIGSTOP);
    std::this_thread::sleep_for(50ms);
    ::kill(tool.pid, SIGINT);
    ::close(writer);  // the tool's own writer end is the only one left: its read sees the end
    ::kill(tool.pid, SIGCONT);
    const tool_run run = finish_tool(tool, where);
    EXPECT_EQ(run.signal, SIGINT);
    EXPECT_EQ(run.errors, "");
    EXPECT_TRUE(where.read("table.tsv") == "old table\n");
    EXPECT_EQ(names_in(where.path), (std::set<std::string>{"a.txt", "input", "table.tsv"}));
  }
}

// The signal arrives while the table is written (with its third write: the heading, then a write
// a stretch of 256 rows), while the page is written (the tenth write: the heading and the eight
// stretches of 2,000 rows come first), and at the commit, as the table and then the page are made
// durable (the first and the second fsync): strace delivers it as the tool enters the call, so
// that it falls there for sure. Nothing is committed.
TEST(FileModeStops, ASignalWhileTheTableIsWrittenOrAtTheCommitCommitsNothing) {
  struct moment {
    const char* what;
    std::vector<std::string> faults;
  };
  const moment moments[] = {
      {"while the table is written", {"trace=write", "inject=write:signal=SIGTERM:when=3"}},
      {"while the page is written", {"trace=write", "inject=write:signal=SIGTERM:when=10"}},
      {"at the commit, the table made durable", {"trace=fsync", "inject=fsync:signal=SIGTERM:when=1"}},
      {"at the commit, the page made durable", {"trace=fsync", "inject=fsync:signal=SIGTERM:when=2"}},
  };
  for (const moment& m : moments) {
    SCOPED_TRACE(m.what);
    run_options options;
    options.wrapper = with_faults(m.faults);
    if (options.wrapper.empty()) GTEST_SKIP() << "strace cannot deliver signals here";
    scratch_directory where;
    where.write("a.txt", sweep(2000));  // several stretches of rows, so several writes
    where.write("table.tsv", "old table\n");
    where.write("page.html", "old page\n");
    options.arguments = {"-j", "2", "-o", "table.tsv", "--report=page.html", "a.txt"};
    const tool_run run = run_tool_in(where, options);
    EXPECT_EQ(run.signal, SIGTERM) << "status " << run.exit_status;
    EXPECT_TRUE(run.errors.empty()) << run.errors.substr(0, 300);
    EXPECT_TRUE(where.read("table.tsv") == "old table\n");
    EXPECT_TRUE(where.read("page.html") == "old page\n");
    EXPECT_EQ(names_in(where.path), (std::set<std::string>{"a.txt", "page.html", "table.tsv"}));
  }
}

}  // namespace
}  // namespace tornevix::testing
