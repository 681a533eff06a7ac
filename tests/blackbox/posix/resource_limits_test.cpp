// The file mode under the process's limits: the open-file limit (ulimit -n), the memory it may
// map (ulimit -v) and the threads its user may have. A limit never changes the table: the tool
// opens no more files at a time than the limit leaves room for and goes on with the threads it
// gets; and where memory runs out, the run ends with failure 7 in words (never by a signal),
// leaving an -o FILE as it was.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/print_out_builder.hpp"
#include "support/run_tool.hpp"
#include "support/run_tool_posix.hpp"
#include "support/varied_print_outs.hpp"

namespace tornevix::testing {
namespace {

// Case k of a sweep: its oxidizer's amount tells the rows apart.
std::string sweep_case(int k) {
  return modern_case({ingredient("1", "OXIDIZER", std::to_string(50 + k % 40)), ingredient("2", "FUEL", "30")});
}

std::string sweep(int first, int cases) {
  std::string bytes;
  for (int k = first; k < first + cases; ++k) bytes += sweep_case(k);
  return bytes;
}

tool_run run_with(const scratch_directory& where, std::vector<std::string> arguments, run_options options = {}) {
  options.arguments = std::move(arguments);
  return run_tool_in(where, options);
}

// 9,999 files, each of its own, read with the open-file limit far below their number and -j at
// and beyond it: the table is the one a run without a limit gives, every time.
TEST(ResourceLimits, TheOpenFileLimitNeverChangesTheTable) {
  if (tool_runs_under_emulator()) GTEST_SKIP() << "the limit would be the emulator's";
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer's runtime opens a pipe of its own for each check of an object's type, on every
  // thread: under limits this tight it runs out of descriptors itself and reports false faults.
  GTEST_SKIP() << "the sanitizer needs descriptors beyond the tool's";
#endif
  scratch_directory where;
  std::vector<std::string> names;
  for (int f = 1; f <= 9999; ++f) {
    names.push_back('f' + std::to_string(f) + ".txt");
    where.write(names.back(), sweep(f, 1 + f % 3));
  }
  const tool_run unlimited = run_with(where, names);
  ASSERT_EQ(unlimited.exit_status, 0) << unlimited.errors.substr(0, 500);
  ASSERT_EQ(unlimited.errors, "");
  for (const int limit : {64, 20}) {
    for (const char* jobs : {"1", "4", "64", "256"}) {
      SCOPED_TRACE("ulimit -n " + std::to_string(limit) + ", -j " + jobs);
      std::vector<std::string> arguments{"-j", jobs};
      arguments.insert(arguments.end(), names.begin(), names.end());
      run_options limited;
      limited.open_file_limit = limit;
      const tool_run run = run_with(where, arguments, limited);
      EXPECT_EQ(run.exit_status, 0);
      EXPECT_EQ(run.errors.substr(0, 500), "");
      EXPECT_TRUE(run.console == unlimited.console) << "the table differs";
    }
  }
}

// A folder of more rows than are kept in memory, read with room under the open-file limit for
// one print-out only beside the run's own files (ulimit -n 7 with -o: the standard three, the
// signal pipe's two and the table's new file), or for a little more, with the page or without:
// the scratch file of the rows never takes the descriptor the print-outs need, and the table and
// the page are those of a run without a limit.
TEST(ResourceLimits, TheScratchFileNeverTakesTheLastDescriptor) {
  if (tool_runs_under_emulator()) GTEST_SKIP() << "the limit would be the emulator's";
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer needs descriptors beyond the tool's";
#endif
  scratch_directory where;
  std::filesystem::create_directories(where.path / "runs");
  for (int f = 1; f <= 60; ++f) where.write("runs/f" + std::to_string(f) + ".txt", sweep(f, 200));
  const std::filesystem::path temporary = where.path / "tmp";
  std::filesystem::create_directory(temporary);
  run_options unlimited;
  unlimited.environment = {{"TMPDIR", temporary.string()}};
  const tool_run whole = run_with(where, {"runs", "-o", "whole.tsv", "--report=whole.html"}, unlimited);
  ASSERT_EQ(whole.exit_status, 0) << whole.errors;
  const std::string table = where.read("whole.tsv");
  const std::string page = where.read("whole.html");
  for (const bool with_page : {false, true}) {
    for (const int limit : {7, 8, 9}) {
      for (const char* jobs : {"1", "4"}) {
        SCOPED_TRACE("ulimit -n " + std::to_string(limit) + ", -j " + jobs + (with_page ? ", the page" : ""));
        std::vector<std::string> arguments{"-j", jobs, "runs", "-o", "table.tsv"};
        if (with_page) arguments.push_back("--report=page.html");
        run_options limited = unlimited;
        limited.open_file_limit = with_page ? limit + 1 : limit;
        const tool_run run = run_with(where, arguments, limited);
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(run.errors.substr(0, 500), "");
        EXPECT_TRUE(where.read("table.tsv") == table) << "the table differs";
        if (with_page) {
          EXPECT_TRUE(where.read("page.html") == page) << "the page differs";
        }
        EXPECT_EQ(names_in(temporary), std::set<std::string>{});
      }
    }
  }
  // The rows go to the scratch file wherever the limit leaves it a descriptor, and only there:
  // read back from a device that fails (through a library preloaded into the tool), they are a
  // failure in words with room for two files, and never met with room for one.
  for (const int limit : {7, 8}) {
    SCOPED_TRACE("ulimit -n " + std::to_string(limit) + ", reads of the scratch file failing");
    run_options failing = unlimited;
    failing.open_file_limit = limit;
    failing.environment.emplace_back("LD_PRELOAD", TORNEVIX_FAULT_LIBRARY);
    const tool_run run = run_with(where, {"-j", "1", "runs", "-o", "table.tsv"}, failing);
    EXPECT_EQ(run.exit_status, limit == 7 ? 0 : 72);
    EXPECT_EQ(run.errors, limit == 7
                              ? ""
                              : "tornevix: the scratch file of the table's rows: cannot read: a read or write "
                                "fault of the device (failure 72)\n");
  }
}

// Fewer threads than -j asks: the system gives none beyond the first (user nobody may have one
// process), or two and then no more (the third start fails): the tool goes on with those it has,
// and the table is that of one thread.
TEST(ResourceLimits, FewerThreadsThanAskedGiveTheSameTable) {
  if (tool_runs_under_emulator()) GTEST_SKIP() << "the threads would be the emulator's";
  scratch_directory where;
  open_to_everyone(where);
  where.write("a.txt", sweep(0, 3000));  // larger than a batch: read in batches on the threads
  where.write("b.txt", sweep(7, 40));
  where.write("c.txt", sweep(3, 2500));
  const tool_run one = run_with(where, {"-j", "1", "a.txt", "b.txt", "c.txt"});
  ASSERT_EQ(one.exit_status, 0);

  if (::geteuid() == 0) {
    run_options one_process;
    one_process.unprivileged = true;
    one_process.process_limit = 1;
    // (A sanitizer build's leak check needs a thread of its own at the end: it is left out.)
    one_process.environment = {{"ASAN_OPTIONS", "detect_leaks=0"}};
    const tool_run run = run_with(where, {"-j", "8", "a.txt", "b.txt", "c.txt"}, one_process);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_TRUE(run.console == one.console) << "the table differs with no thread beyond the first";
  }
  run_options two_threads;
  two_threads.wrapper = with_faults(
      {"trace=clone,clone3", "inject=clone3:error=EAGAIN:when=3+", "inject=clone:error=EAGAIN:when=3+"});
  if (!two_threads.wrapper.empty()) {
    const tool_run run = run_with(where, {"-j", "8", "a.txt", "b.txt", "c.txt"}, two_threads);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_TRUE(run.console == one.console) << "the table differs with two threads of the eight asked";
  }
}

// Runs under a range of memory limits, with rows beyond what is kept in memory, the scratch file
// for them made impossible (a TMPDIR that does not exist) or not, with --report (which holds every
// row in memory) or not, and -j 1 or many. Each run either ends normally with the whole table, or
// with failure 7 in words and the old -o FILE as it was; where memory is so short that even the
// loader gives up, it ends with the loader's 127. Never a signal, never another failure.
TEST(ResourceLimits, RunningOutOfMemoryIsFailure7InWords) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer maps far more memory than any of these limits";
#endif
  if (tool_runs_under_emulator()) GTEST_SKIP() << "the limit would be the emulator's";
  scratch_directory where;
  where.write("a.txt", sweep(0, 9000));
  where.write("b.txt", sweep(5, 9000));
  const std::filesystem::path temporary = where.path / "tmp";
  std::filesystem::create_directory(temporary);

