// A print-out that changes while the tool reads it, changed for real by a library preloaded into
// the tool at a read of its own (tests/support/changing_print_out.cpp), so that no test depends on
// timing: a file cut short is read as far as it goes and told with failure 62 at every -j, in
// bounded time; a file that grows is read to the size it had when it was opened.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/print_out_builder.hpp"
#include "support/run_tool.hpp"
#include "support/text_forms.hpp"

namespace tornevix::testing {
namespace {

std::string example_print_out() {
  std::ifstream in(std::filesystem::path(TORNEVIX_EXAMPLES_DIR) / "PRINT.TXT", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Classic case blocks repeated past `size` bytes, the first one's species running on past the
// first 64 KiB when `late` (its layout is then found by a search that reads on, and the file read
// again from its start).
std::string classic_print_out(std::size_t size, bool late) {
  const std::string example = example_print_out();
  const std::size_t first_line_end = example.find("\r\n") + 2;
  const std::string blocks = example.substr(first_line_end);
  std::string bytes = example;
  if (late) {
    std::string species;
    for (int line = 0; line < 4000; ++line) species += " SPECIES " + std::to_string(line) + " CO 0.1 CO2 0.2\r\n";
    bytes.insert(bytes.find("THE MOL"), species);
  }
  while (bytes.size() < size) bytes += blocks;
  return bytes;
}

// 3000 lines of notes before the first case of the modern layout: no marker in the first 64 KiB.
std::string notes_before_the_first_case() {
  std::string lines;
  for (int line = 1; line <= 3000; ++line)
    lines += "note line " + std::to_string(line) + " before the first case\n";
  return lines;
}

// The modern layout ending in a case that runs on over 3 MB of product lines (more than two batches)
// before its performance block: its reading goes on past the next batch, in one pass to the end.
std::string modern_ending_in_a_long_case() {
  std::string long_case = modern_case({ingredient("1", "OXIDIZER", "99"), ingredient("2", "FUEL", "1")});
  std::string products;
  while (products.size() < std::size_t{3} * 1024 * 1024)
    products += " 1,216682e+000 H2O       2,0e-003 CO        1,0e-003 CO2       1,0e-004 N2\r\n";
  long_case.insert(long_case.find(" *** PERFORMANCE"), products);
  return sweep(2000) + long_case;
}

// The classic layout ending in a case whose species run on over 5 MB: more than the batches read
// ahead at -j 3, which leave the rest of the file to the reading of that case.
std::string classic_ending_in_a_long_case() {
  const std::string example = example_print_out();
  const std::string blocks = example.substr(example.find("\r\n") + 2);
  std::string species;
  while (species.size() < std::size_t{5} * 1024 * 1024) species += " SPECIES CO 0.1 CO2 0.2 H2O 0.3 N2 0.4\r\n";
  std::string last = blocks;
  last.insert(last.find("THE MOL"), species);
  return classic_print_out(std::size_t{1024} * 1024, false) + last;
}

// A print-out, how the tool is given it, and how a test changes it.
struct changed_print_out {
  const char* what;
  std::string bytes;
  bool from_standard_input = false;
  std::size_t cut_at = 0;  // where it is cut short; 0: it is only grown
  bool grown = true;       // grown too (one of each way of reading it)
  // Whether the run gets to the cut; when not (a 1Ah byte or a failure ends the data before it),
  // the run is that of the file left whole.
  bool cut_met = true;
};

// Where a case's heading line begins, at or after `from`.
std::size_t heading_from(const std::string& bytes, std::size_t from) {
  return bytes.find("        Code  NAME", from);
}

// The print-outs of the tests, each of 2 to 4 MB: many batches of 512 KiB.
std::vector<changed_print_out> print_outs() {
  const std::string modern = sweep(7000);
  const std::string classic = classic_print_out(std::size_t{2} * 1024 * 1024, false);
  const std::string late_modern = notes_before_the_first_case() + sweep(5000);
  const std::string late_classic = classic_print_out(std::size_t{2} * 1024 * 1024, true);
  const std::string long_modern = modern_ending_in_a_long_case();
  const std::string long_classic = classic_ending_in_a_long_case();
  std::string marked = modern;
  const std::size_t mark = heading_from(marked, marked.size() / 2);
  marked[mark] = '\x1a';
  // Its UTF-16 form: each character two bytes, so that a cut at an even offset leaves UTF-16 whole.
  const std::string wide = utf16_file_of(sweep(3000), true);
  std::string overflowing = classic;
  overflowing.replace(overflowing.find("0.06420", overflowing.size() / 4), 7, "9.9E+99");
  return {
      {"the modern layout, cut inside a case halfway", modern, false,
       heading_from(modern, modern.size() / 2) + 300},
      {"the modern layout, cut where a case begins", modern, false, heading_from(modern, modern.size() * 3 / 5),
       false},
      {"the modern layout, cut in its first block", modern, false, heading_from(modern, 40000) + 123, false},
      {"the modern layout, cut near its end", modern, false, modern.size() - 1000, false},
      {"the modern layout on standard input", modern, true, heading_from(modern, modern.size() / 3) + 450},
      {"the modern layout found past its first 64 KiB", late_modern, false,
       heading_from(late_modern, late_modern.size() / 2) + 200},
      {"the modern layout ending in a case longer than two batches", long_modern, false,
       long_modern.size() - 200000},
      {"the modern layout in UTF-16, cut inside a case", wide, false, (wide.size() / 2 + 600) & ~std::size_t{1}},
      {"the classic layout, cut inside a case", classic, false, classic.size() / 2 + 777},
      {"the classic layout found past its first 64 KiB", late_classic, false, late_classic.size() * 2 / 3 + 55},
      {"the classic layout ending in a case longer than two batches", long_classic, false,
       long_classic.size() - 300000},
      // The bytes after it that are not read are counted up to the size the file had.
      {"a 1Ah byte before the cut", marked, false, mark + 100, false, false},
      {"a classic failure before the cut", overflowing, false, overflowing.size() * 3 / 4, false, false},
      // The search for the layout reads to its end: the cases written on after it are not found.
      {"no case, only notes", notes_before_the_first_case(), false, 0},
  };
}

const std::string print_out_name = "run 7.txt";

// The tool on `print_out` in `where` at -j `jobs`, the preloaded library changing it as
// `change` asks; killed if it runs on past a minute (a run takes a second or two), so that one
// that never ends fails instead of hanging the test.
tool_run run_changing(const scratch_directory& where, const changed_print_out& print_out, const char* jobs,
                      std::vector<std::pair<std::string, std::string>> change) {
  run_options options;
  options.wrapper = {"timeout", "-s", "KILL", "60"};
  if (print_out.from_standard_input) {
    options.arguments = {"-", "-j", jobs};
    options.standard_input_file = print_out_name;
  } else {
    options.arguments = {print_out_name, "-j", jobs};
  }
  // (verify_asan_link_order: the library comes before a sanitizer build's own runtime.)
  options.environment = {{"LD_PRELOAD", TORNEVIX_CHANGING_PRINT_OUT_LIBRARY},
                         {"ASAN_OPTIONS", "verify_asan_link_order=0"},
                         {"TORNEVIX_CHANGED_FILE", (where.path / print_out_name).string()}};
  options.environment.insert(options.environment.end(), change.begin(), change.end());
  return run_tool_in(where, options);
}

// The tool on the same bytes left unchanged, at -j 1.
tool_run run_unchanged(const std::string& bytes, bool from_standard_input) {
  scratch_directory where;
  where.write(print_out_name, bytes);
  run_options options;
  if (from_standard_input) {
    options.arguments = {"-", "-j", "1"};
    options.standard_input_file = print_out_name;
  } else {
    options.arguments = {print_out_name, "-j", "1"};
  }
  return run_tool_in(where, options);
}

// The file is cut short after the tool took its size, at the first read that would reach past the
// cut (before its first read, or in the middle of its batches): at every -j the run ends, with
// the table and messages of a file that held the bytes before the cut (a case it cuts in two is
// told as broken), then the cut told in words with its offset and the size the file had (failure
// 62). A run that never ends (the batches
// waiting for the bytes the size promised) is killed and fails.
TEST(ChangingPrintOut, AFileCutShortWhileItIsReadIsFailure62AtEveryJ) {
  if (tool_runs_under_emulator()) GTEST_SKIP() << "the library would be loaded into the emulator";
  for (const changed_print_out& print_out : print_outs()) {
    if (print_out.cut_at == 0) continue;
    SCOPED_TRACE(print_out.what);
    const std::string seen = print_out.cut_met ? print_out.bytes.substr(0, print_out.cut_at) : print_out.bytes;
    const tool_run expected = run_unchanged(seen, print_out.from_standard_input);
    const std::string shown_name = print_out.from_standard_input ? "-" : print_out_name;
    std::string expected_errors = expected.errors;
    if (print_out.cut_met)
      expected_errors += "tornevix: " + shown_name + ": the file shrank while it was read: it ended after " +
                         std::to_string(print_out.cut_at) + " of the " + std::to_string(print_out.bytes.size()) +
                         " bytes it held when it was opened (failure 62)\n";
    // The first failure's number: a case the cut broke, or the cut.
    const int expected_status = expected.exit_status != 0 || !print_out.cut_met ? expected.exit_status : 62;
    ASSERT_GT(expected.console.size(), std::size_t{1000}) << expected.errors;
    for (const char* jobs : {"1", "3", "8"}) {
      scratch_directory where;
      where.write(print_out_name, print_out.bytes);
      const tool_run run =
          run_changing(where, print_out, jobs, {{"TORNEVIX_SHRINK_TO", std::to_string(print_out.cut_at)}});
      // (Where the data end before the cut, only the batches read ahead get to it.)
      if (print_out.cut_met || std::string(jobs) == "8") {
        EXPECT_EQ(std::filesystem::file_size(where.path / print_out_name), print_out.cut_at) << "not cut";
      }
      EXPECT_EQ(run.signal, 0) << "-j " << jobs << ": the run did not end";
      EXPECT_EQ(run.exit_status, expected_status) << "-j " << jobs;
      EXPECT_EQ(run.errors, expected_errors) << "-j " << jobs;
      EXPECT_TRUE(run.console == expected.console) << "-j " << jobs << ": the table differs";
    }
  }
}

// The file grows after the tool took its size (a program writing on at its end): at every -j the
// table, the messages and the status are those of the file as it was, none of the bytes written
// since read, however the file is read (in one pass, in batches at offsets or in order, in one
// pass from a batch on, after a search for its layout).
TEST(ChangingPrintOut, AFileThatGrowsWhileItIsReadGivesTheTableOfItsSizeAtOpen) {
  if (tool_runs_under_emulator()) GTEST_SKIP() << "the library would be loaded into the emulator";
  for (const changed_print_out& print_out : print_outs()) {
    if (!print_out.grown) continue;
    SCOPED_TRACE(print_out.what);
    const tool_run as_opened = run_unchanged(print_out.bytes, print_out.from_standard_input);
    for (const char* jobs : {"1", "3", "8"}) {
      scratch_directory where;
      where.write(print_out_name, print_out.bytes);
      // Cases of the modern layout, the bytes of the print-out again, and the start of one more.
      where.write("more.txt", sweep(100) + print_out.bytes + print_out.bytes.substr(0, 3000));
      const tool_run run =
          run_changing(where, print_out, jobs, {{"TORNEVIX_GROW_WITH", (where.path / "more.txt").string()}});
      EXPECT_GT(std::filesystem::file_size(where.path / print_out_name), print_out.bytes.size()) << "not grown";
      EXPECT_EQ(run.exit_status, as_opened.exit_status) << "-j " << jobs;
      EXPECT_EQ(run.errors, as_opened.errors) << "-j " << jobs;
      EXPECT_TRUE(run.console == as_opened.console) << "-j " << jobs << ": the table differs";
    }
  }
}

}  // namespace
}  // namespace tornevix::testing