  struct way {
    const char* name;
    std::vector<std::string> arguments;
    std::filesystem::path temporary_folder;
  };
  const std::vector<way> ways = {
      {"a scratch file, many threads", {"-j", "16", "a.txt", "b.txt"}, temporary},
      {"no scratch file, many threads", {"-j", "16", "a.txt", "b.txt"}, where.path / "missing"},
      {"no scratch file, one thread", {"-j", "1", "a.txt", "b.txt"}, where.path / "missing"},
      {"the report page", {"-j", "4", "--report=page.html", "a.txt", "b.txt"}, temporary},
  };
  for (const way& w : ways) {
    SCOPED_TRACE(w.name);
    std::vector<std::string> arguments = w.arguments;
    arguments.insert(arguments.end(), {"-o", "table.tsv"});
    run_options unlimited;
    unlimited.environment = {{"TMPDIR", w.temporary_folder.string()}};
    ASSERT_EQ(run_with(where, arguments, unlimited).exit_status, 0);
    const std::string whole = where.read("table.tsv");
    int short_of_memory = 0;
    int whole_runs = 0;
    for (long megabytes = 8; megabytes <= 64; megabytes += 4) {
      SCOPED_TRACE("ulimit -v " + std::to_string(megabytes * 1024));
      where.write("table.tsv", "old table\n");
      std::filesystem::remove(where.path / "page.html");
      run_options limited = unlimited;
      limited.address_space_limit = megabytes * 1024 * 1024;
      const tool_run run = run_with(where, arguments, limited);
      EXPECT_EQ(run.signal, 0);
      if (run.exit_status == 127) continue;  // the loader found no room for the libraries
      if (run.exit_status == 0) {
        ++whole_runs;
        EXPECT_EQ(run.errors, "");
        EXPECT_TRUE(where.read("table.tsv") == whole) << "the table differs";
        continue;
      }
      ++short_of_memory;
      EXPECT_EQ(run.exit_status, 7);
      // Failure 7 is told for the run, or for each print-out that could not be read whole (its
      // rows before stay in the table).
      const std::string run_failed = "tornevix: not enough memory (failure 7)\n";
      const std::set<std::string> told = {run_failed, "tornevix: a.txt: not enough memory (failure 7)\n",
                                          "tornevix: b.txt: not enough memory (failure 7)\n"};
      EXPECT_FALSE(run.errors.empty());
      for (std::size_t at = 0; at < run.errors.size();) {
        const std::size_t end = run.errors.find('\n', at);
        const std::string line = run.errors.substr(at, end == std::string::npos ? end : end + 1 - at);
        EXPECT_EQ(told.count(line), 1u) << line;
        at = end == std::string::npos ? run.errors.size() : end + 1;
      }
      if (run.errors.find(run_failed) != std::string::npos) {
        EXPECT_TRUE(where.read("table.tsv") == "old table\n") << run.errors;
        EXPECT_FALSE(where.exists("page.html"));
      }
      EXPECT_EQ(names_in(temporary), std::set<std::string>{});
    }
    EXPECT_GT(short_of_memory, 0) << "no limit was short of memory";
    EXPECT_GT(whole_runs, 0) << "no limit let the run end normally";
  }
}

// The least memory (ulimit -v, in MiB, to the nearest one) in which the run ends normally.
long least_memory(const scratch_directory& where, const std::vector<std::string>& arguments) {
  long short_of = 4;  // too little
  long enough = 1024;
  while (enough - short_of > 1) {
    const long middle = short_of + (enough - short_of) / 2;
    run_options limited;
    limited.address_space_limit = middle * 1024 * 1024;
    (run_with(where, arguments, limited).exit_status == 0 ? enough : short_of) = middle;
  }
  return enough;
}

// The report page is built from every row, and takes little beyond them: 20,000 rows of the modern
// layout with every column group need no more memory with the page than without it, beyond 376
// bytes a row (the row and its motor values, 8 bytes of it for the sweeps) and 16 MiB (the page,
// the extras of the 2,000 rows its table shows, a stretch of rows). Holding every row's extras
// (about a kilobyte each, as the page once did) needs some 24 MiB more than that allows.
TEST(ResourceLimits, TheReportPageTakesLittleMemoryBeyondItsRows) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer maps far more memory than the rows take";
#endif
  if (tool_runs_under_emulator()) GTEST_SKIP() << "the limit would be the emulator's";
  scratch_directory where;
  std::ifstream in(std::filesystem::path(TORNEVIX_FIXTURES_DIR) / "modern" / "published" / "02 KNSB.txt",
                   std::ios::binary);
  const std::string one{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  constexpr long rows = 20000;
  std::string many;
  for (long copy = 0; copy < rows; ++copy) many += one;
  where.write("many.txt", many);
  const long table_alone = least_memory(where, {"-j1", "--columns=all", "-o", "table.tsv", "many.txt"});
  const long with_page =
      least_memory(where, {"-j1", "--columns=all", "--report=page.html", "-o", "table.tsv", "many.txt"});
  EXPECT_LE(with_page, table_alone + (rows * 376 >> 20) + 16)
      << "the table alone needs " << table_alone << " MiB";
}

const std::string memory_ran_out = "not enough memory (failure 7)";
const std::string run_ran_out_of_memory = "tornevix: " + memory_ran_out;

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

std::vector<std::string> fields_of(const std::string& line) {
  std::vector<std::string> fields;
  for (std::size_t at = 0;;) {
    const std::size_t tab = line.find('\t', at);
    fields.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
    if (tab == std::string::npos) return fields;
    at = tab + 1;
  }
}

// Each row of a TSV table as the fields it fills, under their headings: the same whatever order
// the columns come in, and whatever columns the other rows add.
std::set<std::map<std::string, std::string>> filled_rows(const std::string& tsv) {
  const std::vector<std::string> lines = lines_of(tsv);
  std::set<std::map<std::string, std::string>> rows;
  if (lines.empty()) return rows;
  // A heading met again (an ingredient twice in a case) is told apart by its count.
  std::vector<std::string> headings = fields_of(lines.front());
  std::map<std::string, int> met;
  for (std::string& heading : headings) heading += " #" + std::to_string(++met[heading]);
  for (std::size_t l = 1; l < lines.size(); ++l) {
    const std::vector<std::string> fields = fields_of(lines[l]);
    EXPECT_EQ(fields.size(), headings.size()) << lines[l];
    std::map<std::string, std::string> row;
    for (std::size_t f = 0; f < fields.size() && f < headings.size(); ++f)
      if (!fields[f].empty()) row[headings[f]] = fields[f];
    rows.insert(row);
  }
  return rows;
}

// What a run that memory ran out for left: failure 7 in words and nothing else, for the run (then
// the table and the page stay as they were) or for print-outs (the rows read before are in the
// table, each as a run with all the memory it needs writes it). `whole` is such a run's table.
void expect_memory_ran_out(const tool_run& run, const scratch_directory& where, const std::string& table,
                           const std::string& page, const std::string& whole) {
  EXPECT_EQ(run.exit_status, 7) << run.errors.substr(0, 500);
  EXPECT_FALSE(run.errors.empty());
  bool for_the_run = false;
  for (const std::string& line : lines_of(run.errors)) {
    // The motor group's count of the cases it warns of, of the rows that were read.
    if (line.find(" cases have warnings in the WARNINGS column") != std::string::npos) continue;
    const bool in_words =
        line.size() > memory_ran_out.size() && line.rfind("tornevix: ", 0) == 0 &&
        line.compare(line.size() - memory_ran_out.size(), memory_ran_out.size(), memory_ran_out) == 0;
    EXPECT_TRUE(in_words) << line;
    for_the_run = for_the_run || line == run_ran_out_of_memory;
  }
  if (for_the_run) {
    EXPECT_EQ(where.read(table), "old table\n");
    EXPECT_FALSE(where.exists(page));
    return;
  }
  const std::set<std::map<std::string, std::string>> all = filled_rows(whole);
  for (const std::map<std::string, std::string>& row : filled_rows(where.read(table)))
    EXPECT_EQ(all.count(row), 1u) << "a row that a whole run does not have";
}

// A folder of 5,000 one-case print-outs with every group and the report page, under a sweep of
// memory limits, with 16 threads and with one: more rows than memory keeps (the others go to the
// scratch file), and a thousand print-outs read at once, so that memory runs out in the readers
// of many files at the same moment, in the batches' and the stretches' workers, the merge, the
// table's writing or the page. Each run ends normally with the whole table and page, or with
// failure 7 in words (see expect_memory_ran_out); never by a signal, never another failure.
TEST(ResourceLimits, RunningOutOfMemoryOverALargeFolderIsFailure7InWords) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer maps far more memory than any of these limits";
#endif
  if (tool_runs_under_emulator()) GTEST_SKIP() << "the limit would be the emulator's";
  scratch_directory where;
  std::filesystem::create_directory(where.path / "runs");
  const std::string knsb = published_bytes(published_knsb);
  for (unsigned f = 0; f < 5000; ++f)
    where.write("runs/r" + std::to_string(10000 + f) + ".txt", varied_case(knsb, f));
  const std::filesystem::path temporary = where.path / "tmp";
  std::filesystem::create_directory(temporary);
  run_options unlimited;
  unlimited.environment = {{"TMPDIR", temporary.string()}};

  struct way {
    const char* jobs;
    long least_megabytes;
    long most_megabytes;
    long step;
  };
  // With 16 threads, each thread's stack and the allocator's arenas take much of the room.
  for (const way w : {way{"16", 40, 760, 40}, way{"1", 16, 72, 8}}) {
    SCOPED_TRACE(std::string("-j ") + w.jobs);
    unlimited.arguments = {"-j", w.jobs, "--columns=all", "--report=page.html", "-o", "table.tsv", "runs"};
    const tool_run unlimited_run = run_tool_in(where, unlimited);
    ASSERT_EQ(unlimited_run.exit_status, 0);
    const std::string whole = where.read("table.tsv");
    const std::string whole_page = where.read("page.html");
    int short_of_memory = 0;
    int whole_runs = 0;
    for (long megabytes = w.least_megabytes; megabytes <= w.most_megabytes; megabytes += w.step) {
      SCOPED_TRACE("ulimit -v " + std::to_string(megabytes * 1024));
      where.write("table.tsv", "old table\n");
      std::filesystem::remove(where.path / "page.html");
      run_options limited = unlimited;
      limited.address_space_limit = megabytes * 1024 * 1024;
      const tool_run run = run_tool_in(where, limited);
      EXPECT_EQ(run.signal, 0);
      if (run.exit_status == 127) continue;  // the loader found no room for the libraries
      if (run.exit_status == 0) {
        ++whole_runs;
        EXPECT_EQ(run.errors, unlimited_run.errors);
        EXPECT_TRUE(where.read("table.tsv") == whole) << "the table differs";
        EXPECT_TRUE(where.read("page.html") == whole_page) << "the page differs";
      } else {
        ++short_of_memory;
        expect_memory_ran_out(run, where, "table.tsv", "page.html", whole);
      }
      EXPECT_EQ(names_in(temporary), std::set<std::string>{});
      std::set<std::string> left = names_in(where);
      left.erase("page.html");
      EXPECT_EQ(left, (std::set<std::string>{"runs", "table.tsv", "tmp"}));
    }
    EXPECT_GT(short_of_memory, 0) << "no limit was short of memory";
    EXPECT_GT(whole_runs, 0) << "no limit let the run end normally";
  }
}

// Memory that runs out at one allocation, for every allocation of a run (through a library
// preloaded into the tool): in the reading of a case and of its extras, one print-out at a time or
// in batches on the workers, in the rows put in the scratch file (the tool's build that keeps 4
// rows in memory) and read back, the merge, the table and the page. On one thread the allocations
// come in the same order each time, so that every one of them fails once; on two, nearly so. Each
// run ends normally with the whole table and page, or with failure 7 in words, and a table it
// writes holds no row but those a whole run has: a case's row never goes without its extras.
TEST(ResourceLimits, MemoryRunningOutAtAnyAllocationIsFailure7InWords) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer allocates the tool's memory itself";
#endif
  if (tool_runs_under_emulator()) GTEST_SKIP() << "the library would be loaded into the emulator";
  scratch_directory where;
  where.write("a.txt", varied_cases(published_knsb, 0, 2));
  where.write("b.txt", varied_cases(published_silroc, 2, 1) + varied_cases(published_starter, 3, 1));
  const auto options_for = [](const char* jobs, const std::string& suffix) {
    run_options options;
    options.few_rows_in_memory = true;
    options.arguments = {
        "-j",    jobs,   "--columns=all", "--report=page" + suffix + ".html", "-o", "table" + suffix + ".tsv",
        "a.txt", "b.txt"};
    options.environment = {{"LD_PRELOAD", TORNEVIX_ALLOCATION_FAULT_LIBRARY}};
    return options;
  };
  for (const char* jobs : {"1", "2"}) {
    SCOPED_TRACE(std::string("-j ") + jobs);
    run_options counted = options_for(jobs, "");
    counted.environment.emplace_back("ALLOCATION_COUNT_FILE", (where.path / "allocations").string());
    const tool_run counted_run = run_tool_in(where, counted);
    ASSERT_EQ(counted_run.exit_status, 0);
    const long allocations = std::stol(where.read("allocations"));
    const std::string whole = where.read("table.tsv");
    const std::string whole_page = where.read("page.html");
    ASSERT_GT(allocations, 100);

    // Eight runs at a time, each with outputs of its own.
    constexpr long at_once = 8;
    int short_of_memory = 0;
    for (long first = 0; first < allocations; first += at_once) {
      std::vector<started_tool> started;
      for (long n = first; n < std::min(first + at_once, allocations); ++n) {
        const std::string suffix = std::to_string(n);
        where.write("table" + suffix + ".tsv", "old table\n");
        run_options options = options_for(jobs, suffix);
        options.environment.emplace_back("ALLOCATION_FAULT_AT", suffix);
        started.push_back(start_tool(where, options));
      }
      for (std::size_t r = 0; r < started.size(); ++r) {
        const std::string suffix = std::to_string(first + static_cast<long>(r));
        SCOPED_TRACE("allocation " + suffix + " fails");
        const tool_run run = finish_tool(started[r], where);
        EXPECT_EQ(run.signal, 0);
        if (run.exit_status == 0) {
          EXPECT_EQ(run.errors, counted_run.errors);
          EXPECT_TRUE(where.read("table" + suffix + ".tsv") == whole) << "the table differs";
          EXPECT_TRUE(where.read("page" + suffix + ".html") == whole_page) << "the page differs";
        } else {
          ++short_of_memory;
          expect_memory_ran_out(run, where, "table" + suffix + ".tsv", "page" + suffix + ".html", whole);
        }
        std::filesystem::remove(where.path / ("table" + suffix + ".tsv"));
        std::filesystem::remove(where.path / ("page" + suffix + ".html"));
      }
      if (::testing::Test::HasFailure()) return;  // one failing allocation tells enough
    }
    EXPECT_GT(short_of_memory, allocations / 2);
    EXPECT_EQ(names_in(where),
              (std::set<std::string>{"a.txt", "allocations", "b.txt", "page.html", "table.tsv"}));
  }
}

// No memory for the name of the scratch file's folder when the rows go there (every allocation of
// that name's length fails, through the library): they stay in memory, as when no scratch file
// can be made, and the table and the page are whole.
TEST(ResourceLimits, NoMemoryToMakeTheScratchFileKeepsTheRowsInMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer allocates the tool's memory itself";
#endif
  if (tool_runs_under_emulator()) GTEST_SKIP() << "the library would be loaded into the emulator";
  scratch_directory where;
  where.write("a.txt", varied_cases(published_knsb, 0, 12));
  where.write("b.txt", varied_cases(published_silroc, 12, 12));
  // A folder whose name is 1,020 bytes long: no other allocation of the run is of its length.
  constexpr std::size_t name_length = 1020;
  std::filesystem::path temporary = where.path;
  while (temporary.string().size() + 201 < name_length) temporary /= std::string(200, 'd');
  temporary /= std::string(name_length - temporary.string().size() - 1, 't');
  std::filesystem::create_directories(temporary);
  ASSERT_EQ(temporary.string().size(), name_length);
  for (const char* jobs : {"1", "4"}) {
    SCOPED_TRACE(std::string("-j ") + jobs);
    run_options options;
    options.few_rows_in_memory = true;
    options.arguments = {"-j", jobs, "--columns=all", "--report=page.html", "a.txt", "b.txt"};
    options.environment = {{"TMPDIR", temporary.string()}};
    const tool_run spilled = run_tool_in(where, options);
    ASSERT_EQ(spilled.exit_status, 0);
    const std::string page = where.read("page.html");
    options.environment.insert(options.environment.end(),
                               {{"LD_PRELOAD", TORNEVIX_ALLOCATION_FAULT_LIBRARY},
                                {"ALLOCATION_FAULT_SIZE", std::to_string(name_length + 1)}});
    const tool_run run = run_tool_in(where, options);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.errors, spilled.errors);
    EXPECT_TRUE(run.console == spilled.console) << "the table differs";
    EXPECT_TRUE(where.read("page.html") == page) << "the page differs";
    EXPECT_EQ(names_in(temporary), std::set<std::string>{});
  }
}

}  // namespace
}  // namespace tornevix::testing
